#pragma once
// The player's settings, as the preferences keep them: sound, vibration, the touch layout and
// the keys. Each read checks the stored value; one that is not usable reads the default with
// one log line and stays stored as it was until the player sets it.

#include <string>

namespace bf {

class KeyBindings;

class GameSettings {
 public:
  static constexpr int kVolumeSteps = 10;
  static constexpr int kControlSizeMin = 60, kControlSizeMax = 140;  ///< percent
  static constexpr int kOpacityMin = 30, kOpacityMax = 100;          ///< percent
  static constexpr int kPercentStep = 10;
  static constexpr int kDefaultEffects = 8, kDefaultMusic = 6;

  static constexpr const char* kEffectsKey = "EffectsVolume";
  static constexpr const char* kMusicKey = "MusicVolume";
  static constexpr const char* kSoundKey = "OnSound";
  static constexpr const char* kVibrationKey = "Vibration";
  static constexpr const char* kStickKey = "StickSide";
  static constexpr const char* kSizeKey = "ControlSize";
  static constexpr const char* kOpacityKey = "ControlOpacity";
  static constexpr const char* kKeysKey = "Keys";
  static constexpr const char* kHowToPlayKey = "HowToPlaySeen";

  /// 0..kVolumeSteps.
  static int EffectsVolume();
  static void SetEffectsVolume(int steps);
  static int MusicVolume();
  static void SetMusicVolume(int steps);
  /// The volumes as gains, 0..1.
  static float EffectsGain() { return static_cast<float>(EffectsVolume()) / kVolumeSteps; }
  static float MusicGain() { return static_cast<float>(MusicVolume()) / kVolumeSteps; }

  /// The sound switch ("OnSound" 0 is on; the stored value decides, any non-zero is off).
  static bool SoundOn();
  static void SetSoundOn(bool on);

  static bool VibrationOn();
  static void SetVibrationOn(bool on);
  /// Shakes the device for `seconds` when vibration is on and the device can.
  static void Buzz(float seconds);

  /// The stick on the right and fire on the left, for left-handed play.
  static bool StickOnRight();
  static void SetStickOnRight(bool right);
  /// Percent of the controls' size and opacity.
  static int ControlSize();
  static void SetControlSize(int percent);
  static int ControlOpacity();
  static void SetControlOpacity(int percent);

  /// Reads the stored keys into `bindings`; absent or unusable ones leave the defaults.
  static void LoadKeys(KeyBindings& bindings);
  /// Stores `bindings` ("Up=Up,W;Down=Down,S;...").
  static void SaveKeys(const KeyBindings& bindings);
  /// The text SaveKeys stores, and the reading of one (false with the fault named).
  static std::string KeysText(const KeyBindings& bindings);
  static bool ParseKeys(const std::string& text, KeyBindings& out, std::string& fault);

  /// Whether the how-to-play page has been shown once.
  static bool HowToPlaySeen();
  static void SetHowToPlaySeen();
};

}  // namespace bf
