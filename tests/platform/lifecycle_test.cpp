// The component lifecycle: creation, enable, first-frame, disable and destruction steps.

#include <gtest/gtest.h>

#include "platform/core/pool.h"
#include "platform/engine.h"
#include "support/recorder.h"

namespace bf {
namespace {

using test::Count;
using test::IndexOf;
using test::Recorder;

// Members are destroyed in reverse order, so the engine takes down its Recorders, which were given
// a pointer to log, while log still exists.
class Lifecycle : public ::testing::Test {
 protected:
  std::vector<std::string> log;  // outlives the engine
  Engine engine;
  void Frame() { engine.Frame(1.0f / 60); }
};

TEST_F(Lifecycle, LoadedSceneRunsEveryCreationStepBeforeAnyFirstFrameStep) {
  // Registering only stores the builder: the log fills when Load runs it. Create and enable follow
  // each other per component, while the start steps wait for the first frame.
  engine.scene.RegisterScene("Two", [this](Scene& s) {
    s.CreateObject("a").Add<Recorder>(&log, "a");
    Object& b = s.CreateObject("b");
    b.Add<Recorder>(&log, "b");
    s.CreateObject("b.child", &b).Add<Recorder>(&log, "c");
  });
  ASSERT_TRUE(engine.scene.Load("Two"));
  EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable",
                                           "c.create", "c.enable"}));
  Frame();
  const int lastCreate = IndexOf(log, "c.create");
  EXPECT_GT(IndexOf(log, "a.start"), lastCreate);
  // All starts come before any update, even for the component created last.
  EXPECT_LT(IndexOf(log, "c.start"), IndexOf(log, "a.update"));
}

TEST_F(Lifecycle, InactiveObjectWaitsForItsFirstActivation) {
  Object& o = engine.scene.CreateObject("o");
  // Has to come before Add, because a component added to an active object gets its create and
  // enable steps at once.
  o.Deactivate();
  o.Add<Recorder>(&log, "o");
  Frame();
  EXPECT_TRUE(log.empty());
  o.Activate();
  // Activation runs both steps immediately, without a frame. Only start is left to the next one.
  EXPECT_EQ(log, (std::vector<std::string>{"o.create", "o.enable"}));
  Frame();
  EXPECT_EQ(Count(log, "o.start"), 1);
  EXPECT_EQ(Count(log, "o.update"), 1);
}

TEST_F(Lifecycle, ChildOfInactiveParentIsInactiveInTree) {
  Object& parent = engine.scene.CreateObject("p");
  Object& child = engine.scene.CreateObject("c", &parent);
  child.Add<Recorder>(&log, "c");
  parent.Deactivate();
  // IsActive is the object's own switch, and IsActiveInTree also takes its parents into account.
  EXPECT_TRUE(child.IsActive());
  EXPECT_FALSE(child.IsActiveInTree());
  EXPECT_EQ(log.back(), "c.disable");
  parent.Activate();
  EXPECT_EQ(log.back(), "c.enable");
}

TEST_F(Lifecycle, PooledCopyHandedOutAgainGetsEnableButNotASecondFirstFrameStep) {
  Pool& pool = engine.scene.CreateObject("pool").Add<Pool>();
  ObjectTemplate tmpl{"T", [this](Scene& s) -> Object& {
                        Object& o = s.CreateObject("copy");
                        o.Add<Recorder>(&log, "copy");
                        return o;
                      }};
  Object& copy = pool.Spawn(tmpl);
  EXPECT_EQ(log, (std::vector<std::string>{"copy.create", "copy.enable"}));
  Frame();
  // Puts the copy away by disabling it, not destroying it, so the next Spawn returns the same
  // address and the builder does not run again. That gives two enables, one disable and one
  // create.
  pool.Despawn(copy);
  Frame();
  EXPECT_EQ(&pool.Spawn(tmpl), &copy);
  Frame();
  EXPECT_EQ(Count(log, "copy.create"), 1);
  EXPECT_EQ(Count(log, "copy.enable"), 2);
  EXPECT_EQ(Count(log, "copy.disable"), 1);
  EXPECT_EQ(Count(log, "copy.start"), 1);
}

TEST_F(Lifecycle, DisablingAComponentRunsItsDisableStepAndStopsItsUpdates) {
  Object& o = engine.scene.CreateObject("o");
  auto& r = o.Add<Recorder>(&log, "o");
  Frame();
  // The disable step runs inside this call. The next frame adds no update, so the count stays at 1
  // until the component is enabled again.
  r.SetEnabled(false);
  EXPECT_EQ(log.back(), "o.disable");
  Frame();
  EXPECT_EQ(Count(log, "o.update"), 1);
  r.SetEnabled(true);
  Frame();
  EXPECT_EQ(Count(log, "o.update"), 2);
  EXPECT_EQ(Count(log, "o.start"), 1);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesHandles) {
  Object& o = engine.scene.CreateObject("o");
  o.Add<Recorder>(&log, "o");
  Object& child = engine.scene.CreateObject("child", &o);
  // Two handles, because destroying the parent must also take the child, which was never named in
  // the call.
  Handle<Object> handle(&o), childHandle(&child);
  Frame();
  engine.scene.Destroy(o);
  EXPECT_TRUE(handle);  // still there until the frame ends
  Frame();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(log.back(), "o.destroy");
  EXPECT_EQ(Count(log, "o.disable"), 1);
  // A new object in the freed slot is not reachable through the old handle.
  engine.scene.CreateObject("new");
  // The handle must stay empty even if the new object takes over the old one's storage.
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(Lifecycle, ComponentAddedInsideALoadWaitsForTheEndOfTheLoad) {
  // Create and enable steps are held back until EndLoad, so the two calls have to come as a pair.
  engine.scene.BeginLoad();
  Object& o = engine.scene.CreateObject("o");
  o.Add<Recorder>(&log, "o");
  EXPECT_TRUE(log.empty());
  engine.scene.EndLoad();
  EXPECT_EQ(log, (std::vector<std::string>{"o.create", "o.enable"}));
}

TEST_F(Lifecycle, ChildPositionsFollowParentRotationAndScale) {
  Object& parent = engine.scene.CreateObject("p");
  Object& child = engine.scene.CreateObject("c", &parent);
  child.SetLocalPosition({1, 0, 0});
  // The parent changes after the child is placed. Scale makes (1, 0) into (2, 0), the turn of 90
  // degrees makes that (0, 2), and adding (2, 3) gives (2, 5).
  parent.SetPosition({2, 3, 0});
  parent.SetLocalRotation(90);
  parent.SetLocalScale({2, 2, 1});
  EXPECT_NEAR(child.Position().x, 2, 1e-6);
  EXPECT_NEAR(child.Position().y, 5, 1e-6);
  // Re-parenting keeps the world place unless told otherwise.
  child.SetParent(nullptr);
  EXPECT_NEAR(child.Position().y, 5, 1e-6);
  // The child was never turned itself. The 90 is the parent's rotation, taken over when the child
  // was detached.
  EXPECT_FLOAT_EQ(child.Rotation(), 90);
}

}  // namespace
}  // namespace bf
