/*
 * Feeds made-up SDL events to the engine and checks what the game would read from its input. A
 * test loads the tour scene, pushes key, controller, finger or mouse events, runs a frame so they
 * take effect, then reads the axes and buttons. Held keys and fingers carry over from one step to
 * the next, so the order of presses, releases and frames matters. The window-size test stands
 * apart and only checks arithmetic.
 */
#include "e2e/example_fixture.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_rect.h"
#include "player/control_manager.h"

namespace bf::test {
namespace {

class SdlInputTest : public ExampleFixture {
 protected:
  float H() const { return engine.input.GetAxis(Input::kHorizontal); }
  float V() const { return engine.input.GetAxis(Input::kVertical); }
  // True only in the frame of the press, while Fire() stays true for as long as the button is
  // held.
  bool FireDown() const { return engine.input.GetButtonDown(Input::kFire); }
  bool Fire() const { return engine.input.GetButton(Input::kFire); }
};

TEST_F(SdlInputTest, KeysDriveTheAxesFireAndBack) {
  Load("tour");
  Key(SDL_SCANCODE_LEFT, true);
  Key(SDL_SCANCODE_W, true);
  Frame();
  EXPECT_EQ(H(), -1);
  EXPECT_EQ(V(), 1);
  Key(SDL_SCANCODE_D, true);  // left and right together cancel
  Key(SDL_SCANCODE_SPACE, true);
  Frame();
  EXPECT_EQ(H(), 0);
  EXPECT_TRUE(FireDown());
  Frame();
  EXPECT_FALSE(FireDown());
  EXPECT_TRUE(Fire());
  Key(SDL_SCANCODE_LEFT, false);
  Key(SDL_SCANCODE_W, false);
  Key(SDL_SCANCODE_SPACE, false);
  Key(SDL_SCANCODE_J, true);  // J fires too: held through the swap, no new press
  Frame();
  // D is still down from before, so letting go of Left ends the cancelling and leaves +1.
  EXPECT_EQ(H(), 1);
  EXPECT_EQ(V(), 0);
  EXPECT_TRUE(Fire());
  Key(SDL_SCANCODE_J, false);
  Key(SDL_SCANCODE_D, false);
  Key(SDL_SCANCODE_ESCAPE, true);
  Frame();
  EXPECT_EQ(H(), 0);
  EXPECT_FALSE(Fire());
  EXPECT_TRUE(engine.input.BackKeyDown());
  Key(SDL_SCANCODE_AC_BACK, true);
  Frame();
  EXPECT_TRUE(engine.input.BackKeyDown());
}

TEST_F(SdlInputTest, EnterSubmitsButAltEnterStaysTheWindows) {
  Load("tour");
  // Reads the button before the release, since a press shows for one frame only. The release and
  // second frame leave Enter up, so the next call is a new press.
  auto submitted = [&](Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    e.key.keysym.mod = mod;
    Push(e);
    Frame();
    const bool down = engine.input.GetButtonDown(Input::kSubmit);
    Key(SDL_SCANCODE_RETURN, false);
    Frame();
    return down;
  };
  EXPECT_TRUE(submitted(KMOD_NONE));
  EXPECT_FALSE(submitted(KMOD_LALT));
  EXPECT_FALSE(engine.input.GetButton(Input::kFire)) << "Enter must not fire";
}

TEST(SdlWindowFit, TheWindowKeepsItsShapeInsideTheUsableArea) {
  // The tighter side sets the scale and fractions are dropped: 1280 * 680 / 720 = 1208.9 gives
  // 1208, and 720 * 1000 / 1280 = 562.5 gives 562.
  const struct {
    SdlWindow::Size wanted, room, fitted;
  } cases[] = {
      {{1280, 720}, {1920, 1040}, {1280, 720}},  // fits: unchanged
      {{1280, 720}, {1280, 680}, {1208, 680}},   // a 1280 x 720 screen less its title bar
      {{1280, 720}, {1000, 900}, {1000, 562}},   // narrower than wide
      {{1280, 720}, {0, 0}, {1280, 720}},        // nothing known: as asked
  };
  for (const auto& c : cases) {
    const SdlWindow::Size got = SdlWindow::FitWindow(c.wanted, c.room);
    EXPECT_EQ(got.width, c.fitted.width) << c.room.width << "x" << c.room.height;
    EXPECT_EQ(got.height, c.fitted.height) << c.room.width << "x" << c.room.height;
  }
}

TEST_F(SdlInputTest, WindowKeysToggleFullscreenAndAskForAScreenshotOrAReplay) {
  Load("tour");
  int toggles = 0, shots = 0, replays = 0;
  input.onToggleFullscreen = [&] { ++toggles; };
  input.onScreenshot = [&] { ++shots; };
  input.onSaveReplay = [&] { ++replays; };
  auto key = [](SDL_Scancode code, Uint16 mod, Uint8 repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    Push(e);
  };
  key(SDL_SCANCODE_F11, KMOD_NONE, 0);
  key(SDL_SCANCODE_RETURN, KMOD_LALT, 0);
  key(SDL_SCANCODE_RETURN, KMOD_NONE, 0);  // Enter alone is no toggle
  key(SDL_SCANCODE_F11, KMOD_NONE, 1);     // nor is a held key's repeat
  key(SDL_SCANCODE_F12, KMOD_NONE, 0);
  key(SDL_SCANCODE_F9, KMOD_NONE, 0);
  key(SDL_SCANCODE_F9, KMOD_NONE, 1);
  Frame();
  // F11 and Alt+Enter count once each.
  EXPECT_EQ(toggles, 2);
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(replays, 1);
}

TEST_F(SdlInputTest, AGameControllerDrivesTheAxesFireAndBack) {
  Load("tour");
  auto axis = [](Uint8 which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    // The sticks, the buttons and the later removal carry the same device id, so the removal
    // concerns the controller whose button is still held.
    e.caxis.which = 3;
    e.caxis.axis = which;
    e.caxis.value = value;
    Push(e);
  };
  auto button = [](Uint8 which, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 3;
    e.cbutton.button = which;
    Push(e);
  };
  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // SDL's stick values grow downwards but the vertical axis grows upwards, so full down reads -1.
  axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);  // stick down
  button(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  EXPECT_EQ(H(), 1);
  EXPECT_EQ(V(), -1);
  EXPECT_TRUE(FireDown());
  // About 9% of the full 32767, and it must read as exactly 0 so that a worn stick does not creep.
  axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
  axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  button(SDL_CONTROLLER_BUTTON_A, false);
  button(SDL_CONTROLLER_BUTTON_BACK, true);
  Frame();
  EXPECT_EQ(H(), 0);
  EXPECT_EQ(V(), 1);
  EXPECT_FALSE(Fire());
  EXPECT_TRUE(engine.input.BackKeyDown());
  // D-pad up is never released: taking the controller away has to let go of it, or the tank would
  // drive on.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 3;
  Push(removed);
  Frame();
  EXPECT_EQ(V(), 0);
}

TEST_F(SdlInputTest, TwoFingersSteerAndFireAtOnce) {
  Load("tour");
  runner.RunFor(0.6);  // the controls have popped in
  // Points on a 1280 x 720 screen with y counted from the top: the stick is at (190, 530), fire at
  // (1168, 608).
  const Vec2 stick{190, 720 - 190}, fire{1280 - 112, 720 - 112};
  Finger(SDL_FINGERDOWN, 1, stick.x, stick.y);
  Finger(SDL_FINGERDOWN, 2, fire.x, fire.y);
  Frame();
  EXPECT_EQ(H(), 0);
  EXPECT_TRUE(FireDown());
  // Full travel is 72, so 36 reads 0.5.
  Finger(SDL_FINGERMOTION, 1, stick.x + 36, stick.y);  // half the travel to the right
  Frame();
  EXPECT_NEAR(H(), 0.5f, 1e-4f);
  EXPECT_EQ(V(), 0);
  EXPECT_TRUE(Fire());
  Finger(SDL_FINGERMOTION, 1, stick.x, stick.y - 300);  // far up: clamped to full
  Frame();
  EXPECT_NEAR(V(), 1, 1e-4f);
  EXPECT_EQ(H(), 0);
  // The offset is 70.7 long, just inside the travel of 72, so it is not clamped and each axis
  // reads about -0.69.
  Finger(SDL_FINGERMOTION, 1, stick.x - 50, stick.y + 50);
  Frame();
  EXPECT_LT(H(), -0.6f);
  EXPECT_LT(V(), -0.6f);
  Finger(SDL_FINGERUP, 1, stick.x - 50, stick.y + 50);
  Frame();
  EXPECT_EQ(H(), 0.0f);  // exactly
  EXPECT_EQ(V(), 0.0f);
  // Lifting the steering finger must not release the button the other finger holds.
  EXPECT_TRUE(Fire());
  Finger(SDL_FINGERUP, 2, fire.x, fire.y);
  Frame();
  EXPECT_FALSE(Fire());
  EXPECT_TRUE(engine.input.GetButtonUp(Input::kFire));
}

TEST_F(SdlInputTest, TheMouseIsOneFingerAndTouchMadeMouseEventsAreIgnored) {
  Load("tour");
  runner.RunFor(0.6);
  const Vec2 stick{190, 720 - 190};
  // SDL also reports touches as mouse events under this id; taking them too would count a finger
  // twice. The drag covers the full travel, so an H() of 0 proves it was ignored.
  Mouse(SDL_MOUSEBUTTONDOWN, 190, 530, SDL_TOUCH_MOUSEID);
  Mouse(SDL_MOUSEMOTION, 190 + 72, 530, SDL_TOUCH_MOUSEID);
  Frame();
  EXPECT_EQ(H(), 0);
  Mouse(SDL_MOUSEBUTTONUP, 190 + 72, 530, SDL_TOUCH_MOUSEID);
  Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(stick.x), static_cast<int>(stick.y));
  Mouse(SDL_MOUSEMOTION, static_cast<int>(stick.x) + 72, static_cast<int>(stick.y));
  Frame();
  EXPECT_NEAR(H(), 1, 1e-4f);
  Mouse(SDL_MOUSEBUTTONUP, static_cast<int>(stick.x) + 72, static_cast<int>(stick.y));
  Frame();
  EXPECT_EQ(H(), 0.0f);
}

TEST_F(SdlInputTest, TheJoystickShowAndHideAnimationsEndInTheirStates) {
  Load("tour");
  ControlManager* manager = ControlManager::Instance.Get();
  ASSERT_NE(manager, nullptr);
  TouchJoystick& stick = *manager->moveJoystick;
  Object& o = stick.GetObject();
  // The step count has to land inside the show animation: earlier the stick is still inactive,
  // later its scale is already 1.
  runner.StepFrames(9);  // the tour's delayed show (at 0.1 s) has begun
  EXPECT_TRUE(o.IsActive());
  EXPECT_LT(o.LocalScale().x, 1);
  runner.RunFor(0.5);
  EXPECT_TRUE(stick.IsShown());
  EXPECT_EQ(o.LocalScale(), (Vec3{1, 1, 1}));

  Finger(SDL_FINGERDOWN, 1, 190, 530);
  Finger(SDL_FINGERMOTION, 1, 250, 530);
  Frame();
  EXPECT_GT(H(), 0.5f);
  // With the time scale at 0, the hide and the later show can only finish if they do not run on
  // game time.
  engine.clock.SetTimeScale(0);  // a pause hides the controls with the game frozen
  manager->HideControl();
  Frame();
  EXPECT_FALSE(stick.IsShown());
  EXPECT_EQ(H(), 0.0f);  // let go at once, though the finger is still down
  // A finger that was down before the hide must not steer the hidden stick when it moves.
  Finger(SDL_FINGERMOTION, 1, 260, 530);
  runner.StepFrames(30);
  EXPECT_FALSE(o.IsActive());
  EXPECT_EQ(o.LocalScale().x, 0);
  EXPECT_EQ(H(), 0.0f);
  EXPECT_FALSE(manager->fireButton->GetObject().IsActive());
  Finger(SDL_FINGERUP, 1, 260, 530);

  manager->ShowControl();
  runner.StepFrames(30);
  EXPECT_TRUE(o.IsActive());
  EXPECT_EQ(o.LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(manager->fireButton->GetObject().LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(NewWarnings(), 0);
}

}  // namespace
}  // namespace bf::test
