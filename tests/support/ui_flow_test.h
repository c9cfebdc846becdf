#pragma once
// The whole app headless in a 1280 x 720 window, driven as a player drives it: frames, key
// presses and mouse clicks in the middle of what is on screen. The log is captured from
// before the engine is made.

#include <gtest/gtest.h>

#include <string_view>

#include "platform/engine.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pointer.h"
#include "support/log_capture.h"

namespace bf::test {

class UiFlowTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;
  static constexpr int kWidth = 1280, kHeight = 720;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // One key press: held for a frame, then let go.
  void Tap(std::string_view axis, float value) {
    engine.input.SetAxis(InputSource::Script, axis, value);
    Frames(1);
    engine.input.SetAxis(InputSource::Script, axis, 0);
    Frames(1);
  }
  void Press(std::string_view button) {
    engine.input.SetButton(InputSource::Script, button, true);
    Frames(1);
    engine.input.SetButton(InputSource::Script, button, false);
    Frames(1);
  }
  // Where a UI object is drawn, in window pixels.
  Aabb Box(const Object& target) {
    UiNode node;
    EXPECT_TRUE(FindUiNode(target, {kWidth, kHeight}, node)) << target.Name();
    return node.screen;
  }
  // A mouse click in the middle of a UI object.
  void Click(const Object& target) {
    UiNode node;
    ASSERT_TRUE(FindUiNode(target, {kWidth, kHeight}, node)) << target.Name();
    const Vec2 at{(node.screen.min.x + node.screen.max.x) / 2,
                  (node.screen.min.y + node.screen.max.y) / 2};
    router.PointerDown(1, at);
    Frames(1);
    router.PointerUp(1, at);
    Frames(1);
  }

  LogCapture log;
  Engine engine;
  UiPointerRouter router{engine.scene};
};

}  // namespace bf::test
