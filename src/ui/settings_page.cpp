/*
 * Shows the stored settings and applies the player's changes. The toggles and SetDifficulty write
 * the new value first and then call Refresh, which redraws the labels, bars and buttons from the
 * stored state, so the page keeps no copy that could go stale. Remapping a key spans frames:
 * BeginRemap opens a capture, OnUpdate polls it through TakeCapturedKey, and the outcome is a new
 * binding, a refusal or no change. Meanwhile waiting_, action_ and slot_ hold the request.
 */
#include "ui/settings_page.h"

#include <cctype>
#include <cstdio>

#include "platform/engine.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "services/analytics_client.h"
#include "ui/game_settings.h"
#include "ui/setting_bar.h"
#include "ui/sound_controller.h"

namespace bf {

std::string SettingsPage::DifficultyNote(Difficulty::Level level) {
  char text[80];
  // %g drops trailing zeros: a factor of 1.5 reads X1.5 and a factor of 1 reads X1.
  std::snprintf(text, sizeof text, "TIME BETWEEN ENEMY SHOTS X%g%s",
                static_cast<double>(Difficulty::FirePeriodFactor(level)),
                level == Difficulty::Normal ? " (THE GAME AS MADE)" : "");
  return text;
}

const char* SettingsPage::AnalyticsSentence() {
  return "IT COUNTS APP STARTS AND THE STAGES PLAYED,\nWITH NO NAME, PLACE OR DEVICE ID.";
}

std::string SettingsPage::KeyTitle(const std::string& key) {
  if (key.empty()) return "-";
  std::string title;
  // toupper is undefined for negative values, which a plain char can hold, hence the unsigned
  // cast.
  for (char c : key) title += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return title;
}

void SettingsPage::OnActivate() {
  waiting_ = false;
  if (message) message->text = "CLICK A KEY TO CHANGE IT";
  Refresh();
}

void SettingsPage::OnDeactivate() {
  // A wait left open would swallow the next key of the game.
  if (waiting_ && Engine::Exists()) GetInput().bindings.CancelCapture();
  waiting_ = false;
}

void SettingsPage::OnUpdate() {
  if (waiting_) TakeCapturedKey();
}

void SettingsPage::Refresh() {
  for (const Value& v : values) {
    if (v.label && v.show) v.label->text = v.show();
  }
  for (SettingBar* bar : bars) {
    if (bar) bar->Show();
  }
  const KeyBindings& bindings = GetInput().bindings;
  for (const KeyButton& k : keys) {
    if (!k.label) continue;
    // Only the slot being remapped shows the question mark; the action's other slots keep showing
    // their keys.
    const bool asked = waiting_ && k.action == action_ && k.slot == slot_;
    k.label->text = asked ? "?" : KeyTitle(bindings.Key(k.action, k.slot));
  }
  const Difficulty::Level current = Difficulty::Current();
  for (const LevelButton& b : levels) {
    if (b.image) b.image->color = b.level == current ? selected : unselected;
  }
}

void SettingsPage::ToggleSound() {
  GameSettings::SetSoundOn(!GameSettings::SoundOn());
  // The switch is checked only when a sound starts, so a tune already playing must be stopped
  // here. Switching back on does not restart it.
  if (!GameSettings::SoundOn()) {
    if (SoundController* sound = SoundController::Intance.Get()) sound->StopStartSound();
  }
  Refresh();
}

void SettingsPage::ToggleVibration() {
  GameSettings::SetVibrationOn(!GameSettings::VibrationOn());
  // Switched on: a short buzz says it works.
  GameSettings::Buzz(0.15f);
  Refresh();
}

void SettingsPage::ToggleAnalytics() {
  AnalyticsClient::ToggleRecording();
  Refresh();
}

void SettingsPage::ToggleStickSide() {
  GameSettings::SetStickOnRight(!GameSettings::StickOnRight());
  Refresh();
}

void SettingsPage::SetDifficulty(Difficulty::Level level) {
  Difficulty::Set(level);
  Refresh();
}

void SettingsPage::BeginRemap(KeyAction action, int slot) {
  waiting_ = true;
  action_ = action;
  slot_ = slot;
  GetInput().bindings.BeginCapture();
  if (message) {
    message->text = "PRESS A KEY FOR " + KeyTitle(std::string(KeyBindings::ActionName(action))) +
                    " - ESC KEEPS IT";
  }
  Refresh();
}

void SettingsPage::TakeCapturedKey() {
  KeyBindings& bindings = GetInput().bindings;
  if (bindings.Capturing()) return;
  // Cleared before the key is judged, so a refusal ends the wait too and the player has to click
  // again.
  waiting_ = false;
  const std::string key = bindings.TakeCaptured();
  if (key.empty()) {
    if (message) message->text = "KEPT AS IT WAS";
  } else if (KeyBindings::Reserved(key)) {
    if (message) message->text = KeyTitle(key) + " BELONGS TO THE WINDOW; PICK ANOTHER";
  } else {
    std::optional<KeyAction> holder;
    // Keys are stored only after Bind accepts; on a refusal the holder, when set, names the action
    // in the message.
    if (bindings.Bind(action_, slot_, key, &holder)) {
      GameSettings::SaveKeys(bindings);
      if (message)
        message->text =
            KeyTitle(key) + " NOW " + KeyTitle(std::string(KeyBindings::ActionName(action_)));
    } else if (message) {
      message->text = KeyTitle(key) + " IS ALREADY " +
                      KeyTitle(holder ? std::string(KeyBindings::ActionName(*holder)) : "") +
                      "; PICK ANOTHER";
    }
  }
  Refresh();
}

void SettingsPage::ResetKeys() {
  KeyBindings& bindings = GetInput().bindings;
  // Ends a remap in progress first, so that no capture is left open after the reset.
  bindings.CancelCapture();
  waiting_ = false;
  bindings.ResetToDefaults();
  GameSettings::SaveKeys(bindings);
  if (message) message->text = "KEYS BACK TO THEIR DEFAULTS";
  Refresh();
}

void SettingsPage::PreviewEffects() {
  SoundController* sound = SoundController::Intance.Get();
  if (sound && sound->ClickSound) sound->PlayerSoundEffect(sound->ClickSound);
}

void SettingsPage::PreviewMusic() {
  SoundController* sound = SoundController::Intance.Get();
  if (!sound) return;
  // The volume is read when the tune starts, so it is stopped and started again to be heard at the
  // new one.
  sound->StopStartSound();
  sound->PlayStartSound();
}

}  // namespace bf
