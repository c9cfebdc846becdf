#pragma once
// Application calls: quit, target frame rate, load the scene anew, open a URL, vibrate, the data
// folder.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace bf {

class Application {
 public:
  /// Asks the frame loop to stop after this frame.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  /// Frames per second the window back end aims for (when vsync does not decide).
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int TargetFrameRate() const { return targetFrameRate_; }

  /// Opens an absolute http or https address in the browser. Anything else (another scheme,
  /// spaces, control characters, an address of absurd length) is refused with a log line.
  bool OpenUrl(std::string_view url);
  static bool IsSafeUrl(std::string_view url);
  /// The back end's way to open an address; without one, addresses are only logged.
  void SetUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

  /// Shakes the device (a phone, a game controller that rumbles) for `seconds`; nothing where
  /// there is nothing to shake.
  void Vibrate(float seconds) const {
    if (vibrator_ && CanVibrate()) vibrator_(seconds);
  }
  /// Whether something can shake now (a controller may come and go).
  bool CanVibrate() const { return canVibrate_ && canVibrate_(); }
  /// The back end's way to shake, and to tell whether it can.
  void SetVibrator(std::function<void(float)> vibrate, std::function<bool()> canVibrate) {
    vibrator_ = std::move(vibrate);
    canVibrate_ = std::move(canVibrate);
  }

  /// The drawing size of the screen or window in pixels; back ends keep it current (a window
  /// that changes size, a headless picture of a chosen size).
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }

  /// Whether a finger can reach the screen; true unless a back end says otherwise (a phone's
  /// browser cannot tell before its first touch).
  bool HasTouchScreen() const { return !hasTouchScreen_ || hasTouchScreen_(); }
  /// The back end's way to tell (a touch screen may come and go).
  void SetTouchScreen(std::function<bool()> has) { hasTouchScreen_ = std::move(has); }

  /// False where no store sells the game (the browser build): store links are not offered.
  bool HasStorePage() const { return hasStorePage_; }
  void SetHasStorePage(bool has) { hasStorePage_ = has; }

  /// The per-user folder for preferences, the log file and screenshots; empty when none.
  const std::string& DataDir() const { return dataDir_; }
  void SetDataDir(std::string dir) { dataDir_ = std::move(dir); }

  /// Puts text on the system clipboard, or keeps it in the app where there is none (headless).
  void SetClipboardText(const std::string& text);
  /// The clipboard's text ("" when empty or unreadable).
  std::string ClipboardText() const;
  /// The back end's clipboard; without one, the app keeps the text itself.
  void SetClipboard(std::function<void(const std::string&)> put, std::function<std::string()> get) {
    putClipboard_ = std::move(put);
    getClipboard_ = std::move(get);
  }
  /// The address a shared stage's link begins with (the web page's own); empty on the desktop,
  /// where a stage is shared as its bare code.
  std::string shareAddress;

 private:
  bool quitRequested_ = false;
  int targetFrameRate_ = 60;
  Vec2 screenSize_{1280, 720};
  std::function<bool(const std::string&)> opener_;
  bool hasStorePage_ = true;
  std::string dataDir_;
  std::function<void(float)> vibrator_;
  std::function<bool()> canVibrate_;
  std::function<bool()> hasTouchScreen_;
  std::function<void(const std::string&)> putClipboard_;
  std::function<std::string()> getClipboard_;
  std::string clipboard_;
};

}  // namespace bf
