// The enemy's front sensor: which shapes block, during and after the entry grace; its own
// body; and a contact begun during the grace.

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

TEST_F(EnemyStandIn, AContactBegunDuringTheGraceIsNeverAdded) {
  Enemy& enemy = PlaceStill(0, kAt);
  Object& other = Cell(GameConfig::EnemyTag, kAhead, {0.48f, 0.12f});
  RunFor(0.6f);  // the grace ends while the two still overlap
  EXPECT_FALSE(Lists(enemy, other));
  other.SetPosition(kAway);
  Step(2);
  other.SetPosition(kAhead);
  Step(2);
  EXPECT_TRUE(Lists(enemy, other)) << "a contact begun anew counts";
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
