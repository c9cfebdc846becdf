/*
 * Drives UiPointerRouter with scripted fingers and wheel steps and checks which element reacts.
 * The fixture owns the scene, one canvas, the router that searches that scene, and a log of
 * clicked button names. A pointer id stays with the element it went down on until its PointerUp,
 * wherever it moves meanwhile, so the tests lift an id before using it again. Most tests call the
 * router directly and run no frames; the one with the touch controls alternates HandHeldPointers
 * with engine frames, because there the time that passes matters.
 */
#include "platform/ui/ui_pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace bf {
namespace {

// 1280 x 720 canvas at scale 1: canvas units are screen pixels, y flipped.
class UiPointerTest : public ::testing::Test {
 protected:
  // Both initialisers use engine, so it has to stay declared ahead of canvas and router.
  UiPointerTest() : canvas(engine.scene.CreateObject("Canvas")), router(engine.scene) {
    canvas.Add<UiCanvas>();
  }
  // A rectangle centred at screen point (x, y).
  Object& Rect(Object& parent, float x, float y, float w, float h) {
    // Anchor and pivot sit at the parent's top left corner, so x and y count from that corner and
    // equal screen pixels just for children of the canvas. A 100 x 50 box at (200, 200) gets
    // offset (150, -175) and covers 150 to 250 by 175 to 225.
    Object& o = engine.scene.CreateObject("Rect", &parent);
    UiRect& r = o.Add<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 1};
    r.offset = {x - w / 2, -(y - h / 2)};
    r.size = {w, h};
    return o;
  }
  UiButton& Button(Object& parent, float x, float y, std::string name) {
    Object& o = Rect(parent, x, y, 100, 50);
    o.Add<UiImage>();
    UiButton& b = o.Add<UiButton>();
    // name is captured by value because the parameter is gone by the time a click comes.
    b.onClick = [this, name] { clicks.push_back(name); };
    return b;
  }
  Engine engine;
  Object& canvas;
  UiPointerRouter router;
  std::vector<std::string> clicks;
};

TEST_F(UiPointerTest, AButtonClicksOnDownAndUpInsideAndLooksPressedBetween) {
  UiButton& b = Button(canvas, 200, 200, "b");
  router.PointerDown(1, {200, 200});
  EXPECT_TRUE(b.IsPressed());
  EXPECT_TRUE(clicks.empty());
  // Not the point of the press, but still inside the box, which reaches 50 pixels sideways and 25
  // up and down.
  router.PointerUp(1, {210, 205});
  EXPECT_FALSE(b.IsPressed());
  EXPECT_EQ(clicks, std::vector<std::string>{"b"});

  router.PointerDown(1, {200, 200});  // released outside: no click
  router.PointerUp(1, {400, 400});
  router.PointerDown(2, {400, 400});  // pressed outside, released inside: no click
  router.PointerUp(2, {200, 200});
  b.interactable = false;
  router.PointerDown(3, {200, 200});
  router.PointerUp(3, {200, 200});
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiPointerTest, TheTopmostElementTakesThePointer) {
  Button(canvas, 200, 200, "under");
  Object& panel = Rect(canvas, 200, 200, 300, 300);  // drawn later: on top, blocks the button
  panel.Add<UiImage>();
  router.PointerDown(1, {200, 200});
  router.PointerUp(1, {200, 200});
  EXPECT_TRUE(clicks.empty());

  // The panel's top left corner is (50, 50), so 150 in the panel is 200 on the screen.
  Button(panel, 150, 150, "over");  // a button on the panel (at 200, 200) wins
  // The panel's own image stops catching pointers, but its child button still lies above "under".
  panel.Get<UiImage>()->raycastTarget = false;
  router.PointerDown(1, {200, 200});
  router.PointerUp(1, {200, 200});
  EXPECT_EQ(clicks, std::vector<std::string>{"over"});

  // Hiding the panel hides "over" with it, so the same press now gets through to "under".
  panel.Deactivate();  // hidden elements take nothing
  router.PointerDown(1, {200, 200});
  router.PointerUp(1, {200, 200});
  EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));
}

