#pragma once
// The four ways a tank can face, and standing still.

#include "platform/core/math.h"

namespace bf {

enum class MoveDirection { Up = 0, Down = 1, Left = 2, Right = 3, Stand = 4 };

/// Up (0, 1), Down (0, -1), Left (-1, 0), Right (1, 0); Stand and anything else (0, 0).
constexpr Vec2 DirectionVector(MoveDirection d) {
  switch (d) {
    case MoveDirection::Up:
      return {0, 1};
    case MoveDirection::Down:
      return {0, -1};
    case MoveDirection::Left:
      return {-1, 0};
    case MoveDirection::Right:
      return {1, 0};
    case MoveDirection::Stand:
      return {0, 0};
  }
  return {0, 0};
}

/// The enumerator's name, as probe names use it.
constexpr const char* DirectionName(MoveDirection d) {
  switch (d) {
    case MoveDirection::Up:
      return "Up";
    case MoveDirection::Down:
      return "Down";
    case MoveDirection::Left:
      return "Left";
    case MoveDirection::Right:
      return "Right";
    case MoveDirection::Stand:
      return "Stand";
  }
  return "Stand";
}

}  // namespace bf
