// The stage rosters and spawning: the built-in table, the five specials, the flash cycle with
// at most four tanks on the field, the HUD icons and the stage-cleared moment.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "enemy_stand_in.h"

namespace bf {
namespace {

using test::EnemyStandIn;

// Joins a row as kind, dash, level with commas between, so kinds 0 and 1 at level 1 give
// "0-1,1-1". IsSpecial is left out, so special marks never make two rows differ.
std::string RowText(const std::vector<TankInfor>& row) {
  std::string out;
  for (const TankInfor& e : row) out += (out.empty() ? "" : ",") + e.Tank + "-" + e.Level;
  return out;
}

TEST(Roster, HasAHundredRowsOfTwentyKnownEntries) {
  const auto rows = LevelManager::Parse(LevelManager::MapConfig());
  ASSERT_EQ(rows.size(), 100u);
  std::vector<std::pair<int, int>> heavy;
  for (std::size_t s = 0; s < rows.size(); ++s) {
    ASSERT_EQ(rows[s].size(), 20u) << "stage " << s + 1;
    for (std::size_t i = 0; i < rows[s].size(); ++i) {
      const TankInfor& e = rows[s][i];
      EXPECT_TRUE(e.Tank.size() == 1 && e.Tank[0] >= '0' && e.Tank[0] <= '4') << e.Tank;
      EXPECT_TRUE(e.Level.size() == 1 && e.Level[0] >= '1' && e.Level[0] <= '4') << e.Level;
      EXPECT_FALSE(e.IsSpecial);
      // Kept as 1-based (stage, place) pairs, so the exact list below fails both when a kind 4
      // tank goes missing and when one turns up elsewhere.
      if (e.Tank == "4") heavy.emplace_back(static_cast<int>(s + 1), static_cast<int>(i + 1));
    }
  }
  EXPECT_EQ(heavy, (std::vector<std::pair<int, int>>{{88, 10}, {91, 10}}));
}

TEST(Roster, RowsAsWrittenAndRowsThatRepeatAnother) {
  const auto rows = LevelManager::Parse(LevelManager::MapConfig());
  ASSERT_EQ(rows.size(), 100u);
  const auto row = [&](int stage) { return RowText(rows[static_cast<std::size_t>(stage - 1)]); };
  EXPECT_EQ(row(1),
            "0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,1-1,1-1");
  EXPECT_EQ(row(26),
            "0-1,0-1,0-1,0-1,0-1,0-1,0-1,2-1,3-2,0-1,0-1,0-1,0-1,0-1,1-1,0-1,2-1,1-1,1-1,2-4");
  EXPECT_EQ(row(88),
            "0-1,1-1,3-2,0-4,2-2,0-1,0-2,1-3,2-3,4-4,1-1,1-1,0-3,3-2,3-3,3-4,2-4,1-3,2-4,3-4");
  EXPECT_EQ(row(93),
            "0-1,0-2,0-3,1-4,0-1,0-1,0-2,1-3,2-1,1-4,1-1,1-1,2-3,3-2,3-1,3-4,2-4,1-3,2-4,3-4");
  // Each pair is {stage, the stage whose row it repeats}, both 1-based: {16, 15} compares rows[15]
  // with rows[14].
  const std::pair<int, int> same[] = {{16, 15}, {19, 15}, {20, 10}, {36, 11}, {52, 51}, {53, 51},
                                      {54, 51}, {55, 51}, {61, 60}, {65, 64}, {68, 67}, {70, 69},
                                      {73, 72}, {75, 74}, {76, 74}, {78, 74}, {79, 74}, {80, 74},
                                      {81, 74}, {82, 74}, {83, 74}, {89, 72}, {92, 72}, {94, 67},
                                      {95, 69}, {96, 69}, {97, 69}, {98, 69}, {99, 69}, {100, 71}};
  for (const auto& [stage, as] : same) EXPECT_EQ(row(stage), row(as)) << stage << " as " << as;
  // Rows written out are their own: a neighbour of a repeated row differs from it.
  EXPECT_NE(row(17), row(15));
  EXPECT_NE(row(77), row(74));
}

TEST_F(EnemyStandIn, EveryLoadMarksFiveDistinctSpecialsAnew) {
  Step(1);  // the first-frame step parses the roster
  std::set<std::set<int>> seen;
  for (int load = 0; load < 8; ++load) {
    Load(3);
    // Load(3) must point at LevelsState[2], not at a copy, so the marks of earlier loads were made
    // in this same row. The count of five below therefore also fails if a load keeps old marks
    // beside its new ones.
    ASSERT_EQ(levels->CurTanksOfLevel, &levels->LevelsState[2]) << "the stored row itself";
    std::set<int> specials;
    for (int i = 0; i < 20; ++i) {
      if ((*levels->CurTanksOfLevel)[static_cast<std::size_t>(i)].IsSpecial) specials.insert(i);
    }
    EXPECT_EQ(specials.size(), 5u);
    seen.insert(specials);
    levels->StopGame();
  }
  // Two loads may draw the same five by chance, so more than one set is asked for, not eight.
  // Twenty places allow 15504 different fives.
  EXPECT_GT(seen.size(), 1u) << "a reload chooses its specials anew";
}

TEST_F(EnemyStandIn, EveryStageSendsItsRosterInOrder) {
  Step(1);
  for (int stage = 1; stage <= 100; ++stage) {
    Load(stage);
    levels->StopGame();  // tanks brought in by hand only
    const std::vector<TankInfor> row = *levels->CurTanksOfLevel;
    for (std::size_t i = 0; i < row.size(); ++i) {
      // A spawn takes the next roster entry and puts the new tank at the back of Enemys, so the
      // i-th call must match row[i].
      levels->SpawnEnemy({0.6f, 0.6f, 0});
      const Enemy& enemy = *levels->Enemys.back();
      const int kind = row[i].Tank[0] - '0';
      const int level = row[i].Level[0] - '0';
      ASSERT_EQ(enemy.Kind, kind) << "stage " << stage << " tank " << i + 1;
      ASSERT_EQ(enemy.EnemyName, "Enemy" + std::to_string(kind + 1));
      // A special of kind 3 enters with level 4 whatever its entry says: "3-1" gives 4. The other
      // kinds keep the level of the roster, special or not.
      ASSERT_EQ(enemy.Level, row[i].IsSpecial && kind == 3 ? 4 : level);
      ASSERT_EQ(enemy.IsSpecial(), row[i].IsSpecial);
    }
    EXPECT_EQ(levels->Count, 20);
    GamePool::DespawnAll();
  }
}

TEST_F(EnemyStandIn, AtMostFourTanksOnTheFieldAndOneFlashPending) {
  Step(1);
  Load(1);
  // Twelve seconds would let in more than four tanks at about a second each, so the limit is what
  // stops them. The highest count is kept because the upper bound alone would also hold on an
  // empty field.
  int mostTanks = 0;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    Step(1);
    ASSERT_LE(PendingFlashes(), 1);
    mostTanks = std::max(mostTanks, TanksOnField());
    ASSERT_LE(TanksOnField(), 4);
  }
  EXPECT_EQ(mostTanks, 4);
  EXPECT_EQ(levels->Count, 4);
  EXPECT_EQ(PendingFlashes(), 0);

