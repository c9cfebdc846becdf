/*
 * Shows the controls that fit the input device last used. ShowControls runs on activation and on
 * each update, but rewrites the labels only when the device or the version of the key bindings
 * differs from what was last shown. The text comes from ControlsFor, which reads the stick side
 * and the bound keys at that moment.
 */
#include "ui/how_to_play_page.h"

#include "platform/engine.h"
#include "platform/ui/ui_text.h"
#include "ui/game_settings.h"
#include "ui/settings_page.h"

namespace bf {
namespace {

// Joins the bound keys of an action and skips empty slots, so a key in the second slot alone shows
// without a stray "OR".
std::string Keys(const KeyBindings& bindings, KeyAction action) {
  std::string text;
  for (int slot = 0; slot < KeyBindings::kSlots; ++slot) {
    const std::string& key = bindings.Key(action, slot);
    if (key.empty()) continue;
    if (!text.empty()) text += " OR ";
    text += SettingsPage::KeyTitle(key);
  }
  return text.empty() ? "NONE SET" : text;
}

}  // namespace

const char* HowToPlayPage::DeviceTitle(InputSource device) {
  switch (device) {
    case InputSource::Gamepad:
      return "CONTROLS: GAME PAD";
    case InputSource::Touch:
      return "CONTROLS: TOUCH";
    default:
      return "CONTROLS: KEYBOARD";
  }
}

std::vector<std::string> HowToPlayPage::ControlsFor(InputSource device) {
  if (device == InputSource::Gamepad) {
    return {"DRIVE: LEFT STICK OR D-PAD", "FIRE: THE SOUTH BUTTON (A)", "PAUSE: BACK",
            "MENUS: D-PAD MOVES, A PRESSES"};
  }
  if (device == InputSource::Touch) {
    const bool right = GameSettings::StickOnRight();
    return {right ? "DRIVE: THE STICK, LOWER RIGHT" : "DRIVE: THE STICK, LOWER LEFT",
            right ? "FIRE: THE ROUND BUTTON, LEFT" : "FIRE: THE ROUND BUTTON, RIGHT",
            "PAUSE: THE PAUSE BUTTON", "MENUS: TAP A BUTTON"};
  }
  // Any source other than a game pad or touch gets the keyboard lines, matching the default case
  // of DeviceTitle.
  const KeyBindings& b = Engine::Get().input.bindings;
  return {"DRIVE: " + Keys(b, KeyAction::Up) + " / " + Keys(b, KeyAction::Down),
          "      " + Keys(b, KeyAction::Left) + " / " + Keys(b, KeyAction::Right),
          "FIRE: " + Keys(b, KeyAction::Fire) + "   PAUSE: " + Keys(b, KeyAction::Pause),
          "MENUS: ARROWS MOVE, ENTER PRESSES"};
}

void HowToPlayPage::OnActivate() {
  // Forgets the device shown, so that opening the page writes the lines again. The stick side may
  // have changed since, and neither the device nor the bindings' version would tell of it.
  shown_ = InputSource::Script;
  ShowControls();
}

void HowToPlayPage::OnUpdate() {
  ShowControls();
}

void HowToPlayPage::ShowControls() {
  const Input& input = GetInput();
  const InputSource device = input.LastUsed();
  if (device == shown_ && input.bindings.Version() == bindingsShown_) return;
  shown_ = device;
  bindingsShown_ = input.bindings.Version();
  if (controlsTitle) controlsTitle->text = DeviceTitle(device);
  const std::vector<std::string> lines = ControlsFor(device);
  // Labels beyond the lines are blanked, so no text of another device stays behind; lines beyond
  // the labels are dropped.
  for (std::size_t i = 0; i < controlLines.size(); ++i) {
    if (controlLines[i]) controlLines[i]->text = i < lines.size() ? lines[i] : "";
  }
}

}  // namespace bf
