#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/core/kept_file.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_scene_renderer.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/stop_signal.h"
#include "platform/ui/ui_pointer.h"

namespace bf {

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::Open(Engine& engine, const WindowSettings& settings) {
  if (!OpenWindow(engine, settings) || !MakeRenderer()) return false;
  MakeDrawer();
  return true;
}

bool SdlWindow::OpenWindow(Engine& engine, const WindowSettings& settings) {
  engine_ = &engine;
  settings_ = settings;
  bool started = SDL_WasInit(SDL_INIT_VIDEO);
  if (!started) {
    StopSignal::Install();
    QuietStderr quiet;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
  }
  if (!started) {
    LogError("window", std::string("no display: ") + SDL_GetError() + "; try --headless");
    return false;
  }
  // Without a display SDL may fall back to a driver that draws nowhere and never waits for a
  // refresh; a player would see nothing while the game spins. Only a driver asked for by name
  // (tests set SDL_VIDEODRIVER) may be one of those.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string driverName = driver ? driver : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driverName == "offscreen" || driverName == "dummy" || driverName == "evdev") &&
      !(asked && *asked)) {
    LogError("window", "no display found (SDL could only offer its \"" + driverName +
                           "\" video driver); run with --headless, or set DISPLAY");
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A phone keeps the game in landscape.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // Made at its place and size: window managers differ in whether they take a later move.
  // Hidden until it has its renderer: an OpenGL one remakes the window, hiding a shown one and
  // showing it again, which reads as the player leaving before the game has even begun.
  const Area at = OpeningArea(settings, {kTitleBarGuess, 0, 0, 0});
  window_ = SDL_CreateWindow(
      settings.title.c_str(), at.x, at.y, at.width, at.height,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | (settings.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
  if (!window_) {
    LogError("window", std::string("cannot open the window: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlWindow::MakeRenderer() {
  const Uint32 flags = SDL_RENDERER_ACCELERATED | (settings_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  // Without a GPU device OpenGL can only be drawn by the CPU: not even loading it saves the
  // 60 MiB or so its software rasterizer takes.
  if (NoGpuDevice()) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    LogInfo("window", "no GPU device; using the direct software renderer");
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
  }
  if (renderer_ && RasterizesInSoftware(renderer_)) {
    // OpenGL drawn by the CPU costs 3 to 4 times SDL's own software renderer presenting
    // straight to the window, for the same pixels.
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    LogInfo("window", "OpenGL is drawn in software here; using the direct software renderer");
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    LogError("window", std::string("cannot make a renderer: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    refreshRate_ = mode.refresh_rate;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  LogInfo("window", std::string("video driver ") + (driver ? driver : "") + ", renderer " +
                        info.name + (vsync_ ? ", vsync" : ", timer pacing"));
  return true;
}

void SdlWindow::MakeDrawer() {
  Engine& engine = *engine_;
  router_ = std::make_unique<UiPointerRouter>(engine.scene);
  input_ = std::make_unique<SdlInput>(engine.input, *router_);
  input_->onToggleFullscreen = [this] { ToggleFullscreen(); };
  input_->onScreenshot = [this] { screenshotWanted_ = true; };
  input_->onResized = [this] { UpdateSizes(); };
  drawer_ = std::make_unique<SdlSceneRenderer>(renderer_, engine.atlas.image, &engine.atlas);
  input_->onRenderTargetsLost = [this] { drawer_->InvalidateStaticLayers(); };
  input_->onExposed = [this] { drawer_->ForceRedraw(); };
  SDL_ShowWindow(window_);
  UpdateSizes();
  lastCounter_ = SDL_GetPerformanceCounter();
}

void SdlWindow::WarmUpDrawer() {
  if (drawer_) drawer_->WarmUp();
}

bool SdlWindow::RasterizesInSoftware(SDL_Renderer* renderer) {
  // Whoever names a driver has chosen; keep it.
  const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
  if (asked && *asked) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  const std::string name = info.name;
  if (name != "opengl" && name != "opengles2" && name != "opengles") return false;
  // The renderer's context is current once it is made.
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = getString(kGlRenderer);
  if (!text) return false;
  const std::string gl(reinterpret_cast<const char*>(text));
  return IsSoftwareRasterizer(gl);
}

bool SdlWindow::NoGpuDevice() {
  const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
  if (asked && *asked) return false;
#if defined(__linux__) && !defined(__ANDROID__)
  // Every GPU driver of Linux offers a render node; a machine without one has no GPU to use.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return false;
  }
  return true;
#else
  return false;
#endif
}

bool SdlWindow::IsSoftwareRasterizer(std::string_view glRenderer) {
  for (const std::string_view sign :
       {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"}) {
    if (glRenderer.find(sign) != std::string_view::npos) return true;
  }
  return false;
}

SdlWindow::Area SdlWindow::OpeningArea(const WindowSettings& settings, const Border& frame) {
  const Area asked{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                   static_cast<int>(SDL_WINDOWPOS_CENTERED), settings.width, settings.height};
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return asked;
  // Some window managers put the frame, not the inside, where the window is asked to go: a
  // second title bar's height of room keeps the whole window on the display either way.
  const Size fitted =
      FitWindow({settings.width, settings.height},
                {usable.w - frame.left - frame.right, usable.h - 2 * frame.top - frame.bottom});
  if (fitted.width != settings.width || fitted.height != settings.height) {
    LogInfo("window", "opened at " + std::to_string(fitted.width) + " x " +
                          std::to_string(fitted.height) + " to fit the display");
  }
  return PlaceWindow(fitted, {usable.x, usable.y, usable.w, usable.h}, frame);
}

// Centred as if the frame were a title bar taller: the window stays whole whether the window
// manager puts its inside or its frame at the asked place.
SdlWindow::Area SdlWindow::PlaceWindow(Size inside, Area usable, Border frame) {
  const int outerW = inside.width + frame.left + frame.right;
  const int outerH = inside.height + frame.top + frame.bottom;
  return {usable.x + std::max(0, (usable.width - outerW) / 2) + frame.left,
          usable.y + std::max(0, (usable.height - outerH - frame.top) / 2) + frame.top,
          inside.width, inside.height};
}

SdlWindow::Size SdlWindow::FitWindow(Size wanted, Size room) {
  if (room.width <= 0 || room.height <= 0) return wanted;
  if (wanted.width <= room.width && wanted.height <= room.height) return wanted;
  const double scale = std::min(static_cast<double>(room.width) / wanted.width,
                                static_cast<double>(room.height) / wanted.height);
  return {std::max(1, static_cast<int>(wanted.width * scale)),
          std::max(1, static_cast<int>(wanted.height * scale))};
}

void SdlWindow::UpdateSizes() {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  sizes_ = {ww, wh, pw, ph};
  input_->SetSizes({float(ww), float(wh)}, {float(pw), float(ph)});
  engine_->app.SetScreenSize({float(pw), float(ph)});
}

void SdlWindow::FollowSizes() {
  // Not every video driver says when a window's pixels change without its size (moved to a
  // display of another scale): read each frame, the sizes keep clicks and touches on target.
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  if (std::array{ww, wh, pw, ph} != sizes_) UpdateSizes();
}

void SdlWindow::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdateSizes();
}

float SdlWindow::PacedDelta(double measured) const {
  // Presenting on vsync jitters by a millisecond or so; a frame that took about one refresh
  // is exactly one refresh, so motion stays even.
  if (vsync_ && refreshRate_ > 0) {
    const double period = 1.0 / refreshRate_;
    if (std::fabs(measured - period) < period * 0.2) return static_cast<float>(period);
  }
  return static_cast<float>(measured);
}

double SdlWindow::PacingPeriod() const {
  // Paced whatever the renderer reports: on a virtual display, and with some drivers, a vsync
  // present returns at once and the loop would spin a whole core. Where present does block,
  // the period ends a little before the refresh, so the timer never costs a refresh.
  const int target = engine_->app.TargetFrameRate();
  double period = target > 0 ? 1.0 / target : 0;
  if (vsync_ && refreshRate_ > 0) {
    const double refresh = 1.0 / refreshRate_;
    period = std::max(period, refresh) * 0.97;
  }
  return period;
}

bool SdlWindow::Frame() {
  if (!input_->PollEvents()) return false;
  FollowSizes();
  if (StopSignal::Take()) {
    LogInfo("window", "asked to stop; quitting");
    return false;
  }
  router_->HandHeldPointers();
  const Uint64 start = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const float measured = PacedDelta((start - lastCounter_) / freq);
  engine_->Frame(frameTimeSource ? frameTimeSource(measured) : measured);
  lastCounter_ = start;
  if (engine_->app.QuitRequested()) return false;
  // A still page or a paused battle is drawn once, not sixty times a second: on a laptop's
  // battery or a software rasterizer that is most of the game's cost.
  const bool drew = !engine_->WaitingForNextFrame() && drawer_->DrawSceneIfChanged(engine_->scene);
  if (drew) SDL_RenderPresent(renderer_);
  if (screenshotWanted_) {
    screenshotWanted_ = false;
    SaveScreenshot();
  }
  const double spent = (SDL_GetPerformanceCounter() - start) / freq;
  lastFrame_ = spent;
  const double period = PacingPeriod();
  if (period > 0 && settings_.paced) {
    // Sleep most of the way, then spin the last fraction of a millisecond for an even pace; a
    // frame that showed nothing new has no pace to keep and only sleeps.
    const Uint64 end = start + static_cast<Uint64>(period * freq);
    const double spin = drew ? 0.0003 : 0;
    while (true) {
      const Uint64 now = SDL_GetPerformanceCounter();
      if (now >= end) break;
      const double left = (end - now) / freq;
      if (left > spin) {
        std::this_thread::sleep_for(std::chrono::duration<double>(left - spin * 0.7));
      }
    }
  }
  return true;
}

void SdlWindow::Run() {
  while (Frame()) {
  }
}

bool SdlWindow::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (!Frame()) return false;
  }
  return true;
}

std::string SdlWindow::SaveScreenshot() {
  const std::string& dir = engine_->app.DataDir();
  if (dir.empty()) {
    LogWarning("screenshot", "no data folder to save the screenshot in");
    return {};
  }
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string path = KeptFile::FreeName(dir + "/screenshot-" + stamp, ".png");
  const Vec2 size = drawer_->OutputSize();
  const Image image = RenderOffscreen(engine_->scene, engine_->atlas, static_cast<int>(size.x),
                                      static_cast<int>(size.y));
  if (!SavePngFile(image, path)) return {};
  LogInfo("screenshot", "saved " + path);
  return path;
}

}  // namespace bf
