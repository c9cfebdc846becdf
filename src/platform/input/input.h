#pragma once
// Named virtual inputs: axes "Horizontal" and "Vertical", buttons such as "Fire1", the back key.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/key_bindings.h"

namespace bf {

/// Who feeds an input. Each source keeps its own value; readers see them combined.
enum class InputSource { Keyboard, Gamepad, Touch, Script };

/// What a lock holds: every input (a replay over its own popup), only the tank's drive and fire
/// (the computer player, while the person keeps back, Enter and the rest), or all but the back
/// key (a replay in battle, which the person may pause).
enum class InputLock { Everything, Driving, AllButBack };

class Input {
  static constexpr int kSources = 4;
  struct Axis {
    std::array<float, kSources> values{};
    float pushed = 0;  // the strongest push since the last frame
    float tapped = 0;  // this frame: a push already let go
  };
  struct Button {
    std::array<bool, kSources> held{};
    bool latched = false;  // went down since the last frame
    bool wasHeld = false;
    bool down = false, up = false, heldNow = false;
  };

 public:
  /// What every source holds, what the last frame read, and the lock (see Save).
  class State {
    friend class Input;
    std::map<std::string, Axis, std::less<>> axes;
    std::map<std::string, Button, std::less<>> buttons;
    bool backLatched = false, backDown = false;
    std::optional<InputSource> lock;
    InputLock scope = InputLock::Everything;
  };

  static constexpr std::string_view kHorizontal = "Horizontal";
  static constexpr std::string_view kVertical = "Vertical";
  static constexpr std::string_view kFire = "Fire1";
  /// Enter: presses the focused button of a menu (never fires in a battle).
  static constexpr std::string_view kSubmit = "Submit";
  /// Z (or Backspace) and Y, or a controller's shoulder buttons: undo and redo on pages that edit.
  static constexpr std::string_view kUndo = "Undo";
  static constexpr std::string_view kRedo = "Redo";

  /// -1..1; the source with the largest magnitude wins; exactly 0 when every source is released.
  /// A push let go before the frame began still reads on that one frame.
  float GetAxis(std::string_view name) const;
  /// True on the one frame the button went down (a press and release between frames counts).
  bool GetButtonDown(std::string_view name) const;
  /// True on every frame while held, including the frame of the press.
  bool GetButton(std::string_view name) const;
  /// True on the frame the button was released.
  bool GetButtonUp(std::string_view name) const;
  /// True on the frame the back key (Escape, a phone's back) was pressed.
  bool BackKeyDown() const { return backDown_; }

  // Feeding, from back ends, the touch controls and tests.
  void SetAxis(InputSource source, std::string_view name, float value);
  void SetButton(InputSource source, std::string_view name, bool held);
  void PressBackKey(InputSource source = InputSource::Keyboard) {
    if (!Takes(source, {})) return;
    backLatched_ = true;
    Used(source);
  }
  /// Releases everything a source holds (a controller unplugged, a window losing focus).
  void ReleaseAll(InputSource source);

  /// While set, only `source` feeds the inputs of `scope` (a replay, the computer player); what
  /// the others hold there is released at once and what they send is dropped. nullopt lets
  /// every source in.
  void LockTo(std::optional<InputSource> source, InputLock scope = InputLock::Everything);

  /// The inputs as they stand, but for the key bindings and the device used last. A replay
  /// that waits on a person's popup keeps them, and Restore puts them back before its next
  /// frame, which then reads as if no frame had passed between.
  State Save() const;
  void Restore(const State& state);

  /// Called by the engine at the start of each frame: turns what was fed into this frame's state.
  void BeginFrame();

  /// The device the player used last (a press or a push, not a release): what a help page
  /// describes. The keyboard until anything is used; the script feeds are never counted.
  InputSource LastUsed() const { return lastUsed_; }
  /// A source was used without feeding a named input (a finger on the screen).
  void Used(InputSource source) {
    if (source != InputSource::Script) lastUsed_ = source;
  }
  /// Which keys the keyboard back end reads for each action.
  KeyBindings bindings;

 private:
  /// Whether a lock holds the input; an empty name is the back key.
  bool Locked(std::string_view name) const;
  bool Takes(InputSource source, std::string_view name) const {
    return !Locked(name) || *lock_ == source;
  }

  std::map<std::string, Axis, std::less<>> axes_;
  std::map<std::string, Button, std::less<>> buttons_;
  bool backLatched_ = false;
  bool backDown_ = false;
  std::optional<InputSource> lock_;
  InputLock scope_ = InputLock::Everything;
  InputSource lastUsed_ = InputSource::Keyboard;
};

}  // namespace bf
