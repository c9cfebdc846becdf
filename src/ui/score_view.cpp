/*
 * Animates a pooled score label, where activation starts the pop and the hide timer, and SetInfor
 * sets the text, the place and the late rise.
 */
#include "ui/score_view.h"

#include <cstdio>

#include "platform/engine.h"
#include "platform/render/world_text.h"

namespace bf {

void ScoreView::OnCreate() {
  DefaultScale = GetObject().LocalScale();
}

void ScoreView::OnStart() {
  if (auto* text = GetObject().Get<WorldText>()) text->layer = 3;
}

void ScoreView::OnActivate() {
  Object& o = GetObject();
  // Starts from nothing, so a reused label pops up again.
  o.SetLocalScale({0, 0, 0});
  GetTweens().Scale(o, DefaultScale, 0.3f).WithEase(Ease::OutBack, 2);
  Cancel("Hide");  // a label handed out again keeps only its own hide
  Schedule("Hide", kShowTime, [this] { Hide(); });
}

void ScoreView::SetInfor(Vec2 pos, int score) {
  if (auto* text = GetObject().Get<WorldText>()) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", score);
    text->text = digits;
  }
  Object& o = GetObject();
  o.SetPosition({pos.x, pos.y + 0.1f, 0});
  // The rise waits 0.7 and lasts 0.3, ending as kShowTime runs out: for pos.y 2 it goes from 2.1
  // to 2.3.
  GetTweens().MoveY(o, pos.y + 0.1f + 0.2f, 0.3f).SetDelay(0.7f);
}

void ScoreView::Hide() {
  GetObject().Deactivate();
}

}  // namespace bf
