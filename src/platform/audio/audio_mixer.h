#pragma once
// Mixes any number of voices of mono 16-bit clips into one output stream.

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace bf {

/// Not thread-safe by itself: the audio back end holds its device lock around every call.
/// The voice table has room for a battle's loudest moment from the start and grows only when
/// more voices play at once than that; mixing never allocates.
class AudioMixer {
 public:
  static constexpr std::size_t kUsualVoices = 32;
  explicit AudioMixer(int outputRate = AudioClip::kSampleRate) : outputRate_(outputRate) {
    voices_.reserve(kUsualVoices);
  }

  /// Starts `clip` (which must outlive the voice); returns the voice id, never 0.
  int Play(const AudioClip& clip, float volume, bool loop);
  void Stop(int voice);
  bool IsPlaying(int voice) const;
  int PlayingCount() const;
  /// Writes `frames` mono samples: every voice added, clipped to 16 bits; ended voices stop.
  void Mix(std::int16_t* out, int frames);

 private:
  struct Voice {
    int id = 0;
    const AudioClip* clip = nullptr;
    double position = 0;  // in clip samples
    double step = 1;      // clip samples per output sample
    float volume = 1;
    bool loop = false;
  };
  int outputRate_;
  int nextId_ = 1;
  std::vector<Voice> voices_;
};

}  // namespace bf
