#include "enemies/enemy.h"

#include <algorithm>

#include "battle/difficulty.h"
#include "battle/extention_class.h"
#include "battle/game_config.h"
#include "battle/game_controller.h"
#include "battle/game_pool.h"
#include "enemies/level_manager.h"
#include "platform/core/pool.h"
#include "platform/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"
#include "platform/render/sprite_animator.h"
#include "player/bullet.h"
#include "ui/score_view.h"
#include "ui/sound_controller.h"

namespace bf {

namespace {

constexpr int kSpecialLook = 5;
constexpr int kStraightFrom = 14;  // a draw above this goes on straight (185 of 200)
constexpr int kScoreRows = 4;

Object* SpawnFrom(const Handle<Pool>& pool, const ObjectTemplate* tmpl, Vec3 at) {
  Pool* p = pool.Get();
  if (!p || !tmpl) return nullptr;
  Object& copy = p->Spawn(*tmpl);
  copy.SetPosition(at);
  return &copy;
}

// Index into the rotation list: Up, Down, Right, Left.
int RotationIndex(MoveDirection d) {
  switch (d) {
    case MoveDirection::Up:
      return 0;
    case MoveDirection::Down:
      return 1;
    case MoveDirection::Right:
      return 2;
    default:
      return 3;
  }
}

// More than an edge shared: tanks side by side still block each other.
bool Overlapping(const Aabb& a, const Aabb& b) {
  constexpr float kSlop = 1e-3f;
  return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > kSlop &&
         std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > kSlop;
}

}  // namespace

Enemy::Enemy() {
  // Room for a strip of bricks and a few tanks, so a warm game lists obstacles without the heap.
  _colliders.reserve(16);
}

void Enemy::OnActivate() {
  ChangeDirect();
  // The template keeps the Normal period; the chosen difficulty stretches it here, at use.
  const float period = AttackSpeed * Difficulty::FirePeriodFactor();
  ScheduleRepeating("SetAttack", period, period, [this] { SetAttack(); });
  _colliders.clear();
}

void Enemy::OnDeactivate() {
  GetTweens().Kill(GetObject());
  CancelAllTimers();
  StopAllRoutines();
  // A pooled copy handed out again must not fire a shot left over from its last life.
  _attack = false;
  _blockedSince = -1;
}

void Enemy::OnDestroy() {
  // A copy destroyed instead of despawned must not stay listed as on the field.
  if (LevelManager* levels = LevelManager::Instance.Get()) std::erase(levels->Enemys, this);
}

void Enemy::InitEnemy(int level, bool special) {
  _isSpecial = special;
  Level = level;
  if (special) {
    if (EnemyName == "Enemy4") Level = 4;
    PlayLook(kSpecialLook);
  } else {
    PlayLook(level);
  }
}

void Enemy::Move(MoveDirection direct) {
  switch (direct) {
    case MoveDirection::Up:
      StartRoutine(MoveUp());
      break;
    case MoveDirection::Down:
      StartRoutine(MoveDown());
      break;
    case MoveDirection::Left:
      StartRoutine(MoveLeft());
      break;
    case MoveDirection::Right:
      StartRoutine(MoveRight());
      break;
    case MoveDirection::Stand:
      break;
  }
}

Routine Enemy::MoveUp() {
  return Step(MoveDirection::Up);
}

Routine Enemy::MoveDown() {
  return Step(MoveDirection::Down);
}

Routine Enemy::MoveLeft() {
  return Step(MoveDirection::Left);
}

Routine Enemy::MoveRight() {
  return Step(MoveDirection::Right);
}

Routine Enemy::Step(MoveDirection direct) {
  Direct = direct;
  Object& tank = GetObject();
  tank.SetRotation(_directScale[static_cast<std::size_t>(RotationIndex(direct))]);
  // The front sensor turns with the tank; its contacts are known after the next step.
  co_await WaitPhysicsStep();
  if (!FrontClear()) {
    if (_blockedSince < 0) _blockedSince = GetClock().Time();
    ChangeDirect();
    co_return;
  }
  _blockedSince = -1;
  const GameController* gc = GameController::Instance.Get();
  const float length = 2 * (gc ? gc->BlockSize : 0.12f);
  const Vec2 along = DirectionVector(direct) * length;
  const Vec3 from = tank.Position();
  TweenManager& tweens = GetTweens();
  Tween& tween = along.x != 0 ? tweens.MoveX(tank, from.x + along.x, MoveSpeed)
                              : tweens.MoveY(tank, from.y + along.y, MoveSpeed);
  tween.WithEase(Ease::Linear).WhenDone([this] { MoveComplete(); });
  const LevelManager* levels = LevelManager::Instance.Get();
  if (levels && levels->Look) tweens.Pause(tank);
}

void Enemy::MoveComplete() {
  if (_attack) {
    _attack = false;
    Attack();
  }
  const int r = GetRandom().Range(0, 200);
  if (r > kStraightFrom && FrontClear()) {
    Move(Direct);
  } else {
    ChangeDirect();
  }
}

void Enemy::ChangeDirect() {
  if (_attack) {
    _attack = false;
    Attack();
  }
  Move(Direct);
}

void Enemy::ChangeDirectByBands() {
  const int r = GetRandom().Range(0, 100);
  if (r >= 0 && r <= PercentUp) {
    Direct = MoveDirection::Up;
  } else if (r > PercentUp && r <= PercentRight) {
    Direct = MoveDirection::Right;
  } else if (r > PercentRight && r <= PercentLeft) {
    Direct = MoveDirection::Left;
  } else if (r > PercentLeft && r <= PercentDown) {
    Direct = MoveDirection::Down;
  }
  Enemy::ChangeDirect();
}

void Enemy::ResetBands() {
  PercentUp = 10;
  PercentRight = 35;
  PercentLeft = 60;
  PercentDown = 100;
}

void Enemy::SetAttack() {
  _attack = true;
}

void Enemy::Attack() {
  const GameController* gc = GameController::Instance.Get();
  Object* shell =
      SpawnFrom(GamePool::Bullet, gc ? gc->BulletPrefab : nullptr, GetObject().Position());
  if (!shell) return;
  auto* bullet = shell->Get<Bullet>();
  if (!bullet) return;
  bullet->CanDestroyStone = false;
  if (Direct != MoveDirection::Stand) {
    if (auto* body = shell->Get<Body>()) body->velocity = DirectionVector(Direct) * BulletSpeed;
  }
  shell->SetRotation(GetObject().Rotation());
  bullet->SetTag(GameConfig::EnemyBulletTag);
}

void Enemy::Kill() {
  Object& tank = GetObject();
  // Two shells in one physics step, or a hit after the destroying one, change nothing.
  if (Level <= 0 || !tank.IsActiveInTree()) return;
  GameController* gc = GameController::Instance.Get();
  // A shell still flying when the battle was lost bursts on the tank and scores nothing.
  if (gc && gc->GameState == 2) return;
  Level -= 1;
  if (_isSpecial) {
    _isSpecial = false;
    if (gc) gc->CreateGift();
  }
  if (Level > 0) {
    PlayLook(Level);
    SoundController::Play(SoundEffect::ArmourHit);
    return;
  }
  const Vec3 at = tank.Position();
  SpawnFrom(GamePool::Effect, gc ? gc->BuzzEffect2 : nullptr, at);
  SoundController::Play(SoundEffect::Explosion);
  tank.Deactivate();
  GetTweens().Kill(tank);
  if (gc) gc->Scores[static_cast<std::size_t>(std::clamp(Kind, 0, kScoreRows - 1))] += 1;
  if (LevelManager* levels = LevelManager::Instance.Get()) {
    std::erase(levels->Enemys, this);
    levels->CheckLevelComplete();
  }
  if (Object* label = SpawnFrom(GamePool::Effect, gc ? gc->ScorePrefab : nullptr, at)) {
    if (auto* score = label->FindInChildren<ScoreView>()) score->SetInfor(at.xy(), EScore);
  }
  GameController::SetScore(GameController::Score() + EScore);
}

void Enemy::TriggerEnter(BoxShape& shape) {
  if (std::none_of(_colliders.begin(), _colliders.end(),
                   [&](const Handle<BoxShape>& h) { return h.Is(&shape); })) {
    _colliders.emplace_back(&shape);
  }
}

void Enemy::TriggerExit(BoxShape& shape) {
  std::erase_if(_colliders, [&](const Handle<BoxShape>& h) { return h.Is(&shape); });
}

bool Enemy::FrontClear() {
  if (ExtentionClass::CheckCount(_colliders)) return true;
  // Tanks may enter on top of one another. Once every way has been blocked for a while, a tank
  // this one already overlaps stops blocking it, so the two drive apart instead of holding
  // each other in a corner for ever.
  if (_blockedSince < 0 || GetClock().Time() - _blockedSince < kGiveUpTime) return false;
  const BoxShape* body = GetObject().Get<BoxShape>();
  for (const Handle<BoxShape>& h : _colliders) {
    const BoxShape* shape = h.Get();
    if (!shape || !shape->GetObject().IsActiveInTree()) continue;
    if (!body || !shape->GetObject().HasTag(GameConfig::EnemyTag) ||
        !Overlapping(body->WorldBox(), shape->WorldBox()))
      return false;
  }
  return true;
}

void Enemy::PlayLook(int look) {
  // Built in place: state names fit the string's own buffer, so a hit allocates nothing.
  char name[32];
  const std::size_t n = std::min(EnemyName.size(), sizeof name - 3);
  std::copy_n(EnemyName.data(), n, name);
  name[n] = '-';
  name[n + 1] = static_cast<char>('0' + std::clamp(look, 0, 9));
  SpriteAnimator* animator = GetObject().FindInChildren<SpriteAnimator>(true);
  if (animator) animator->Play(std::string_view(name, n + 2));
}

}  // namespace bf
