// Shells: what each kind of shape does to a flying shell of either side, the blast, the
// castle, shells meeting and a pause.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle_stand_in.h"

namespace bf {
namespace {

using test::BattleStandIn;

class BulletTest : public BattleStandIn {};

struct HitCase {
  const char* name;
  std::string_view target;
  std::string_view shell;
  bool explodes;
  bool targetOff;    // the target's object is switched off by the hit
  int extraEffects;  // effects beside the shell's own explosion
  // Only the steel rows set this. EnemyOnSteel sets it too and still expects the steel to stand,
  // so the flag counts for the player's shells alone.
  bool canDestroyStone = false;
};
void PrintTo(const HitCase& c, std::ostream* os) {
  *os << c.name;
}

class ShellTable : public BulletTest, public ::testing::WithParamInterface<HitCase> {};

// The shell starts at y 0.6 and the target is centred on 1.2, so the near face of a cell 0.24 high
// is at 1.08 and that of the castle, 0.48 high, at 0.96.
TEST_P(ShellTable, WhatTheShellDoes) {
  const HitCase& c = GetParam();
  player->IsProtecting = true;  // a "Player" target only shows the tank explosion
  Object& target = c.target == GameConfig::CastleTag ? PlaceCastle({0, 1.2f}).GetObject()
                                                     : Cell(c.target, {0, 1.2f}, {0.48f, 0.24f});
  Bullet& shell = Shell(c.shell, {0, 0.6f}, MoveDirection::Up, 8, c.canDestroyStone);
  // A shell that nothing stops covers 8 * 0.5 = 4 and ends near y 4.6, well past the 1.5 checked
  // below.
  RunFor(0.5f);
  if (c.explodes) {
    EXPECT_EQ(ShellsOut(), 0);
    EXPECT_EQ(Effects(), 1 + c.extraEffects);
    // The shell is back in the pool but its object lives on, so the reference still tells where it
    // stopped.
    EXPECT_LT(shell.GetObject().Position().y, 1.2f);
  } else {
    EXPECT_EQ(ShellsOut(), 1);
    EXPECT_EQ(Effects(), 0);
    EXPECT_GT(shell.GetObject().Position().y, 1.5f);
  }
  EXPECT_EQ(target.IsActive(), !c.targetOff);
  EXPECT_EQ(gc->GameState, c.target == GameConfig::CastleTag ? 2 : 0);
}

constexpr std::string_view P = GameConfig::PlayerBulletTag;
constexpr std::string_view E = GameConfig::EnemyBulletTag;

// In the shell-on-shell rows the target is a still cell with a shell's tag and no Bullet on it, so
// they show the contact from the flying shell's side; two real shells meet in MeetingTest.
// EnemyOnPlayer expects 1 + 1 = 2 effects: the shell's burst and the tank explosion.
INSTANTIATE_TEST_SUITE_P(
    Tags, ShellTable,
    ::testing::Values(HitCase{"PlayerOnBrick", GameConfig::BrickTag, P, true, true, 0},
                      HitCase{"EnemyOnBrick", GameConfig::BrickTag, E, true, true, 0},
                      HitCase{"PlayerOnBorder", GameConfig::BorderTag, P, true, false, 0},
                      HitCase{"EnemyOnBorder", GameConfig::BorderTag, E, true, false, 0},
                      HitCase{"PlayerOnSteel", GameConfig::StoneTag, P, true, false, 0},
                      HitCase{"Level4OnSteel", GameConfig::StoneTag, P, true, true, 0, true},
                      HitCase{"EnemyOnSteel", GameConfig::StoneTag, E, true, false, 0, true},
                      HitCase{"PlayerOnEnemy", GameConfig::EnemyTag, P, true, false, 0},
                      HitCase{"EnemyOnEnemy", GameConfig::EnemyTag, E, false, false, 0},
                      HitCase{"PlayerOnPlayer", GameConfig::PlayerTag, P, false, false, 0},
                      HitCase{"EnemyOnPlayer", GameConfig::PlayerTag, E, true, false, 1},
                      HitCase{"PlayerOnPlayerShell", P, P, true, false, 0},
                      HitCase{"EnemyOnPlayerShell", P, E, true, true, 0},
                      HitCase{"PlayerOnEnemyShell", E, P, true, false, 0},
                      HitCase{"EnemyOnEnemyShell", E, E, true, false, 0},
                      HitCase{"PlayerOnCastle", GameConfig::CastleTag, P, true, false, 0},
                      HitCase{"EnemyOnCastle", GameConfig::CastleTag, E, true, false, 0},
                      HitCase{"PlayerOverWater", GameConfig::WaterTag, P, false, false, 0},
                      HitCase{"EnemyOverWater", GameConfig::WaterTag, E, false, false, 0},
                      HitCase{"PlayerThroughGift", GameConfig::GiftTag, P, false, false, 0},
                      HitCase{"EnemyThroughGift", GameConfig::GiftTag, E, false, false, 0},
                      HitCase{"PlayerThroughUntagged", GameConfig::UntaggedTag, P, false, false, 0},
                      HitCase{"EnemyThroughUntagged", GameConfig::UntaggedTag, E, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct WallCase {
  const char* name;
  MoveDirection direction;
};
void PrintTo(const WallCase& c, std::ostream* os) {
  *os << c.name;
}

class BrickWallTest : public BulletTest, public ::testing::WithParamInterface<WallCase> {};

// The shell starts at the origin, where the fixture puts the tank, so the tank is moved away
// before an enemy shell is fired from there.
TEST_P(BrickWallTest, BreaksTheFrontRowATankWide) {
  // Two rows of eight cells across the path, the first row 0.6 ahead of the shell.
  Tank().SetPosition({3, 3});
  const MoveDirection d = GetParam().direction;
  const Vec2 along = DirectionVector(d);
  const Vec2 across{std::fabs(along.y), std::fabs(along.x)};
  std::vector<Object*> wall;
  for (int row = 0; row < 2; ++row) {
    for (int i = -4; i < 4; ++i) {
      // The first row's centre is 0.6 plus half a cell, 0.66, and the second row's is 0.78. With
      // the half-cell shift, i from -4 to 3 gives side offsets from -0.42 to 0.42, so the shell's
      // line runs between two cells.
      const Vec2 at = along * (0.66f + row * kCell) + across * ((i + 0.5f) * kCell);
      wall.push_back(&Cell(GameConfig::BrickTag, at));
    }
  }
  Shell(GameConfig::EnemyBulletTag, {0, 0}, d);
  RunFor(0.3f);
  for (int row = 0; row < 2; ++row) {
    for (int i = -4; i < 4; ++i) {
      // Cells -2 to 1 have centres from -0.18 to 0.18 and cover 4 * 0.12 = 0.48 around the shell's
      // line. The row behind must stay whole.
      const bool inPath = row == 0 && i >= -2 && i < 2;
      EXPECT_EQ(wall[row * 8 + (i + 4)]->IsActive(), !inPath) << "row " << row << " cell " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Directions, BrickWallTest,
                         ::testing::Values(WallCase{"Up", MoveDirection::Up},
                                           WallCase{"Right", MoveDirection::Right},
                                           WallCase{"Down", MoveDirection::Down},
                                           WallCase{"Left", MoveDirection::Left}),
                         [](const auto& info) { return std::string(info.param.name); });

class ShellFrameRate : public BattleStandIn, public ::testing::WithParamInterface<int> {
 protected:
  // The frame time has to reach the base constructor, which already runs a frame. GetParam is
  // static and its value is set before the fixture is built, so it can be called this early.
  ShellFrameRate() : BattleStandIn(1.0f / static_cast<float>(GetParam())) {}
};

TEST_P(ShellFrameRate, BlastBreaksTheBrickAndTheShellComesBack) {
  // Bricks at many distances, so hits fall at every point of a physics step.
  for (int i = 0; i < 16; ++i) {
    // The near face moves from 0.94 to 1.09 in steps of 0.01. The centre is 0.06 to the side, so
    // the brick's edge lies right on the shell's line.
    Object& brick = Cell(GameConfig::BrickTag, {0.06f, 1.0f + i * 0.01f});
    // The longest flight is i = 14 at speed 4: 0.58 to the near face takes 0.145 s, about half of
    // the run below.
    Shell(GameConfig::PlayerBulletTag, {0, 0.5f}, MoveDirection::Up, i % 2 ? 8.0f : 4.0f);
    RunFor(0.3f);
    EXPECT_FALSE(brick.IsActive()) << "brick " << i;
    EXPECT_EQ(ShellsOut(), 0);
    // Taken out at once, so a brick that survived cannot stop the next round's shell.
    engine.scene.DestroyNow(brick);
  }
}

INSTANTIATE_TEST_SUITE_P(Fps, ShellFrameRate, ::testing::Values(30, 60, 144, 300),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(BulletTest, SteelBreakingShellBurstsHalfACellFurther) {
  float stopped[2];
  for (int breaking = 0; breaking < 2; ++breaking) {
    GamePool::DespawnAll();
    Object& steel = Cell(GameConfig::StoneTag, {0, 1.2f}, {0.24f, 0.24f});
    Bullet& shell = Shell(GameConfig::PlayerBulletTag, {0, 0.6f}, MoveDirection::Up, 8, breaking);
    while (shell._move) Step();
    stopped[breaking] = shell.GetObject().Position().y;
    engine.scene.DestroyNow(steel);
  }
  // Half of kCell is 0.06. Start, speed and steel are the same in both rounds, so only the flag
  // can make the difference.
  EXPECT_NEAR(stopped[1] - stopped[0], 0.06f, 1e-5f);
}

class CastleTest : public BulletTest, public ::testing::WithParamInterface<std::string_view> {};

// The hit only starts a wait: one frame later the state is still 0 and the shell still out, and
// when the state changes the shell must be back in the pool too.
TEST_P(CastleTest, FallsTwoFrameTimesAfterTheHit) {
  PlaceCastle({0, 1.0f});
  Bullet& shell = Shell(GetParam(), {0, 0.4f}, MoveDirection::Up);
  while (shell._move) Step();
  const double hit = engine.clock.Time();
  Step();
  EXPECT_EQ(gc->GameState, 0);
  EXPECT_EQ(ShellsOut(), 1);
  while (gc->GameState == 0 && engine.clock.Time() < hit + 1) Step();
  EXPECT_EQ(gc->GameState, 2);
  EXPECT_EQ(ShellsOut(), 0);
  // At 60 frames a second this is 2 / 60 = 0.033 s. The loop's limit of one second turns a castle
  // that never falls into a failed check instead of an endless run.
  EXPECT_NEAR(engine.clock.Time() - hit, 2 * dt, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Sides, CastleTest,
                         ::testing::Values(GameConfig::PlayerBulletTag, GameConfig::EnemyBulletTag),
                         [](const auto& info) { return std::string(info.param); });

struct Meeting {
  bool enemyFirst;  // made first, so its contact is told first
  float mySpeed, enemySpeed, gap;
};
void PrintTo(const Meeting& m, std::ostream* os) {
  *os << (m.enemyFirst ? "EnemyFirst" : "PlayerFirst") << m.mySpeed << "Against" << m.enemySpeed
      << "Gap" << m.gap;
}

class MeetingTest : public BulletTest, public ::testing::WithParamInterface<Meeting> {};

// However the two shells' contacts are told (which hangs on which copy the pool made first),
// the enemy shell goes no further than the meeting: it used to fly on at most gaps when the
// player's shell was told first, and reach whatever was behind.
TEST_P(MeetingTest, OppositeShellsBothBurstAndTheSlotComesBackOnce) {
  const Meeting& m = GetParam();
  // Shell() takes a copy from the pool without the tank firing, so the count is set by hand as if
  // the only slot were spent.
  player->NumBullet = 0;
  player->MaxNumBullet = 1;
  const Vec2 enemyFrom{0, 0.6f + m.gap};
  Bullet* enemy = nullptr;
  if (m.enemyFirst)
    enemy = &Shell(GameConfig::EnemyBulletTag, enemyFrom, MoveDirection::Down, m.enemySpeed);
  Bullet& mine = Shell(GameConfig::PlayerBulletTag, {0, 0.6f}, MoveDirection::Up, m.mySpeed);
  if (!m.enemyFirst)
    enemy = &Shell(GameConfig::EnemyBulletTag, enemyFrom, MoveDirection::Down, m.enemySpeed);
  float lowest = enemyFrom.y;
  // Twenty frames are a third of a second. Even the slowest enemy shell, at speed 4 from 1.65,
  // would reach about 0.32 if it flew on, below the 0.6 checked after the loop; the centres meet
  // within 0.13 s.
  for (int frame = 0; frame < 20; ++frame) {
    Step(1);
    if (enemy->GetObject().IsActive()) lowest = std::min(lowest, enemy->GetObject().Position().y);
  }
  EXPECT_GT(lowest, 0.6f) << "the enemy shell flew past the meeting";
  EXPECT_FALSE(enemy->GetObject().IsActive());
  EXPECT_FALSE(mine.GetObject().IsActive());
  EXPECT_EQ(ShellsOut(), 0);
  EXPECT_GE(Effects(), 1);
  EXPECT_EQ(player->NumBullet, 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, MeetingTest,
                         ::testing::Values(Meeting{true, 8, 8, 1.0f}, Meeting{false, 8, 8, 1.0f},
                                           Meeting{true, 8, 4, 1.05f}, Meeting{false, 8, 4, 1.05f},
                                           Meeting{true, 4, 4, 1.03f},
                                           Meeting{false, 4, 4, 1.03f}));

TEST_F(BulletTest, PlayerShellSwitchedOffInFlightGivesItsSlotBack) {
  player->MaxNumBullet = 2;
  player->NumBullet = 0;
  Shell(GameConfig::PlayerBulletTag, {0, 0.6f}, MoveDirection::Up);
  Shell(GameConfig::PlayerBulletTag, {0.6f, 0.6f}, MoveDirection::Up);
  Step();
  GamePool::DespawnAll();  // the battle stops with both in flight
  EXPECT_EQ(player->NumBullet, 2);
  // Starts from a full count, so the shell switched off next would make it 3 if the maximum did
  // not hold it.
  player->NumBullet = 2;
  Shell(GameConfig::PlayerBulletTag, {0, 0.6f}, MoveDirection::Up);
  GamePool::DespawnAll();
  EXPECT_EQ(player->NumBullet, 2) << "never above the maximum";
}

TEST_F(BulletTest, PausedShellWaitsWithItsBlastOn) {
  Cell(GameConfig::BorderTag, {0, 1.0f}, {0.48f, 0.12f});
  Bullet& shell = Shell(GameConfig::PlayerBulletTag, {0, 0.4f}, MoveDirection::Up);
  while (shell._move) Step();
  engine.clock.SetTimeScale(0);
  // RunFor counts unscaled time, so it ends even with the game clock stopped. Frames go on, but
  // the shell's wait must not.
  RunFor(1.0f);
  EXPECT_EQ(ShellsOut(), 1);
  EXPECT_TRUE(shell.Child->IsActive());
  engine.clock.SetTimeScale(1);
  // The shell needs two frame times to go back; three steps leave one to spare.
  Step(3);
  EXPECT_EQ(ShellsOut(), 0);
}

}  // namespace
}  // namespace bf
