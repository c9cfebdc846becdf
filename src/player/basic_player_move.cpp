#include "player/basic_player_move.h"

#include <string>

#include "platform/engine.h"
#include "platform/render/sprite_animator.h"
#include "player/draw_raycast.h"
#include "player/player.h"

namespace bf {

BasicPlayerMove::BasicPlayerMove()
    : _directScale{{0, 0, 0}, {0, 0, 180}, {0, 0, -90}, {0, 0, 90}} {}

void BasicPlayerMove::OnActivate() {
  // A killed step tween never completes; coming back is what frees the mover.
  moving = true;
}

void BasicPlayerMove::OnStart() {
  GenDrawRaycast();
  Player = GetObject().Get<bf::Player>();
}

void BasicPlayerMove::OnUpdate() {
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
  if (found > 0 && blocked) {
    IsMoving = false;
  } else if (moving) {
    moving = false;
    Object& root = GetObject();
    const Vec3 p = root.Position();
    const Vec2 d = GetDirectionVector(direction) * kStep;
    GetTweens()
        .Move(root, Vec3{p.x + d.x, p.y + d.y, p.z}, kStepTime)
        .WithEase(Ease::Linear)
        .WhenDone([this] { moving = true; });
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

Vec2 BasicPlayerMove::GetDirectionVector(MoveDirection direction) const {
  return DirectionVector(direction);
}

void BasicPlayerMove::GenDrawRaycast() {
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
