/*
 * Checks the example scenes in two ways. One test runs the "tour" scene inside the test process,
 * renders it offscreen and counts pixels of a given kind inside boxes taken from the scene's own
 * layout. The others start the built brickfire program through the shell and judge it by its exit
 * status and the files it leaves, so they need that program in the build directory.
 */
#include <cmath>
#include <filesystem>

#include "e2e/example_fixture.h"
#include "platform/render/world_view.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_widgets.h"

namespace bf::test {
namespace {

class ExampleScenes : public ExampleFixture {};

// Scaled to bytes, 0.08, 0.09 and 0.12 give 20.4, 22.95 and 30.6, hence 20, 23 and 31. The
// tolerance of 2 covers either way of rounding.
bool IsBackground(const std::uint8_t* p) {
  // The example camera's background, 0.08 0.09 0.12.
  return std::abs(p[0] - 20) <= 2 && std::abs(p[1] - 23) <= 2 && std::abs(p[2] - 31) <= 2;
}

// Counts the pixels that `pick` accepts. The box is cut to whole pixels with its far edges left
// out, and parts outside the image are skipped, so a box hanging off the picture gives a smaller
// count and not a bad read.
int CountIn(const Image& image, const Aabb& box, bool (*pick)(const std::uint8_t*)) {
  int n = 0;
  for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y) {
    for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
      if (x >= 0 && y >= 0 && x < image.width && y < image.height && pick(image.At(x, y))) ++n;
    }
  }
  return n;
}

bool IsWhite(const std::uint8_t* p) {
  return p[0] > 240 && p[1] > 240 && p[2] > 240;
}
bool IsDrawn(const std::uint8_t* p) {
  return !IsBackground(p);
}

TEST_F(ExampleScenes, TheScreenshotShowsTheTankTheButtonAndItsText) {
  Load("tour");
  runner.RunFor(1.0);
  const Image shot = RenderOffscreen(engine.scene, engine.atlas, 1280, 720);
  ASSERT_EQ(shot.width, 1280);

  // The tank has driven from its start and is drawn where its object is.
  Object* tank = engine.scene.Find("Tank");
  ASSERT_NE(tank, nullptr);
  EXPECT_GT(tank->Position().x, -2.0f);
  const WorldView view = WorldView::Compute(nullptr, {}, {1280, 720});
  const Vec2 at = view.ToScreen(tank->Position().xy());
  const Aabb tankBox{at - Vec2{20, 20}, at + Vec2{20, 20}};
  // The box is 40 by 40, so more than 800 of its 1600 pixels must be drawn.
  EXPECT_GT(CountIn(shot, tankBox, IsDrawn), 40 * 40 / 2);
  // Subtracting -20 adds it, so this box runs from 160 to 100 pixels left of the tank and from 20
  // above to 20 below its centre.
  const Aabb emptyBox{at - Vec2{160, 20}, at - Vec2{100, -20}};  // where it is not
  EXPECT_EQ(CountIn(shot, emptyBox, IsDrawn), 0);

  // The button at the top centre, and white letters on it.
  UiNode button;
  ASSERT_TRUE(FindUiNode(*engine.scene.Find("Button"), {1280, 720}, button));
  EXPECT_NEAR(button.screen.Center().x, 640, 1);
  EXPECT_NEAR(button.screen.min.y, 40, 1);
  EXPECT_EQ(CountIn(shot, button.screen, IsBackground), 0);
  const int letters = CountIn(shot, button.screen, IsWhite);
  EXPECT_GT(letters, 200);
  // The strip from the window's top edge down to the button, as wide as the button: letters must
  // not spill out above it.
  const Aabb aboveButton{{button.screen.min.x, 0}, {button.screen.max.x, button.screen.min.y}};
  EXPECT_EQ(CountIn(shot, aboveButton, IsWhite), 0);

  // A click changes the status text under it.
  UiNode status;
  ASSERT_TRUE(FindUiNode(*engine.scene.Find("Status"), {1280, 720}, status));
  const int before = CountIn(shot, status.screen, IsWhite);
  const Vec2 c = button.screen.Center();
  // Press and release are both queued before the single Frame, so the whole click is handled in
  // one step.
  Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.x), static_cast<int>(c.y));
  Mouse(SDL_MOUSEBUTTONUP, static_cast<int>(c.x), static_cast<int>(c.y));
  Frame();
  EXPECT_EQ(engine.scene.Find("Status")->FindInChildren<UiText>()->text, "PRESSED 1 TIMES");
  const Image after = RenderOffscreen(engine.scene, engine.atlas, 1280, 720);
  EXPECT_NE(CountIn(after, status.screen, IsWhite), before);
  EXPECT_EQ(NewWarnings(), 0);
}

TEST_F(ExampleScenes, TheCommandLineScreenshotIsAPng) {
  const std::string path = std::string(BRICKFIRE_BINARY_DIR) + "/e2e_shot.png";
  // Removes the picture of an earlier run, so that opening the file below proves this run wrote
  // it.
  std::remove(path.c_str());
  const std::string command = std::string(BRICKFIRE_BINARY_DIR) + "/brickfire --screenshot " +
                              path + " --at 0.5 --data-dir " + BRICKFIRE_BINARY_DIR +
                              "/e2e_data 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char magic[8] = {};
  EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
  std::fclose(f);
  // A PNG file starts with a byte that isn't text, followed by these three letters.
  EXPECT_EQ(magic[1], 'P');
  EXPECT_EQ(magic[2], 'N');
  EXPECT_EQ(magic[3], 'G');
}

TEST_F(ExampleScenes, BadCommandLinesAreOneLineAndStatusTwo) {
  // The last frame time here, 0.0004, would need 2500 frames for one second and is refused. The
  // next test shows 0.0005, 2000 frames, being accepted.
  const char* bad[] = {
      "--stage 0", "--stage 101", "--stage x", "--frame-time -1", "--nope", "--seconds",
      // Runs that would never end, or end only after an absurd number of frames.
      "--headless", "--headless --seconds 1e6 --frame-time 0.001",
      "--headless --seconds 1 --frame-time 1e-300", "--headless --seconds 1 --frame-time 0.0004",
      // A value that is an option is a missing value, not a file named "--headless".
      "--screenshot --headless", "--headless --seconds --frame-time 0.01"};
  for (const char* args : bad) {
    const std::string command =
        std::string(BRICKFIRE_BINARY_DIR) + "/brickfire " + args + " 2>/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a packed wait status, so the exit code has to be unpacked, and it means
    // something only after a normal exit.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << args;
  }
  // The commands run in this process's working directory, so a file wrongly named after the option
  // would turn up here.
  EXPECT_FALSE(std::filesystem::exists("--headless"));
}

TEST_F(ExampleScenes, EndsOfHeadlessRunsAreKept) {
  const std::string run = std::string(BRICKFIRE_BINARY_DIR) + "/brickfire --data-dir " +
                          BRICKFIRE_BINARY_DIR + "/e2e_data ";
  auto status = [&](const std::string& args) {
    const int s = std::system((run + args + " 2>/dev/null").c_str());
    // -1 stands for a run that didn't exit normally, which can't be mistaken for success.
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  };
  EXPECT_EQ(status("--headless --seconds 0"), 0);
  EXPECT_EQ(status("--headless --seconds 1 --frame-time 0.0005"), 0);
  // Every write to /dev/full fails as if the disk were full, so a picture that can't be saved must
  // show in the exit status. Systems without the device skip the check.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_NE(status("--screenshot /dev/full"), 0);
  }
}

}  // namespace
}  // namespace bf::test
