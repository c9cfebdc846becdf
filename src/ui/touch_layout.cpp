/*
 * Applies the stored side, size and opacity to the touch stick and the fire control. CollectImages
 * records each picture with its alpha; Apply then compares the settings with those last shown and,
 * only on a change, rescales, fades and swaps the HUD cells before one relayout.
 */
#include "ui/touch_layout.h"

#include "platform/core/object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "ui/game_settings.h"
#include "ui/hud_layout.h"

namespace bf {

void TouchLayout::CollectImages(Object& root, Control& control) {
  if (UiImage* image = root.Get<UiImage>()) {
    control.images.push_back(image);
    // Pushed in step with images, since Apply pairs the two lists by index.
    control.alphas.push_back(image->color.a);
  }
  for (Object* child : root.Children()) CollectImages(*child, control);
}

void TouchLayout::Apply() {
  const int side = GameSettings::StickOnRight() ? 1 : 0;
  const int size = GameSettings::ControlSize();
  const int opacity = GameSettings::ControlOpacity();
  // The shown values start at -1, so the first call gets past this check.
  if (side == shownSide_ && size == shownSize_ && opacity == shownOpacity_) return;
  shownSide_ = side;
  shownSize_ = size;
  shownOpacity_ = opacity;
  const float scale = static_cast<float>(size) / 100;
  const float alpha = static_cast<float>(opacity) / 100;
  for (Control* c : {&stick, &fire}) {
    if (c->sizer) c->sizer->SetLocalScale({scale, scale, 1});
    if (c->slot) {
      if (UiRect* rect = c->slot->Get<UiRect>()) rect->size = c->size * scale;
    }
    for (std::size_t i = 0; i < c->images.size(); ++i) {
      // Starts from the recorded alpha, so repeated changes do not add up: 0.8 at 50 % is 0.4 each
      // time.
      if (c->images[i]) c->images[i]->color.a = c->alphas[i] * alpha;
    }
  }
  if (!hud) return;
  // Wide screens: the stick's strip is the left one; tall: it packs from the bottom strip's
  // left. A left-handed player gets both the other way round.
  for (HudLayout::Cell& cell : hud->cells) {
    const bool isStick = cell.object == stick.slot;
    if (!isStick && cell.object != fire.slot) continue;
    // The stick is left when side is 0 and the fire control when side is 1, so they never share a
    // side.
    const bool left = isStick != (side == 1);
    cell.wideStrip = left ? 0 : 1;
    cell.tallAtEnd = !left;
  }
  hud->Relayout();
}

}  // namespace bf