TEST_F(UiPointerTest, DraggingAScrollViewMovesItsContentAndCancelsTheClick) {
  Object& view = Rect(canvas, 640, 360, 600, 200);
  UiScrollView& scroll = view.Add<UiScrollView>();
  Object& content = Rect(view, 640, 360, 1200, 200);
  scroll.content = &content;
  Button(content, 640, 360, "item");
  std::vector<std::string> events;
  scroll.onBeginDrag = [&](Vec2) { events.push_back("begin"); };
  scroll.onDrag = [&](Vec2) { events.push_back("drag"); };
  scroll.onEndDrag = [&](Vec2) { events.push_back("end"); };
  const Vec2 start = content.Get<UiRect>()->offset;

  router.PointerDown(1, {640, 360});
  router.PointerMove(1, {636, 360});  // inside the threshold: still a press
  EXPECT_TRUE(events.empty());
  // 40 pixels from the press, past the threshold: this one move reports both "begin" and "drag".
  router.PointerMove(1, {600, 362});
  router.PointerMove(1, {560, 362});
  router.PointerUp(1, {560, 362});
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  // The whole way from the press counts, 640 - 560 = 80, including the 4 pixels moved before the
  // drag began. At canvas scale 1 a pixel is a unit.
  EXPECT_FLOAT_EQ(content.Get<UiRect>()->offset.x, start.x - 80);
  EXPECT_FLOAT_EQ(content.Get<UiRect>()->offset.y, start.y) << "vertical is off";
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiPointerTest, HandlersFollowEachFingerSeparately) {
  struct Recorder : UiPointerHandler {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEvent& e) override { Add("down", e); }
    void OnPointerDrag(const PointerEvent& e) override { Add("drag", e); }
    void OnPointerUp(const PointerEvent& e) override { Add("up", e); }
    void Add(const char* what, const PointerEvent& e) {
      // Name and id together show both which handler was called and for which finger.
      log->push_back(GetObject().Name() + " " + what + " " + std::to_string(e.pointerId));
    }
  };
  std::vector<std::string> log;
  Object& left = Rect(canvas, 200, 500, 200, 200);
  left.SetName("left");
  left.Add<Recorder>().log = &log;
  Object& right = Rect(canvas, 1000, 500, 200, 200);
  right.SetName("right");
  right.Add<Recorder>().log = &log;

  EXPECT_TRUE(router.PointerDown(7, {200, 500}));
  EXPECT_TRUE(router.PointerDown(9, {1000, 500}));
  EXPECT_FALSE(router.PointerDown(11, {640, 100}));  // nothing there
  router.PointerMove(7, {640, 360});                 // leaves its rectangle: still its handler's
  router.PointerUp(9, {1000, 500});
  router.PointerUp(7, {640, 360});
  router.PointerUp(11, {640, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"left down 7", "right down 9", "left drag 7",
                                           "right up 9", "left up 7"}));
  // Finger 11, which landed on nothing, must not be left behind either.
  EXPECT_EQ(router.HeldCount(), 0);
}

// The wheel goes to the nearest handler that takes pointers and uses it, past a button on it.
TEST_F(UiPointerTest, TheWheelReachesTheNearestHandlerThatUsesIt) {
  struct Wheel : UiPointerHandler {
    bool takes = true, uses = true;
    Vec2 got;
    bool TakesPointers() const override { return takes; }
    // The result tells the router whether to stop here or go on to a handler further up, so got
    // changes just when the steps are used.
    bool OnWheel(const PointerEvent&, Vec2 steps) override {
      if (uses) got = got + steps;
      return uses;
    }
  };
  // Sits on the canvas, the parent of the panel, so it is the next handler up after inner.
  Wheel& page = canvas.Add<Wheel>();
  // Covers the whole screen, so that a wheel at (100, 100), outside the panel's 440 to 840 by 160
  // to 560, still hits something under the canvas.
  Rect(canvas, 640, 360, 1280, 720).Add<UiImage>();  // the page's background
  Object& panel = Rect(canvas, 640, 360, 400, 400);
  Wheel& inner = panel.Add<Wheel>();
  Button(panel, 640, 360, "b");
  const struct {
    bool innerTakes, innerUses;
    Vec2 at;
    float toInner, toPage;
    bool used;
  } cases[] = {
      {true, true, {640, 360}, 1, 0, true},   // over the button: its panel's handler
      {false, true, {640, 360}, 0, 1, true},  // one that takes no pointers: the page's
      {true, false, {640, 360}, 0, 1, true},  // one with nothing to scroll: the page's
      {true, true, {100, 100}, 0, 1, true},   // beside the panel: the page's
  };
  for (const auto& c : cases) {
    inner.takes = c.innerTakes;
    inner.uses = c.innerUses;
    // got adds up over calls, so both are cleared for each case.
    inner.got = page.got = {};
    EXPECT_EQ(router.Wheel(c.at, {0, 1}), c.used);
    EXPECT_EQ(inner.got.y, c.toInner);
    EXPECT_EQ(page.got.y, c.toPage);
  }
  // Beside the panel the page is the sole candidate; once it takes no pointers, the wheel goes
  // unused.
  page.takes = false;
  EXPECT_FALSE(router.Wheel({100, 100}, {0, 1}));
  EXPECT_TRUE(clicks.empty());
}

