// A headless battle on stage 7: the field is built from the map, the doors open, the HUD
// shows the stage.

#include <gtest/gtest.h>

#include "battle/block.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "battle/game_pool.h"
#include "battle/map_file.h"
#include "platform/engine.h"
#include "platform/ui_widgets.h"
#include "player/player.h"
#include "scene/game_scene.h"
#include "support/log_capture.h"

namespace bf {
namespace {

class BattleStart : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    GameController::Instance = {};
    GameController::_score = 0;
    GameController::IsGameover = false;
    GameController::CanRerive = true;
    GameController::NumRow = GameController::NumCol = 56;
  }
  void Run(float seconds) {
    const float dt = 1.0f / 60;
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Frame(dt);
  }
  Engine engine;
};

// The cells a map places: every brick code, stone and water on even cells, trees on even cells.
int ExpectedFieldCells(const MapFile& map) {
  int cells = 0;
  for (const MapLayer& layer : map.layers) {
    if (layer.name == "RockProtect") continue;
    for (int r = 0; r < map.height; ++r) {
      for (int c = 0; c < map.width; ++c) {
        const std::uint32_t code = layer.data[static_cast<std::size_t>(c + r * map.width)];
        const bool even = r % 2 == 0 && c % 2 == 0;
        if (layer.name == "Tree") {
          cells += even && code >= 1;
        } else if (code == 9 || code == 10 || code == 23 || code == 24) {
          ++cells;
        } else if (even && (code == 11 || code == 12 || code == 25 || code == 26 || code == 13 ||
                            code == 14 || code == 27 || code == 28 || code == 41 || code == 42 ||
                            code == 55 || code == 56)) {
          ++cells;
        }
      }
    }
  }
  return cells;
}

TEST_F(BattleStart, StageSevenOpensWithItsFieldAndHud) {
  test::LogCapture log;
  ASSERT_TRUE(StartBattleScene(engine, 7));
  Run(2);
  GameController* gc = GameController::Instance.Get();
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(GameData::State(), 7);
  EXPECT_EQ(gc->GameState, 0);
  EXPECT_FLOAT_EQ(gc->Door1->Position().y, -10);
  EXPECT_FLOAT_EQ(gc->Door2->Position().y, 10);
  EXPECT_EQ(gc->StateView->text, "7");
  EXPECT_EQ(gc->TxtLevel->text, "7");
  EXPECT_EQ(gc->TxtScore->text, "0");
  EXPECT_EQ(gc->LifeView->text, "3");

  MapFile map;
  ASSERT_TRUE(MapFile::Load("Maps/Map7", 56, map));
  int active = 0;
  for (Object* cell : gc->GameMap->Children()) active += cell->ActiveInHierarchy();
  EXPECT_EQ(active, ExpectedFieldCells(map));
  EXPECT_GT(active, 100);
  EXPECT_TRUE(gc->Player1->GetObject().ActiveInHierarchy());
  EXPECT_EQ(log.WarningCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front());
}

TEST_F(BattleStart, StageOutsideTheHundredIsRefused) {
  for (const int stage : {0, 101, -1}) {
    test::LogCapture log;
    EXPECT_FALSE(StartBattleScene(engine, stage));
    EXPECT_TRUE(log.Contains("stage " + std::to_string(stage) + " is outside 1 to 100"));
  }
}

}  // namespace
}  // namespace bf
