/*
 * Moves a tank in fixed steps and asks box probes around its edge whether the way is free. OnStart
 * builds the probes as children; each frame OnUpdate advances the step under way, then refreshes
 * the probes that face CurrentDirection. Move turns the body and starts a step only when that side
 * is free and no step is running; AdvanceStep carries the step to its end and frees the mover
 * again. WayBlocked asks the same question but leaves the movement state alone.
 */
#include "player/basic_player_move.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/render/sprite_animator.h"
#include "player/draw_raycast.h"
#include "player/player.h"

namespace bf {

BasicPlayerMove::BasicPlayerMove()
    : _directScale{{0, 0, 0}, {0, 0, 180}, {0, 0, -90}, {0, 0, 90}} {}

void BasicPlayerMove::OnActivate() {
  // A step cut short by a death never completes; coming back is what frees the mover.
  StopStep();
}

void BasicPlayerMove::StopStep() {
  moving = true;
  overrunFrame_ = -1;
}

void BasicPlayerMove::AdvanceStep() {
  if (moving) return;
  stepElapsed_ += GetClock().DeltaTime();
  Object& root = GetObject();
  // The tolerance absorbs rounding: frame times that should add up to 0.1 but come out a hair
  // short still end the step instead of costing one more frame.
  if (stepElapsed_ + 1e-6f < kStepTime) {
    root.SetPosition(stepFrom_ + (stepTo_ - stepFrom_) * (stepElapsed_ / kStepTime));
    return;
  }
  // Lands on the stored target, not on an interpolated point, so errors do not add up over many
  // steps.
  root.SetPosition(stepTo_);
  moving = true;
  // At most one step's worth is carried over, so a long frame cannot throw the next step past its
  // target.
  overrun_ = std::min(stepElapsed_ - kStepTime, kStepTime);
  overrunFrame_ = GetClock().FrameCount();
}

void BasicPlayerMove::OnStart() {
  GenDrawRaycast();
  Player = GetObject().Get<bf::Player>();
}

void BasicPlayerMove::OnUpdate() {
  AdvanceStep();
  for (DrawRaycast* r : Raycasts) r->CheckCollition();
}

bool BasicPlayerMove::Move(MoveDirection direction) {
  CurrentDirection = direction;
  IsMoving = true;
  for (DrawRaycast* r : Raycasts) r->CheckCollition();
  int found = 0;
  bool blocked = false;
  for (DrawRaycast* r : Raycasts) {
    if (r->Direction != direction) continue;
    if (found < 2 && r->Hit) blocked = true;
    ++found;
  }
  // While a step runs, a free direction still turns the tank and returns true, but the running
  // step keeps its old target.
  if (found > 0 && blocked) {
    IsMoving = false;
  } else if (moving) {
    moving = false;
    Object& root = GetObject();
    const Vec2 d = GetDirectionVector(direction) * kStep;
    stepFrom_ = root.Position();
    stepTo_ = Vec3{stepFrom_.x + d.x, stepFrom_.y + d.y, stepFrom_.z};
    // With 0.03 s frames a step ends at 0.12 s, 0.02 s over; a step asked for on that frame starts
    // 20% along, at 0.024 units.
    stepElapsed_ = overrunFrame_ == GetClock().FrameCount() ? std::max(overrun_, 0.0f) : 0.0f;
    overrunFrame_ = -1;
    if (stepElapsed_ > 0)
      root.SetPosition(stepFrom_ + (stepTo_ - stepFrom_) * (stepElapsed_ / kStepTime));
  }
  CurrentDirection = direction;
  int entry = -1;
  switch (direction) {
    case MoveDirection::Up:
      entry = 0;
      break;
    case MoveDirection::Down:
      entry = 1;
      break;
    case MoveDirection::Right:
      entry = 2;
      break;
    case MoveDirection::Left:
      entry = 3;
      break;
    case MoveDirection::Stand:
      break;
  }
  if (entry >= 0 && Player && Player->_ani) {
    Player->_ani->GetObject().SetLocalRotation(_directScale[entry].z);
  }
  return IsMoving;
}

bool BasicPlayerMove::WayBlocked(MoveDirection direction) {
  int found = 0;
  for (DrawRaycast* r : Raycasts) {
    if (r->Direction != direction) continue;
    if (found++ < 2 && r->FindBlock()) return true;
  }
  return false;
}

Vec2 BasicPlayerMove::GetDirectionVector(MoveDirection direction) const {
  return DirectionVector(direction);
}

void BasicPlayerMove::GenDrawRaycast() {
  // With CellSize 0.36 the first probe is 0.18 wide and centred at (0.09, 0.18), so it covers the
  // right half of the top edge.
  const float a = CellSize, h = a / 2;
  const Vec2 across{h, 0.001f}, along{0.001f, h};
  using D = MoveDirection;
  GenDrawRaycast({a / 4, a / 2}, D::Up, D::Right, across);
  GenDrawRaycast({a / 2, a / 4}, D::Right, D::Up, along);
  GenDrawRaycast({-a / 4, a / 2}, D::Up, D::Left, across);
  GenDrawRaycast({-a / 2, a / 4}, D::Left, D::Up, along);
  GenDrawRaycast({a / 4, -a / 2}, D::Down, D::Right, across);
  GenDrawRaycast({a / 2, -a / 4}, D::Right, D::Down, along);
  GenDrawRaycast({-a / 4, -a / 2}, D::Down, D::Left, across);
  // Not -a/4 like its mirror image: this probe covers -5a/12..a/12 of the left side.
  GenDrawRaycast({-a / 2, -a / 6}, D::Left, D::Down, along);
}

void BasicPlayerMove::GenDrawRaycast(Vec2 position, MoveDirection direction,
                                     MoveDirection directionPredict, Vec2 box) {
  Object& root = GetObject();
  std::string name = "Raycast";
  name += DirectionName(direction);
  name += DirectionName(directionPredict);
  Object& probe = root.GetScene().CreateObject(std::move(name), &root);
  auto& ray = probe.Add<DrawRaycast>();
  probe.SetLocalPosition(Vec3(position));
  ray.Direction = direction;
  ray.DirectionPredict = directionPredict;
  ray.Actor = this;
  Raycasts.push_back(&ray);
  ray.BoxSize = box;
}

}  // namespace bf
