#pragma once
// The small battle of the player's tests with the roster side added: LevelManager with the
// scene's five enemy templates and twenty HUD icons, the win popup, and helpers to place
// tanks by hand. The player's tank is parked in a corner, out of the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/game_data.h"
#include "enemies/enemy.h"
#include "enemies/enemy_collition.h"
#include "enemies/level_manager.h"
#include "platform/core/static_resets.h"
#include "platform/render/sprite_animator.h"
#include "player/battle_stand_in.h"
#include "scene/enemy_templates.h"

namespace bf::test {

class EnemyStandIn : public BattleStandIn {
 protected:
  static constexpr Vec2 kParked{-2.4f, -2.4f};

  EnemyStandIn() {
    LevelManager::IsPlaying = false;
    Scene& scene = engine.scene;
    levels = &scene.CreateObject("LevelManager").Add<LevelManager>();
    for (int kind = 0; kind < kEnemyKinds; ++kind) {
      levels->EnemysPrefab.push_back(&EnemyTemplate(kind));
    }
    for (int i = 0; i < 20; ++i) levels->EnemysView.push_back(&scene.CreateObject("Icon"));
    ui()->WinPopup = &scene.CreateObject("WinPopup");
    ui()->WinPopup->Deactivate();
    Tank().SetPosition(kParked);
    Step(1);
  }
  ~EnemyStandIn() override { StaticResets::ResetAll(); }

  /// A tank of `kind` at `at`, set up as the spawner does and listed as on the field.
  Enemy& Place(int kind, Vec2 at, int level = 1, bool special = false) {
    Object& copy = GamePool::Tank->Spawn(EnemyTemplate(kind));
    copy.SetPosition(at);
    Enemy* enemy = copy.Get<Enemy>();
    enemy->Kind = kind;
    enemy->InitEnemy(level, special);
    levels->Enemys.push_back(enemy);
    return *enemy;
  }
  /// The same, standing still: its own steps and fire are off, its sensor still works.
  Enemy& PlaceStill(int kind, Vec2 at) {
    Enemy& enemy = Place(kind, at);
    enemy.SetEnabled(false);
    return enemy;
  }
  static EnemyCollition& Sensor(Enemy& enemy) {
    return *enemy.GetObject().FindInChildren<EnemyCollition>();
  }
  static std::string Look(Enemy& enemy) { return enemy.GetObject().Get<SpriteAnimator>()->State(); }
  static bool Lists(const Enemy& enemy, const Object& o) {
    return std::any_of(enemy._colliders.begin(), enemy._colliders.end(),
                       [&](const Handle<BoxShape>& h) { return h && &h->GetObject() == &o; });
  }
  static int TanksOnField() {
    int n = 0;
    for (Object* o : GamePool::Tank->GetObject().Children()) n += o->IsActive();
    return n;
  }
  static int PendingFlashes() {
    int n = 0;
    for (Object* o : GamePool::Item->GetObject().Children()) {
      const auto* flash = o->Get<InitTank>();
      n += flash && o->IsActive() && !flash->IsSpawnPlayer;
    }
    return n;
  }
  void Load(int stage) {
    GameData::SetState(stage);
    levels->LoadLevel();
  }

  LevelManager* levels = nullptr;
};

}  // namespace bf::test
