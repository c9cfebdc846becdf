// The player's tank: the fire cadence, hits and the death path, the revive offer, and the
// slots at battle start.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle_stand_in.h"
#include "enemies/init_tank.h"
#include "player/dpad_control.h"

namespace bf {
namespace {

using test::BattleStandIn;

class PlayerTest : public BattleStandIn {
 protected:
  explicit PlayerTest(float frameTime = 1.0f / 60) : BattleStandIn(frameTime) {}

  // The button stays as set until the next call, so a tap is a press, a frame, a release and
  // another frame.
  void Fire(bool held) { engine.input.SetButton(InputSource::Script, Input::kFire, held); }
  /// An enemy shell coming down at the tank from just above it.
  void EnemyShellAtTank() {
    // At the default speed of 8 the shell covers the 0.6 to the tank's centre in 0.075 s, so the
    // runs of 0.1 s and more in the tests include the hit.
    const Vec2 at = Tank().Position().xy();
    Shell(GameConfig::EnemyBulletTag, {at.x, at.y + 0.6f}, MoveDirection::Down);
  }
  /// Shells of the player that left the tank so far (counted once per flight).
  int CountShots() {
    // Pooled shells are used again, so flights are counted, not objects. Call this every frame
    // when shells can land, or a copy that lands and leaves again between two calls is missed.
    // Tags are not looked at, so no enemy shells may be about.
    for (Object* child : gc->GameMap->Children()) {
      auto* bullet = child->Get<Bullet>();
      if (!bullet) continue;
      // A shell that has burst stays active for a moment with _move off, and that must not count
      // as flying.
      const bool flying = child->IsActive() && bullet->_move;
      if (flying && flying_.insert(child).second) ++shots_;
      // Forgetting the copy lets its next flight count as a new shot.
      if (!flying) flying_.erase(child);
    }
    return shots_;
  }

