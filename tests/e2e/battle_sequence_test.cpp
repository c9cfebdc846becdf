// Battles played one after another in one run, entered every way a player can (the level
// page, NEXT, RESTART, the demo): each opens with exactly its map's field.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/block.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "battle/map_file.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "replay/battle_session.h"
#include "replay/level_page_demo.h"
#include "scene/game_scene.h"
#include "support/placed_cells.h"
#include "ui/item_level.h"
#include "ui/popup_page.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kCells = GameController::kGridRows * GameController::kGridColumns;

// The tile code of every grid cell a stage's map places, row by row (0: none).
std::vector<std::uint32_t> MapCells(int stage) {
  MapFile map;
  EXPECT_TRUE(MapFile::Load(MapFile::PathOf(stage), 56, map));
  std::vector<std::uint32_t> cells(kCells, 0);
  test::ForEachPlacedCell(map, [&](int r, int c, std::uint32_t code) {
    cells[static_cast<std::size_t>(r * GameController::kGridColumns + c)] = code;
  });
  return cells;
}

// What the grid shows now, in the same form.
std::vector<std::uint32_t> FieldCells() {
  const GameController& gc = *GameController::Instance;
  std::vector<std::uint32_t> cells(kCells, 0);
  for (int r = 0; r < GameController::kGridRows; ++r) {
    for (int c = 0; c < GameController::kGridColumns; ++c) {
      const Block* b = gc.BlockAt(r, c);
      if (b && b->GetObject().IsActiveInTree()) {
        cells[static_cast<std::size_t>(r * GameController::kGridColumns + c)] =
            static_cast<std::uint32_t>(b->Id);
      }
    }
  }
  return cells;
}

class BattleSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticResets::ResetAll();
    ASSERT_TRUE(OpenGameScene(engine));
    engine.Frame(kDt);
  }
  void TearDown() override { StaticResets::ResetAll(); }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt) {
      engine.Frame(kDt);
      demo.AfterFrame();
    }
  }
  // The computer player drives for a while: shells fly, bricks break, enemies come.
  void Play(float seconds, std::uint32_t seed) {
    session.UseAutopilot(seed);
    Run(seconds);
    session.StopAutopilot();
  }
  // A battle entered by `enter`, with the press that did it still down on its first frame
  // (Space picks a stage and is also the fire key).
  void Enter(const std::string& how, const std::function<void()>& enter) {
    enter();
    engine.input.SetButton(InputSource::Script, "Fire1", true);
    engine.Frame(kDt);
    engine.input.SetButton(InputSource::Script, "Fire1", false);
    for (int f = 0; f < 40; ++f) engine.Frame(kDt);  // the doors open
    const int stage = GameData::State();
    const std::vector<std::uint32_t> want = MapCells(stage), got = FieldCells();
    int wrong = 0;
    std::string first;
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (want[i] == got[i]) continue;
      if (wrong++ == 0) first = std::to_string(i / 56) + "," + std::to_string(i % 56);
    }
    EXPECT_EQ(wrong, 0) << "stage " << stage << " entered by " << how << ", first at " << first;
  }
  void Pick(int stage) {
    std::vector<ItemLevel*> items;
    engine.scene.FindComponent<ItemLevel>()->GetObject().Parent()->Parent()->FindAllInChildren(
        items, true);
    for (ItemLevel* item : items) {
      if (item->Level == stage) item->LevelClick();
    }
  }
  void BackToLevelPage() {
    GameController::Instance->ButtonPauseClick(nullptr);
    engine.Frame(kDt);
    Popups().OnButtonSelectBattleClick();
    engine.Frame(kDt);
  }
  PopupPage& Popups() { return *UiManager::Instance->PopupPage; }

  Engine engine;
  BattleSession session{engine};
  LevelPageDemo demo{engine, session, 5};
};

TEST_F(BattleSequence, EveryBattleOpensWithItsOwnField) {
  Enter("the level page", [&] { Pick(1); });
  Play(20, 1);
  BackToLevelPage();
  Enter("the level page", [&] { Pick(81); });
  Play(20, 2);
  BackToLevelPage();
  Enter("the level page", [&] { Pick(1); });
  Play(10, 3);
  Enter("NEXT", [&] { Popups().OnButtonNextClick(); });
  Play(10, 4);
  Enter("RESTART", [&] {
    GameController::Instance->ButtonPauseClick(nullptr);
    Popups().OnButtonRestartClick();
  });
  Play(10, 5);
  BackToLevelPage();
  Enter("the demo", [&] {
    Run(LevelPageDemo::kIdleSeconds + kDt);
    ASSERT_TRUE(demo.Running());
  });
  Run(10);
  demo.Stop();
  Enter("the level page after the demo", [&] { Pick(2); });
}

}  // namespace
}  // namespace bf
