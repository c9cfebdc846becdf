#pragma once
// A scroll view: a content rectangle dragged by the pointer.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

/// A scroll view: its content rectangle moves under drags; listeners hear the drag events.
class UiScrollView : public Component {
 public:
  /// The child whose UiRect is dragged.
  Object* content = nullptr;
  bool horizontal = true;
  bool vertical = false;
  std::function<void(Vec2)> onBeginDrag;
  std::function<void(Vec2)> onDrag;
  std::function<void(Vec2)> onEndDrag;
};

}  // namespace bf
