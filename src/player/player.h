#pragma once
// The player's tank: stick to steps, fire, lives, level, gun, shield and the death path.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "player/basic_player_move.h"

namespace bf {

class BoxShape;
class GameController;
class SpriteAnimator;

/// One per scene; the controller holds it as Player1.
class Player : public BasicPlayerMove {
 public:
  /// Seconds between two shots while "Fire1" is held.
  static constexpr float kHoldRepeat = 0.4f;
  /// Points shown where a power-up was taken (the stage-end board adds them).
  static constexpr int kGiftPoints = 500;
  /// How long the device shakes when the tank is hit.
  static constexpr float kHitBuzzSeconds = 0.25f;
  static constexpr int kGiftShield = 15;
  static constexpr float kFreezeTime = 12;
  static constexpr float kSteelTime = 15;
  static constexpr float kSteelBlinkPeriod = 0.5f;
  /// Hide ticks of the blinking before the steel stays off.
  static constexpr int kSteelBlinks = 10;

  bool CanAttack = true;
  /// Shield on: enemy shells cost nothing.
  bool IsProtecting = true;
  /// The next hit costs a life and the gun, but not the tank.
  bool HasGun = false;
  int Life = 3;
  /// 1..4: shell speed, steel breaking, body animation.
  int Level = 1;
  /// The animated body on a child; turned by Move, played by ChangeAnimation.
  SpriteAnimator* _ani = nullptr;

 private:
  [[maybe_unused]] float _speed = 0.1f;  // a field of the tank that nothing reads
  bool _canMove = true;

 public:
  /// Obstacles touching the body sensor (kept by TankCollition).
  std::vector<Handle<BoxShape>> _collitions;
  /// Power-ups collected since the tank was made; nothing resets it.
  int _numGiftCollect = 0;

 private:
  float holdTime = 0;
  bool _attack = false;

 public:
  int NumBullet = 1;
  int MaxNumBullet = 1;

 private:
  bool _isDown = false;
  float angle = 0;
  bool _isMoveEnd = false;

 public:
  // Castle-steel blink state of the power-ups.
  Color color = Color::White();
  bool isHideRock = false;
  int _count = 0;

  void OnUpdate() override;
  void OnDeactivate() override;
  /// Takes a power-up the tank touches; any other shape is ignored.
  void OnContactBegin(BoxShape& other) override;

  void Fire();
  void Hold();
  void JoytickMove();
  static bool BetweenValue(float value, float min, float max) {
    return min <= value && value <= max;
  }
  /// Launches one shell in the facing direction.
  void Attack();
  /// Gives back one firing slot, never above MaxNumBullet.
  void DestroyBullet();
  void MoveComplete();
  /// Plays "Tank1-<Level>" on the body.
  void ChangeAnimation();
  void EnableProtect(int time);
  void DisableProtect();
  /// The hit and death path. Start it on an owner that stays active through the whole path
  /// (see StartKillPlayer), not on the tank or the shell.
  Routine KillPlayer();
  /// Starts KillPlayer on the controller, which outlives both the shell and the tank.
  void StartKillPlayer();
  void SetGameover();
  void Revive();
  void RevivalPlayer();
  void DpadDown(int d);
  void DpadUp();

  // Power-up effects. Their timers run on the controller, so they outlive the tank's death.
  /// Shows the castle's steel for 15 seconds, then lets it blink.
  void EnableRock();
  void UnableRock();
  /// One blink tick of the castle's steel.
  void BlinkRock();
  /// Ends the freeze: every enemy moves on.
  void ReActiveEnemy();

  /// Battle start: slots from the level (2 at level 4, else 1), all of them free.
  void ResetBullets();
  /// Battle start: the tank faces up and stands, with no held-fire time or queued shot left
  /// from the last battle (a fresh tank's state, which a replay begins from).
  void FaceUpStill();
  /// Battle stop: drops a pending respawn, and the revive offer or game over of the last life.
  void CancelPendingGameover();

 private:
  void LastLifeDelayEnded(int serial);
  void Freeze(GameController& gc);
  void Bomb(GameController& gc);
  int _lastLifeSerial = 0;  // bumped to cancel the 2-second call after the last life
};

}  // namespace bf
