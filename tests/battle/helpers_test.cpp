// Small helpers: rounding, angles, name clean-up, shape lists, pools and single instances.

#include <gtest/gtest.h>

#include "battle/extention_class.h"
#include "battle/game_controller.h"
#include "battle/game_helper.h"
#include "battle/game_pool.h"
#include "battle/pool_keeper.h"
#include "battle/singleton.h"
#include "battle_fixture.h"
#include "platform/engine.h"
#include "platform/physics/box_shape.h"
#include "player/control_manager.h"
#include "player/dpad_control.h"
#include "ui/sound_controller.h"

namespace bf::test {
namespace {

// Only true ties use the even rule. 1.25 and 0.125 have exact binary forms, so 1.25 to one digit
// lies midway between 1.2 and 1.3 and goes to 1.2. 1.26 is past the middle and goes to 1.3.
// Negative values mirror positive ones.
TEST(GameHelperRound, HalvesGoToTheEvenNeighbour) {
  const struct {
    float value;
    int digits;
    float expected;
  } cases[] = {
      {2.5f, 0, 2},     {3.5f, 0, 4},       {-2.5f, 0, -2},       {-3.5f, 0, -4},
      {1.25f, 1, 1.2f}, {0.125f, 2, 0.12f}, {-0.125f, 2, -0.12f}, {2.4f, 0, 2},
      {2.6f, 0, 3},     {-2.6f, 0, -3},     {1.26f, 1, 1.3f},     {0, 3, 0},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(GameHelper::Round(c.value, c.digits), c.expected)
        << c.value << " to " << c.digits << " digits";
  }
}

// Angles are in degrees and grow counter-clockwise from straight up. From (1,1) to (4,1) the
// direction is (3,0), a quarter turn clockwise, hence -90. GetAngleZero gives the same angle plus
// 180, so 0 becomes 180 and -90 becomes 90.
TEST(GameHelperAngle, UpIsZeroRightIsMinusNinety) {
  const Vec3 origin{1, 1, 0};
  EXPECT_NEAR(GameHelper::GetAngle(origin, {1, 5, 0}), 0, 1e-4);
  EXPECT_NEAR(GameHelper::GetAngle(origin, {4, 1, 0}), -90, 1e-4);
  EXPECT_NEAR(GameHelper::GetAngleZero(origin, {1, 5, 0}), 180, 1e-4);
  EXPECT_NEAR(GameHelper::GetAngleZero(origin, {4, 1, 0}), 90, 1e-4);
  const Vec2 turned = GameHelper::Rotate(Vec2{1, 0}, 90);
  EXPECT_NEAR(turned.x, 0, 1e-5);
  EXPECT_NEAR(turned.y, 1, 1e-5);
  // The z of 7 is dropped even though a turn by 0 leaves x and y alone, so callers can't carry
  // depth through this overload.
  EXPECT_EQ(GameHelper::RotateRadians(Vec3{1, 0, 7}, 0).z, 0);
  // Mirroring negates x, keeps y and also sets z to 0.
  EXPECT_EQ(GameHelper::FlipList({{1, 2, 3}}), (std::vector<Vec3>{{-1, 2, 0}}));
}

// On each line the cut runs from the first "(" to the last ")", taking whatever lies between. That
// is why " copy " goes in "Tank (2) copy (3)" and "Block" goes in "(x)Block(y)". Blanks outside
// the cut stay, so "Brick (1)" keeps its trailing space.
TEST(GameHelperNames, ParenthesisedPartsAreRemoved) {
  Engine engine;
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"Brick", "Brick"},
      {"Brick (1)", "Brick "},
      {"Tank (2) copy (3)", "Tank "},
      {"(x)Block(y)", ""},
      {"a(b", "a(b"},
      {"a()b", "ab"},
      // A part ends on its own line; a ")" before the "(" closes nothing.
      {"a(b\nc)d", "a(b\nc)d"},
      {"x(1)\ny(2)", "x\ny"},
      {"p)q(r", "p)q(r"},
  };
  for (const auto& c : cases) {
    // The helper renames the object in place, so the result is read back from the object.
    Object& o = engine.scene.CreateObject(c.name);
    GameHelper::CorrectNameFollowPatten(o);
    EXPECT_EQ(o.Name(), c.expected) << c.name;
  }
}

class ShapeLists : public ::testing::Test {
 protected:
  Engine engine;
  // The object is switched on or off, not the shape component, because the list helpers are tested
  // against the state of the object.
  Handle<BoxShape> Shape(const char* name, bool active) {
    Object& o = engine.scene.CreateObject(name);
    auto& shape = o.Add<BoxShape>();
    o.SetActivated(active);
    return Handle<BoxShape>(&shape);
  }
};

