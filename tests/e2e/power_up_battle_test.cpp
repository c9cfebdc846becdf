// Power-ups in whole headless battles: nothing of a freeze or a castle steel reaches into the
// next battle, and a bomb, a restart and a full stage run through with real enemies.

#include <gtest/gtest.h>

#include <vector>

#include "battle/block.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "battle/game_pool.h"
#include "enemies/enemy.h"
#include "enemies/level_manager.h"
#include "platform/core/pool.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/world_view.h"
#include "platform/sdl/sdl_screenshot.h"
#include "player/gift.h"
#include "player/player.h"
#include "scene/game_scene.h"
#include "support/log_capture.h"

namespace bf {
namespace {

class PowerUpBattle : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticResets::ResetAll();
    ASSERT_TRUE(StartBattleScene(engine, 1));
    gc = GameController::Instance.Get();
    levels = LevelManager::Instance.Get();
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(gc->GiftPrefab, nullptr);
    ASSERT_FALSE(gc->RocksProtect.empty());
  }
  void TearDown() override {
    LevelManager::IsPlaying = false;
    StaticResets::ResetAll();
  }

  void Frame() {
    // Stray shells must not end these battles early.
    gc->Player1->IsProtecting = true;
    engine.Frame(1.0f / 60);
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) Frame();
  }
  /// Runs until `done` or `limit` seconds have passed; true when it was done.
  template <class F>
  bool RunUntil(F done, float limit) {
    for (float t = 0; t < limit && !done(); t += 1.0f / 60) Frame();
    return done();
  }

  /// Puts a power-up of `type` under the tank and lets the tank take it.
  void Take(int type) {
    Object& gift = *gc->GiftPrefab;
    gift.Activate();
    gift.Get<Gift>()->SetType(type);
    gift.SetPosition(gc->Player1->GetObject().Position());
    ASSERT_TRUE(RunUntil([&] { return !gift.IsActive(); }, 0.2f)) << "type " << type;
  }

  void Restart() {
    gc->StopGame();
    ASSERT_TRUE(gc->StartGame(true));
  }

  int StonesUp() const {
    int n = 0;
    for (const Handle<Block>& s : gc->RocksProtect) n += s && s->GetObject().IsActive();
    return n;
  }
  /// Cells of the grid under the castle stones that hold no active brick.
  int RingGaps() const {
    int gaps = 0;
    for (const Handle<Block>& s : gc->RocksProtect) {
      for (int dr = 0; dr < 2; ++dr) {
        for (int dc = 0; dc < 2; ++dc) {
          Block* b = gc->BlockAt(s->Row + dr, s->Coll + dc);
          gaps += !(b && b->GetObject().IsActiveInTree());
        }
      }
    }
    return gaps;
  }
  /// Tanks of this battle on the field.
  int EnemiesOnField() const {
    int n = 0;
    for (Enemy* e : levels->Enemys) n += e->GetObject().IsActiveInTree();
    return n;
  }
  int EnemiesMovedWithin(float seconds) {
    std::vector<std::pair<Enemy*, Vec3>> before;
    for (Enemy* e : levels->Enemys) before.emplace_back(e, e->GetObject().Position());
    Run(seconds);
    int moved = 0;
    for (auto& [e, at] : before)
      moved += e->GetObject().IsActiveInTree() && e->GetObject().Position() != at;
    return moved;
  }

  test::LogCapture log;
  Engine engine;
  GameController* gc = nullptr;
  LevelManager* levels = nullptr;
};

TEST_F(PowerUpBattle, NextBattleStartsWithoutTheFreezeOrTheSteelOfTheLastOne) {
  ASSERT_TRUE(RunUntil([&] { return EnemiesOnField() >= 2; }, 10));
  const int ringGaps = RingGaps();
  Take(2);
  Take(5);
  Run(2);
  ASSERT_TRUE(levels->Look);
  ASSERT_EQ(StonesUp(), static_cast<int>(gc->RocksProtect.size()));
  gc->CreateGift();

  Restart();
  EXPECT_FALSE(levels->Look);
  EXPECT_EQ(StonesUp(), 0);
  EXPECT_EQ(RingGaps(), ringGaps);
  EXPECT_FALSE(gc->GiftPrefab->IsActive());
  ASSERT_TRUE(RunUntil([&] { return EnemiesOnField() >= 3; }, 10));
  // Within 3 s (a tank behind another waits for it), far short of the freeze's 12 s.
  EXPECT_EQ(EnemiesMovedWithin(3), 3) << "no enemy of the new battle stands frozen";
  // Past the old freeze's 12 s and the old steel's 25 s: nothing of them comes back.
  for (int i = 0; i < 30 * 60; ++i) {
    Frame();
    ASSERT_FALSE(levels->Look);
    ASSERT_EQ(StonesUp(), 0);
  }
  EXPECT_EQ(log.WarningCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front());
}

