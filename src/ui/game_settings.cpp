/*
 * Reads and writes the player's choices straight through the preferences, with no copy held here,
 * so a change shows at the next read. The setters for volumes and percentages clamp to the range
 * their getters accept. The key bindings are stored as one string: KeysText writes it, and
 * ParseKeys builds a separate set from it first, so LoadKeys takes either the whole stored set or
 * the defaults.
 */
#include "ui/game_settings.h"

#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/input/key_bindings.h"

namespace bf {
namespace {

constexpr std::size_t kMaxKeysText = 512;
constexpr std::size_t kMaxKeyName = 24;

int Clamped(int value, int min, int max) {
  return std::clamp(value, min, max);
}

// Keeps empty parts, which the key format needs: "Up," gives "Up" and "", an action whose second
// slot is free. An empty text gives one empty part, and a separator at the end adds one.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = text.find(by, at);
    parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return parts;
}

// Refuses the three separators of the stored text as well as anything outside printable ASCII,
// since a name holding one of them would be split apart when read back.
bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > kMaxKeyName) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return c >= ' ' && c <= '~' && c != ';' && c != ',' && c != '=';
  });
}

}  // namespace

int GameSettings::EffectsVolume() {
  return GetPrefs().ReadIntIn(kEffectsKey, 0, kVolumeSteps, kDefaultEffects);
}

void GameSettings::SetEffectsVolume(int steps) {
  // Clamping before the write keeps the stored value readable: 12 is stored as 10, and -1 as 0.
  GetPrefs().WriteInt(kEffectsKey, Clamped(steps, 0, kVolumeSteps));
}

int GameSettings::MusicVolume() {
  return GetPrefs().ReadIntIn(kMusicKey, 0, kVolumeSteps, kDefaultMusic);
}

void GameSettings::SetMusicVolume(int steps) {
  GetPrefs().WriteInt(kMusicKey, Clamped(steps, 0, kVolumeSteps));
}

bool GameSettings::SoundOn() {
  return GetPrefs().ReadInt(kSoundKey, 0) == 0;
}

void GameSettings::SetSoundOn(bool on) {
  // The stored flag is inverted: 0 means on, so a player with no stored value has sound.
  GetPrefs().WriteInt(kSoundKey, on ? 0 : 1);
}

bool GameSettings::VibrationOn() {
  return GetPrefs().ReadIntIn(kVibrationKey, 0, 1, 1) != 0;
}

void GameSettings::SetVibrationOn(bool on) {
  GetPrefs().WriteInt(kVibrationKey, on ? 1 : 0);
}

void GameSettings::Buzz(float seconds) {
  // The engine check comes first, so without an engine neither the preferences nor the app are
  // touched.
  if (Engine::Exists() && VibrationOn()) GetApp().Vibrate(seconds);
}

bool GameSettings::StickOnRight() {
  return GetPrefs().ReadIntIn(kStickKey, 0, 1, 0) != 0;
}

void GameSettings::SetStickOnRight(bool right) {
  GetPrefs().WriteInt(kStickKey, right ? 1 : 0);
}

int GameSettings::ControlSize() {
  return GetPrefs().ReadIntIn(kSizeKey, kControlSizeMin, kControlSizeMax, 100);
}

void GameSettings::SetControlSize(int percent) {
  GetPrefs().WriteInt(kSizeKey, Clamped(percent, kControlSizeMin, kControlSizeMax));
}

int GameSettings::ControlOpacity() {
  return GetPrefs().ReadIntIn(kOpacityKey, kOpacityMin, kOpacityMax, 100);
}

void GameSettings::SetControlOpacity(int percent) {
  GetPrefs().WriteInt(kOpacityKey, Clamped(percent, kOpacityMin, kOpacityMax));
}

std::string GameSettings::KeysText(const KeyBindings& bindings) {
  std::string text;
  for (KeyAction action : KeyBindings::kAll) {
    if (!text.empty()) text += ';';
    text += KeyBindings::ActionName(action);
    text += '=';
    // Each slot gets its place even when empty, so a key in the second slot keeps its position
    // when the text is parsed again.
    for (int slot = 0; slot < KeyBindings::kSlots; ++slot) {
      if (slot > 0) text += ',';
      text += bindings.Key(action, slot);
    }
  }
  return text;
}

