#include "ui/ui_focus.h"

#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "services/house_ad_presenter.h"

namespace bf {

namespace {

Vec2 Centre(const Aabb& box) {
  return {(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f};
}

// The stick's or keys' direction, one axis at a time (the larger wins), in screen terms (y down).
Vec2 Pushed(const Input& input) {
  const float h = input.GetAxis(Input::kHorizontal);
  const float v = input.GetAxis(Input::kVertical);
  if (std::fabs(h) < UiFocus::kPush && std::fabs(v) < UiFocus::kPush) return {};
  if (std::fabs(h) >= std::fabs(v)) return {h > 0 ? 1.0f : -1.0f, 0};
  return {0, v > 0 ? -1.0f : 1.0f};
}

}  // namespace

void UiFocus::SetFocus(Object* button) {
  focused_ = button ? button->GetHandle() : Handle<Object>();
  PlaceFrame();
}

void UiFocus::ResumeOn(Object& root, Object* button) {
  resumeRoot_ = root.GetHandle();
  resumeOn_ = button ? button->GetHandle() : Handle<Object>();
}

// Once the scene is built: the focus then moves over popups and pages without growing a list.
void UiFocus::OnStart() {
  int buttons = 0;
  for (Object* top : GetObject().GetScene().Roots()) buttons += MakeRoom(*top);
  candidates_.reserve(static_cast<std::size_t>(buttons));
}

int UiFocus::MakeRoom(Object& under) {
  int buttons = 0;
  if (under.Get<UiButton>()) {
    under.ReserveChildren(static_cast<std::size_t>(under.ChildCount()) + 1);
    buttons = 1;
  }
  for (Object* child : under.Children()) buttons += MakeRoom(*child);
  return buttons;
}

void UiFocus::Collect(Object& under) {
  for (Object* child : under.Children()) {
    if (!child->IsActive()) continue;
    if (UiButton* b = child->Get<UiButton>(); b && b->Enabled() && b->interactable) {
      candidates_.push_back(child);
    }
    Collect(*child);
  }
}

bool UiFocus::Visible(Object& button, Vec2 screen, Aabb& box) const {
  UiNode node;
  if (!button.IsActiveInTree() || !FindUiNode(button, screen, node)) return false;
  box = node.screen;
  const Vec2 c = Centre(box);
  // On a page larger than the window, a button scrolled out of view is still there to reach.
  const Aabb all{{0, 0}, screen};
  const bool onPage = node.canvas && node.clip.min == all.min && node.clip.max == all.max &&
                      Contains(CanvasOnScreen(*node.canvas, screen), c);
  return onPage || (Contains(node.clip, c) && Contains(all, c));
}

void UiFocus::Move(Vec2 direction) {
  Object* current = focused_.Get();
  const Vec2 screen = GetApp().ScreenSize();
  Aabb from;
  if (!current || !Visible(*current, screen, from)) return;
  const Vec2 start = Centre(from);
  Object* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (Object* candidate : candidates_) {
    Aabb box;
    if (candidate == current || !Visible(*candidate, screen, box)) continue;
    const Vec2 d = Centre(box) - start;
    const float along = d.x * direction.x + d.y * direction.y;
    if (along <= 1) continue;
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // Straight ahead beats a nearer button off to the side.
    const float cost = along + 2 * across;
    if (cost < bestCost) {
      bestCost = cost;
      best = candidate;
    }
  }
  if (best) SetFocus(best);
}

void UiFocus::OnUpdate() {
  Object* now = root ? root() : nullptr;
  const bool arrived = now != root_.Get();
  if (arrived) {
    root_ = now ? now->GetHandle() : Handle<Object>();
    focused_ = {};
    // Only the very next root resumes; a later visit starts afresh.
    if (now && now == resumeRoot_.Get()) focused_ = resumeOn_;
    resumeRoot_ = resumeOn_ = {};
    // A direction held as it comes (the tank's drive, a replay's) is not a push on it, and a
    // shot fired on the frame it came does not press its first button.
    held_ = Pushed(GetInput());
    repeatIn_ = kFirstRepeat;
  }
  if (!now) {
    if (frame && frame->IsActive()) frame->Deactivate();
    return;
  }
  candidates_.clear();
  Collect(*now);
  const Vec2 screen = GetApp().ScreenSize();
  Aabb box;
  Object* current = focused_.Get();
  if (!current || !current->IsActiveInTree() || !Visible(*current, screen, box)) {
    Object* start = preferred ? preferred(*now) : nullptr;
    if (!start || !Visible(*start, screen, box)) {
      start = nullptr;
      for (Object* c : candidates_) {
        if (Visible(*c, screen, box)) {
          start = c;
          break;
        }
      }
    }
    SetFocus(start);
    current = start;
  }
  if (HouseAdPresenter::TakesInput()) {
    PlaceFrame();
    return;
  }
  Input& input = GetInput();
  const Vec2 pushed = Pushed(input);
  if (pushed != held_) {
    held_ = pushed;
    repeatIn_ = kFirstRepeat;
    if (pushed != Vec2{}) Move(pushed);
  } else if (pushed != Vec2{}) {
    repeatIn_ -= GetClock().UnscaledDeltaTime();
    if (repeatIn_ <= 0) {
      repeatIn_ = kRepeat;
      Move(pushed);
    }
  }
  current = focused_.Get();
  if (current && !arrived &&
      (input.GetButtonDown(Input::kFire) || input.GetButtonDown(Input::kSubmit))) {
    UiButton* button = current->Get<UiButton>();
    if (button && button->interactable && button->onClick) button->onClick();
  }
  PlaceFrame();
}

void UiFocus::PlaceFrame() {
  if (!frame) return;
  Object* current = focused_.Get();
  if (!current || !current->IsActiveInTree()) {
    if (frame->IsActive()) frame->Deactivate();
    return;
  }
  if (frame->Parent() != current) frame->SetParent(current, false);
  if (!frame->IsActive()) frame->Activate();
}

}  // namespace bf
