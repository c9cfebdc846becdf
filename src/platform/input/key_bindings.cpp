/*
 * Maps key names to game actions and back through a small table of strings. Bind checks a request
 * against the reserved keys and, through ActionOf, against the other actions before it writes, so
 * a key stays with one action at most. Bind, when it succeeds, and both bulk resets raise the
 * version, which tells a reader that its copy is stale.
 */
#include "platform/input/key_bindings.h"

#include <utility>

namespace bf {
namespace {

// Rows here and in kDefaults follow the order of KeyAction, since Index turns the enumerator
// straight into a row number.
constexpr std::array<std::string_view, KeyBindings::kActions> kNames{"Up",    "Down", "Left",
                                                                     "Right", "Fire", "Pause"};
constexpr std::array<std::array<std::string_view, KeyBindings::kSlots>, KeyBindings::kActions>
    kDefaults{{{"Up", "W"},
               {"Down", "S"},
               {"Left", "A"},
               {"Right", "D"},
               {"Space", "J"},
               {"Escape", "P"}}};

std::size_t Index(KeyAction action) {
  return static_cast<std::size_t>(action);
}

bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds only A to Z, so "w" matches "W" while other bytes must be equal.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view KeyBindings::ActionName(KeyAction action) {
  return kNames[Index(action)];
}

std::optional<KeyAction> KeyBindings::ParseAction(std::string_view name) {
  for (KeyAction a : kAll) {
    if (kNames[Index(a)] == name) return a;
  }
  return std::nullopt;
}

bool KeyBindings::Reserved(std::string_view key) {
  // Enter presses menu buttons and Alt+Enter turns full screen: binding it would do both.
  for (std::string_view own : {"F9", "F11", "F12", "Return", "AC Back"}) {
    if (SameKey(key, own)) return true;
  }
  return false;
}

const std::string& KeyBindings::Key(KeyAction action, int slot) const {
  return keys_[Index(action)][static_cast<std::size_t>(slot)];
}

std::optional<KeyAction> KeyBindings::ActionOf(std::string_view key) const {
  // A free slot is an empty string, so without this check an empty name would match the first free
  // slot.
  if (key.empty()) return std::nullopt;
  for (KeyAction a : kAll) {
    for (const std::string& bound : keys_[Index(a)]) {
      if (SameKey(bound, key)) return a;
    }
  }
  return std::nullopt;
}

bool KeyBindings::Bind(KeyAction action, int slot, std::string_view key,
                       std::optional<KeyAction>* holder) {
  if (holder) *holder = std::nullopt;
  if (slot < 0 || slot >= kSlots || key.empty() || Reserved(key)) return false;
  const std::optional<KeyAction> owner = ActionOf(key);
  if (owner && *owner != action) {
    if (holder) *holder = owner;
    return false;
  }
  auto& slots = keys_[Index(action)];
  // Only this action can still hold the key here. With Fire on "Space" and "J", binding "j" to
  // slot 0 clears slot 1, then replaces "Space".
  for (std::string& other : slots) {
    if (SameKey(other, key)) other.clear();
  }
  slots[static_cast<std::size_t>(slot)] = std::string(key);
  ++version_;
  return true;
}

void KeyBindings::ResetToDefaults() {
  for (KeyAction a : kAll) {
    for (int s = 0; s < kSlots; ++s) {
      keys_[Index(a)][static_cast<std::size_t>(s)] =
          std::string(kDefaults[Index(a)][static_cast<std::size_t>(s)]);
    }
  }
  ++version_;
}

void KeyBindings::ClearAll() {
  for (auto& slots : keys_) {
    for (std::string& key : slots) key.clear();
  }
  ++version_;
}

// Compares exactly, slot by slot: "w" for "W", or an action's two keys swapped, counts as changed.
bool KeyBindings::IsDefault() const {
  for (KeyAction a : kAll) {
    for (int s = 0; s < kSlots; ++s) {
      if (keys_[Index(a)][static_cast<std::size_t>(s)] !=
          kDefaults[Index(a)][static_cast<std::size_t>(s)])
        return false;
    }
  }
  return true;
}

}  // namespace bf