// A finger put on a control while it takes no touches (hidden for a banner, or hidden and shown
// again under the finger) and then held perfectly still counts from when the control shows.
TEST_F(UiPointerTest, AFingerHeldStillIsPickedUpOnceTheControlTakesTouches) {
  const TouchControls controls = BuildTouchControls(canvas, {});
  // Shown while their places are looked up. The press points below come from these nodes, hence
  // ASSERT instead of EXPECT.
  controls.joystick->SetShownImmediate(true);
  controls.fireButton->SetShownImmediate(true);
  UiNode stick, fire;
  ASSERT_TRUE(FindUiNode(controls.joystick->GetObject(), router.ScreenSize(), stick));
  ASSERT_TRUE(FindUiNode(controls.fireButton->GetObject(), router.ScreenSize(), fire));
  // Off the centre to the right, so a joystick that picks the finger up must push the horizontal
  // axis above zero.
  const Vec2 right = stick.screen.Center() + Vec2{100, 0};
  // No PointerMove is sent, so a finger at rest can reach a control that has just appeared through
  // HandHeldPointers. It runs ahead of each frame, so the frame sees the result.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      router.HandHeldPointers();
      engine.Frame(1.0f / 60);
    }
  };
  const struct {
    const char* name;
    bool holdFirst;  // held while shown, hidden and shown again; else down while hidden
  } cases[] = {{"down while hidden", false}, {"hidden and shown under it", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controls.joystick->SetShownImmediate(c.holdFirst);
    controls.fireButton->SetShownImmediate(c.holdFirst);
    // The returned value is left unchecked, since in the first case the finger comes down where
    // the control is still hidden.
    router.PointerDown(1, right);
    router.PointerDown(2, fire.screen.Center());
    frames(2);
    if (c.holdFirst) {
      EXPECT_TRUE(controls.joystick->IsHeld());
      controls.joystick->Hide();
      controls.fireButton->Hide();
      frames(30);
    }
    // Both cases meet here: two fingers down, both controls hidden. Hiding must have let go of
    // them and brought the axis back to 0, although no finger was lifted.
    EXPECT_FALSE(controls.joystick->IsHeld());
    EXPECT_FALSE(controls.fireButton->IsHeld());
    EXPECT_FLOAT_EQ(engine.input.GetAxis(Input::kHorizontal), 0);

    // No new PointerDown follows; the fingers still resting there have to be enough.
    controls.joystick->Show();
    controls.fireButton->Show();
    frames(30);
    EXPECT_TRUE(controls.joystick->IsHeld());
    EXPECT_TRUE(controls.fireButton->IsHeld());
    EXPECT_GT(engine.input.GetAxis(Input::kHorizontal), 0.5f);

    // Lifting both ids ends the holds and leaves the router empty, so the next case can use 1 and
    // 2 again.
    router.PointerUp(1, right);
    router.PointerUp(2, fire.screen.Center());
    EXPECT_FALSE(controls.joystick->IsHeld());
    EXPECT_FALSE(controls.fireButton->IsHeld());
    EXPECT_EQ(router.HeldCount(), 0);
  }
}

}  // namespace
}  // namespace bf
