// The computer player on a hand-made field: a tank it can only reach the long way round.

#include <gtest/gtest.h>

#include "battle/block.h"
#include "enemies/enemy_stand_in.h"
#include "replay/autopilot.h"

namespace bf {
namespace {

class AutopilotField : public test::EnemyStandIn {
 protected:
  AutopilotField() {
    gc->Margin = {3.3f, -3.3f};
    // The field's edge, where shells end.
    for (const Vec2 side : {Vec2(0, 1), Vec2(0, -1), Vec2(1, 0), Vec2(-1, 0)})
      Cell(GameConfig::BorderTag, side * 3.24f,
           side.x != 0 ? Vec2(0.24f, 6.72f) : Vec2(6.72f, 0.24f));
  }

  /// A steel block on the grid's cells (r, c) .. (r + 1, c + 1), as the map builder files it.
  void Steel(int r, int c) {
    const float b = gc->BlockSize;
    Object& o = Cell(GameConfig::StoneTag, Vec2(c * b + b / 2, -r * b - b / 2) - gc->Margin,
                     {2 * b, 2 * b});
    gc->Blocks[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
        Handle<Block>(&o.Add<Block>());
  }
};

// Straight below a tank, under a steel wall the shells cannot cross: lined up, the straight
// chase drives into the wall and sidesteps a little for ever. Long without a kill, the
// computer player goes round the end of the wall and shoots from there.
TEST_F(AutopilotField, ATankOutOfStraightReachIsFoundTheLongWayRound) {
  for (int c = 10; c <= 44; c += 2) Steel(22, c);
  const Vec2 enemyAt{0, 1.2f};
  Enemy& enemy = PlaceStill(0, enemyAt);
  Tank().SetPosition({0, -1.2f});
  levels->Count = 1;
  Autopilot pilot(7);
  ReplayInputs last;
  const auto play = [&](float seconds) {
    const double end = engine.clock.Time() + seconds;
    while (engine.clock.Time() < end && enemy.GetObject().IsActive()) {
      const ReplayInputs now = pilot.Decide(dt);
      Autopilot::Feed(engine.input, now, last);
      last = now;
      Step(1);
    }
  };
  play(Autopilot::kStallTime - 2);
  ASSERT_TRUE(enemy.GetObject().IsActive()) << "the straight way got there";
  EXPECT_LT(Tank().Position().y, 0.48f) << "still below the wall";
  play(30);
  EXPECT_FALSE(enemy.GetObject().IsActive())
      << "not found: the tank is at " << Tank().Position().x << ", " << Tank().Position().y;
}

}  // namespace
}  // namespace bf
