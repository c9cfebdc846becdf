#pragma once
// Moves the player's tank one grid cell at a time, refused when a probe ahead finds a wall.

#include <vector>

#include "battle/move_direction.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class DrawRaycast;
class Player;

/// Base of Player. Steps are 0.12 long and take 0.1 s; a new one starts only when the last
/// has finished, so a tank that starts on the grid stays on it.
class BasicPlayerMove : public Component {
 public:
  static constexpr float kStep = 0.12f;
  static constexpr float kStepTime = 0.1f;

  BasicPlayerMove();

  /// The Player on the same object, found in the first-frame step.
  bf::Player* Player = nullptr;
  /// Not read; the step time is fixed.
  float Speed = 0.1f;
  MoveDirection CurrentDirection = MoveDirection::Up;
  bool IsMoving = false;
  /// Edge of the tank's square footprint; sets the probe layout.
  float CellSize = 0.36f;
  /// Body rotation (degrees, in z) for Up, Down, Right, Left, in that order.
  std::vector<Vec3> _directScale;
  std::vector<DrawRaycast*> Raycasts;
  /// True when no step is under way.
  bool moving = true;

  void OnActivate() override;
  void OnStart() override;
  void OnUpdate() override;

  /// Turns the body to `direction` and starts a step when the way is free (or a step is
  /// already running). False when that side is blocked.
  virtual bool Move(MoveDirection direction);
  Vec2 GetDirectionVector(MoveDirection direction) const;
  void GenDrawRaycast();
  void GenDrawRaycast(Vec2 position, MoveDirection direction, MoveDirection directionPredict,
                      Vec2 box);
};

}  // namespace bf
