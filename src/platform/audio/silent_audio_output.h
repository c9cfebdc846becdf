#pragma once
// A sound card that plays nothing but keeps time: the default output, and the headless one.

#include <vector>

#include "platform/audio/audio_output.h"

namespace bf {

/// No sound card: keeps each voice's time, so "is playing" holds for the clip's length.
class SilentAudioOutput : public AudioOutput {
 public:
  SilentAudioOutput() { voices_.reserve(kUsualVoices); }
  int Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void Advance(float unscaledSeconds) override { now_ += unscaledSeconds; }

 private:
  struct Voice {
    int id;
    double end;
    bool loop;
  };
  double now_ = 0;
  int nextId_ = 1;
  // Room for a battle's loudest moment; grows only past it, then reuses finished voices.
  static constexpr std::size_t kUsualVoices = 32;
  std::vector<Voice> voices_;
};

}  // namespace bf
