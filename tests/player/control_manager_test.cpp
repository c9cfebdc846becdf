/*
 * Checks how the touch controls appear, disappear and let go of input, and how the d-pad highlight
 * follows presses. The first fixture builds real controls on a canvas, hands them to the manager
 * and lets the runner play the frames that the animations and the input need. Its tests then read
 * scale, active state and the fire button. The second fixture needs no frames, because Set and
 * Reset act on the highlights at once.
 */
#include "player/control_manager.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_widgets.h"
#include "player/dpad_control.h"
#include "support/assert_handler.h"

namespace bf {
namespace {

class ControlManagerTest : public ::testing::Test {
 protected:
  ControlManagerTest() {
    canvas.Add<UiCanvas>();
    const TouchControls controls = BuildTouchControls(canvas, {});
    manager.moveJoystick = controls.joystick;
    manager.fireButton = controls.fireButton;
  }
  Object& Joystick() { return manager.moveJoystick->GetObject(); }
  Object& Fire() { return manager.fireButton->GetObject(); }

  // Members are built in this order, and each uses the ones above it. The manager therefore exists
  // before the constructor body gives it the joystick and fire button, and no frame may run in
  // between.
  Engine engine;
  HeadlessRunner runner{engine};
  Object& canvas = engine.scene.CreateObject("Canvas");
  ControlManager& manager = canvas.Add<ControlManager>();
};

TEST_F(ControlManagerTest, IsTheSingleInstanceAndStartsWithTheControlsHidden) {
  EXPECT_EQ(ControlManager::Instance.Get(), &manager);
  EXPECT_FALSE(Joystick().IsActive());
  EXPECT_FALSE(Fire().IsActive());
}

TEST_F(ControlManagerTest, ShowAndHideAreAnimatedAndEndShownOrHidden) {
  manager.ShowControl();
  EXPECT_TRUE(Joystick().IsActive());
  EXPECT_TRUE(Fire().IsActive());
  runner.StepFrames(6);
  EXPECT_GT(Joystick().LocalScale().x, 0);  // under way, not instant
  // Not equal, rather than less than, so an animation that grows past 1 before settling passes
  // too.
  EXPECT_NE(Joystick().LocalScale().x, 1);
  runner.RunFor(0.3);
  EXPECT_EQ(Joystick().LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(Fire().LocalScale(), (Vec3{1, 1, 1}));

  manager.HideControl();
  // IsShown turns false at the call, while the object stays active until it has shrunk away.
  EXPECT_FALSE(manager.moveJoystick->IsShown());
  EXPECT_FALSE(manager.fireButton->IsShown());
  runner.StepFrames(4);
  EXPECT_TRUE(Joystick().IsActive());  // still shrinking
  runner.RunFor(0.3);
  EXPECT_FALSE(Joystick().IsActive());
  EXPECT_FALSE(Fire().IsActive());

  manager.ShowControl();  // shown again mid-way through a hide: ends shown
  runner.StepFrames(2);
  manager.HideControl();
  runner.StepFrames(2);
  manager.ShowControl();
  // Long enough for the interrupted hide to have run out, so if it were still alive it would have
  // switched the joystick off by now.
  runner.RunFor(0.4);
  EXPECT_TRUE(Joystick().IsActive());
  EXPECT_EQ(Joystick().LocalScale(), (Vec3{1, 1, 1}));
}

// A desktop without a touch screen keeps them out of sight until a finger is used; a phone, or
// a back end that cannot tell, shows them.
TEST_F(ControlManagerTest, TheControlsShowWhereAFingerCanReachThem) {
  const struct {
    const char* what;
    bool touchScreen;
    InputSource lastUsed;
    bool shown;
  } cases[] = {{"a phone", true, InputSource::Keyboard, true},
               {"a desktop played with keys", false, InputSource::Keyboard, false},
               {"a desktop played with a pad", false, InputSource::Gamepad, false},
               {"a desktop touched", false, InputSource::Touch, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine.app.SetTouchScreen([&c] { return c.touchScreen; });
    engine.input.Used(c.lastUsed);
    manager.ShowControl();
    runner.RunFor(0.4);
    EXPECT_EQ(Joystick().IsActive(), c.shown);
    EXPECT_EQ(Fire().IsActive(), c.shown);
    EXPECT_EQ(manager.fireButton->TakesPointers(), c.shown);
    // Each row must start from hidden controls; otherwise the phone's would still be up when the
    // desktop rows expect none.
    manager.HideControl();
    runner.RunFor(0.4);
  }
}

TEST_F(ControlManagerTest, HidingLetsGoOfAHeldFireButton) {
  manager.ShowControl();
  runner.RunFor(0.3);
  manager.fireButton->OnPointerDown({});
  runner.Step();
  EXPECT_TRUE(engine.input.GetButton(Input::kFire));
  // No pointer-up has come yet, so the hide itself must release the button, or it would stay held
  // with nothing on screen to lift it.
  manager.HideControl();
  runner.Step();
  EXPECT_FALSE(engine.input.GetButton(Input::kFire));
  manager.fireButton->OnPointerUp({});  // the finger lifts later: nothing more happens
  runner.Step();
  EXPECT_FALSE(engine.input.GetButton(Input::kFire));
}

class DPadControlTest : public ::testing::Test {
 protected:
  DPadControlTest() {
    for (const char* name : {"Up", "Down", "Left", "Right"}) {
      Object& h = engine.scene.CreateObject(name, &pad);
      h.Deactivate();
      dpad.Directs.push_back(&h);
    }
    // Up is already switched off, so the first Set has a valid highlight to hide.
    dpad.Current = dpad.Directs[0];
  }
  Engine engine;
  Object& pad = engine.scene.CreateObject("DPad");
  DPadControl& dpad = pad.Add<DPadControl>();
};

TEST_F(DPadControlTest, ASecondPressMovesTheHighlightAndAReleaseHidesIt) {
  EXPECT_EQ(DPadControl::Instance.Get(), &dpad);
  dpad.Set(2);
  EXPECT_TRUE(dpad.Directs[2]->IsActive());
  dpad.Set(3);  // before releasing the first
  EXPECT_FALSE(dpad.Directs[2]->IsActive());
  EXPECT_TRUE(dpad.Directs[3]->IsActive());
  EXPECT_EQ(dpad.Current, dpad.Directs[3]);
  dpad.Reset();
  EXPECT_FALSE(dpad.Directs[3]->IsActive());
  EXPECT_EQ(dpad.Current, dpad.Directs[3]);  // the last shown
  for (Object* h : dpad.Directs) EXPECT_FALSE(h->IsActive());
}

// With four highlights the valid indexes are 0 to 3, so 4 is the first one outside. The old
// highlight goes dark before the assert, and Current still points to it.
TEST_F(DPadControlTest, AnIndexOutsideDirectsAssertsAfterHiding) {
  dpad.Set(1);
  EXPECT_NE(test::CatchAssert([&] { dpad.Set(4); }).find("give Directs one per d-pad button"),
            std::string::npos);
  EXPECT_FALSE(dpad.Directs[1]->IsActive());
  EXPECT_EQ(dpad.Current, dpad.Directs[1]);
}

}  // namespace
}  // namespace bf
