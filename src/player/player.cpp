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

void Player::JoytickMove() {}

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
