/*
 * Drives the player's tank: turns the fire button and the stick into shells and steps, applies the
 * power-ups it touches, and takes it through hit, death, revival and game over. A shot takes one
 * from NumBullet, and DestroyBullet gives it back when the shell is done. A hit runs as a routine
 * on the GameController and ends in a lost gun, a timed RevivalPlayer or, on the last life,
 * LastLifeDelayEnded. The freeze and steel timers also live on the controller, because switching
 * the tank off cancels its own.
 */
#include "player/player.h"

#include "player/draw_raycast.h"

#include <cmath>
#include <cstdio>

#include "battle/block.h"
#include "battle/game_config.h"
#include "battle/game_controller.h"
#include "battle/game_pool.h"
#include "enemies/enemy.h"
#include "enemies/init_tank.h"
#include "enemies/level_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"
#include "platform/render/sprite_animator.h"
#include "platform/ui/ui_widgets.h"
#include "player/bullet.h"
#include "player/dpad_control.h"
#include "player/gift.h"
#include "services/ads_manager.h"
#include "services/house_ad_presenter.h"
#include "ui/game_settings.h"
#include "ui/popup_page.h"
#include "ui/score_view.h"
#include "ui/sound_controller.h"
#include "ui/ui_manager.h"

namespace bf {

namespace {

constexpr float kLastLifeDelay = 2.0f;
constexpr float kRevivalDelay = 1.0f;
constexpr int kRevivalShield = 5;

void ShowLife(GameController& gc, int life) {
  if (!gc.LifeView) return;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", life);
  gc.LifeView->text = digits;
}

// Returns null when the pool is gone or the template is unset, so callers that use the copy test
// it first.
Object* SpawnAt(const Handle<Pool>& pool, const ObjectTemplate* tmpl, Vec2 at) {
  Pool* p = pool.Get();
  if (!p || !tmpl) return nullptr;
  Object& copy = p->Spawn(*tmpl);
  copy.SetPosition(Vec3(at));
  return &copy;
}

// A range of stick angles in degrees, counter-clockwise from right, with the direction it drives
// in. At 30 the tank goes Right; if that is blocked, 30 also lies in the 20..45 window and Up is
// tried.
struct Sector {
  float from, to;
  MoveDirection main;
  // Side windows tried when the main way is blocked; an unused one has from > to.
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

void Player::OnUpdate() {
  // Comes before the early return below, so a step under way can still finish behind an open
  // popup.
  BasicPlayerMove::OnUpdate();
  // The keys and the stick belong to the popup while one is open or the game stands still.
  UiManager* ui = UiManager::Instance.Get();
  if (GetClock().TimeScale() == 0 || (ui && ui->PopupPage && ui->PopupPage->Shown()) ||
      HouseAdPresenter::TakesInput()) {
    return;
  }
  Input& input = GetInput();
  // Fire comes first: a press that passes its guards clears holdTime, so the repeat interval is
  // counted from that press.
  if (input.GetButtonDown(Input::kFire)) Fire();
  if (input.GetButton(Input::kFire)) Hold();
  JoytickMove();
}

void Player::OnDeactivate() {
  CancelAllTimers();
  StopAllRoutines();
  GetTweens().Kill(GetObject());
}

void Player::OnContactBegin(BoxShape& other) {
  Object& item = other.GetObject();
  if (!item.HasTag(GameConfig::GiftTag)) return;
  GameController* gc = GameController::Instance.Get();
  if (!gc) return;
  if (Object* label = SpawnAt(GamePool::Effect, gc->ScorePrefab, {})) {
    if (auto* view = label->Get<ScoreView>())
      view->SetInfor(GetObject().Position().xy(), kGiftPoints);
  }
  _numGiftCollect += 1;
  gc->Gifts += 1;
  const Gift* gift = item.Get<Gift>();
  // An item with the gift tag but no Gift gives -1: it still scores, counts and disappears, but
  // has no effect.
  switch (gift ? gift->IdGift : -1) {
    case 0:
      Life += 1;
      ShowLife(*gc, Life);
      SoundController::Play(&SoundController::SoundTangMang);
      break;
    case 1:
      SoundController::Play(&SoundController::SoundTangMang);
      // Going from 3 to 4 also brings the second shell; at level 4 a further pickup changes
      // nothing here.
      if (Level <= 3) {
        Level += 1;
        if (Level == 4) NumBullet = MaxNumBullet = 2;
        ChangeAnimation();
      }
      break;
    case 2:
      SoundController::Play(&SoundController::SoundTangMang);
      EnableRock();
      break;
    case 3:
      SoundController::Play(&SoundController::SoundTangMang);
      Level = 4;
      // Refills the count even while shells are in flight; the cap in DestroyBullet keeps their
      // return from raising it above two.
      NumBullet = MaxNumBullet = 2;
      ChangeAnimation();
      // The gun is spent in KillPlayer, where it saves the tank from exploding once.
      HasGun = true;
      break;
    case 4:
      SoundController::Play(&SoundController::SoundTangMang);
      EnableProtect(kGiftShield);
      break;
    case 5:
      SoundController::Play(&SoundController::SoundTangMang);
      Freeze(*gc);
      break;
    case 6:
      Bomb(*gc);
      break;
    default:
      break;
  }
  item.Deactivate();
}

void Player::Freeze(GameController& gc) {
  // Drops the pending thaw of an earlier pickup, which would otherwise end this freeze too soon.
  gc.Cancel("ReActiveEnemy");
  LevelManager* levels = LevelManager::Instance.Get();
  if (!levels) return;
  TweenManager& tweens = GetTweens();
  for (Enemy* enemy : levels->Enemys) {
    if (enemy) tweens.Pause(enemy->GetObject());
  }
  levels->Look = true;
  // Set on the controller, not on the tank: a death during the freeze cancels the tank's timers,
  // and the enemies would then stay frozen.
  gc.Schedule("ReActiveEnemy", kFreezeTime, [&gc] {
    if (gc.Player1) gc.Player1->ReActiveEnemy();
  });
}

void Player::ReActiveEnemy() {
  LevelManager* levels = LevelManager::Instance.Get();
  if (!levels) return;
  TweenManager& tweens = GetTweens();
  for (Enemy* enemy : levels->Enemys) {
    if (enemy) tweens.Resume(enemy->GetObject());
  }
  levels->Look = false;
}

void Player::Bomb(GameController& gc) {
  LevelManager* levels = LevelManager::Instance.Get();
  if (!levels) return;
  Scene& scene = GetScene();
  for (std::size_t i = 0; i < levels->Enemys.size(); ++i) {
    Enemy* enemy = levels->Enemys[i];
    if (!enemy) continue;
    Object& tank = enemy->GetObject();
    SoundController::Play(&SoundController::SoundTangMang);
    SoundController::Play(SoundEffect::BombKill);
    SpawnAt(GamePool::Effect, gc.BuzzEffect, tank.Position().xy());
    // Off at once, so it neither moves nor fires in what is left of this frame.
    tank.Deactivate();
    scene.Destroy(tank);
  }
  // Emptied before the check, so that CheckLevelComplete meets no enemy that is being destroyed.
  levels->Enemys.clear();
  levels->CheckLevelComplete();
}

void Player::EnableRock() {
  GameController* gc = GameController::Instance.Get();
  if (!gc) return;
  gc->RepairStone();
  // Puts the blink cycle back to its start: no hidden phase counted, and a shown phase first.
  _count = 0;
  isHideRock = false;
  gc->Cancel("UnableRock");
  // A new pickup during the blinking gets its own whole steel period.
  gc->Cancel("BlinkRock");
  for (const Handle<Block>& stone : gc->RocksProtect) {
    if (Block* block = stone.Get()) block->GetObject().Activate();
  }
  gc->Schedule("UnableRock", kSteelTime, [gc] {
    if (gc->Player1) gc->Player1->UnableRock();
  });
}

// Called when the steel period is over. It does not remove the steel at once but starts the
// blinking, whose last phase leaves it off.
void Player::UnableRock() {
  GameController* gc = GameController::Instance.Get();
  if (!gc) return;
  color.a = 0;
  gc->ScheduleRepeating("BlinkRock", kSteelBlinkPeriod, kSteelBlinkPeriod, [gc] {
    if (gc->Player1) gc->Player1->BlinkRock();
  });
}

// One phase of the blinking. Calls alternate between showing and hiding the steel, starting with
// showing, and only the hiding ones raise _count.
void Player::BlinkRock() {
  GameController* gc = GameController::Instance.Get();
  if (!gc) return;
  if (isHideRock) {
    for (const Handle<Block>& stone : gc->RocksProtect) {
      if (Block* block = stone.Get()) block->GetObject().Deactivate();
    }
    _count += 1;
  } else {
    gc->RepairStone();
    for (const Handle<Block>& stone : gc->RocksProtect) {
      if (Block* block = stone.Get()) {
        block->GetObject().Activate();
        block->Reset();
      }
    }
  }
  // As _count rises only on a hiding call, the cycle stops with the steel switched off, after two
  // calls for each of the kSteelBlinks.
  if (_count >= kSteelBlinks) gc->Cancel("BlinkRock");
  isHideRock = !isHideRock;
}

void Player::Fire() {
  GameController* gc = GameController::Instance.Get();
  if (!CanAttack && (!gc || gc->GameState < 0)) return;
  // The press that started the battle, or any during its opening, is no shot: it would break
  // the field before the battle runs, or reach the castle.
  if (gc && gc->Opening()) return;
  // Cleared even when no shell is left, so a held button waits a whole interval before its next
  // try.
  holdTime = 0;
  if (NumBullet < 1) return;
  // Remembers the shot: while _canMove is false nothing is fired here, and MoveComplete fires it
  // later if a shell is still available.
  _attack = true;
  if (_canMove) {
    NumBullet -= 1;
    Attack();
  }
}

void Player::Hold() {
  holdTime += GetClock().DeltaTime();
  if (holdTime >= kHoldRepeat) {
    // Fire can return before it clears holdTime; without this line a refused shot would be retried
    // on every frame instead of once per interval.
    holdTime = 0;
    Fire();
  }
}

void Player::JoytickMove() {
  const Input& input = GetInput();
  const float h = input.GetAxis(Input::kHorizontal);
  const float v = input.GetAxis(Input::kVertical);
  // A centred stick has no angle: atan2(0, 0) gives 0, which would drive the tank to the right.
  if (h == 0 && v == 0) return;
  // Converts radians to degrees in -180..180, the range kSectors covers. A stick at h = 1, v = 0.5
  // gives about 26.6, so Right is tried first and Up if Right is blocked.
  angle = std::atan2(v, h) * 57.29578f;
  for (const Sector& s : kSectors) {
    if (!BetweenValue(angle, s.from, s.to)) continue;
    // Move also returns true while a step is running, so the side windows are tried only when the
    // main way is really blocked. By then the body has already turned to the main direction.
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
  SoundController::Play(SoundEffect::Fire);
  GameController* gc = GameController::Instance.Get();
  Pool* pool = GamePool::Bullet.Get();
  if (!gc || !gc->BulletPrefab || !pool) return;
  Object& shell = pool->Spawn(*gc->BulletPrefab);
  auto* bullet = shell.Get<Bullet>();
  // Shells double their speed from level 2 on; breaking steel comes only with level 4.
  const float speed = Level <= 1 ? 4.0f : 8.0f;
  bullet->CanDestroyStone = Level >= 4;
  shell.SetPosition(GetObject().Position());
  if (auto* body = shell.Get<Body>()) body->velocity = GetDirectionVector(CurrentDirection) * speed;
  bullet->Direct = CurrentDirection;
  shell.SetRotation(_ani ? _ani->GetObject().Rotation() : 0.0f);
  // Pooled shells serve both sides, so the tag has to be set for each shot: it decides whom the
  // shell hurts and whether DestroyBullet is called for it.
  bullet->SetTag(GameConfig::PlayerBulletTag);
}

void Player::DestroyBullet() {
  // The cap matters when MaxNumBullet was cut while shells were flying: with a maximum of 1, two
  // returning shells still leave NumBullet at 1.
  if (NumBullet < MaxNumBullet) NumBullet += 1;
}

void Player::MoveComplete() {
  if (_isMoveEnd) {
    if (auto* audio = GetObject().Get<AudioSource>()) audio->Stop();
  }
  _canMove = true;
  if (NumBullet > 0 && _attack) {
    NumBullet -= 1;
    Attack();
  }
}

void Player::ChangeAnimation() {
  static constexpr const char* kStates[] = {"Tank1-1", "Tank1-2", "Tank1-3", "Tank1-4"};
  if (_ani && Level >= 1 && Level <= 4) _ani->Play(kStates[Level - 1]);
}

void Player::EnableProtect(int time) {
  IsProtecting = true;
  // A second shield replaces the first one's timer, so protection lasts the full new time instead
  // of ending with the old one.
  Cancel("DisableProtect");
  Schedule("DisableProtect", static_cast<float>(time), [this] { DisableProtect(); });
  if (Object* shield = GetObject().FindChild("Protect")) shield->Activate();
}

void Player::DisableProtect() {
  if (Object* shield = GetObject().FindChild("Protect")) shield->Deactivate();
  IsProtecting = false;
}

void Player::StartKillPlayer() {
  // The controller stays active through the whole path; the shell that hit is recycled two
  // frame-times later and the tank itself is switched off on the way.
  if (GameController* gc = GameController::Instance.Get()) gc->StartRoutine(KillPlayer());
}

Routine Player::KillPlayer() {
  // The routine lives on the controller, which a battle stop does not switch off: a hit of a
  // battle left in the meantime must not reach into the next one.
  GameController* owner = GameController::Instance.Get();
  // Noted before the wait and compared after it, to tell whether the battle has changed in
  // between.
  const int battle = owner ? owner->Battle() : 0;
  // The guards below are judged after the wait, so a shield or a game over that arrives in the
  // meantime still stops the hit.
  co_await WaitPhysicsStep();
  GameController* gc = GameController::Instance.Get();
  // A battle lost by the castle keeps the lives it had: a shell after that takes none.
  if (!gc || gc->Battle() != battle || GameController::IsGameover || IsProtecting ||
      gc->GameState == 2)
    co_return;
  Life -= 1;
  GameSettings::Buzz(kHitBuzzSeconds);
  // A hit that leaves two lives or fewer limits the tank to a single shell, whatever its level.
  if (Life <= 2) {
    NumBullet = 1;
    MaxNumBullet = 1;
  }
  ShowLife(*gc, Life);
  Object& tank = GetObject();
  if (Life <= 0) {
    GameController::IsGameover = false;
    tank.Deactivate();
    // Two guards protect the delayed call: the handle is empty if the player was destroyed, and
    // the serial differs if CancelPendingGameover ran during the delay.
    GetTweens().CallAfter(
        kLastLifeDelay,
        [self = Handle<Player>(this), serial = _lastLifeSerial] {
          if (Player* p = self.Get()) p->LastLifeDelayEnded(serial);
        },
        true);
    co_return;
  }
  // The gun takes the blow: the life is still lost, but the tank stays on the field and drops one
  // level, from 4 to 3, instead of going back to level 1.
  if (HasGun) {
    HasGun = false;
    if (Level >= 2) Level -= 1;
    co_return;
  }
  Level = 1;
  const auto* own = tank.Get<BoxShape>();
  // A switched-off shape reports no contact end, so the enemies touching the tank would keep it in
  // their lists. This has to run before _collitions is cleared, since that list is how they are
  // found.
  for (const Handle<BoxShape>& h : _collitions) {
    BoxShape* shape = h.Get();
    if (!shape || !shape->GetObject().HasTag(GameConfig::EnemyTag)) continue;
    Enemy* enemy = shape->GetObject().Get<Enemy>();
    if (!enemy && shape->GetObject().Parent()) enemy = shape->GetObject().Parent()->Get<Enemy>();
    if (!enemy) continue;
    std::erase_if(enemy->_colliders, [own](const Handle<BoxShape>& c) { return c.Is(own); });
  }
  // RevivalPlayer sets this back to true.
  CanAttack = false;
  SpawnAt(GamePool::Effect, gc->BuzzEffect2, tank.Position().xy());
  SoundController::Play(SoundEffect::Explosion);
  tank.Deactivate();
  _collitions.clear();
  if (Object* flash = SpawnAt(GamePool::Item, gc->InitTankPrefab, gc->PlayerPos)) {
    if (auto* init = flash->Get<InitTank>()) init->IsSpawnPlayer = true;
  }
  tank.SetRotation(0);
  // Scheduled after the switch-off, so the disable step's cancelling does not touch it.
  Schedule("RevivalPlayer", kRevivalDelay, [this] { RevivalPlayer(); });
}

void Player::LastLifeDelayEnded(int serial) {
  if (serial != _lastLifeSerial) return;  // the battle stopped meanwhile
  AdsManager* ads = AdsManager::Instance.Get();
  UiManager* ui = UiManager::Instance.Get();
  if (ads && ads->IsRewardReady() && GameController::CanRerive && ui && ui->PopupPage) {
    // Time stands still while the offer is open; both ways on, RevivalPlayer and SetGameover, set
    // the scale back to 1.
    GetClock().SetTimeScale(0);
    ui->PopupPage->ShowVideo();
  } else {
    SetGameover();
  }
}

void Player::SetGameover() {
  // Closes the offer of a revival, which LastLifeDelayEnded checks before it shows the popup.
  GameController::CanRerive = false;
  GameController::IsGameover = true;
  GetClock().SetTimeScale(1);
  GetObject().Deactivate();
  SoundController::Play(SoundEffect::Explosion);
  if (GameController* gc = GameController::Instance.Get()) gc->GameOver();
}

void Player::Revive() {
  // KillPlayer has already taken the last life, so 0 becomes 1 before the tank returns.
  Life += 1;
  RevivalPlayer();
}

void Player::RevivalPlayer() {
  GetClock().SetTimeScale(1);
  StopStep();
  GetTweens().Kill(GetObject());
  CanAttack = true;
  if (GameController* gc = GameController::Instance.Get()) {
    // Moved while still switched off after a death, so the tank appears at its start point and not
    // where it was hit.
    GetObject().SetPosition(Vec3(gc->PlayerPos));
  }
  GetObject().Activate();
  // Has to follow any switch-off, because OnDeactivate would cancel the timer that ends the
  // shield.
  EnableProtect(kRevivalShield);
  ChangeAnimation();
}

void Player::DpadDown(int d) {
  if (DPadControl* dpad = DPadControl::Instance.Get()) dpad->Set(d);
  _isDown = true;
}

void Player::DpadUp() {
  if (DPadControl* dpad = DPadControl::Instance.Get()) dpad->Reset();
  _isDown = false;
}

void Player::ResetBullets() {
  // Follows the level alone, so a cut to one shell made by KillPlayer at low lives is lifted here
  // for a level 4 tank.
  MaxNumBullet = Level >= 4 ? 2 : 1;
  NumBullet = MaxNumBullet;
}

void Player::FaceUpStill() {
  StopStep();
  CurrentDirection = MoveDirection::Up;
  IsMoving = false;
  if (_ani) _ani->GetObject().SetLocalRotation(_directScale[0].z);
  // Clears all sides, because CheckCollition refreshes only the probes facing the current
  // direction and the others would keep hits from the old place.
  for (DrawRaycast* probe : Raycasts) {
    probe->Hit = false;
    probe->hitObj = {};
  }
  holdTime = 0;
  _attack = false;
  _canMove = true;
}

void Player::CancelPendingGameover() {
  // The delayed call cannot be found by a timer name, so it is made stale instead: one that
  // carries serial 3 returns at once when the counter stands at 4.
  ++_lastLifeSerial;
  // Scheduled on the inactive tank, so switching it off does not cancel it.
  Cancel("RevivalPlayer");
}

}  // namespace bf
