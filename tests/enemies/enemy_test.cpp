// The enemy tank: direction draws, turning when blocked, fire at step boundaries, armour and
// looks, the destroying hit, and a tank that is already destroyed.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/difficulty.h"
#include "enemy_stand_in.h"

namespace bf {
namespace {

using test::EnemyStandIn;

// Where a draw of 0..99 sends Enemy2..Enemy4 with their fixed bands.
MoveDirection Banded(int r) {
  if (r <= 10) return MoveDirection::Up;
  if (r <= 35) return MoveDirection::Right;
  if (r <= 60) return MoveDirection::Left;
  return MoveDirection::Down;
}

struct DrawCase {
  int kind;
  bool uniform;
};
void PrintTo(const DrawCase& c, std::ostream* os) {
  *os << "Kind" << c.kind;
}

class DirectionDraw : public EnemyStandIn, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DirectionDraw, FollowsTheVariantsRule) {
  Enemy& enemy = Place(GetParam().kind, {0, 0});
  int seen[4] = {};
  for (int i = 0; i < 400; ++i) {
    Random next = engine.random;  // the draw ChangeDirect is about to make
    const int r = next.Range(0, GetParam().uniform ? 4 : 100);
    enemy.ChangeDirect();
    const MoveDirection expected = GetParam().uniform ? static_cast<MoveDirection>(r) : Banded(r);
    ASSERT_EQ(enemy.Direct, expected) << "draw " << r;
    ++seen[static_cast<int>(enemy.Direct)];
  }
  for (int d = 0; d < 4; ++d) EXPECT_GT(seen[d], 0) << "direction " << d;
  if (!GetParam().uniform) {
    EXPECT_GT(seen[static_cast<int>(MoveDirection::Down)],
              seen[static_cast<int>(MoveDirection::Up)]);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, DirectionDraw,
                         ::testing::Values(DrawCase{0, true}, DrawCase{1, false},
                                           DrawCase{2, false}, DrawCase{3, false},
                                           DrawCase{4, false}),
                         ::testing::PrintToStringParamName());

TEST_F(EnemyStandIn, TheBandsAreSetBackWhenACopyIsHandedOut) {
  Enemy& enemy = Place(1, {0, 0});
  enemy.PercentUp = 90;
  enemy.PercentDown = 95;
  enemy.GetObject().Deactivate();
  enemy.GetObject().Activate();
  EXPECT_EQ(enemy.PercentUp, 10);
  EXPECT_EQ(enemy.PercentRight, 35);
  EXPECT_EQ(enemy.PercentLeft, 60);
  EXPECT_EQ(enemy.PercentDown, 100);
}

TEST_F(EnemyStandIn, ABoxedInTankTurnsEveryPhysicsStepAndStays) {
  const Vec2 at{0.6f, 0.6f};
  // Walls on all four sides, each touching the strip of the next step.
  Cell(GameConfig::BrickTag, at + Vec2(0, 0.3f), {0.48f, 0.12f});
  Cell(GameConfig::BrickTag, at + Vec2(0, -0.3f), {0.48f, 0.12f});
  Cell(GameConfig::BrickTag, at + Vec2(0.3f, 0), {0.12f, 0.48f});
  Cell(GameConfig::BrickTag, at + Vec2(-0.3f, 0), {0.12f, 0.48f});
  Enemy& enemy = Place(0, at);
  RunFor(0.5f);
  std::vector<float> rotations;
  const long steps = engine.clock.PhysicsStepCount();
  for (int i = 0; i < 60; ++i) {
    Step(1);
    rotations.push_back(enemy.GetObject().Rotation());
  }
  EXPECT_EQ(enemy.GetObject().Position().xy(), at);
  // A new direction on every step: with four equally likely, the facing changes often.
  int changes = 0;
  for (std::size_t i = 1; i < rotations.size(); ++i) changes += rotations[i] != rotations[i - 1];
  EXPECT_GT(engine.clock.PhysicsStepCount() - steps, 40);
  EXPECT_GT(changes, 25);
}

TEST_F(EnemyStandIn, FiresOnlyAtAStepBoundaryAndAtMostOncePerPeriod) {
  Enemy& enemy = Place(2, {0.6f, 0.6f});
  const double spawned = engine.clock.Time();
  const Vec2 start = enemy.GetObject().Position().xy();
  const float period = enemy.AttackSpeed;
  int shots = 0;
  int shells = ShellsOut();
  for (int frame = 0; frame < 60 * 12; ++frame) {
    Step(1);
    if (ShellsOut() <= shells) continue;
    shells = ShellsOut();
    ++shots;
    // The k-th shot waits for the k-th tick of the fire timer...
    EXPECT_GE(engine.clock.Time() - spawned, shots * period - 1e-3) << "shot " << shots;
    // ...and leaves on the two-cell lattice of the start: a step has just ended.
    const Vec2 d = (enemy.GetObject().Position().xy() - start) * (1 / 0.24f);
    EXPECT_NEAR(d.x, std::round(d.x), 1e-3f) << "shot " << shots;
    EXPECT_NEAR(d.y, std::round(d.y), 1e-3f) << "shot " << shots;
  }
  EXPECT_GT(shots, 12 / period - 3);
}

// Easy and Hard change the time between shots and nothing else.
TEST_F(EnemyStandIn, TheDifficultyScalesOnlyTheTimeBetweenShots) {
  for (const auto level : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard}) {
    Difficulty::PlayWithoutStoring(level);
    Enemy& enemy = Place(2, {0.6f, 0.6f});
    const float period = enemy.AttackSpeed * Difficulty::FirePeriodFactor(level);
    const double spawned = engine.clock.Time();
    int shells = ShellsOut();
    double first = -1;
    int shots = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
      Step(1);
      if (ShellsOut() <= shells) continue;
      shells = ShellsOut();
      if (shots++ == 0) first = engine.clock.Time() - spawned;
    }
    const std::string name(Difficulty::Name(level));
    EXPECT_EQ(enemy.AttackSpeed, EnemyKinds()[2].attackSpeed) << name << ": the template stays";
    EXPECT_GE(first, period - 1e-3) << name;
    EXPECT_LT(first, period + enemy.MoveSpeed + 0.05) << name << ": the next step boundary";
    EXPECT_NEAR(shots, 12 / period, 3) << name;
    engine.scene.Destroy(enemy.GetObject());
    Step(1);
  }
}

