/*
 * Sets both anchors to one point, so the anchor span is zero and `size` is the rectangle's whole
 * size.
 */
#include "platform/ui/ui_place.h"

#include "platform/core/object.h"
#include "platform/ui/ui_rect.h"

namespace bf {

UiRect& PlaceUi(Object& object, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
  UiRect& r = object.Add<UiRect>();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.offset = position;
  r.size = size;
  return r;
}

}  // namespace bf
