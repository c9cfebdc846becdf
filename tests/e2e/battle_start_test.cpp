// A headless battle on stage 7: the field is built from the map, the doors open, the HUD
// shows the stage.

#include <gtest/gtest.h>

#include "battle/block.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "battle/game_pool.h"
#include "battle/map_file.h"
#include "maps/tile_codes.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/world_view.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_widgets.h"
#include "player/control_manager.h"
#include "player/player.h"
#include "scene/battle_layout.h"
#include "scene/game_scene.h"
#include "support/log_capture.h"
#include "support/placed_cells.h"

namespace bf {
namespace {

// Static state is cleared on both sides of each test. TearDown runs before the fixture's members
// are destroyed, so the second reset happens while the engine still exists.
class BattleStart : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() { StaticResets::ResetAll(); }
  // Steps whole frames of 1/60 s. The 1e-4 margin absorbs the rounding that builds up in t, so
  // Run(2) gives exactly 120 frames and not a stray 121st.
  void Run(float seconds) {
    const float dt = 1.0f / 60;
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Frame(dt);
  }
  Engine engine;
};

// Counts the helper's calls and ignores position and code, so the result is the number of
// placements the map file itself asks for, worked out without the running battle.
int ExpectedFieldCells(const MapFile& map) {
  int cells = 0;
  test::ForEachPlacedCell(map, [&](int, int, std::uint32_t) { ++cells; });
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
  // Each bool adds 0 or 1. A child that is inactive, or sits under an inactive parent, is left out
  // of the count.
  for (Object* cell : gc->GameMap->Children()) active += cell->IsActiveInTree();
  EXPECT_EQ(active, ExpectedFieldCells(map));
  // The equality above would also hold if both sides were zero. This floor rules out passing on an
  // empty field.
  EXPECT_GT(active, 100);
  ControlManager* controls = ControlManager::Instance.Get();
  ASSERT_NE(controls, nullptr);
  EXPECT_TRUE(controls->moveJoystick->IsShown());
  EXPECT_TRUE(controls->fireButton->IsShown());
  EXPECT_TRUE(gc->Player1->GetObject().IsActiveInTree());
  EXPECT_EQ(log.WarningCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front());
}

// The picture at 2 s: brick pixels on the map's brick cells, bare floor on its empty cells.
TEST_F(BattleStart, ScreenshotAtTwoSecondsShowsTheField) {
  test::LogCapture log;
  ASSERT_TRUE(StartBattleScene(engine, 7));
  Run(2);
  constexpr int kWidth = 1280, kHeight = 720;
  const Image shot = RenderOffscreen(engine.scene, engine.atlas, kWidth, kHeight);
  ASSERT_EQ(shot.width, kWidth);
  const auto* camera = engine.scene.FindComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  // Built from the camera's position and the same size as the picture, so that ToScreen gives
  // pixel positions that can be read straight from the shot.
  const WorldView view =
      WorldView::Compute(camera, camera->GetObject().Position().xy(), Vec2(kWidth, kHeight));
  GameController* gc = GameController::Instance.Get();
  // What an empty field cell looks like: the field's own colour.
  const std::uint8_t bg[3] = {static_cast<std::uint8_t>(layout::kFieldColor.r * 255),
                              static_cast<std::uint8_t>(layout::kFieldColor.g * 255),
                              static_cast<std::uint8_t>(layout::kFieldColor.b * 255)};
  const std::uint8_t* surround = shot.At(2, 2);  // outside the field
  EXPECT_NE(bg[0], surround[0]) << "the field should stand out from its surround";

  MapFile map;
  ASSERT_TRUE(MapFile::Load("Maps/Map7", 56, map));
  // Tiles are stored row by row: with a width of 56, row 2, column 3 is index 3 + 2 * 56 = 115. A
  // layer the map doesn't have reads as 0, the same as no tile. Nothing checks r and c, so callers
  // must keep them inside the map.
  auto codeAt = [&](const char* layer, int r, int c) -> std::uint32_t {
    for (const MapLayer& l : map.layers) {
      if (l.name == layer) return l.data[static_cast<std::size_t>(c + r * map.width)];
    }
    return 0;
  };
  int brickCells = 0, emptyCells = 0;
  // The upper field: away from the tank, the castle, the title and the touch controls, and
  // off the three spawn squares, where the first enemy enters.
  for (int r = 2; r <= 20; ++r) {
    for (int c = 2; c <= 53; ++c) {
      if (r <= 5 && (c <= 5 || (c >= 26 && c <= 29) || c >= 50)) continue;
      const std::uint32_t code = codeAt("Terrain", r, c);
      const bool brick = TileCodes::IsBrick(code);
      // Clearing the lowest bit rounds down to the even row and column, so cell 7,11 looks at
      // 6,10. All four cells of a 2x2 block thus share the tree recorded at its top left corner.
      const bool tree = codeAt("Tree", r & ~1, c & ~1) != 0;
      // The block's corner must be clear as well as the cell itself, or a cell next to a tile
      // recorded at that corner would be taken for bare floor.
      const bool empty = code == 0 && !tree && codeAt("Terrain", r & ~1, c & ~1) == 0;
      // Cells under trees and cells with other terrain are skipped, since neither colour rule
      // below applies to them.
      if (tree || (!brick && !empty)) continue;
      // Rows count downwards while world y points up, hence the minus on r. Cell 0,0 lands at
      // -Margin.
      const Vec2 world = Vec2(c * gc->BlockSize, -r * gc->BlockSize) - gc->Margin;
      const Vec2 centre = view.ToScreen(world);
      int differ = 0, total = 0;
      for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
          const std::uint8_t* p =
              shot.At(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy);
          differ += p[0] != bg[0] || p[1] != bg[1] || p[2] != bg[2];
          ++total;
        }
      }
      // The sample is 7 by 7, 49 pixels. A brick cell needs at least 25 that differ from the floor
      // colour (49 / 2 is 24), which leaves room for dark joints, while an empty cell may not have
      // one.
      if (brick) {
        ++brickCells;
        EXPECT_GT(differ, total / 2) << "brick cell " << r << "," << c << " not drawn";
      } else {
        ++emptyCells;
        EXPECT_EQ(differ, 0) << "empty cell " << r << "," << c << " drawn on";
      }
    }
  }
  // Without these floors, a lookup or filter that matched no cells would let the loop pass with
  // nothing checked.
  EXPECT_GT(brickCells, 50);
  EXPECT_GT(emptyCells, 50);
}

TEST_F(BattleStart, StageOutsideTheHundredIsRefused) {
  // 0 and 101 are the nearest values on either side of the accepted range. Both the false result
  // and the logged reason are required.
  for (const int stage : {0, 101, -1}) {
    test::LogCapture log;
    EXPECT_FALSE(StartBattleScene(engine, stage));
    EXPECT_TRUE(log.Contains("stage " + std::to_string(stage) + " is outside 1 to 100"));
  }
}

}  // namespace
}  // namespace bf