 private:
  std::set<Object*> flying_;
  int shots_ = 0;
};

struct CadenceCase {
  const char* name;
  int level;
  int shots;  // within 1.7 s of holding, each shell hitting a wall 0.5 s after it leaves
};
void PrintTo(const CadenceCase& c, std::ostream* os) {
  *os << c.name;
}

class FireCadence : public PlayerTest, public ::testing::WithParamInterface<CadenceCase> {};

TEST_P(FireCadence, HeldButtonFiresEveryTickThatHasAFreeSlot) {
  player->Level = GetParam().level;
  player->ResetBullets();
  const float speed = GetParam().level == 1 ? 4.0f : 8.0f;
  // Level 1 gives 0.5 * 4 + 0.03 = 2.03 and level 4 gives 4.03, so both levels have the same
  // flight time and differ only in their slots.
  const float wall = 0.5f * speed + 0.03f;  // the shell's front reaches it after 0.5 s
  // The wall is 0.12 high, so its centre goes 0.06 beyond the face the shell must reach.
  Cell(GameConfig::BorderTag, {0, wall + 0.06f}, {0.48f, 0.12f});
  Fire(true);
  int shots = 0;
  for (double end = engine.clock.Time() + 1.7; engine.clock.Time() < end;) {
    Step();
    shots = CountShots();
  }
  EXPECT_EQ(shots, GetParam().shots);
}

INSTANTIATE_TEST_SUITE_P(Slots, FireCadence,
                         ::testing::Values(CadenceCase{"OneSlot", 1, 3},
                                           CadenceCase{"TwoSlots", 4, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The three taps take six frames, a tenth of a second, and nothing stands in the way, so both
// shells are still flying at the third tap. NumBullet counts the free slots, hence 0.
TEST_F(PlayerTest, QuickTapsAtLevelFourPutTwoShellsUpAndTheThirdWaits) {
  player->Level = 4;
  player->ResetBullets();
  for (int tap = 0; tap < 3; ++tap) {
    Fire(true);
    Step();
    Fire(false);
    Step();
  }
  EXPECT_EQ(CountShots(), 2);
  EXPECT_EQ(player->NumBullet, 0);
}

TEST_F(PlayerTest, ShellLeavesInTheFacingDirectionWithItsLevelsPower) {
  player->Level = 4;
  player->ResetBullets();
  player->Move(MoveDirection::Right);
  Step(10);
  Fire(true);
  Step();
  Step();
  // A new shell is put under GameMap as its last child, so the last one is the shell just fired.
  auto* bullet =
      gc->GameMap->Children().empty() ? nullptr : gc->GameMap->Children().back()->Get<Bullet>();
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->Direct, MoveDirection::Right);
  EXPECT_TRUE(bullet->CanDestroyStone);
  EXPECT_TRUE(bullet->GetObject().HasTag(GameConfig::PlayerBulletTag));
  // The blast child carries the tag as well as the shell, so both must change when the shell is
  // tagged.
  EXPECT_TRUE(bullet->Child->HasTag(GameConfig::PlayerBulletTag));
  EXPECT_EQ(bullet->GetObject().Get<Body>()->velocity, Vec2(8, 0));
  EXPECT_EQ(bullet->GetObject().Rotation(), -90.0f);
}

// What each level gives the tank's shells: steel breaks at level 4 only.
TEST_F(PlayerTest, EachLevelsSlotsShellSpeedAndSteel) {
  const struct {
    int level, slots;
    float speed;
    bool steel;
  } levels[] = {{1, 1, 4, false}, {2, 1, 8, false}, {3, 1, 8, false}, {4, 2, 8, true}};
  for (const auto& c : levels) {
    SCOPED_TRACE(c.level);
    player->Level = c.level;
    player->ResetBullets();
    EXPECT_EQ(player->MaxNumBullet, c.slots);
    const std::size_t before = gc->GameMap->Children().size();
    player->Attack();
    Step();
    // The map must have gained a child, or the last one could be the shell of the level before.
    ASSERT_GT(gc->GameMap->Children().size(), before);
    auto* bullet = gc->GameMap->Children().back()->Get<Bullet>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->CanDestroyStone, c.steel);
    EXPECT_FLOAT_EQ(bullet->GetObject().Get<Body>()->velocity.y, c.speed);
    bullet->GetObject().Deactivate();
  }
}

// A struct of the same name in bullet_test.cpp has other fields; the unnamed namespaces keep the
// two apart when both are linked into one program.
struct HitCase {
  const char* name;
  bool shield, gun;
  int life, level;
  int lifeAfter, levelAfter, slotsAfter;
  bool destroyed;
};
void PrintTo(const HitCase& c, std::ostream* os) {
  *os << c.name;
}

class HitTable : public PlayerTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTable, WhatAnEnemyShellCosts) {
  const HitCase& c = GetParam();
  // The start position differs from where the tank is hit, so the checks can tell a respawn from a
  // tank that never left.
  gc->PlayerPos = {1.2f, -1.2f};
  Tank().SetPosition({0.48f, 0.48f});
  player->Life = c.life;
  player->Level = c.level;
  player->HasGun = c.gun;
  // Comes after Level is set, because the slots follow from the level.
  player->ResetBullets();
  if (c.shield) player->EnableProtect(6);
  EnemyShellAtTank();
  // Long enough for the hit to be counted and short enough that a destroyed tank is not back yet.
  RunFor(0.2f);
  EXPECT_EQ(player->Life, c.lifeAfter);
  EXPECT_EQ(player->Level, c.levelAfter);
  // Only rows that start with a gun and no shield can fail here: for them the gun must be gone.
  EXPECT_FALSE(player->HasGun && c.gun && !c.shield);
  EXPECT_EQ(player->MaxNumBullet, c.slotsAfter);
  EXPECT_EQ(player->NumBullet, c.slotsAfter);
  EXPECT_EQ(Tank().IsActive(), !c.destroyed);
  // The tank explosion shows at the tank whether or not the hit costs anything.
  EXPECT_GE(Effects(), 2);
  if (!c.destroyed) {
    EXPECT_EQ(Tank().Position(), Vec3(0.48f, 0.48f, 0));
    return;
  }
  EXPECT_EQ(GamePool::Item->SpawnedCount(), 1);  // the flash where the tank comes back
  RunFor(1.0f);
  EXPECT_TRUE(Tank().IsActive());
  EXPECT_EQ(Tank().Position(), Vec3(1.2f, -1.2f, 0));
  EXPECT_TRUE(player->IsProtecting);
  EXPECT_TRUE(Tank().FindChild("Protect")->IsActive());
  EXPECT_EQ(GamePool::Item->SpawnedCount(), 0);  // a player's flash spawns nothing and goes
  // The new shield is at most a second old here, and it must have run out after this wait.
  RunFor(5.1f);
  EXPECT_FALSE(player->IsProtecting);
  EXPECT_FALSE(Tank().FindChild("Protect")->IsActive());
}

// A gun takes the hit for the tank: one life and one level go, but never below level 1, and the
// tank stays. A plain hit drops the level straight to 1. In the last row the level falls from 4 to
// 1, where one slot is usual, yet with three lives left both slots remain.
INSTANTIATE_TEST_SUITE_P(
    Hits, HitTable,
    ::testing::Values(HitCase{"ShieldCostsNothing", true, true, 3, 4, 3, 4, 2, false},
                      HitCase{"GunCostsLifeGunAndLevel", false, true, 3, 4, 2, 3, 1, false},
                      HitCase{"GunAtLevelOneKeepsLevel", false, true, 3, 1, 2, 1, 1, false},
                      HitCase{"PlainHitDestroysTheTank", false, false, 3, 3, 2, 1, 1, true},
                      HitCase{"ManyLivesKeepTheSlots", false, false, 4, 4, 3, 1, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

class LastLife : public PlayerTest, public ::testing::WithParamInterface<bool> {};

// RunFor counts unscaled time. After 0.1 + 1.8 = 1.9 s nothing may have happened, and after 2.2 s
// it must have. At a time scale of 0.25 only about 0.6 s of game time has passed by then, so a
// wait on game time would fail.
TEST_P(LastLife, TwoRealSecondsLaterReviveOfferOrGameOver) {
  const bool videoReady = GetParam();
  ads->ready = videoReady;
  gc->PlayerPos = {0.48f, 0};
  player->Life = 1;
  EnemyShellAtTank();
  RunFor(0.1f);
  EXPECT_EQ(player->Life, 0);
  EXPECT_FALSE(Tank().IsActive());
  engine.clock.SetTimeScale(0.25f);  // the wait is on real time
  RunFor(1.8f);
  EXPECT_FALSE(GameController::IsGameover);
  EXPECT_FALSE(ui()->VideoAdsPopup->IsActive());
  RunFor(0.3f);
  if (!videoReady) {
    EXPECT_TRUE(GameController::IsGameover);
    EXPECT_FALSE(GameController::CanRerive);
    EXPECT_EQ(gc->GameState, 2);
    EXPECT_EQ(engine.clock.TimeScale(), 1.0f);
    return;
  }
  EXPECT_TRUE(ui()->VideoAdsPopup->IsActive());
  // The offer stops the game clock, and Revive has to start it again.
  EXPECT_EQ(engine.clock.TimeScale(), 0.0f);
  player->Revive();
  EXPECT_EQ(engine.clock.TimeScale(), 1.0f);
  EXPECT_EQ(player->Life, 1);
  EXPECT_TRUE(Tank().IsActive());
  EXPECT_EQ(Tank().Position(), Vec3(0.48f, 0, 0));
  EXPECT_TRUE(player->IsProtecting);
  RunFor(5.1f);
  EXPECT_FALSE(player->IsProtecting);
  EXPECT_EQ(gc->GameState, 0);
}

INSTANTIATE_TEST_SUITE_P(Video, LastLife, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Ready" : "NotReady"; });

TEST_F(PlayerTest, BattleStopCancelsTheLastLifeCall) {
  player->Life = 1;
  EnemyShellAtTank();
  RunFor(1.0f);
  ASSERT_EQ(player->Life, 0);
  gc->StopGame();
  // The call was due two seconds after the hit. One second had passed before the stop, so three
  // more go well beyond it.
  RunFor(3.0f);
  EXPECT_FALSE(GameController::IsGameover);
  EXPECT_TRUE(GameController::CanRerive);
  EXPECT_EQ(gc->GameState, 0);
}

TEST_F(PlayerTest, BattleStopCancelsTheRespawn) {
  gc->PlayerPos = {1.2f, -1.2f};
  EnemyShellAtTank();
  RunFor(0.2f);
  ASSERT_FALSE(Tank().IsActive());
  gc->StopGame();
  // The next battle places the tank itself; an old respawn must not move it back later.
  Tank().Activate();
  Tank().SetPosition({0.48f, 0.48f});
  // HitTable finds a destroyed tank back 1.2 s after the shot. This run ends at 1.7 s, so a
  // respawn left alive would have moved the tank and given it a shield.
  RunFor(1.5f);
  EXPECT_EQ(Tank().Position(), Vec3(0.48f, 0.48f, 0));
  EXPECT_FALSE(player->IsProtecting);
}

TEST_F(PlayerTest, AHitOfAStoppedBattleCostsNothing) {
  // The hit's routine waits one physics step; the battle is left before it ends.
  player->IsProtecting = false;
  const int lives = player->Life;
  // Started directly, without a shell, so that the battle can stop before a single frame has run.
  player->StartKillPlayer();
  gc->StopGame();
  RunFor(0.2f);
  EXPECT_EQ(player->Life, lives);
}

TEST_F(PlayerTest, DpadPressAndReleaseLightTheHighlight) {
  // The tank is not handed the pad, so the press has to find it by itself.
  auto& dpad = engine.scene.CreateObject("DPad").Add<DPadControl>();
  for (int i = 0; i < 4; ++i) {
    dpad.Directs.push_back(&engine.scene.CreateObject("Arrow", &dpad.GetObject()));
    dpad.Directs.back()->Deactivate();
  }
  player->DpadDown(2);
  EXPECT_TRUE(dpad.Directs[2]->IsActive());
  player->DpadUp();
  EXPECT_FALSE(dpad.Directs[2]->IsActive());
}

// num and max are what the last battle left behind; slots is the value both must have after the
// reset.
struct SlotCase {
  const char* name;
  int level, num, max;
  int slots;
};
void PrintTo(const SlotCase& c, std::ostream* os) {
  *os << c.name;
}

class BattleStartSlots : public PlayerTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(BattleStartSlots, FromTheLevelAllFree) {
  player->Level = GetParam().level;
  player->NumBullet = GetParam().num;
  player->MaxNumBullet = GetParam().max;
  player->ResetBullets();
  EXPECT_EQ(player->MaxNumBullet, GetParam().slots);
  EXPECT_EQ(player->NumBullet, GetParam().slots);
}

// LostShellAtLevelOne starts with 0 of 1 free and gets its slot back. BackToLevelOne starts with 2
// of 2, and both numbers must shrink to 1.
INSTANTIATE_TEST_SUITE_P(Levels, BattleStartSlots,
                         ::testing::Values(SlotCase{"LostShellAtLevelOne", 1, 0, 1, 1},
                                           SlotCase{"LevelFour", 4, 1, 2, 2},
                                           SlotCase{"BackToLevelOne", 1, 2, 2, 1},
                                           SlotCase{"LevelThree", 3, 0, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shell that hit is recycled two frame-times later; at high frame rates that is before
// the next physics step, so the hit must not depend on the shell.
class FrameRateTest : public PlayerTest, public ::testing::WithParamInterface<int> {
 protected:
  FrameRateTest() : PlayerTest(1.0f / static_cast<float>(GetParam())) {}
};

// The wait is in seconds, not frames, so each rate gets the same time for the hit: 9 frames at 30
// a second and 90 at 300. The tank starts with three lives and is still waiting to respawn at the
// end.
TEST_P(FrameRateTest, HitAlwaysCosts) {
  EnemyShellAtTank();
  RunFor(0.3f);
  EXPECT_EQ(player->Life, 2);
  EXPECT_FALSE(Tank().IsActive());
}

INSTANTIATE_TEST_SUITE_P(Fps, FrameRateTest, ::testing::Values(30, 60, 144, 300),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace bf
