/*
 * Flips the stored sound switch and draws its icon; a switch never stored reads as 0, which is on.
 */
#include "ui/state_menu.h"

#include "platform/engine.h"
#include "platform/ui/ui_image.h"
#include "services/api.h"

namespace bf {

namespace {
constexpr const char* kSoundKey = "OnSound";
}

void StateMenu::OnActivate() {
  (void)_state;
  ChangeSoundImg();
}

void StateMenu::OnButtonSoundClick() {
  Preferences& prefs = GetPrefs();
  prefs.WriteInt(kSoundKey, prefs.ReadInt(kSoundKey, 0) == 0 ? 1 : 0);
  ChangeSoundImg();
}

void StateMenu::ChangeSoundImg() {
  // Reads the preference afresh on each call, so a change made elsewhere shows the next time.
  if (ImgSound) ImgSound->sprite = GetPrefs().ReadInt(kSoundKey, 0) != 0 ? ImgSoundOff : ImgSoundOn;
}

void StateMenu::OnButtonRateClick() {
  if (API* api = API::Instance.Get()) api->GoToGame();
}

}  // namespace bf
