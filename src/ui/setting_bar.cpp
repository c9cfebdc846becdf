#include "ui/setting_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"

namespace bf {

void SettingBar::Step(int direction) {
  if (!get || !set) return;
  const int value = std::clamp(get() + direction * step, min, max);
  if (value != get()) set(value);
  Show();
}

void SettingBar::Show() {
  if (!get) return;
  const int value = get();
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const int at = min + static_cast<int>(i + 1) * step;
    if (segments[i]) segments[i]->color = value >= at ? lit : unlit;
  }
}

void SettingBar::SetFrom(const PointerEvent& event) {
  UiNode node;
  if (!set || !FindUiNode(GetObject(), event.screen, node)) return;
  const float width = node.screen.max.x - node.screen.min.x;
  if (width <= 0) return;
  // The left edge is the lowest value, each segment the step it lights.
  const float share = std::clamp((event.position.x - node.screen.min.x) / width, 0.0f, 1.0f);
  const int steps = (max - min) / std::max(step, 1);
  const int value = std::clamp(
      min + static_cast<int>(std::lround(share * static_cast<float>(steps))) * step, min, max);
  // A drag within one segment sets nothing (a preview sound would stutter).
  if (get && get() == value) return;
  set(value);
  Show();
}

}  // namespace bf