struct HitCase {
  const char* name;
  int kind;
  int level;
  bool special;
  std::vector<std::string> looks;  // before the first hit, then after each hit but the last
};
void PrintTo(const HitCase& c, std::ostream* os) {
  *os << c.name;
}

class Hits : public EnemyStandIn, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Hits, ArmourLooksAndPointsOnlyWithTheDestroyingHit) {
  const HitCase& c = GetParam();
  Enemy& enemy = Place(c.kind, {0.6f, 0.6f}, c.level, c.special);
  const int points = EnemyKinds()[static_cast<std::size_t>(c.kind)].points;
  for (std::size_t hit = 0; hit < c.looks.size(); ++hit) {
    ASSERT_TRUE(enemy.GetObject().IsActive()) << "hit " << hit;
    EXPECT_EQ(Look(enemy), c.looks[hit]) << "hit " << hit;
    EXPECT_EQ(GameController::Score(), 0);
    EXPECT_EQ(Effects(), 0);
    enemy.Kill();
    EXPECT_FALSE(enemy.IsSpecial()) << "the special flag goes with the first hit";
  }
  EXPECT_FALSE(enemy.GetObject().IsActive());
  EXPECT_EQ(enemy.Level, 0);
  EXPECT_TRUE(levels->Enemys.empty());
  EXPECT_EQ(GameController::Score(), points);
  EXPECT_EQ(Effects(), 2) << "the explosion and the floating points";
  std::array<int, 4> scores{};
  scores[static_cast<std::size_t>(std::min(c.kind, 3))] = 1;
  EXPECT_EQ(gc->Scores, scores);
}

