#pragma once
// The sound card as the engine sees it: voices that play clips. Back ends implement it.

#include "platform/audio_clip.h"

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

/// No sound card: keeps each voice's time, so "is playing" holds for the clip's length.
class HeadlessAudioOutput : public AudioOutput {
 public:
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
  Voice voices_[64] = {};
  int count_ = 0;
};

}  // namespace bf