  // One destroyed: a flash on the next frame, the fifth tank one second later.
  levels->Enemys.front()->Kill();
  Step(1);
  EXPECT_EQ(PendingFlashes(), 1);
  RunFor(1.05f);
  EXPECT_EQ(levels->Count, 5);
  EXPECT_EQ(TanksOnField(), 4);
}

TEST_F(EnemyStandIn, AFlashWaitsWhileTimeIsFrozenAndThePlayersFlashCreatesNothing) {
  Step(1);
  Load(1);
  Step(1);
  ASSERT_EQ(PendingFlashes(), 1);
  engine.clock.SetTimeScale(0);
  // Three seconds would outlast the one-second flash. It must run on scaled time, so at scale 0 it
  // stays pending and lets no tank in.
  RunFor(3);
  EXPECT_EQ(levels->Count, 0);
  EXPECT_EQ(PendingFlashes(), 1);
  engine.clock.SetTimeScale(1);
  RunFor(1.05f);
  EXPECT_EQ(levels->Count, 1);

  levels->StopGame();
  RunFor(1.05f);  // the next flash, already placed, still lets its tank in
  const int count = levels->Count;
  Object& flash = GamePool::Item->Spawn(*gc->InitTankPrefab);
  flash.Get<InitTank>()->IsSpawnPlayer = true;
  RunFor(1.1f);
  EXPECT_EQ(levels->Count, count);
  EXPECT_FALSE(flash.IsActive());
}

TEST_F(EnemyStandIn, IconsVanishLastToFirstAndReturnWholeAtANewStart) {
  Step(1);
  Load(1);
  RunFor(1.5f);  // the first tank entered about half a second ago
  ASSERT_EQ(levels->Count, 1);
  // Reads the twenty icons as 1 or 0 in index order. When Count reaches n, icon 20 - n goes: the
  // first tank clears index 19, the second index 18.
  const auto active = [&] {
    std::vector<int> out;
    for (int i = 0; i < 20; ++i)
      out.push_back(levels->EnemysView[static_cast<std::size_t>(i)]->IsActive());
    return out;
  };
  std::vector<int> expected(20, 1);
  expected[19] = 0;
  EXPECT_EQ(active(), expected);
  RunFor(1.0f);
  ASSERT_EQ(levels->Count, 2);
  expected[18] = 0;
  EXPECT_EQ(active(), expected);

  // A new start while the third icon is still shrinking.
  while (levels->Count < 3) Step(1);
  // Five frames after the third tank entered, its icon is still active but no longer at full
  // scale. A shrink left running past the restart could still hide it, hence the 1.5 seconds
  // before the icons are read again.
  Step(5);
  Object& shrinking = *levels->EnemysView[17];
  ASSERT_TRUE(shrinking.IsActive());
  ASSERT_NE(shrinking.LocalScale(), Vec3(1, 1, 1)) << "mid-shrink";
  GamePool::DespawnAll();  // the battle stop also takes back the next flash
  levels->StopGame();
  levels->ViewTankInfor();
  RunFor(1.5f);
  EXPECT_EQ(active(), std::vector<int>(20, 1));
  for (Object* icon : levels->EnemysView) EXPECT_EQ(icon->LocalScale(), Vec3(1, 1, 1));
}

TEST_F(EnemyStandIn, TheStageClearsWhenTheTwentiethTankIsGoneAndTheWinPopupFollows) {
  Step(1);
  Load(1);
  // Twenty tanks at about one second each need some twenty seconds. The bound of forty ends the
  // loop if spawning stalls, and the check on Count then fails instead of the test hanging.
  for (int frame = 0; frame < 60 * 40 && levels->Count < 20; ++frame) {
    Step(1);
    // Every tank but the last goes at once.
    if (!levels->Enemys.empty() && levels->Count < 20) levels->Enemys.front()->Kill();
  }
  ASSERT_EQ(levels->Count, 20);
  ASSERT_EQ(levels->Enemys.size(), 1u);
  RunFor(0.5f);
  EXPECT_EQ(gc->GameState, 0) << "a tank is still on the field";
  levels->Enemys.front()->Kill();
  EXPECT_EQ(gc->GameState, 1);
  // Stage 1 has eighteen tanks of kind 0 at 100 points and two of kind 1 at 200: 1800 + 400 =
  // 2200. At level 1 a single Kill() destroys a tank, special or not.
  EXPECT_EQ(GameController::Score(), 18 * 100 + 2 * 200);
  EXPECT_EQ(gc->Scores, (std::array<int, 4>{18, 2, 0, 0}));
  // No popup after 2.9 seconds and one after 3.1 puts the delay at about three seconds from the
  // last tank's end.
  RunFor(2.9f);
  EXPECT_FALSE(ui()->WinPopup->IsActive());
  RunFor(0.2f);
  EXPECT_TRUE(ui()->WinPopup->IsActive());
}

TEST_F(EnemyStandIn, ATankDestroyedInsteadOfDespawnedLeavesNoStaleEntry) {
  Step(1);
  Load(1);
  RunFor(5);
  ASSERT_EQ(levels->Enemys.size(), 4u);
  // What the bomb may do: destroy a copy from "Tank" outright.
  Object& gone = levels->Enemys[1]->GetObject();
  engine.scene.Destroy(gone);
  Step(1);
  // The lost tank leaves the list within one step, while its replacement still needs a one-second
  // flash, so three is what shows here.
  EXPECT_EQ(levels->Enemys.size(), 3u);
  RunFor(1.5f);
  EXPECT_EQ(levels->Enemys.size(), 4u) << "spawning goes on past the lost copy";
  // The battle stops, and the next one reuses the pool.
  GamePool::DespawnAll();
  levels->StopGame();
  EXPECT_EQ(TanksOnField(), 0);
  Load(2);
  RunFor(5);
  ASSERT_EQ(levels->Enemys.size(), 4u);
  for (Enemy* enemy : levels->Enemys) EXPECT_TRUE(enemy->GetObject().IsActive());
  EXPECT_EQ(GamePool::Tank->SpawnedCount(), 4);
}

}  // namespace
}  // namespace bf
