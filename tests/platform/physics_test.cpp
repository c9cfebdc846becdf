// Trigger physics: contacts, the silent drop, no tunnelling, box casts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"
#include "support/recorder.h"

namespace bf {
namespace {

using test::Count;
using test::Recorder;

class Physics : public ::testing::Test {
 protected:
  std::vector<std::string> log;
  Engine engine;

  Object& Box(const std::string& name, Vec2 pos, Vec2 size, bool moving = false) {
    Object& o = engine.scene.CreateObject(name);
    o.SetPosition(pos);
    o.Add<BoxShape>(size);
    if (moving) o.Add<Body>();
    o.Add<Recorder>(&log, name);
    return o;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(Clock::kPhysicsStep);
  }
};

TEST_F(Physics, BeginAndEndReachBothSides) {
  Object& wall = Box("wall", {0, 0}, {0.12f, 0.12f});
  Object& tank = Box("tank", {0.2f, 0}, {0.48f, 0.48f}, true);
  Steps(1);
  EXPECT_EQ(Count(log, "tank.begin:wall"), 1);
  EXPECT_EQ(Count(log, "wall.begin:tank"), 1);
  tank.SetPosition({2, 0});
  Steps(1);
  EXPECT_EQ(Count(log, "tank.end:wall"), 1);
  EXPECT_EQ(Count(log, "wall.end:tank"), 1);
  (void)wall;
}

// On every side: the tank's edge lies exactly on the brick's, from the right, the left, above
// and below; a hair closer on the same side is touching.
TEST_F(Physics, SharingAnEdgeIsNotTouchingOnAnySide) {
  Box("brick", {0, 0}, {0.12f, 0.12f});
  const struct {
    const char* side;
    Vec2 at;  // the tank's centre: half the tank plus half the brick away
  } sides[] = {
      {"right", {0.30f, 0}}, {"left", {-0.30f, 0}}, {"above", {0, 0.30f}}, {"below", {0, -0.30f}}};
  for (const auto& s : sides) {
    SCOPED_TRACE(s.side);
    Object& tank = Box("tank", s.at, {0.48f, 0.48f}, true);
    Steps(3);
    EXPECT_EQ(Count(log, "tank.begin:brick"), 0);
    tank.SetPosition(Vec3(s.at * 0.98f));
    Steps(1);
    EXPECT_EQ(Count(log, "tank.begin:brick"), 1) << "overlapping, and not met";
    engine.scene.DestroyNow(tank);
    log.clear();
  }
}

TEST_F(Physics, BricksOnCellLinesAndPaperThinShapesAreMetAsAnyOther) {
  // Edges on a lattice of the brick size, so half of them lie on the grid's cell lines; "thin"
  // is barely wider than the slop and straddles a cell line.
  const std::vector<std::string> statics = {"b0", "b1", "b2", "b3", "thin"};
  for (int k = 0; k < 4; ++k) Box(statics[k], {0.06f + 0.12f * k, 0.06f}, {0.12f, 0.12f});
  Box("thin", {0.96f, 0.06f}, {1.5e-4f, 0.12f});
  std::vector<CastHit> hits;
  EXPECT_EQ(engine.physics.SweepBox({-0.2f, 0.06f}, {0.05f, 0.05f}, {1, 0}, 2, hits), 5);
  Object& shell = Box("shell", {-0.2f, 0.06f}, {0.05f, 0.05f}, true);
  shell.Get<Body>()->velocity = {3, 0};
  Steps(30);
  for (const std::string& s : statics) {
    EXPECT_EQ(Count(log, "shell.begin:" + s), 1) << s;
    EXPECT_EQ(Count(log, "shell.end:" + s), 1) << s;
  }
}

TEST_F(Physics, StaticAgainstStaticIsNeverTracked) {
  Box("a", {0, 0}, {1, 1});
  Box("b", {0.1f, 0}, {1, 1});
  Steps(3);
  EXPECT_EQ(engine.physics.ContactCount(), 0);
}

enum class Off { Disable, Deactivate, Destroy };
void PrintTo(Off off, std::ostream* os) {
  *os << (off == Off::Disable ? "Disable" : off == Off::Deactivate ? "Deactivate" : "Destroy");
}

class SilentDrop : public Physics, public ::testing::WithParamInterface<Off> {};

TEST_P(SilentDrop, ShapeSwitchedOffDropsItsContactsAndBeginsAnewWhenBack) {
  Object& brick = Box("brick", {0, 0}, {0.12f, 0.12f});
  Box("tank", {0.1f, 0}, {0.48f, 0.48f}, true);
  Steps(1);
  ASSERT_EQ(Count(log, "tank.begin:brick"), 1);
  switch (GetParam()) {
    case Off::Disable:
      brick.Get<BoxShape>()->SetEnabled(false);
      break;
    case Off::Deactivate:
      brick.Deactivate();
      break;
    case Off::Destroy:
      engine.scene.Destroy(brick);
      break;
  }
  Steps(2);
  EXPECT_EQ(Count(log, "tank.end:brick"), 0);
  EXPECT_EQ(Count(log, "brick.end:tank"), 0);
  EXPECT_EQ(engine.physics.ContactCount(), 0);
  if (GetParam() == Off::Destroy) return;
  if (GetParam() == Off::Disable) brick.Get<BoxShape>()->SetEnabled(true);
  if (GetParam() == Off::Deactivate) brick.Activate();
  Steps(1);
  EXPECT_EQ(Count(log, "tank.begin:brick"), 2);
}

INSTANTIATE_TEST_SUITE_P(Each, SilentDrop,
                         ::testing::Values(Off::Disable, Off::Deactivate, Off::Destroy),
                         ::testing::PrintToStringParamName());

TEST_F(Physics, SwitchedOffWithinOneFrameStillBeginsAnew) {
  Object& brick = Box("brick", {0, 0}, {0.12f, 0.12f});
  Box("tank", {0.1f, 0}, {0.48f, 0.48f}, true);
  Steps(1);
  brick.Deactivate();
  brick.Activate();
  Steps(1);
  EXPECT_EQ(Count(log, "tank.begin:brick"), 2);
  EXPECT_EQ(Count(log, "tank.end:brick"), 0);
}

struct Deactivator : Component {
  void OnContactBegin(BoxShape& other) override { other.GetObject().Deactivate(); }
};

TEST_F(Physics, HandlerThatSwitchesAShapeOffCancelsItsQueuedCalls) {
  // The shell is older, so its handlers run first for the pair.
  Object& shell = engine.scene.CreateObject("shell");
  shell.SetPosition({0.05f, 0});
  shell.Add<BoxShape>(Vec2{0.06f, 0.06f});
  shell.Add<Body>();
  shell.Add<Deactivator>();
  Object& brick = Box("brick", {0, 0}, {0.12f, 0.12f});
  Steps(1);
  EXPECT_FALSE(brick.IsActive());
  EXPECT_EQ(Count(log, "brick.begin:shell"), 0);
}

// Destroys at once what it hits (or itself), as set-up code may: the step goes on unharmed.
struct DestroyerOnHit : Component {
  bool self = false;
  int hits = 0;
  void OnContactBegin(BoxShape& other) override {
    ++hits;
    GetObject().GetScene().DestroyNow(self ? GetObject() : other.GetObject());
  }
};

TEST(PhysicsDestroyNow, HandlerThatDestroysAShapeAtOnceMidStepIsSafe) {
  for (bool self : {false, true}) {
    Engine engine;
    std::vector<std::string> log;
    Object& shell = engine.scene.CreateObject("shell");
    shell.SetPosition({-0.3f, 0});
    shell.Add<BoxShape>(Vec2{0.06f, 0.06f});
    shell.Add<Body>().velocity = {30, 0};
    auto& destroyer = shell.Add<DestroyerOnHit>();
    destroyer.self = self;
    for (float x : {0.0f, 0.2f}) {
      Object& brick = engine.scene.CreateObject("brick");
      brick.SetPosition({x, 0});
      brick.Add<BoxShape>(Vec2{0.12f, 0.12f});
      brick.Add<Recorder>(&log, "brick");
    }
    engine.Frame(Clock::kPhysicsStep);
    engine.Frame(Clock::kPhysicsStep);
    // The shell's handler runs first for each pair, so no brick hears of it.
    EXPECT_EQ(Count(log, "brick.begin:shell"), 0) << self;
    if (!self) {
      EXPECT_EQ(destroyer.hits, 2);
    }
    EXPECT_EQ(engine.physics.ContactCount(), 0) << self;
  }
}

struct Hits : Component {
  int begins = 0;
  void OnContactBegin(BoxShape&) override { ++begins; }
};

// A shell stops at its first hit, as the game's shells do.
struct StopOnHit : Component {
  int hits = 0;
  void OnContactBegin(BoxShape&) override {
    ++hits;
    GetObject().Get<Body>()->velocity = {};
  }
};

TEST(PhysicsTunnelling, FastShellHitsThinBrickAndOncomingShellAtEveryFrameRate) {
  for (float fps : {30.0f, 60.0f, 144.0f, 300.0f}) {
    Engine engine;
    Object& brick = engine.scene.CreateObject("brick");
    brick.Add<BoxShape>(Vec2{0.12f, 0.12f});
    auto& brickHits = brick.Add<Hits>();
    Object& shell = engine.scene.CreateObject("shell");
    shell.SetPosition({-2, 0});
    shell.Add<BoxShape>(Vec2{0.06f, 0.06f});
    shell.Add<Body>().velocity = {8, 0};
    auto& shellHits = shell.Add<StopOnHit>();
    // Two shells head on, away from the brick.
    Object& a = engine.scene.CreateObject("a");
    a.SetPosition({-2, 2});
    a.Add<BoxShape>(Vec2{0.06f, 0.06f});
    a.Add<Body>().velocity = {8, 0};
    auto& aHits = a.Add<Hits>();
    Object& b = engine.scene.CreateObject("b");
    b.SetPosition({2, 2});
    b.Add<BoxShape>(Vec2{0.06f, 0.06f});
    b.Add<Body>().velocity = {-8, 0};
    for (int i = 0; i < static_cast<int>(fps); ++i) engine.Frame(1.0f / fps);
    EXPECT_EQ(shellHits.hits, 1) << fps << " fps";
    EXPECT_EQ(brickHits.begins, 1) << fps << " fps";
    EXPECT_EQ(aHits.begins, 1) << fps << " fps";
    // Stopped at the brick's face, not behind it.
    EXPECT_LT(shell.Position().x, 0.0f) << fps << " fps";
    EXPECT_GT(shell.Position().x, -0.12f) << fps << " fps";
  }
}

// Paths that meet only between the ends of one step: each contact begins and ends once.
struct MidStep {
  const char* name;
  Vec2 shellPos, shellVelocity;  // "shell" moves; "target" too when it has a velocity
  Vec2 targetPos, targetVelocity;
};
void PrintTo(const MidStep& c, std::ostream* os) {
  *os << c.name;
}

class PassesWithinAStep : public Physics, public ::testing::WithParamInterface<MidStep> {};

TEST_P(PassesWithinAStep, BeginThenEndOnceOnBothSides) {
  const MidStep& c = GetParam();
  Box("shell", c.shellPos, {0.06f, 0.06f}, true).Get<Body>()->velocity = c.shellVelocity;
  Object& target = Box("target", c.targetPos, {0.12f, 0.12f},
                       c.targetVelocity.x != 0 || c.targetVelocity.y != 0);
  if (Body* body = target.Get<Body>()) body->velocity = c.targetVelocity;
  Steps(3);
  for (const char* side :
       {"shell.begin:target", "shell.end:target", "target.begin:shell", "target.end:shell"}) {
    EXPECT_EQ(Count(log, side), 1) << side;
  }
  EXPECT_LT(test::IndexOf(log, "shell.begin:target"), test::IndexOf(log, "shell.end:target"));
  EXPECT_EQ(engine.physics.ContactCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PassesWithinAStep,
    ::testing::Values(
        // 0.6 units a step through a brick 0.12 wide: inside it only mid-step.
        MidStep{"ThroughAThinBrick", {-0.3f, 0}, {30, 0}, {0, 0}, {}},
        // Crossing paths, both moving: they overlap only while both are near the crossing.
        MidStep{"AcrossAnotherMover", {-0.3f, 0}, {30, 0}, {0, -0.3f}, {0, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, ContactsAreFoundFarBeyondTheMapAndAtTheStartOfAMove) {
  // Far out: the grid grows to whatever field the shapes need.
  Box("far brick", {50, -40}, {0.12f, 0.12f});
  Box("far tank", {50.1f, -40}, {0.48f, 0.48f}, true);
  // Placed overlapping by code and flying out within its first step: reported all the same.
  Box("brick", {0, 0}, {0.12f, 0.12f});
  Box("shell", {0, 0}, {0.06f, 0.06f}, true).Get<Body>()->velocity = {30, 0};
  Steps(1);
  EXPECT_EQ(Count(log, "far tank.begin:far brick"), 1);
  EXPECT_EQ(Count(log, "shell.begin:brick"), 1);
  EXPECT_EQ(Count(log, "shell.end:brick"), 1);
  std::vector<CastHit> hits;
  EXPECT_EQ(engine.physics.SweepBox({50, -41}, {0.1f, 0.001f}, {0, 1}, 2, hits), 2);
}

TEST_F(Physics, ShapesAreStillMetAfterOthersLeaveTheGridOrWhenFarBeyondAnyGrid) {
  // The grids form around the first shapes; those far off, too far for any grid's cells, are
  // kept aside and met by every query and pair search.
  std::vector<Object*> bricks, tanks;
  Object* farTank = nullptr;
  for (int k = 0; k < 4; ++k) {
    bricks.push_back(&Box("brick" + std::to_string(k), {0.12f * k, 0}, {0.12f, 0.12f}));
    tanks.push_back(&Box("tank" + std::to_string(k), {0.5f * k, 1}, {0.1f, 0.1f}, true));
    if (k == 1) {
      Box("far brick", {1000, 1000}, {0.12f, 0.12f});
      farTank = &Box("far tank", {1000, 1001}, {0.1f, 0.1f}, true);
      Box("far shell", {1000.5f, 1001}, {0.06f, 0.06f}, true);
    }
  }
  Steps(1);
  // A removed shape's place in its grid goes to the last one filed there, and newcomers take
  // the last places again.
  engine.scene.DestroyNow(*bricks[1]);
  engine.scene.DestroyNow(*tanks[0]);
  Box("new brick", {0.8f, 0.5f}, {0.12f, 0.12f});
  Box("new tank", {2, 1.5f}, {0.1f, 0.1f}, true);
  tanks[3]->SetPosition({0.46f, 0});  // onto the edge of the brick that moved places
  tanks[2]->SetPosition({0.54f, 0});  // onto the tank that moved places, clear of the brick
  farTank->SetPosition({1000, 1000});
  Steps(1);
  EXPECT_EQ(Count(log, "tank3.begin:brick3"), 1);
  EXPECT_EQ(Count(log, "tank2.begin:tank3"), 1);
  EXPECT_EQ(Count(log, "far tank.begin:far brick"), 1);
  farTank->SetPosition({1000.5f, 1001});
  Steps(1);
  EXPECT_EQ(Count(log, "far tank.end:far brick"), 1);
  EXPECT_EQ(Count(log, "far tank.begin:far shell"), 1);
  EXPECT_EQ(engine.physics.ContactCount(), 3);
}

// Tracks, per pair of objects, begins minus ends as heard by the first of them.
struct PairLedger : Component {
  std::map<std::pair<const Object*, const Object*>, int>* open = nullptr;
  void OnContactBegin(BoxShape& other) override { ++(*open)[{&GetObject(), &other.GetObject()}]; }
  void OnContactEnd(BoxShape& other) override { --(*open)[{&GetObject(), &other.GetObject()}]; }
};

TEST(PhysicsCrowd, TracksExactlyThePairsThatTouchAfterEveryStep) {
  // Tanks with front sensors piled on a few lattice spots and moved by code, some resting, shells
  // flying through them and a patch of bricks: the pair search and the contact lookup must agree
  // with a plain check of every pair.
  Engine engine;
  std::map<std::pair<const Object*, const Object*>, int> open;
  std::vector<BoxShape*> shapes;
  auto add = [&](Object& o, Vec2 size, Vec2 offset = {}) {
    shapes.push_back(&o.Add<BoxShape>(size, offset));
    o.Add<PairLedger>().open = &open;
  };
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      Object& brick = engine.scene.CreateObject("brick");
      brick.SetPosition({0.06f + 0.12f * c, 0.06f + 0.12f * r});
      add(brick, {0.12f, 0.12f});
    }
  }
  std::uint32_t seed = 7;
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  auto spot = [&] { return Vec2{0.12f * next(7) - 0.3f, 0.12f * next(7) - 0.3f}; };
  std::vector<Object*> tanks;
  for (int t = 0; t < 30; ++t) {
    Object& tank = engine.scene.CreateObject("tank");
    tank.SetPosition(spot());
    add(tank, {0.42f, 0.42f});
    tank.Add<Body>();
    Object& front = engine.scene.CreateObject("front", &tank);
    front.SetLocalPosition(Vec3(Vec2{0, 0.27f}));  // clear of its own hull
    add(front, {0.3f, 0.06f});
    tanks.push_back(&tank);
  }
  std::vector<Body*> shells;
  for (int k = 0; k < 12; ++k) {
    Object& shell = engine.scene.CreateObject("shell");
    shell.SetPosition({-0.6f + 0.1f * k, 0.12f * (k % 6) - 0.3f});
    add(shell, {0.06f, 0.06f});
    shells.push_back(&shell.Add<Body>());
    shells.back()->velocity = {k % 2 ? -4.0f : 4.0f, k % 3 ? 0.0f : 2.0f};
  }
  for (int step = 0; step < 80; ++step) {
    for (Object* tank : tanks) {
      if (next(3) == 0) continue;  // resting
      tank->SetPosition(spot());
      if (next(4) == 0) tank->SetRotation(90.0f * next(4));
    }
    for (Body* shell : shells) {
      const Vec3 at = shell->GetObject().Position();
      if (std::fabs(at.x) > 0.7f) shell->velocity.x = at.x > 0 ? -4.0f : 4.0f;
      if (std::fabs(at.y) > 0.7f) shell->velocity.y = at.y > 0 ? -2.0f : 2.0f;
    }
    engine.Frame(Clock::kPhysicsStep);
    int touching = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      for (std::size_t j = i + 1; j < shapes.size(); ++j) {
        const BoxShape& a = *shapes[i];
        const BoxShape& b = *shapes[j];
        if (!a.IsMoving() && !b.IsMoving()) continue;
        const Aabb p = a.WorldBox(), q = b.WorldBox();
        const bool touch =
            std::min(p.max.x, q.max.x) - std::max(p.min.x, q.min.x) > PhysicsWorld::kTouchSlop &&
            std::min(p.max.y, q.max.y) - std::max(p.min.y, q.min.y) > PhysicsWorld::kTouchSlop;
        const int expected = touch ? 1 : 0;
        touching += expected;
        const auto ab = std::make_pair(&a.GetObject(), &b.GetObject());
        const auto ba = std::make_pair(ab.second, ab.first);
        ASSERT_EQ(open[ab], expected) << "step " << step;
        ASSERT_EQ(open[ba], expected) << "step " << step;
      }
    }
    ASSERT_EQ(engine.physics.ContactCount(), touching) << "step " << step;
  }
}

TEST_F(Physics, BoxCastReturnsEveryShapeNearestFirstIncludingOverlapAtStart) {
  Object& overlapped = Box("overlapped", {0, 0.01f}, {0.12f, 0.12f});
  Object& far = Box("far", {0, 0.5f}, {0.12f, 0.12f});
  Object& near = Box("near", {0, 0.2f}, {0.12f, 0.12f});
  Box("aside", {0.5f, 0.2f}, {0.12f, 0.12f});
  Object& moving = Box("moving", {0, 0.35f}, {0.06f, 0.06f}, true);
  std::vector<CastHit> hits;
  ASSERT_EQ(engine.physics.SweepBox({0, 0}, {0.1f, 0.001f}, {0, 1}, 1.0f, hits), 4);
  EXPECT_EQ(&hits[0].shape->GetObject(), &overlapped);
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(&hits[1].shape->GetObject(), &near);
  EXPECT_EQ(&hits[2].shape->GetObject(), &moving);
  EXPECT_EQ(&hits[3].shape->GetObject(), &far);
  EXPECT_NEAR(hits[1].distance, 0.14f, 1e-3);
  // Too short to reach; disabled shapes are not found.
  near.Get<BoxShape>()->SetEnabled(false);
  EXPECT_EQ(engine.physics.SweepBox({0, 0.1f}, {0.1f, 0.001f}, {0, 1}, 0.04f, hits), 0);
}

TEST_F(Physics, CastSeesShapesMovedThisFrame) {
  Object& brick = Box("brick", {5, 5}, {0.12f, 0.12f});
  Steps(1);
  brick.SetPosition({0, 0.1f});  // placed by code, no physics step since
  std::vector<CastHit> hits;
  EXPECT_EQ(engine.physics.SweepBox({0, 0}, {0.1f, 0.001f}, {0, 1}, 0.1f, hits), 1);
}

TEST_F(Physics, ShapesFollowQuarterTurnsAndChildOffsets) {
  Object& parent = engine.scene.CreateObject("parent");
  parent.SetPosition({1, 1});
  parent.SetLocalRotation(90);
  Object& child = engine.scene.CreateObject("child", &parent);
  auto& shape = child.Add<BoxShape>(Vec2{0.4f, 0.1f}, Vec2{0.1f, 0});
  const Aabb box = shape.WorldBox();
  EXPECT_NEAR(box.Center().x, 1, 1e-6);
  EXPECT_NEAR(box.Center().y, 1.1f, 1e-6);
  EXPECT_NEAR(box.Size().x, 0.1f, 1e-6);
  EXPECT_NEAR(box.Size().y, 0.4f, 1e-6);
}

}  // namespace
}  // namespace bf
