#pragma once
// SDL events into the named inputs and the UI's pointers.

#include <array>
#include <cstdint>
#include <functional>

#include "platform/core/math.h"
#include "platform/input/key_bindings.h"

union SDL_Event;

namespace bf {

class Input;
class UiPointerRouter;

/// Keyboard: the input's key bindings (arrows and WASD by default) to "Horizontal"/"Vertical",
/// its fire keys (Space, J) to "Fire1", its pause keys (Escape, P) and a phone's back key to the
/// back key, Enter to "Submit". The left mouse button is one finger (id kMouseId); real
/// fingers keep their own ids, and the mouse events SDL makes from touches are ignored. Game
/// controllers (plugged in at any time): left stick and d-pad to the axes, the south button
/// to "Fire1", Back to the back key.
class SdlInput {
 public:
  static constexpr std::int64_t kMouseId = -1;
  /// Stick travel below this fraction counts as centred.
  static constexpr float kStickDeadZone = 0.25f;

  /// Both must outlive this object.
  SdlInput(Input& input, UiPointerRouter& router);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Window size (mouse coordinates) and drawing size (pixels) differ on high-density screens.
  void SetSizes(Vec2 windowSize, Vec2 pixelSize);
  /// Handles every waiting SDL event; false once the user asked to quit.
  bool PollEvents();
  /// Handles one event; false when it asks to quit.
  bool HandleEvent(const SDL_Event& event);

  /// Rumbles every game controller that can, for `seconds`.
  void Rumble(float seconds);
  /// Whether a plugged-in controller can rumble.
  bool CanRumble() const;
  /// Whether the system knows a touch screen (some tell only once it is first touched).
  static bool HasTouchScreen();

  /// Window keys, left to the window: F11 or Alt+Enter, and F12.
  std::function<void()> onToggleFullscreen;
  std::function<void()> onScreenshot;
  /// F9: keep the last battle's replay.
  std::function<void()> onSaveReplay;
  /// The window lost focus or was minimised, or the app went to the background; not for a
  /// leave already undone when its event is read (no frame ran while it lasted).
  std::function<void()> onFocusLost;
  /// A key, a mouse button, a finger or a controller button went down; `back` when it is the
  /// back key (a pause key, a phone's back, a controller's Back, the pause button). Returning true
  /// spends the event: it goes no further.
  std::function<bool(bool back)> onUserInput;
  /// The window's close button or the system asked to quit. Returning false keeps the app
  /// running (a battle pauses first); without a handler the app quits.
  std::function<bool()> onCloseRequest;
  /// Window size changes (in window coordinates).
  std::function<void()> onResized;
  /// The window's pixels may be lost (uncovered, shown again, restored, brought to the front):
  /// draw them anew.
  std::function<void()> onExposed;
  /// Render target textures lost their pixels (some drivers, e.g. on a device reset).
  std::function<void()> onRenderTargetsLost;

 private:
  struct Pad {
    int id = -1;  // SDL joystick instance id; -1 for a free slot
    void* controller = nullptr;
    float x = 0, y = 0;
    bool up = false, down = false, left = false, right = false, south = false;
  };
  void HandleKey(const SDL_Event& event);
  bool IsBackPress(const SDL_Event& event);
  void HandlePad(const SDL_Event& event);
  void UpdateKeyboard();
  void ResolveBindings();
  bool IsBound(KeyAction action, int code);
  bool Held(KeyAction action);
  void UpdatePads();
  Pad* FindPad(int id, bool create);
  Vec2 ToPixels(float x, float y) const;

  Input& input_;
  UiPointerRouter& router_;
  Vec2 pixelRatio_{1, 1};
  Vec2 pixelSize_{1280, 720};
  std::array<bool, 512> keys_{};
  int bindingsVersion_ = -1;
  std::array<std::array<int, KeyBindings::kSlots>, KeyBindings::kActions> bound_{};
  bool mouseDown_ = false;
  bool altEnter_ = false;
  std::array<Pad, 8> pads_{};
};

}  // namespace bf
