#pragma once
// Which keyboard keys drive, fire and pause: two keys for each action, remappable.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace bf {

enum class KeyAction { Up, Down, Left, Right, Fire, Pause };

/// Keys are named as the back end names them ("Left", "W", "Space", "Escape"); an empty name
/// is a free slot. A key belongs to one action at most. The back end reads the bindings
/// whenever Version() moves, and hands a key to a pending capture instead of the game.
class KeyBindings {
 public:
  static constexpr int kActions = 6;
  static constexpr int kSlots = 2;
  static constexpr std::array<KeyAction, kActions> kAll{KeyAction::Up,   KeyAction::Down,
                                                        KeyAction::Left, KeyAction::Right,
                                                        KeyAction::Fire, KeyAction::Pause};

  KeyBindings() { ResetToDefaults(); }
  KeyBindings(const KeyBindings&) = default;
  /// Takes the other's keys; the version still moves forward, so the back end reads them.
  KeyBindings& operator=(const KeyBindings& other) {
    keys_ = other.keys_;
    version_ = (version_ > other.version_ ? version_ : other.version_) + 1;
    return *this;
  }

  /// "Up", "Down", "Left", "Right", "Fire", "Pause".
  static std::string_view ActionName(KeyAction action);
  static std::optional<KeyAction> ParseAction(std::string_view name);
  /// Keys the window keeps for itself (full screen, screenshot, replay): never bound.
  static bool Reserved(std::string_view key);

  const std::string& Key(KeyAction action, int slot) const;
  /// The action a key drives, if any.
  std::optional<KeyAction> ActionOf(std::string_view key) const;
  /// Puts `key` in the slot. Refused (false) when the key is reserved or another action holds
  /// it; `holder` then names that action. The same action's other slot gives the key up.
  bool Bind(KeyAction action, int slot, std::string_view key,
            std::optional<KeyAction>* holder = nullptr);
  void ResetToDefaults();
  /// Every slot free.
  void ClearAll();
  bool IsDefault() const;
  /// Moves on every change.
  int Version() const { return version_; }

  /// The next key pressed goes to TakeCaptured instead of the game (a settings page waiting
  /// for the key to bind). The back end calls OfferKey while Capturing().
  void BeginCapture() {
    capturing_ = true;
    captured_.clear();
  }
  void CancelCapture() { capturing_ = false; }
  bool Capturing() const { return capturing_; }
  void OfferKey(std::string_view key) {
    capturing_ = false;
    captured_ = key;
  }
  /// The captured key once, then "".
  std::string TakeCaptured() { return std::exchange(captured_, std::string()); }

 private:
  std::array<std::array<std::string, kSlots>, kActions> keys_;
  int version_ = 0;
  bool capturing_ = false;
  std::string captured_;
};

}  // namespace bf
