// The tank's body sensor: which touching shapes the player's list keeps, and a broken brick
// leaving it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle_stand_in.h"

namespace bf {
namespace {

using test::BattleStandIn;

// Checks that the tank's sensor lists the obstacles touching its body and drops them once they
// move away or break. Listed searches the player's list for a shape on the given object, passing
// over handles whose shape is gone. The tests step a few frames before asking, so that the
// contacts are up to date.
bool Listed(const Player& player, const Object& o) {
  return std::any_of(player._collitions.begin(), player._collitions.end(),
                     [&](const Handle<BoxShape>& h) { return h.Get() && &h->GetObject() == &o; });
}

struct SensorCase {
  std::string_view tag;
  bool listed;
};
void PrintTo(const SensorCase& c, std::ostream* os) {
  *os << c.tag;
}

class SensorTable : public BattleStandIn, public ::testing::WithParamInterface<SensorCase> {};

TEST_P(SensorTable, ListsObstaclesTouchingTheBody) {
  // Beside the tank, touching the sensor's margin but not the tank's own shape.
  Object& cell = Cell(GetParam().tag, {0.24f + 0.06f, 0});
  Step(3);
  EXPECT_EQ(Listed(*player, cell), GetParam().listed);
  // Once clear of the tank, a shape must be off the list, whether it was on it before or not.
  cell.SetPosition({2, 2});
  Step(3);
  EXPECT_FALSE(Listed(*player, cell));
}

INSTANTIATE_TEST_SUITE_P(
    Tags, SensorTable,
    ::testing::Values(
        SensorCase{GameConfig::BrickTag, true}, SensorCase{GameConfig::BorderTag, true},
        SensorCase{GameConfig::WaterTag, true}, SensorCase{GameConfig::StoneTag, true},
        SensorCase{GameConfig::CastleTag, true}, SensorCase{GameConfig::EnemyTag, true},
        SensorCase{GameConfig::PlayerTag, false}, SensorCase{GameConfig::TreeTag, false},
        SensorCase{GameConfig::GiftTag, false}, SensorCase{GameConfig::PlayerBulletTag, false},
        SensorCase{GameConfig::EnemyBulletTag, false}, SensorCase{GameConfig::UntaggedTag, false}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(BattleStandIn, OwnBodyIsNeverListed) {
  // With nothing placed near, the only body that could turn up is the tank's own.
  Step(3);
  EXPECT_TRUE(player->_collitions.empty());
}

TEST_F(BattleStandIn, BrokenBrickLeavesTheList) {
  Object& brick = Cell(GameConfig::BrickTag, {0.06f, 0.24f + 0.06f});
  Step(3);
  ASSERT_TRUE(Listed(*player, brick));
  // Holds fire for 0.3 s so that a shell breaks the brick above. The brick must leave the list
  // although it was never moved.
  engine.input.SetButton(InputSource::Script, Input::kFire, true);
  RunFor(0.3f);
  EXPECT_FALSE(brick.IsActive());
  EXPECT_FALSE(Listed(*player, brick));
}

}  // namespace
}  // namespace bf