// Every action must appear exactly once, in any order, and a key may be left empty. On failure
// `out` is untouched and `fault` holds a phrase that continues a sentence about the stored value.
bool GameSettings::ParseKeys(const std::string& text, KeyBindings& out, std::string& fault) {
  if (text.size() > kMaxKeysText) {
    fault = "is longer than " + std::to_string(kMaxKeysText) + " characters";
    return false;
  }
  KeyBindings read;
  // Starts from no keys, so that slots the text leaves empty stay empty and no earlier binding
  // clashes with one being read.
  read.ClearAll();
  bool seen[KeyBindings::kActions] = {};
  for (const std::string& entry : Split(text, ';')) {
    const std::size_t eq = entry.find('=');
    // An entry without '=' counts as an unknown action. This also rejects an empty text and a ';'
    // at the end, since both give an empty entry.
    const auto action = eq == std::string::npos
                            ? std::nullopt
                            : KeyBindings::ParseAction(std::string_view(entry).substr(0, eq));
    if (!action) {
      fault = "has \"" + entry.substr(0, 32) + "\", not Action=Key,Key";
      return false;
    }
    if (seen[static_cast<int>(*action)]) {
      fault = "names " + std::string(KeyBindings::ActionName(*action)) + " twice";
      return false;
    }
    seen[static_cast<int>(*action)] = true;
    const std::vector<std::string> keys = Split(entry.substr(eq + 1), ',');
    if (keys.size() > static_cast<std::size_t>(KeyBindings::kSlots)) {
      fault = "gives " + std::string(KeyBindings::ActionName(*action)) + " more than two keys";
      return false;
    }
    for (std::size_t slot = 0; slot < keys.size(); ++slot) {
      if (keys[slot].empty()) continue;
      // Stays empty when PlainName refuses the name, because Bind is then not called; the message
      // below uses that to tell a bad name from a key already held by an action.
      std::optional<KeyAction> holder;
      if (!PlainName(keys[slot]) ||
          !read.Bind(*action, static_cast<int>(slot), keys[slot], &holder)) {
        fault = holder
                    ? "gives " + keys[slot] + " to both " +
                          std::string(KeyBindings::ActionName(*holder)) + " and " +
                          std::string(KeyBindings::ActionName(*action))
                    : "has a key name that cannot be bound: \"" + keys[slot].substr(0, 32) + "\"";
        return false;
      }
    }
  }
  for (KeyAction action : KeyBindings::kAll) {
    if (!seen[static_cast<int>(action)]) {
      fault = "lacks " + std::string(KeyBindings::ActionName(action));
      return false;
    }
  }
  out = read;
  return true;
}

void GameSettings::LoadKeys(KeyBindings& bindings) {
  Preferences& prefs = GetPrefs();
  // No stored keys is not a fault: `bindings` stays as the caller passed it, without a warning.
  if (!prefs.Contains(kKeysKey)) return;
  // The fallback ReadString is given, used to recognise a value that is not text. It has no '=',
  // so ParseKeys would refuse it anyway and no usable text is mistaken for it.
  constexpr std::string_view kNotText = "\x01";
  const std::string text = prefs.ReadString(kKeysKey, kNotText);
  std::string fault = text == kNotText ? "is not a text" : "";
  KeyBindings read;
  if (fault.empty() && ParseKeys(text, read, fault)) {
    bindings = read;
    return;
  }
  prefs.WarnUnusable(kKeysKey, fault + "; using the default keys");
  bindings.ResetToDefaults();
}

void GameSettings::SaveKeys(const KeyBindings& bindings) {
  GetPrefs().WriteString(kKeysKey, KeysText(bindings));
}

bool GameSettings::HowToPlaySeen() {
  return GetPrefs().ReadIntIn(kHowToPlayKey, 0, 1, 0) != 0;
}

void GameSettings::SetHowToPlaySeen() {
  GetPrefs().WriteInt(kHowToPlayKey, 1);
}

}  // namespace bf