TEST_F(PowerUpBattle, BombThenRestartThenAFullStage) {
  ASSERT_TRUE(RunUntil([&] { return EnemiesOnField() >= 3; }, 10));
  std::vector<Handle<Object>> bombed;
  for (Enemy* e : levels->Enemys) bombed.push_back(e->GetObject().GetHandle());
  const int score = GameController::Score();
  Take(6);
  EXPECT_TRUE(levels->Enemys.empty());
  for (const Handle<Object>& t : bombed) EXPECT_FALSE(t);
  EXPECT_EQ(GameController::Score(), score);

  Restart();
  EXPECT_EQ(GamePool::Tank->SpawnedCount(), 0);
  // Every tank is shot down as it enters, until the roster is done.
  const bool cleared = RunUntil(
      [&] {
        const std::vector<Enemy*> field = levels->Enemys;
        for (Enemy* e : field) {
          while (e->Level > 0 && e->GetObject().IsActiveInTree()) e->Kill();
        }
        return gc->GameState == 1;
      },
      120);
  EXPECT_TRUE(cleared);
  EXPECT_EQ(levels->Count, 20);
  EXPECT_TRUE(levels->Enemys.empty());
  gc->StopGame();
  EXPECT_EQ(GamePool::Tank->SpawnedCount(), 0);
  EXPECT_EQ(log.WarningCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front());
}

// The opening of the next battle lists no tank of the last one: a grenade taken then leaves
// the pool's copies alone (the new battle's tanks come from them), and the count starts at 0.
TEST_F(PowerUpBattle, TheNextBattlesOpeningHasNoTankOfTheLastOne) {
  ASSERT_TRUE(RunUntil([&] { return EnemiesOnField() >= 3; }, 10));
  const int copies = GamePool::Tank->CopyCount();
  Restart();
  ASSERT_TRUE(gc->Opening());
  EXPECT_TRUE(levels->Enemys.empty());
  EXPECT_EQ(levels->Count, 0);
  Take(6);
  ASSERT_TRUE(gc->Opening());
  EXPECT_EQ(GamePool::Tank->CopyCount(), copies) << "no pooled tank destroyed";
  ASSERT_TRUE(RunUntil([&] { return EnemiesOnField() >= 3; }, 10));
  EXPECT_EQ(GamePool::Tank->CopyCount(), copies);
  EXPECT_EQ(log.WarningCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front());
}

// Over a tree the power-up looks as it does over bare floor: drawn on top, never hidden.
TEST_F(PowerUpBattle, PowerUpIsDrawnOverTrees) {
  Run(2);
  auto* camera = engine.scene.FindComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  constexpr int kWidth = 1280, kHeight = 720;
  auto centrePixels = [&](int row, int col) {
    Object& gift = *gc->GiftPrefab;
    gift.Activate();
    gift.Get<Gift>()->SetType(0);
    const float b = gc->BlockSize;
    const Vec2 at = Vec2(col * b, -row * b) - gc->Margin + Vec2(b / 2, -b / 2);
    gift.SetPosition(Vec3(at));
    const Image shot = RenderOffscreen(engine.scene, engine.atlas, kWidth, kHeight);
    const WorldView view =
        WorldView::Compute(camera, camera->GetObject().Position().xy(), Vec2(kWidth, kHeight));
    const Vec2 p = view.ToScreen(at);
    std::vector<std::uint8_t> out;
    for (int d = -2; d <= 2; ++d) {
      const std::uint8_t* px = shot.At(static_cast<int>(p.x) + d, static_cast<int>(p.y) + d);
      out.insert(out.end(), px, px + 3);
    }
    gift.Deactivate();
    const Image bare = RenderOffscreen(engine.scene, engine.atlas, kWidth, kHeight);
    const std::uint8_t* under = bare.At(static_cast<int>(p.x), static_cast<int>(p.y));
    return std::make_pair(out, std::vector<std::uint8_t>(under, under + 3));
  };
  // Map 1: a tree square on rows and columns 20..21; rows 39..42, columns 15..18 are bare.
  const auto [onTree, tree] = centrePixels(20, 20);
  const auto [onFloor, floor] = centrePixels(40, 16);
  ASSERT_NE(tree, floor) << "the tree should show where the power-up is not";
  EXPECT_EQ(onTree, onFloor);
}

}  // namespace
}  // namespace bf