INSTANTIATE_TEST_SUITE_P(
    Tanks, Hits,
    ::testing::Values(HitCase{"Plain", 0, 1, false, {"Enemy1-1"}},
                      HitCase{"PlainSpecial", 0, 1, true, {"Enemy1-5"}},
                      HitCase{"ThreeHits", 2, 3, false, {"Enemy3-3", "Enemy3-2", "Enemy3-1"}},
                      HitCase{"SpecialKeepsItsLevel", 1, 2, true, {"Enemy2-5", "Enemy2-1"}},
                      HitCase{"ArmouredSpecialTakesFour",
                              3,
                              1,
                              true,
                              {"Enemy4-5", "Enemy4-3", "Enemy4-2", "Enemy4-1"}},
                      HitCase{"HeavyCountsInTheLastRow", 4, 1, false, {"Enemy5-1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyStandIn, ADestroyedTankTakesNoFurtherHit) {
  Step(1);
  Load(1);
  levels->Count = 20;  // the last tank of the stage
  Enemy& enemy = Place(0, {0.6f, 0.6f});
  Enemy& other = Place(0, {-0.6f, 0.6f});
  Step(2);
  // Two player shells reach it in the same physics step.
  Shell(GameConfig::PlayerBulletTag, {0.6f, 0.3f}, MoveDirection::Up, 4);
  Shell(GameConfig::PlayerBulletTag, {0.6f, 0.9f}, MoveDirection::Down, 4);
  Step(3);
  ASSERT_FALSE(enemy.GetObject().IsActive());
  enemy.Kill();  // and a hit after the destroying one
  EXPECT_EQ(enemy.Level, 0);
  EXPECT_EQ(GameController::Score(), 100);
  EXPECT_EQ(gc->Scores[0], 1);
  EXPECT_EQ(levels->Enemys, std::vector<Enemy*>{&other});
  EXPECT_EQ(gc->GameState, 0) << "one tank is still on the field";
}

TEST_F(EnemyStandIn, AFrozenTankHoldsItsStepUntilItsTweensResume) {
  levels->Look = true;
  Enemy& enemy = Place(1, {0.6f, 0.6f});
  const Vec2 at = enemy.GetObject().Position().xy();
  RunFor(1);
  EXPECT_EQ(enemy.GetObject().Position().xy(), at);
  levels->Look = false;
  engine.tweens.Resume(enemy.GetObject());
  RunFor(0.5f);
  EXPECT_NE(enemy.GetObject().Position().xy(), at);
}

TEST_F(EnemyStandIn, TheFrontSensorCoversTheNextStepAndTurnsWithTheTank) {
  Enemy& enemy = PlaceStill(0, {0.6f, 0.6f});
  const BoxShape& front = *enemy.GetObject().FindChild("Front")->Get<BoxShape>();
  struct {
    float rotation;
    Aabb strip;  // the cells the next step covers, relative to the tank's centre
  } const cases[] = {
      {0, {{-0.24f, 0.24f}, {0.24f, 0.48f}}},
      {180, {{-0.24f, -0.48f}, {0.24f, -0.24f}}},
      {-90, {{0.24f, -0.24f}, {0.48f, 0.24f}}},
      {90, {{-0.48f, -0.24f}, {-0.24f, 0.24f}}},
  };
  for (const auto& c : cases) {
    enemy.GetObject().SetRotation(c.rotation);
    const Aabb box = front.WorldBox();
    EXPECT_NEAR(box.min.x - 0.6f, c.strip.min.x, 1e-4f) << c.rotation;
    EXPECT_NEAR(box.min.y - 0.6f, c.strip.min.y, 1e-4f) << c.rotation;
    EXPECT_NEAR(box.max.x - 0.6f, c.strip.max.x, 1e-4f) << c.rotation;
    EXPECT_NEAR(box.max.y - 0.6f, c.strip.max.y, 1e-4f) << c.rotation;
  }
}

TEST_F(EnemyStandIn, ADestroyedPlayerLeavesTheListsOfTheTanksItTouched) {
  // An enemy right above the player's tank, facing it, past its grace.
  Tank().SetPosition({0, 0});
  Enemy& enemy = PlaceStill(0, {0, 0.48f});
  enemy.GetObject().SetRotation(180);
  RunFor(0.5f);
  Sensor(enemy).OnContactBegin(*Tank().Get<BoxShape>());
  ASSERT_TRUE(Lists(enemy, Tank()));
  Shell(GameConfig::EnemyBulletTag, {0, 0.3f}, MoveDirection::Down, 4);
  RunFor(0.2f);
  EXPECT_EQ(player->Life, 2);
  EXPECT_FALSE(Tank().IsActive());
  EXPECT_FALSE(Lists(enemy, Tank()));
}

// Tanks may enter on top of one another. Two that overlap past their grace in a corner, each
// walled on the sides the other leaves open, held each other there for ever: four did so at a
// spawn point, and the battle never ended. Boxed in for a second, a tank now drives out through
// the one it overlaps.
TEST_F(EnemyStandIn, TwoTanksOverlappingInACornerDriveApart) {
  // A corridor one and a half tanks high along the top of the field, closed on the right; the
  // lower tank has a block on its left, the upper one sits in the corner.
  const Vec2 low{0.6f, 0.6f}, high = low + Vec2(0.24f, 0.24f);
  Cell(GameConfig::BorderTag, {0, 1.14f}, {2.16f, 0.12f});
  Cell(GameConfig::BorderTag, {1.14f, 0.6f}, {0.12f, 1.2f});
  Cell(GameConfig::WaterTag, {0, 0.3f}, {2.16f, 0.12f});
  Cell(GameConfig::StoneTag, {0.3f, 0.48f}, {0.12f, 0.24f});
  Enemy& first = PlaceStill(2, low);
  Enemy& second = PlaceStill(2, kParked + Vec2(4.8f, 0));
  RunFor(0.4f);
  // Met after the grace, as tanks that drove onto each other.
  second.GetObject().SetPosition(high);
  Step(2);
  first.SetEnabled(true);
  second.SetEnabled(true);
  RunFor(Enemy::kGiveUpTime * 0.8f);
  EXPECT_EQ(first.GetObject().Position().xy(), low) << "it turns on the spot at first";
  EXPECT_EQ(second.GetObject().Position().xy(), high);
  RunFor(5);
  const Vec2 gap = first.GetObject().Position().xy() - second.GetObject().Position().xy();
  EXPECT_TRUE(std::fabs(gap.x) >= 0.48f - 1e-4f || std::fabs(gap.y) >= 0.48f - 1e-4f)
      << "still overlapping: " << gap.x << ", " << gap.y;
}

TEST_F(EnemyStandIn, ATankBesideAnotherIsStillBlockedByItHoweverLongItWaits) {
  const Vec2 at{0.6f, 0.6f};
  Cell(GameConfig::BrickTag, at + Vec2(0, 0.3f), {0.48f, 0.12f});
  Cell(GameConfig::BrickTag, at + Vec2(0, -0.3f), {0.48f, 0.12f});
  Cell(GameConfig::BrickTag, at + Vec2(-0.3f, 0), {0.12f, 0.48f});
  Enemy& beside = PlaceStill(0, kParked + Vec2(4.8f, 0));
  Enemy& enemy = PlaceStill(0, at);
  RunFor(0.4f);
  beside.GetObject().SetPosition(at + Vec2(0.48f, 0));
  Step(2);
  enemy.SetEnabled(true);
  RunFor(Enemy::kGiveUpTime * 3);
  EXPECT_EQ(enemy.GetObject().Position().xy(), at);
}

}  // namespace
}  // namespace bf
