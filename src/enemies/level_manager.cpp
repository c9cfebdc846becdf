/*
 * Turns the roster text into rows of tanks and feeds the current row onto the field one tank at a
 * time. LoadLevel picks the row, marks the special entries and opens spawning. OnUpdate then
 * places a flash and closes _canSpawn; when the flash ends it calls SpawnEnemy, which opens
 * _canSpawn again, so the next flash waits for the last. Count is both the index of the next entry
 * and the number of entries used up. Until LoadLevel has found a row, CurTanksOfLevel is null and
 * no tank enters.
 */
#include "enemies/level_manager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "battle/game_pool.h"
#include "enemies/enemy.h"
#include "enemies/init_tank.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"
#include "platform/core/pool.h"
#include "platform/engine.h"

namespace bf {

namespace {

constexpr const char* kTag = "roster";

// The roster is built in and checked by tests; a number that does not read gives -1.
int ToInt(const std::string& text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number has to use up the whole text: "3x" stops early and gives -1, which the range checks
  // on the kind reject.
  return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

// The pieces of `text` between `separator`s, empty ones included.
template <class F>
void Split(std::string_view text, char separator, F&& each) {
  std::size_t from = 0;
  while (true) {
    // "a,b," gives "a", "b" and an empty last piece, so a separator at the end adds one more entry
    // or row.
    const std::size_t at = text.find(separator, from);
    each(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return;
    from = at + 1;
  }
}

}  // namespace

std::vector<std::vector<TankInfor>> LevelManager::Parse(std::string_view text) {
  std::vector<std::vector<TankInfor>> rows;
  Split(text, ';', [&](std::string_view row) {
    std::vector<TankInfor>& entries = rows.emplace_back();
    Split(row, ',', [&](std::string_view entry) {
      // "3-2" gives Tank "3" and Level "2". Without a dash the whole entry becomes Tank and Level
      // stays empty.
      const std::size_t dash = entry.find('-');
      TankInfor& infor = entries.emplace_back();
      infor.Tank = std::string(entry.substr(0, dash));
      if (dash != std::string_view::npos) infor.Level = std::string(entry.substr(dash + 1));
    });
  });
  return rows;
}

void LevelManager::OnCreate() {
  ManualSingleton<LevelManager>::OnCreate();
  Enemys.reserve(static_cast<std::size_t>(_max));
}

void LevelManager::OnStart() {
  LevelsState = Parse(MapConfig());
}

void LevelManager::ViewTankInfor() {
  TweenManager& tweens = GetTweens();
  for (Object* icon : EnemysView) {
    if (!icon) continue;
    // Killed first: a shrink still running would go on scaling the icon down and then deactivate
    // it.
    tweens.Kill(*icon);
    icon->Activate();
    icon->SetLocalScale({1, 1, 1});
  }
}

void LevelManager::LoadLevel() {
  Count = 0;
  Enemys.clear();
  Pos.clear();
  const GameController* gc = GameController::Instance.Get();
  const float b = gc ? gc->BlockSize : 0.12f;
  const Vec2 m = gc ? gc->Margin : Vec2();
  const Vec2 half(b / 2, -b / 2);
  // With b = 0.12 and no margin this is (0.42, -0.42), or 3.5 blocks in from the left and top. The
  // other two points share that height, at 51.5 and 27.5 blocks.
  LeftPos = Vec2(4 * b, -4 * b) - half - m;
  RightPos = Vec2(52 * b, -4 * b) - half - m;
  CenterPos = Vec2(28 * b, -4 * b) - half - m;
  Pos.push_back(LeftPos);
  Pos.push_back(RightPos);
  Pos.push_back(CenterPos);

  // Asked before the first-frame step when the component starts disabled.
  if (LevelsState.empty()) LevelsState = Parse(MapConfig());
  const int stage = GameData::State();
  if (stage < 1 || stage > static_cast<int>(LevelsState.size())) {
    LogError(kTag, "stage " + std::to_string(stage) + " has no roster row; no enemies");
    CurTanksOfLevel = nullptr;
    IsPlaying = false;
    return;
  }
  state = stage - 1;
  CurTanksOfLevel = &LevelsState[static_cast<std::size_t>(state)];
  std::vector<TankInfor>& row = *CurTanksOfLevel;
  // The row lives on in LevelsState, so marks from an earlier load of this stage would add to the
  // new ones.
  for (TankInfor& entry : row) entry.IsSpecial = false;
  const int specials = std::min(kSpecials, static_cast<int>(row.size()));
  Random& random = GetRandom();
  // Draws past the row's end and repeats are thrown away and drawn again. The cap on `specials`
  // lets the loop end: a row of three entries gets three marks, not five.
  for (int marked = 0; marked < specials;) {
    const int r = random.Range(0, kSpecialRange);
    if (r >= static_cast<int>(row.size())) continue;
    TankInfor& entry = row[static_cast<std::size_t>(r)];
    if (entry.IsSpecial) continue;
    entry.IsSpecial = true;
    ++marked;
  }
  ReservePools(row);
  _held = false;
  IsPlaying = true;
  _canSpawn = true;
}

void LevelManager::ReservePools(const std::vector<TankInfor>& row) {
  // Every tank of the roster stays in its pool, destroyed, until the battle stops, and so does
  // its score label, and the label of each power-up a special tank drops; shells and spawn
  // flashes come and go a few at a time, explosions more (a bomb, or a volley into a wall of
  // bricks, sets off a dozen at once).
  constexpr int kShells = 12, kExplosions = 24, kFlashes = 4;
  const GameController* gc = GameController::Instance.Get();
  if (Pool* tanks = GamePool::Tank.Get()) {
    // Kinds 0, 0, 2 reserve two copies of template 0 and one of template 2. Kinds out of range are
    // not counted, as SpawnEnemy skips them too.
    std::vector<int> perKind(EnemysPrefab.size(), 0);
    for (const TankInfor& entry : row) {
      const int kind = ToInt(entry.Tank);
      if (kind >= 0 && kind < static_cast<int>(perKind.size()))
        ++perKind[static_cast<std::size_t>(kind)];
    }
    for (std::size_t kind = 0; kind < perKind.size(); ++kind) {
      if (perKind[kind] > 0 && EnemysPrefab[kind])
        tanks->Reserve(*EnemysPrefab[kind], perKind[kind]);
    }
  }
  if (!gc) return;
  auto reserve = [](const Handle<Pool>& pool, const ObjectTemplate* tmpl, int count) {
    if (Pool* p = pool.Get(); p && tmpl) p->Reserve(*tmpl, count);
  };
  const auto gifts =
      std::count_if(row.begin(), row.end(), [](const TankInfor& entry) { return entry.IsSpecial; });
  reserve(GamePool::Effect, gc->ScorePrefab, static_cast<int>(row.size() + gifts));
  reserve(GamePool::Effect, gc->BuzzEffect, kExplosions);
  reserve(GamePool::Effect, gc->BuzzEffect2, kExplosions);
  reserve(GamePool::Bullet, gc->BulletPrefab, kShells);
  reserve(GamePool::Item, gc->InitTankPrefab, kFlashes);
}

void LevelManager::OnUpdate() {
  // Three listed tanks still allow another, so the field fills up to four.
  if (IsPlaying && Enemys.size() <= 3 && _canSpawn && Count < _max) {
    _canSpawn = false;
    SpawnInitTankObj();
  }
}

void LevelManager::SpawnInitTankObj() {
  const GameController* gc = GameController::Instance.Get();
  Pool* pool = GamePool::Item.Get();
  if (Pos.empty() || !gc || !gc->InitTankPrefab || !pool) {
    LogError(kTag, "the scene lacks the spawn flash or the pool \"Item\"; spawning stops");
    IsPlaying = false;
    return;
  }
  pos = Pos[static_cast<std::size_t>(GetRandom().Range(0, static_cast<int>(Pos.size())))];
  Object& flash = pool->Spawn(*gc->InitTankPrefab);
  // A pooled flash may still hold true from an earlier use, and would then bring no enemy.
  if (auto* init = flash.FindInChildren<InitTank>()) init->IsSpawnPlayer = false;
  flash.SetPosition({pos.x, pos.y, 0});
}

void LevelManager::SpawnEnemy(Vec3 position) {
  // Set before any return below, so a flash that brings no tank does not leave spawning shut.
  _canSpawn = true;
  // A flash that was on its way when the battle was lost brings no tank.
  if (_held || !CurTanksOfLevel || Count >= static_cast<int>(CurTanksOfLevel->size())) return;
  // Icons go from the last to the first: with _max 20, the first tank takes icon 19 and the
  // twentieth icon 0.
  const int icon = _max - Count - 1;
  if (icon >= 0 && icon < static_cast<int>(EnemysView.size()) && EnemysView[icon]) {
    Object& view = *EnemysView[static_cast<std::size_t>(icon)];
    GetTweens()
        .Scale(view, 0, kIconShrinkTime)
        .WithEase(Ease::InBack)
        .WhenDone([handle = view.GetHandle()] {
          if (Object* o = handle.Get()) o->Deactivate();
        });
  }
  const TankInfor& entry = (*CurTanksOfLevel)[static_cast<std::size_t>(Count)];
  const int kind = ToInt(entry.Tank);
  Pool* pool = GamePool::Tank.Get();
  const bool known = kind >= 0 && kind < static_cast<int>(EnemysPrefab.size()) &&
                     EnemysPrefab[static_cast<std::size_t>(kind)];
  if (!pool || !known) {
    LogError(kTag, "no enemy template for kind " + entry.Tank + " or no pool \"Tank\"; skipped");
    // The bad entry is used up as well; otherwise every later flash would try it again and Count
    // would never reach _max.
    Count += 1;
    return;
  }
  Object& copy = pool->Spawn(*EnemysPrefab[static_cast<std::size_t>(kind)]);
  Enemy* enemy = copy.FindInChildren<Enemy>();
  copy.SetPosition(position);
  Count += 1;
  if (!enemy) return;
  enemy->Kind = kind;
  enemy->InitEnemy(ToInt(entry.Level), entry.IsSpecial);
  Enemys.push_back(enemy);
}

void LevelManager::CheckLevelComplete() {
  // An empty field alone proves nothing, since the list can run empty while tanks are still to
  // come.
  if (!Enemys.empty() || Count < _max) return;
  if (GameController* gc = GameController::Instance.Get()) gc->LevelComplete();
}

void LevelManager::StopGame() {
  IsPlaying = false;
  Enemys.clear();
}

void LevelManager::HoldField() {
  IsPlaying = false;
  _held = true;
  // Look holds steps that start from now on; the loop below pauses those already under way.
  Look = true;
  TweenManager& tweens = GetTweens();
  for (Enemy* enemy : Enemys) {
    if (enemy) tweens.Pause(enemy->GetObject());
  }
}

void LevelManager::ClearField() {
  IsPlaying = false;
  _held = false;
  Enemys.clear();
  Count = 0;
}

}  // namespace bf