// The result is true when no active shape is left. Entries are dropped from the front until an
// active one is met, so {a, b, active, behind} becomes {active, behind}: an inactive entry behind
// an active one stays in the list.
TEST_F(ShapeLists, CheckCountDropsInactiveEntriesUpToTheFirstActive) {
  std::vector<Handle<BoxShape>> list;
  EXPECT_TRUE(ExtentionClass::CheckCount(list));

  const Handle<BoxShape> active = Shape("active", true);
  list = {active, Shape("off", false)};
  EXPECT_FALSE(ExtentionClass::CheckCount(list));
  EXPECT_EQ(list.size(), 2u);

  const Handle<BoxShape> behind = Shape("behind", false);
  list = {Shape("a", false), Shape("b", false), active, behind};
  EXPECT_FALSE(ExtentionClass::CheckCount(list));
  EXPECT_EQ(list, (std::vector<Handle<BoxShape>>{active, behind}));

  // A handle whose object is destroyed is dropped like an inactive one, so this list runs empty
  // and the result turns true.
  Handle<BoxShape> doomed = Shape("doomed", true);
  engine.scene.DestroyNow(doomed->GetObject());
  list = {doomed, Shape("c", false)};
  EXPECT_TRUE(ExtentionClass::CheckCount(list));
  EXPECT_TRUE(list.empty());
}

// True means the shape is not in the list. The destroyed entry is also removed along the way,
// which leaves one of the two handles.
TEST_F(ShapeLists, CheckExitTellsWhetherTheShapeIsListed) {
  const Handle<BoxShape> a = Shape("a", true), b = Shape("b", true);
  Handle<BoxShape> gone = Shape("gone", true);
  std::vector<Handle<BoxShape>> list{a, gone};
  engine.scene.DestroyNow(gone->GetObject());
  EXPECT_TRUE(GameController::CheckExit(list, b.Get()));
  EXPECT_FALSE(GameController::CheckExit(list, a.Get()));
  EXPECT_EQ(list.size(), 1u);
}

class Pools : public ::testing::Test {
 protected:
  // The pools and single instances are held in statics that outlive a test, so they are cleared on
  // both sides of it. TearDown runs before the engine member is destroyed.
  void SetUp() override { StaticResets::ResetAll(); }
  void TearDown() override { StaticResets::ResetAll(); }
  Engine engine;
};

TEST_F(Pools, ScenePreparedPoolIsKeptAndTheOthersAreMade) {
  Scene& scene = engine.scene;
  scene.BeginLoad();
  Object& root = scene.CreateObject("GamePool");
  Object& bullet = scene.CreateObject("Bullet", &root);
  Pool& prepared = bullet.Add<Pool>();
  root.Add<GamePool>();
  scene.EndLoad();
  // The pool already on the "Bullet" child is taken over as it is, and only the three missing
  // children are added after it.
  EXPECT_EQ(GamePool::Bullet.Get(), &prepared);
  EXPECT_EQ(root.ChildCount(), 4);
  const char* names[] = {"Bullet", "Tank", "Effect", "Item"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(root.Child(i)->Name(), names[i]);
  EXPECT_EQ(&GamePool::Item->GetObject(), root.FindChild("Item"));

  // A second call replaces the prepared pool. The count stays at four, but "Tank" has moved to the
  // front and Bullet now refers to another pool.
  root.Get<GamePool>()->InitPools();
  EXPECT_EQ(root.ChildCount(), 4);
  EXPECT_EQ(root.Child(0)->Name(), "Tank");
  EXPECT_NE(GamePool::Bullet.Get(), nullptr);
  EXPECT_FALSE(GamePool::Bullet.Is(&prepared));
}

class Lonely : public Singleton<Lonely> {};

TEST_F(Pools, SingletonMakesOneNamedObjectOnFirstRead) {
  // Counting before the first read shows that two reads of Instance() add exactly one object.
  const int before = engine.scene.ObjectCount();
  Lonely* first = Lonely::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetObject().Name(), "Lonely (Singleton)");
  EXPECT_TRUE(first->GetObject().IsPersistent());
  EXPECT_EQ(Lonely::Instance(), first);
  EXPECT_EQ(engine.scene.ObjectCount(), before + 1);
}

// Each single instance and static registers its own reset; a new engine runs them all.
TEST(StaticResets, ANewEngineStartsEveryInstanceAndStaticOver) {
  {
    Engine engine;
    Object& o = engine.scene.CreateObject("Everything");
    o.Add<ControlManager>();
    o.Add<DPadControl>();
    o.Add<SoundController>();
    o.Add<GamePool>();
    // These values differ from the starting ones (false, 0, 56 and false), so a missed reset shows
    // up below.
    PoolKeeper::isCreate = true;
    GameController::_score = 5;
    GameController::NumRow = 3;
    GameController::IsGameover = true;
    // Proves that the handles were really set. Without this the checks after the second engine
    // could pass with no reset at all.
    ASSERT_FALSE(ControlManager::Instance == Handle<ControlManager>{});
    ASSERT_FALSE(DPadControl::Instance == Handle<DPadControl>{});
    ASSERT_FALSE(SoundController::Intance == Handle<SoundController>{});
    ASSERT_FALSE(GamePool::Item == Handle<Pool>{});
  }
  Engine engine;
  EXPECT_TRUE(ControlManager::Instance == Handle<ControlManager>{});
  EXPECT_TRUE(DPadControl::Instance == Handle<DPadControl>{});
  EXPECT_TRUE(SoundController::Intance == Handle<SoundController>{});
  EXPECT_TRUE(GamePool::Item == Handle<Pool>{});
  EXPECT_FALSE(PoolKeeper::isCreate);
  EXPECT_EQ(GameController::_score, 0);
  EXPECT_EQ(GameController::NumRow, 56);
  EXPECT_FALSE(GameController::IsGameover);
}

}  // namespace
}  // namespace bf::test
