#include "player/player.h"

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/sprite_animator.h"

namespace bf {

void Player::OnUpdate() {
  BasicPlayerMove::OnUpdate();
  Input& input = GetInput();
  if (input.GetButtonDown(Input::kFire)) Fire();
  if (input.GetButton(Input::kFire)) Hold();
  JoytickMove();
}

void Player::OnDisable() {
  CancelInvoke();
  StopAllRoutines();
  GetTweens().Kill(GetObject());
}

void Player::Fire() {}

void Player::Hold() {
  holdTime += GetClock().DeltaTime();
  if (holdTime >= kHoldRepeat) {
    holdTime = 0;
    Fire();
  }
}

namespace {

struct Sector {
  float from, to;
  MoveDirection main;
  // Up to two side windows tried when the main way is blocked; empty ones have from > to.
  struct Window {
    float from, to;
    MoveDirection direction;
  } side[2];
};

// Tested top to bottom with inclusive bounds, so 45 is Right, 135 Up and -135 Left.
constexpr Sector kSectors[] = {
    {-45, 45, MoveDirection::Right, {{-45, -30, MoveDirection::Down}, {20, 45, MoveDirection::Up}}},
    {45, 135, MoveDirection::Up, {{45, 70, MoveDirection::Right}, {110, 135, MoveDirection::Left}}},
    {135, 180, MoveDirection::Left, {{135, 160, MoveDirection::Up}, {1, 0, MoveDirection::Stand}}},
    {-180,
     -135,
     MoveDirection::Left,
     {{-160, -135, MoveDirection::Down}, {1, 0, MoveDirection::Stand}}},
    {-135,
     -45,
     MoveDirection::Down,
     {{-135, -110, MoveDirection::Left}, {-70, -45, MoveDirection::Right}}},
};

}  // namespace

void Player::JoytickMove() {
  const Input& input = GetInput();
  const float h = input.GetAxis(Input::kHorizontal);
  const float v = input.GetAxis(Input::kVertical);
  if (h == 0 && v == 0) return;
  angle = std::atan2(v, h) * 57.29578f;
  for (const Sector& s : kSectors) {
    if (!BetweenValue(angle, s.from, s.to)) continue;
    if (Move(s.main)) return;
    for (const Sector::Window& w : s.side) {
      if (BetweenValue(angle, w.from, w.to)) {
        Move(w.direction);
        return;
      }
    }
    return;
  }
}

void Player::Attack() {
  _attack = false;
}

void Player::DestroyBullet() {
  if (NumBullet < MaxNumBullet) NumBullet += 1;
}

void Player::MoveComplete() {}

void Player::ChangeAnimation() {}

void Player::EnableProtect(int) {
  IsProtecting = true;
}

void Player::DisableProtect() {
  IsProtecting = false;
}

Routine Player::KillPlayer() {
  co_return;
}

void Player::StartKillPlayer() {}

void Player::SetGameover() {}

void Player::Revive() {
  Life += 1;
  RevivalPlayer();
}

void Player::RevivalPlayer() {}

void Player::DpadDown(int) {
  _isDown = true;
}

void Player::DpadUp() {
  _isDown = false;
}

void Player::ResetBullets() {
  MaxNumBullet = Level >= 4 ? 2 : 1;
  NumBullet = MaxNumBullet;
}

void Player::CancelPendingGameover() {
  ++_lastLifeSerial;
}

void Player::LastLifeDelayEnded(int) {}

}  // namespace bf
