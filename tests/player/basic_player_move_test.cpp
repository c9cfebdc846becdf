// Grid movement of the player's tank: probes, steps, turning and the stick.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/game_config.h"
#include "platform/engine.h"
#include "platform/physics/box_shape.h"
#include "platform/render/sprite_animator.h"
#include "player/draw_raycast.h"
#include "player/player.h"
#include "scene/player_templates.h"
#include "support/log_capture.h"

namespace bf {
namespace {

constexpr float kDt = 1.0f / 64;  // exact in binary, so step timing is exact too
constexpr float kCell = 0.12f;
// The tank covers -0.24..0.24 on both axes at the origin.
constexpr float kEdge = 0.24f;

// Puts a tank at the origin of an otherwise empty scene and steps the engine by hand. log is
// declared ahead of engine so that it is already capturing while the tank is built, and tank ahead
// of player because player is looked up in it.
class MoveTest : public ::testing::Test {
 protected:
  MoveTest() : tank(BuildPlayerTank(engine.scene)), player(*tank.Get<Player>()) {
    Step(1);  // first-frame step: the probes are made
  }

  // A box centred on center, one cell in size unless told otherwise. Tests call Move right after
  // this with no frame between, so the probes must find a box as soon as it is placed.
  Object& Block(std::string_view tag, Vec2 center, Vec2 size = {kCell, kCell}) {
    Object& o = engine.scene.CreateObject(std::string(tag));
    o.SetTag(tag);
    o.Add<BoxShape>(size);
    o.SetPosition(center);
    return o;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
  // The axes keep their values until set again, so a test that wants a single step has to send 0,
  // 0 after it.
  void Stick(float h, float v) {
    engine.input.SetAxis(InputSource::Script, Input::kHorizontal, h);
    engine.input.SetAxis(InputSource::Script, Input::kVertical, v);
  }
  // Degrees run counterclockwise from the right, and 57.29578 degrees make a radian: 30 becomes
  // about (0.87, 0.5).
  void StickAt(float degrees) {
    const float r = degrees / 57.29578f;
    Stick(std::cos(r), std::sin(r));
  }
  Vec2 Pos() const { return tank.Position().xy(); }
  // The body under the tank turns, and the tank object carries the position. Up is 0, left 90 and
  // right -90 degrees.
  float BodyRotation() const { return player._ani->GetObject().LocalRotation(); }

  test::LogCapture log;  // the atlas is empty here: the animator's warnings stay quiet
  Engine engine;
  Object& tank;
  Player& player;
};

TEST_F(MoveTest, EightProbesTwoPerSideNamedAfterTheirPlace) {
  ASSERT_EQ(player.Raycasts.size(), 8u);
  EXPECT_FLOAT_EQ(player.CellSize, 0.48f);
  const char* names[] = {"RaycastUpRight",  "RaycastRightUp",   "RaycastUpLeft",
                         "RaycastLeftUp",   "RaycastDownRight", "RaycastRightDown",
                         "RaycastDownLeft", "RaycastLeftDown"};
  // The order is part of the check, since a probe is looked up by its index. CellSize is the
  // tank's full side, 0.48, four times kCell.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(player.Raycasts[i]->GetObject().Name(), names[i]);
  // The odd one out: the lower left probe sits at -a/6, not -a/4.
  EXPECT_NEAR(player.Raycasts[7]->GetObject().LocalPosition().y, -0.08f, 1e-6f);
}

struct BlockCase {
  std::string_view tag;
  bool blocks;
};
// gtest finds this by its name and prints the tag for a failing case instead of raw bytes.
void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << c.tag;
}

class BlockerTest : public MoveTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockerTest, OneCellAheadOfHalfTheLeadingSide) {
  // One cell in front of the right half of the top side: one probe of two sees it.
  Block(GetParam().tag, {0.18f, kEdge + kCell / 2});
  const bool free = player.Move(MoveDirection::Up);
  // Longer than one step takes, so a free tank has come to rest exactly one cell up.
  Step(20);
  EXPECT_EQ(free, !GetParam().blocks);
  EXPECT_NEAR(Pos().y, GetParam().blocks ? 0.0f : kCell, 1e-5f);
  EXPECT_EQ(BodyRotation(), 0.0f);
}

// The tag becomes the test's name suffix, so tags must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Tags, BlockerTest,
    ::testing::Values(
        BlockCase{GameConfig::BrickTag, true}, BlockCase{GameConfig::StoneTag, true},
        BlockCase{GameConfig::BorderTag, true}, BlockCase{GameConfig::WaterTag, true},
        BlockCase{GameConfig::EnemyTag, true}, BlockCase{GameConfig::CastleTag, false},
        BlockCase{GameConfig::TreeTag, false}, BlockCase{GameConfig::GiftTag, false},
        BlockCase{GameConfig::PlayerTag, false}, BlockCase{GameConfig::PlayerBulletTag, false},
        BlockCase{GameConfig::EnemyBulletTag, false}, BlockCase{GameConfig::UntaggedTag, false}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(MoveTest, OnlyWhatIsDirectlyAheadBlocks) {
  // Diagonally ahead (sharing only a corner with the path) and beside the tank: free.
  Block(GameConfig::BrickTag, {kEdge + kCell / 2, kEdge + kCell / 2});
  // Touches the tank's left side over its full length, x -0.36 to -0.24. Probes reaching sideways
  // past the tank would wrongly see it.
  Block(GameConfig::BrickTag, {-kEdge - kCell / 2, 0});
  EXPECT_TRUE(player.Move(MoveDirection::Up));
  Step(10);
  EXPECT_NEAR(Pos().y, kCell, 1e-5f);
}

TEST_F(MoveTest, RefusedStepStillTurnsTheBody) {
  // Two tank half sides high, so it walls off the entire right side and both probes there see it.
  Block(GameConfig::BrickTag, {kEdge + kCell / 2, 0}, {kCell, 2 * kEdge});
  EXPECT_FALSE(player.Move(MoveDirection::Right));
  EXPECT_EQ(player.CurrentDirection, MoveDirection::Right);
  EXPECT_FALSE(player.IsMoving);
  EXPECT_EQ(BodyRotation(), -90.0f);
  Step(10);
  // Compared exactly: a refused step must not move the tank at all, not even by a rounding error.
  EXPECT_EQ(Pos(), Vec2(0, 0));
}

TEST_F(MoveTest, TurningDuringAStepFinishesTheOldStepFirst) {
  ASSERT_TRUE(player.Move(MoveDirection::Up));
  Step(2);
  // true here means that the tank is moving, not that a step to the left began. The body turns at
  // once, while the position goes on upwards.
  EXPECT_TRUE(player.Move(MoveDirection::Left));  // a step is running: nothing new starts
  EXPECT_EQ(BodyRotation(), 90.0f);
  Step(10);
  EXPECT_NEAR(Pos().x, 0, 1e-5f);
  EXPECT_NEAR(Pos().y, kCell, 1e-5f);
  // Asked for again once the first step is over; only now does the tank go left, ending at (-0.12,
  // 0.12).
  EXPECT_TRUE(player.Move(MoveDirection::Left));
  Step(10);
  EXPECT_NEAR(Pos().x, -kCell, 1e-5f);
  EXPECT_NEAR(Pos().y, kCell, 1e-5f);
}

TEST_F(MoveTest, AnEnemyEnteringThePathDoesNotStopAStartedStep) {
  ASSERT_TRUE(player.Move(MoveDirection::Up));
  // Covers y 0.29 to 0.59, inside the 0.24 to 0.36 that the tank's top edge is about to cross. The
  // way is probed when a step starts and not during it, so this step ends on the grid and the next
  // is refused.
  Block(GameConfig::EnemyTag, {0, kEdge + 0.2f}, {0.48f, 0.3f});
  Step(10);
  EXPECT_NEAR(Pos().y, kCell, 1e-5f);
  EXPECT_FALSE(player.Move(MoveDirection::Up));
}

TEST(HeldStick, KeepsOneSpeedAtAnyFrameRateAndStopsOnTheGrid) {
  // Once a step had to wait for the frame after the last one ended: 0.92 units/s at 30 fps,
  // 1.15 at 240. Measured after the first step, over whole seconds of holding.
  constexpr float kSpeed = BasicPlayerMove::kStep / BasicPlayerMove::kStepTime;
  for (const float fps : {30.0f, 50.0f, 60.0f, 75.0f, 120.0f, 144.0f, 240.0f}) {
    Engine e;
    test::LogCapture quiet;
    Object& t = BuildPlayerTank(e.scene);
    const float dt = 1.0f / fps;
    // One frame with the stick at rest first, as in MoveTest, so that the probes exist before
    // movement is asked for.
    e.Frame(dt);
    e.input.SetAxis(InputSource::Script, Input::kVertical, 1);
    // About 0.2 s of holding gets the first step out of the way: 6 frames at 30 fps, 48 at 240.
    for (int i = 0; i < static_cast<int>(fps * 0.2f); ++i) e.Frame(dt);
    const float from = t.Position().y;
    // The small allowance keeps rounding in the summed clock from adding a frame at the end.
    const double start = e.clock.Time();
    while (e.clock.Time() - start < 3.0 - 1e-6) e.Frame(dt);
    const double speed = (t.Position().y - from) / (e.clock.Time() - start);
    EXPECT_NEAR(speed, kSpeed, 0.02 * kSpeed) << fps << " fps";
    e.input.SetAxis(InputSource::Script, Input::kVertical, 0);
    // Letting go in the middle of a step must not stop the tank there; 0.3 s lets the step finish
    // before the position is checked.
    for (int i = 0; i < static_cast<int>(fps * 0.3f); ++i) e.Frame(dt);
    const float cells = t.Position().y / kCell;
    EXPECT_NEAR(cells, std::round(cells), 1e-3f) << fps << " fps: off the grid";
  }
}

struct StickCase {
  const char* name;
  float h, v;
  MoveDirection expected;
};
void PrintTo(const StickCase& c, std::ostream* os) {
  *os << c.name;
}

class StickTest : public MoveTest, public ::testing::WithParamInterface<StickCase> {};

// Angles on the border of two sectors: 45 lies between right and up and goes to right, 135 between
// up and left and goes to up. One frame is enough, because the direction is set when a step is
// asked for, not when it ends.
TEST_P(StickTest, DiagonalsGoToTheFirstSector) {
  Stick(GetParam().h, GetParam().v);
  Step(1);
  EXPECT_EQ(player.CurrentDirection, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, StickTest,
    ::testing::Values(StickCase{"At45IsRight", 1, 1, MoveDirection::Right},
                      StickCase{"At135IsUp", -1, 1, MoveDirection::Up},
                      StickCase{"AtMinus135IsLeft", -1, -1, MoveDirection::Left},
                      StickCase{"At180IsLeft", -1, 0, MoveDirection::Left},
                      StickCase{"AtMinus45IsRight", 1, -1, MoveDirection::Right}),
    [](const auto& info) { return std::string(info.param.name); });

struct WindowCase {
  const char* name;
  float degrees;
  MoveDirection blocked;  // the main direction, walled off
  MoveDirection slide;    // where the tank goes instead (the main one when it stays)
};
void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << c.name;
}

class SideWindowTest : public MoveTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(SideWindowTest, BlockedMainWaySlidesAlongTheWall) {
  const WindowCase& c = GetParam();
  // The wall's centre is 0.24 + 0.06 = 0.3 from the origin, so it touches the tank. It is a cell
  // thick and as wide as the tank, lying across the blocked way, so neither probe on that side can
  // look past it.
  const Vec2 wall = DirectionVector(c.blocked) * (kEdge + kCell / 2);
  Block(GameConfig::StoneTag, wall,
        c.blocked == MoveDirection::Up || c.blocked == MoveDirection::Down
            ? Vec2{2 * kEdge, kCell}
            : Vec2{kCell, 2 * kEdge});
  StickAt(c.degrees);
  // Held for a single frame, so that one step at most is started; the ten frames after it let that
  // step finish.
  Step(1);
  Stick(0, 0);
  Step(10);
  EXPECT_EQ(player.CurrentDirection, c.slide);
  // Right30SlidesUp expects (0, 0.12). When slide equals blocked the angle is too near the main
  // direction to slide, and the tank stays at the origin.
  const Vec2 expected = c.slide == c.blocked ? Vec2{} : DirectionVector(c.slide) * kCell;
  EXPECT_NEAR(Pos().x, expected.x, 1e-5f);
  EXPECT_NEAR(Pos().y, expected.y, 1e-5f);
}

// Pairs such as 30 and 19 lie on either side of the angle at which sliding begins, so moving that
// limit past one of them fails a test here.
INSTANTIATE_TEST_SUITE_P(
    Windows, SideWindowTest,
    ::testing::Values(
        WindowCase{"Right30SlidesUp", 30, MoveDirection::Right, MoveDirection::Up},
        WindowCase{"Right19Stays", 19, MoveDirection::Right, MoveDirection::Right},
        WindowCase{"RightMinus35SlidesDown", -35, MoveDirection::Right, MoveDirection::Down},
        WindowCase{"RightMinus25Stays", -25, MoveDirection::Right, MoveDirection::Right},
        WindowCase{"Up60SlidesRight", 60, MoveDirection::Up, MoveDirection::Right},
        WindowCase{"Up90Stays", 90, MoveDirection::Up, MoveDirection::Up},
        WindowCase{"Up120SlidesLeft", 120, MoveDirection::Up, MoveDirection::Left},
        WindowCase{"Left150SlidesUp", 150, MoveDirection::Left, MoveDirection::Up},
        WindowCase{"Left165Stays", 165, MoveDirection::Left, MoveDirection::Left},
        WindowCase{"LeftMinus150SlidesDown", -150, MoveDirection::Left, MoveDirection::Down},
        WindowCase{"DownMinus120SlidesLeft", -120, MoveDirection::Down, MoveDirection::Left},
        WindowCase{"DownMinus60SlidesRight", -60, MoveDirection::Down, MoveDirection::Right},
        WindowCase{"DownMinus90Stays", -90, MoveDirection::Down, MoveDirection::Down}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveTest, BothWaysBlockedLeavesTheTankFacingTheSide) {
  Block(GameConfig::BrickTag, {kEdge + kCell / 2, 0}, {kCell, 2 * kEdge});
  Block(GameConfig::BrickTag, {0, kEdge + kCell / 2}, {2 * kEdge, kCell});
  // At 30 degrees right is tried first and refused, then up. The refused try still turns the tank,
  // so it ends facing up, and with the stick held it must look the same after ten frames.
  StickAt(30);
  Step(10);
  EXPECT_EQ(player.CurrentDirection, MoveDirection::Up);
  EXPECT_EQ(BodyRotation(), 0.0f);
  EXPECT_EQ(Pos(), Vec2(0, 0));
}

}  // namespace
}  // namespace bf
