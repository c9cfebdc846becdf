// The enemy's front sensor: which shapes block, during and after the entry grace; its own
// body; and what it still meets as the grace ends.

#include <gtest/gtest.h>

#include <string>

#include "enemy_stand_in.h"

namespace bf {
namespace {

using test::EnemyStandIn;

constexpr Vec2 kAt{0.6f, 0.6f};
constexpr Vec2 kAhead = kAt + Vec2(0, 0.3f);  // in the strip of the next step up
constexpr Vec2 kAway{-1.8f, 1.8f};

struct TagCase {
  std::string_view tag;
  bool duringGrace;
  bool afterGrace;
};
void PrintTo(const TagCase& c, std::ostream* os) {
  *os << c.tag;
}

class FrontSensor : public EnemyStandIn, public ::testing::WithParamInterface<TagCase> {};

TEST_P(FrontSensor, ListsWhatBlocksTheNextStep) {
  Enemy& enemy = PlaceStill(0, kAt);
  Object& cell = Cell(GetParam().tag, kAhead);
  Step(3);
  ASSERT_TRUE(Sensor(enemy).InGrace());
  EXPECT_EQ(Lists(enemy, cell), GetParam().duringGrace);
  cell.SetPosition(kAway);
  Step(2);
  EXPECT_FALSE(Lists(enemy, cell)) << "gone when the contact ends";
  RunFor(0.4f);
  ASSERT_FALSE(Sensor(enemy).InGrace());
  cell.SetPosition(kAhead);
  Step(2);
  EXPECT_EQ(Lists(enemy, cell), GetParam().afterGrace);
}

INSTANTIATE_TEST_SUITE_P(Tags, FrontSensor,
                         ::testing::Values(TagCase{GameConfig::BrickTag, true, true},
                                           TagCase{GameConfig::BorderTag, true, true},
                                           TagCase{GameConfig::WaterTag, true, true},
                                           TagCase{GameConfig::StoneTag, true, true},
                                           TagCase{GameConfig::CastleTag, false, true},
                                           TagCase{GameConfig::PlayerTag, false, true},
                                           TagCase{GameConfig::EnemyTag, false, true},
                                           TagCase{GameConfig::TreeTag, false, false},
                                           TagCase{GameConfig::GiftTag, false, false},
                                           TagCase{GameConfig::PlayerBulletTag, false, false},
                                           TagCase{GameConfig::EnemyBulletTag, false, false},
                                           TagCase{GameConfig::UntaggedTag, false, false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(EnemyStandIn, ItsOwnBodyNeverBlocksAnotherTanksBodyDoes) {
  Enemy& enemy = PlaceStill(0, kAt);
  Enemy& other = PlaceStill(1, kAt + Vec2(0, 0.48f));
  RunFor(0.4f);
  Sensor(enemy).OnContactBegin(*enemy.GetObject().Get<BoxShape>());
  EXPECT_FALSE(Lists(enemy, enemy.GetObject()));
  Sensor(enemy).OnContactBegin(*other.GetObject().Get<BoxShape>());
  EXPECT_TRUE(Lists(enemy, other.GetObject()));
}

// A tank, the player's or the castle still ahead when the grace ends blocks from then on (a new
// tank drove into one that stood in its way), and leaves the list when its contact ends; one
// that only shares an edge with the sensor is no contact and is left out.
TEST_F(EnemyStandIn, WhatIsStillAheadWhenTheGraceEndsBlocksFromThenOn) {
  for (const std::string_view tag :
       {GameConfig::EnemyTag, GameConfig::PlayerTag, GameConfig::CastleTag}) {
    SCOPED_TRACE(tag);
    Enemy& enemy = PlaceStill(0, kAt);
    Object& other = Cell(tag, kAhead, {0.48f, 0.12f});
    Step(1);
    const Aabb sensor = Sensor(enemy).GetObject().Get<BoxShape>()->WorldBox();
    Object& beside =
        Cell(tag, {sensor.max.x + 0.06f, (sensor.min.y + sensor.max.y) / 2}, {0.12f, 0.12f});
    RunFor(0.1f);
    EXPECT_FALSE(Lists(enemy, other)) << "let by in the grace";
    RunFor(0.5f);  // the grace ends while the two still overlap
    EXPECT_TRUE(Lists(enemy, other));
    EXPECT_FALSE(Lists(enemy, beside));
    other.SetPosition(kAway + Vec2(-1, 0));
    Step(2);
    EXPECT_FALSE(Lists(enemy, other)) << "gone when the contact ends";
    other.SetPosition(kAhead);
    Step(2);
    EXPECT_TRUE(Lists(enemy, other)) << "a contact begun anew counts";
    GamePool::Tank->Despawn(enemy.GetObject());
    other.Deactivate();
    beside.Deactivate();
    Step(2);
  }
}

// The pool hands a copy out again in a later battle: it gets the grace again, ending as many
// frames after its entry as a new copy's does (a battle then plays alike after another).
TEST_F(EnemyStandIn, ACopyHandedOutAgainHasTheSameGraceAsANewOne) {
  const auto graceFrames = [&](Enemy& enemy) {
    int frames = 0;
    for (; Sensor(enemy).InGrace() && frames < 600; ++frames) Step(1);
    return frames;
  };
  Enemy& fresh = PlaceStill(0, kAt);
  const int first = graceFrames(fresh);
  EXPECT_GT(first, 10);
  GamePool::Tank->Despawn(fresh.GetObject());
  Step(5);
  Enemy& again = PlaceStill(0, kAt);
  ASSERT_EQ(&again, &fresh) << "the same copy";
  EXPECT_EQ(graceFrames(again), first);
}

}  // namespace
}  // namespace bf
