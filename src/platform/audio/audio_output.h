#pragma once
// The sound card as the engine sees it: voices that play clips. Back ends implement it.

#include "platform/audio/audio_clip.h"

namespace bf {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Starts `clip` on a new voice; returns its id (never 0).
  virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  /// Called once a frame with the real time that passed.
  virtual void Advance(float unscaledSeconds) = 0;
};

}  // namespace bf
