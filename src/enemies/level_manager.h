#pragma once
// The stage rosters and enemy spawning: which tanks a stage sends, in which order, which drop
// a power-up, where and when each enters, and when the stage is cleared.

#include <string_view>
#include <vector>

#include "battle/manual_singleton.h"
#include "enemies/tank_infor.h"
#include "platform/core/math.h"
#include "platform/core/static_resets.h"

namespace bf {

class Enemy;
class Object;
struct ObjectTemplate;

/// One per scene, reached through Instance. EnemysPrefab and EnemysView are set by the scene
/// and point at templates and objects that outlive the manager.
class LevelManager : public ManualSingleton<LevelManager> {
 public:
  static constexpr int kSpecials = 5;
  // The fixed range of the special draw, whatever the row's length.
  static constexpr int kSpecialRange = 20;
  static constexpr float kIconShrinkTime = 0.3f;

  /// Enemies frozen: every step that starts is paused at once. Only the freeze power-up
  /// changes it.
  bool Look = false;
  /// The enemy templates, indexed by tank kind.
  std::vector<const ObjectTemplate*> EnemysPrefab;
  Vec2 LeftPos, CenterPos, RightPos;
  /// The enemy tanks now on the field, in order of entry.
  std::vector<Enemy*> Enemys;
  /// The spawn points: left, right, centre.
  std::vector<Vec2> Pos;

 private:
  bool _canSpawn = true;
  // The battle was lost: a spawn flash on its way brings no tank.
  bool _held = false;

 public:
  /// Tanks of the current stage that have entered.
  int Count = 0;

 private:
  int _max = 20;

 public:
  /// The HUD enemy icons, one per tank of a stage.
  std::vector<Object*> EnemysView;
  /// The parsed roster: element N - 1 is the row of stage N.
  std::vector<std::vector<TankInfor>> LevelsState;
  /// The current stage's row index (stage - 1).
  int state = 0;
  /// The spawn point chosen last.
  Vec2 pos;
  /// Spawning is running.
  static inline bool IsPlaying = false;
  static inline const bool staticsReset_ = StaticResets::Add([] { IsPlaying = false; });
  /// The current stage's row, the very list held in LevelsState (null before a load).
  std::vector<TankInfor>* CurTanksOfLevel = nullptr;

  void OnCreate() override;
  /// Parses the roster text.
  void OnStart() override;
  /// Spawn scheduling.
  void OnUpdate() override;

  /// Shows every HUD enemy icon at full size, also one whose shrink is still running.
  void ViewTankInfor();
  /// Prepares the stage GameData::State (spawn points, five specials) and starts spawning.
  void LoadLevel();
  /// Places a spawn flash at one of the three points.
  void SpawnInitTankObj();
  /// Brings the next tank of the roster in at `position` (a spawn flash calls it).
  void SpawnEnemy(Vec3 position);
  /// Reports the stage cleared when all tanks have entered and none is left.
  void CheckLevelComplete();
  /// Readies the pools for the battle of `row`, so spawning in it builds nothing.
  void ReservePools(const std::vector<TankInfor>& row);
  /// Stops spawning; the battle's tanks go back to their pool with it, so none is listed.
  void StopGame();
  /// The battle is lost: no more tanks enter, and those on the field stand as under the
  /// freeze (neither moving nor firing) while the loss is shown.
  void HoldField();
  /// A battle's opening: nothing of the last one is on the field or counted, before the
  /// roster starts with LoadLevel.
  void ClearField();
  /// The roster of all 100 stages: rows joined by ";", entries by ",", "kind-armour".
  static std::string_view MapConfig();
  /// Splits a roster text into rows of entries.
  static std::vector<std::vector<TankInfor>> Parse(std::string_view text);
};

}  // namespace bf
