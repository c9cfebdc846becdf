#pragma once
// A small battle without a map: the controller, the four pools, the sound controller, the
// player's tank at the origin and helpers to place cells, enemies and shells by hand.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "battle/castle.h"
#include "battle/game_config.h"
#include "battle/game_controller.h"
#include "battle/game_pool.h"
#include "enemies/init_tank.h"
#include "platform/core/pool.h"
#include "platform/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"
#include "platform/ui/ui_widgets.h"
#include "player/bullet.h"
#include "player/player.h"
#include "scene/player_templates.h"
#include "services/ads_manager.h"
#include "support/log_capture.h"
#include "ui/popup_page.h"
#include "ui/sound_controller.h"
#include "ui/ui_manager.h"

namespace bf::test {

/// The ads facade with a rewarded video ready or not, as the test says.
class FakeAds : public AdsManager {
 public:
  bool ready = false;
  bool IsRewardReady() override { return ready; }
};

class BattleStandIn : public ::testing::Test {
 protected:
  static constexpr float kCell = 0.12f;

  explicit BattleStandIn(float frameTime = 1.0f / 60) : dt(frameTime) {
    GameController::IsGameover = false;
    GameController::CanRerive = true;
    Scene& scene = engine.scene;
    scene.BeginLoad();
    Object& root = scene.CreateObject("GameController");
    gc = &root.Add<GameController>();
    scene.CreateObject("Pools").Add<GamePool>();
    BuildSoundController(scene);
    gc->GameMap = &scene.CreateObject("GameMap");
    gc->BulletPrefab = &BulletTemplate();
    gc->BuzzEffect = &BuzzEffectTemplate();
    gc->BuzzEffect2 = &BuzzEffect2Template();
    gc->ScorePrefab = &ScoreTemplate();
    gc->InitTankPrefab = &flashTemplate;
    gc->LifeView = &scene.CreateObject("LifeView").Add<UiText>();
    Object& ui = scene.CreateObject("UiManager");
    auto& manager = ui.Add<UiManager>();
    manager.PopupPage = &ui.Add<PopupPage>();
    manager.PopupPage->VideoAdsPopup = &scene.CreateObject("VideoAdsPopup");
    manager.PopupPage->VideoAdsPopup->Deactivate();
    ads = &scene.CreateObject("Ads").Add<FakeAds>();
    Object& tank = BuildPlayerTank(scene);
    player = tank.Get<Player>();
    gc->Player1 = player;
    scene.EndLoad();
    gc->GameState = 0;  // as after the opening animation
    player->IsProtecting = false;
    Step(1);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  void RunFor(float seconds) {
    const double end = engine.clock.UnscaledTime() + seconds - 1e-6;
    while (engine.clock.UnscaledTime() < end) engine.Frame(dt);
  }

  /// A static cell of `tag` (a shape, no body).
  Object& Cell(std::string_view tag, Vec2 center, Vec2 size = {kCell, kCell}) {
    Object& o = engine.scene.CreateObject(std::string(tag), gc->GameMap);
    o.SetTag(tag);
    o.Add<BoxShape>(size);
    o.SetPosition(center);
    return o;
  }
  Castle& PlaceCastle(Vec2 center) {
    Object& o = Cell(GameConfig::CastleTag, center, {0.48f, 0.48f});
    return o.Add<Castle>();
  }
  /// A shell of `tag` flying from `from` along `direction`.
  Bullet& Shell(std::string_view tag, Vec2 from, MoveDirection direction, float speed = 8,
                bool canDestroyStone = false) {
    Object& o = GamePool::Bullet->Spawn(BulletTemplate());
    auto* bullet = o.Get<Bullet>();
    bullet->CanDestroyStone = canDestroyStone;
    o.SetPosition(from);
    o.Get<Body>()->velocity = DirectionVector(direction) * speed;
    bullet->Direct = direction;
    o.SetRotation(direction == MoveDirection::Up      ? 0
                  : direction == MoveDirection::Down  ? 180
                  : direction == MoveDirection::Right ? -90
                                                      : 90);
    bullet->SetTag(tag);
    return *bullet;
  }
  int Effects() const { return GamePool::Effect->SpawnedCount(); }
  int ShellsOut() const { return GamePool::Bullet->SpawnedCount(); }
  Object& Tank() const { return player->GetObject(); }
  PopupPage* ui() const { return UiManager::Instance->PopupPage; }

  // The spawn flash's look is the battle scene's; its behaviour is enough here.
  ObjectTemplate flashTemplate{"Flash", [](Scene& s) -> Object& {
                                 Object& o = s.CreateObject("Flash");
                                 o.Add<InitTank>();
                                 return o;
                               }};
  LogCapture log;
  Engine engine;
  float dt;
  GameController* gc = nullptr;
  Player* player = nullptr;
  FakeAds* ads = nullptr;
};

}  // namespace bf::test
