#pragma once
// The game window: events, frames, drawing and presenting, fullscreen and screenshots.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;

namespace bf {

class Engine;
class SdlInput;
class SdlSceneRenderer;
class UiPointerRouter;

struct WindowSettings {
  int width = 1280;
  int height = 720;
  std::string title = "Brickfire";
  bool vsync = true;
  /// Drawing pixels per window unit follow the screen (false: one, and the system scales).
  bool highDpi = true;
  /// Sleeps out each frame without vsync (false where the caller paces frames, as a browser).
  bool paced = true;
};

/// One window with its renderer. Open it after the atlas is built (it uploads it).
class SdlWindow {
 public:
  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  struct Size {
    int width = 0;
    int height = 0;
  };
  /// Frame pixels a title bar takes when the window manager does not say.
  static constexpr int kTitleBarGuess = 40;

  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
  };
  struct Border {
    int top = 0, left = 0, bottom = 0, right = 0;
  };
  /// The largest size of `wanted`'s shape that fits `room` (`wanted` itself when it fits).
  static Size FitWindow(Size wanted, Size room);
  /// Where a window's inside goes so the window, its frame included, sits centred in the
  /// display's usable area (at its top-left corner when it is larger).
  static Area PlaceWindow(Size inside, Area usable, Border frame);
  /// Whether an OpenGL renderer string names a rasterizer that runs on the CPU (Mesa's
  /// llvmpipe and softpipe, SwiftShader).
  static bool IsSoftwareRasterizer(std::string_view glRenderer);

  /// Opens a resizable landscape window on `engine`, shrunk (same shape) to fit the display's
  /// usable area with its frame and centred in it; false (logged) without a display.
  bool Open(Engine& engine, const WindowSettings& settings);
  /// Open in three parts, which a start may run a frame apart: the window (false, logged,
  /// without a display), then its renderer (false, logged, when none can be made), then what
  /// draws the scene (it uploads the atlas).
  bool OpenWindow(Engine& engine, const WindowSettings& settings);
  bool MakeRenderer();
  void MakeDrawer();
  /// After MakeDrawer: see SdlSceneRenderer::WarmUp.
  void WarmUpDrawer();
  /// Runs frames until the window closes or the application quits.
  void Run();
  /// Runs at most `frames` frames (tests, benchmarks); false once it should stop.
  bool RunFrames(int frames);
  /// Saves what the window shows as a PNG in the data folder; returns the path or "".
  std::string SaveScreenshot();
  void ToggleFullscreen();
  SdlInput& GetInput() { return *input_; }
  SDL_Window* Native() const { return window_; }
  UiPointerRouter& Router() { return *router_; }
  /// Whether presenting waits for the display (otherwise frames are paced by a timer).
  bool VsyncActive() const { return vsync_; }
  /// When set, gives each frame's length from the measured one (a replay keeps its own).
  std::function<float(float measured)> frameTimeSource;
  /// Average seconds of the last drawn frames spent collecting, drawing and presenting.
  double LastFrameSeconds() const { return lastFrame_; }

 private:
  bool Frame();
  void UpdateSizes();
  // UpdateSizes when the window's size or its pixels differ from the last it read.
  void FollowSizes();
  /// Where the window opens: inside the first display's usable area with its frame, centred.
  static Area OpeningArea(const WindowSettings& settings, const Border& frame);
  static bool RasterizesInSoftware(SDL_Renderer* renderer);
  static bool NoGpuDevice();
  float PacedDelta(double measured) const;
  /// The least time a frame takes, in seconds (0: as fast as it goes).
  double PacingPeriod() const;

  Engine* engine_ = nullptr;
  WindowSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<UiPointerRouter> router_;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<SdlSceneRenderer> drawer_;
  bool vsync_ = false;
  int refreshRate_ = 60;
  // The window's size and its pixels' (width, height each) as UpdateSizes last read them.
  std::array<int, 4> sizes_{};
  unsigned long long lastCounter_ = 0;
  double lastFrame_ = 0;
  bool screenshotWanted_ = false;
};

}  // namespace bf
