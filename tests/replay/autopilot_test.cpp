// The computer player on a hand-made field: a tank it can only reach the long way round.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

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

  /// Lets `pilot` drive one frame, then for `seconds`, or until `enemy` is destroyed; the
  /// last frame's drive.
  Vec2 Play(Autopilot& pilot, const Enemy* enemy, float seconds) {
    const double end = engine.clock.Time() + seconds;
    do {
      const ReplayInputs now = pilot.Decide(dt);
      Autopilot::Feed(engine.input, now, last_);
      last_ = now;
      Step(1);
    } while (engine.clock.Time() < end && (!enemy || enemy->GetObject().IsActive()));
    return {last_.horizontal, last_.vertical};
  }

  /// A steel block on the grid's cells (r, c) .. (r + 1, c + 1), as the map builder files it.
  void Steel(int r, int c) { File(GameConfig::StoneTag, r, c); }
  /// A block of `tag` filed under cell (r, c): steel and water cover the 2 x 2 cells from
  /// there, the rest that one cell.
  Object& File(std::string_view tag, int r, int c) {
    const float b = gc->BlockSize;
    const bool big = tag == GameConfig::StoneTag || tag == GameConfig::WaterTag;
    const Vec2 at = Vec2(c * b, -r * b) - gc->Margin + (big ? Vec2(b / 2, -b / 2) : Vec2());
    Object& o = Cell(tag, at, big ? Vec2(2 * b, 2 * b) : Vec2(b, b));
    gc->Blocks[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
        Handle<Block>(&o.Add<Block>());
    return o;
  }

 private:
  ReplayInputs last_;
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
  Play(pilot, &enemy, Autopilot::kStallTime - 2);
  ASSERT_TRUE(enemy.GetObject().IsActive()) << "the straight way got there";
  EXPECT_LT(Tank().Position().y, 0.48f) << "still below the wall";
  Play(pilot, &enemy, 30);
  EXPECT_FALSE(enemy.GetObject().IsActive())
      << "not found: the tank is at " << Tank().Position().x << ", " << Tank().Position().y;
}

// The one way to the last tank is through brick eight cells deep beside the computer
// player's pen of steel. Long without a kill, it turns to the brick and shoots its way through
// instead of swaying at the steel between it and the tank.
TEST_F(AutopilotField, ATankReachedOnlyThroughBrickIsShotThroughTo) {
  // The pen over cells 36..39 x 36..39, its door columns 40 to 47 between steel.
  for (int c = 34; c <= 46; c += 2) Steel(34, c), Steel(40, c);
  Steel(36, 34), Steel(38, 34);
  for (int r = 36; r <= 39; ++r)
    for (int c = 40; c <= 47; ++c) File(GameConfig::BrickTag, r, c);
  const Vec2 pen{1.2f, -1.2f};
  Tank().SetPosition(pen);
  gc->PlayerPos = pen;  // with no tank to hunt, it waits there
  Autopilot pilot(7);
  Play(pilot, nullptr, Autopilot::kStallTime + 1);
  Enemy& enemy = PlaceStill(0, {-1.2f, 1.2f});
  levels->Count = 1;
  // Within 3 s it is through, having faced nothing but the door on the way.
  constexpr float kThrough = 2.5f;  // its front well out of the door
  int turnedAway = 0;
  const double look = engine.clock.Time() + 3;
  while (engine.clock.Time() < look && Tank().Position().x < kThrough)
    turnedAway += Play(pilot, &enemy, 0) != Vec2(1, 0);
  EXPECT_EQ(turnedAway, 0);
  EXPECT_GE(Tank().Position().x, kThrough);
  Play(pilot, &enemy, 40);
  EXPECT_FALSE(enemy.GetObject().IsActive())
      << "not reached: the tank is at " << Tank().Position().x << ", " << Tank().Position().y;
}

// Reacting 0.2 s late, a held drive lands two steps on. The way to the last tank goes one step
// up and turns right through a door in steel, with room above the door to drive past it: the
// late computer player must stop at the door, not sway past it and back for ever.
TEST_F(AutopilotField, ALatePlayerTurnsAtADoorItCouldDrivePast) {
  for (int r = 14; r <= 40; r += 2)
    if (r < 30 || r > 32) Steel(r, 20);  // the door: rows 30 to 33
  for (int c = 22; c <= 32; c += 2) Steel(28, c);
  for (int c = 22; c <= 38; c += 2) Steel(34, c);
  for (int r = 14; r <= 26; r += 2) Steel(r, 32);
  for (int r = 14; r <= 32; r += 2) Steel(r, 38);
  const Vec2 start{-1.2f, -0.6f};  // a step below the door
  Tank().SetPosition(start);
  gc->PlayerPos = start;  // with no tank to hunt, it waits there
  Autopilot pilot(7, 0.2f);
  Play(pilot, nullptr, Autopilot::kStallTime + 1);
  // Up the shaft beyond the corridor, out of line with every place short of it.
  Enemy& enemy = PlaceStill(0, {0.96f, 1.2f});
  levels->Count = 1;
  Play(pilot, &enemy, 20);
  EXPECT_FALSE(enemy.GetObject().IsActive())
      << "not reached: the tank is at " << Tank().Position().x << ", " << Tank().Position().y;
}

// A shell comes down just right of the tank's middle: the short way out of it is one step
// left. The computer player takes it only where the tank's own movement would; a 2 x 2 block
// filed under a cell away from the tank's side holds the tank as firmly as one filed beside it.
TEST_F(AutopilotField, AShellIsDodgedOnlyWhereTheTankCanStep) {
  struct Filed {
    std::string_view tag;
    int r, c;
  };
  struct Case {
    const char* what;
    std::vector<Filed> blocks;
    Vec2 move;
  };
  // The tank at the origin covers rows and columns 26 to 29; columns 25 and 30 are beside it.
  const Case cases[] = {
      {"a free side", {}, {-1, 0}},
      {"trees", {{GameConfig::TreeTag, 26, 24}}, {-1, 0}},
      {"brick beside", {{GameConfig::BrickTag, 27, 25}}, {1, 0}},
      {"steel filed a column off", {{GameConfig::StoneTag, 26, 24}}, {1, 0}},
      {"water filed a column off", {{GameConfig::WaterTag, 28, 24}}, {1, 0}},
      {"steel just above its rows", {{GameConfig::StoneTag, 24, 24}}, {-1, 0}},
      {"steel both sides",
       {{GameConfig::StoneTag, 26, 24}, {GameConfig::StoneTag, 28, 30}},
       {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Object*> placed;
    for (const Filed& f : c.blocks) placed.push_back(&File(f.tag, f.r, f.c));
    Tank().SetPosition({0, 0});
    Step(1);
    Bullet& shell = Shell(GameConfig::EnemyBulletTag, {0.2f, 1.0f}, MoveDirection::Down);
    Step(1);  // its first frame puts it on the map, where shells are looked for
    Autopilot pilot(7);
    const ReplayInputs chosen = pilot.Decide(dt);
    EXPECT_EQ(Vec2(chosen.horizontal, chosen.vertical), c.move);
    GamePool::Bullet->Despawn(shell.GetObject());
    for (Object* o : placed) o->Deactivate();
    for (auto& row : gc->Blocks) row.fill(Handle<Block>());
    Step(1);
  }
}

}  // namespace
}  // namespace bf
