#pragma once
// The short buzzes of a battle, where the device has them and the player wants them.

namespace bf {

/// The preference that turns the buzzes off when set to 0 (on by default).
inline constexpr const char* kVibrationKey = "Vibration";
inline constexpr int kPlayerLostBuzzMs = 120;
inline constexpr int kCastleLostBuzzMs = 400;

/// Buzzes for `milliseconds` unless the "Vibration" preference is 0; a device without a
/// vibrator (a desktop) stays still.
void Vibrate(int milliseconds);

}  // namespace bf
