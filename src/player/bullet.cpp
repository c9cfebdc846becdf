#include "player/bullet.h"

#include "battle/castle.h"
#include "battle/game_config.h"
#include "battle/game_controller.h"
#include "battle/game_pool.h"
#include "enemies/enemy.h"
#include "platform/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"
#include "player/player.h"
#include "ui/sound_controller.h"

namespace bf {

namespace {

template <class T>
T* OnSelfOrParent(Object& o) {
  if (T* t = o.Get<T>()) return t;
  return o.Parent() ? o.Parent()->Get<T>() : nullptr;
}

Player* ThePlayer() {
  GameController* gc = GameController::Instance.Get();
  return gc ? gc->Player1 : nullptr;
}

}  // namespace

void Bullet::SetTag(std::string_view t) {
  GetObject().SetTag(t);
  if (Child) Child->SetTag(t);
}

void Bullet::OnStart() {
  GameController* gc = GameController::Instance.Get();
  if (gc && gc->GameMap) GetObject().SetParent(gc->GameMap);
}

void Bullet::OnActivate() {
  _move = true;
  _isEffect = false;
  if (auto* shape = GetObject().Get<BoxShape>()) shape->SetEnabled(true);
  if (Child) Child->Deactivate();
}

void Bullet::OnDeactivate() {
  // Switched off before its own hit was counted (an enemy shell got there first, or the
  // battle stopped): the tank would never see this slot again.
  if (_move && GetObject().HasTag(GameConfig::PlayerBulletTag)) {
    if (Player* player = ThePlayer()) player->DestroyBullet();
  }
}

void Bullet::OnContactBegin(BoxShape& other) {
  // Two shells meeting: the enemy shell's hit decides (it explodes and switches this one off),
  // whichever of the two contacts is told first. Else this shell's hit switched its own shape
  // off first, the enemy shell never heard of it and flew on: which won hung on which copy the
  // pool had made first.
  Object& them = other.GetObject();
  if (GetObject().HasTag(GameConfig::PlayerBulletTag) && them.HasTag(GameConfig::EnemyBulletTag)) {
    Bullet* theirs = them.Get<Bullet>();
    BoxShape* own = GetObject().Get<BoxShape>();
    if (theirs && theirs->_move && own) {
      theirs->OnContactBegin(*own);
      return;
    }
  }
  StartRoutine(HitRoutine(Handle<BoxShape>(&other)));
}

Routine Bullet::HitRoutine(Handle<BoxShape> otherShape) {
  BoxShape* shape = otherShape.Get();
  if (!shape) co_return;
  Object& other = shape->GetObject();
  Object& self = GetObject();
  const bool playerShell = self.HasTag(GameConfig::PlayerBulletTag);
  const bool enemyShell = self.HasTag(GameConfig::EnemyBulletTag);
  const bool counts = !other.HasTag(GameConfig::UntaggedTag) &&
                      !other.HasTag(GameConfig::WaterTag) && !other.HasTag(GameConfig::GiftTag) &&
                      ((playerShell && !other.HasTag(GameConfig::PlayerTag)) ||
                       (enemyShell && !other.HasTag(GameConfig::EnemyTag)));
  Handle<Castle> castle;
  if (other.HasTag(GameConfig::CastleTag)) castle = Handle<Castle>(OnSelfOrParent<Castle>(other));

  if (counts) {
    GameController* gc = GameController::Instance.Get();
    Player* player = gc ? gc->Player1 : nullptr;
    if (playerShell) {
      if (player) player->DestroyBullet();
      if (other.HasTag(GameConfig::EnemyTag)) {
        if (Enemy* enemy = OnSelfOrParent<Enemy>(other)) enemy->Kill();
      }
    } else if (other.HasTag(GameConfig::PlayerTag)) {
      if (gc && gc->BuzzEffect2 && GamePool::Effect) {
        GamePool::Effect->Spawn(*gc->BuzzEffect2).SetPosition(other.Position());
      }
      if (player) player->StartKillPlayer();
    } else if (other.HasTag(GameConfig::PlayerBulletTag)) {
      // Given back rather than only switched off, so the pool can hand it out again.
      Pool* pool = GamePool::Bullet.Get();
      if (pool && pool->IsSpawned(other)) {
        pool->Despawn(other);
      } else {
        other.Deactivate();
      }
    }
    if (Child) Child->Activate();
    if (gc && gc->BuzzEffect && GamePool::Effect) {
      GamePool::Effect->Spawn(*gc->BuzzEffect).SetPosition(self.Position());
    }
    if (auto* own = self.Get<BoxShape>()) own->SetEnabled(false);
    if (_move) {
      _move = false;
      if (CanDestroyStone) {
        const float half = 0.5f * (gc ? gc->BlockSize : 0.12f);
        self.SetPosition(self.Position() + Vec3(DirectionVector(Direct) * half));
      }
      if (auto* body = self.Get<Body>()) body->velocity = {0, 0};
    }
    // Two frame-times of the frame that ran this physics step (scaled), and at least until
    // the next physics step has found the blast's contacts: above 100 frames a second two
    // frames are shorter than a step, and the bricks would never break.
    const Clock& clock = GetClock();
    const double until = clock.Time() + clock.UnscaledDeltaTime() * clock.TimeScale() * 2;
    co_await WaitPhysicsStep();
    if (clock.Time() < until) co_await WaitSeconds(static_cast<float>(until - clock.Time()));
    if (Pool* pool = GamePool::Bullet.Get()) {
      pool->Despawn(self);
    } else {
      self.Deactivate();
    }
  }
  if (Castle* c = castle.Get()) {
    SoundController::Play(SoundEffect::Explosion);
    c->Gameover();
  }
}

}  // namespace bf
