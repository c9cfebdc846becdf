#pragma once
// An audio source: plays one clip at a time through the engine's audio output.

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace bf {

class AudioOutput;

class AudioSource : public Component {
 public:
  /// The clip to play; the clip must outlive the source.
  const AudioClip* clip = nullptr;
  float volume = 1;
  bool loop = false;

  /// Starts the clip from its beginning (stopping what this source played before).
  void Play();
  void Stop();
  bool IsPlaying() const;
  void OnDestroy() override { Stop(); }

 private:
  AudioOutput* Output() const;
  int voice_ = 0;
};

}  // namespace bf
