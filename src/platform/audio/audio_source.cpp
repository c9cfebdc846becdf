/*
 * Remembers the id of the voice this source started last and hands the work to the scene's audio
 * output, looked up on each use; 0 means there is no voice.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_output.h"
#include "platform/core/scene.h"

namespace bf {

AudioOutput* AudioSource::Output() const {
  return GetObject().GetScene().Service<AudioOutput>();
}

void AudioSource::Play() {
  AudioOutput* out = Output();
  if (!out) return;  // a bare scene has no sound card
  // Stopped first, since its id is about to be overwritten.
  if (voice_) out->Stop(voice_);
  voice_ = clip ? out->Play(*clip, volume, loop) : 0;
}

void AudioSource::Stop() {
  if (voice_) {
    if (AudioOutput* out = Output()) out->Stop(voice_);
  }
  voice_ = 0;
}

bool AudioSource::IsPlaying() const {
  if (!voice_) return false;
  AudioOutput* out = Output();
  return out && out->IsPlaying(voice_);
}

}  // namespace bf
