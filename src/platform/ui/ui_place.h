#pragma once
// The one way scene code places a UI element at one point of its parent.

#include "platform/core/math.h"

namespace bf {

class Object;
class UiRect;

/// Adds a UiRect to `object` with both anchors at `anchor`, the pivot at `pivot`, offset by
/// `position` and sized `size` (canvas units). The rectangle belongs to `object`.
UiRect& PlaceUi(Object& object, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

}  // namespace bf
