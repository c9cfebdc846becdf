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
/// has finished, so a tank that starts on the grid stays on it. A step asked for on the frame
/// the last one ended starts where that one overran, so a held direction moves at 1.2 units
/// a second at any frame rate.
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

  /// Ends the step under way where the tank stands (a death or a revival moves it away).
  void StopStep();

  /// Turns the body to `direction` and starts a step when the way is free (or a step is
  /// already running). False when that side is blocked.
  virtual bool Move(MoveDirection direction);
  /// Whether a step toward `direction` would be refused, asked of the same probes and by the
  /// same rule as Move, without turning the tank or moving it.
  bool WayBlocked(MoveDirection direction);
  Vec2 GetDirectionVector(MoveDirection direction) const;
  void GenDrawRaycast();
  void GenDrawRaycast(Vec2 position, MoveDirection direction, MoveDirection directionPredict,
                      Vec2 box);

 private:
  /// Moves the step under way by this frame's time.
  void AdvanceStep();

  Vec3 stepFrom_, stepTo_;
  float stepElapsed_ = 0;
  // Time the last step ran past its end, usable on the frame it ended only.
  float overrun_ = 0;
  long overrunFrame_ = -1;
};

}  // namespace bf
