#pragma once
// WAV files from clips, so synthesised sounds can be listened to and measured.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace bf {

/// The bytes of a mono 16-bit PCM WAV file holding the clip.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);
/// Writes the clip as a WAV file; false (logged) when the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace bf
