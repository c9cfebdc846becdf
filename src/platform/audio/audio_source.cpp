#include "platform/audio/audio_source.h"

#include "platform/engine.h"

namespace bf {

void AudioSource::Play() {
  AudioOutput& out = Engine::Get().Audio();
  if (voice_) out.Stop(voice_);
  voice_ = clip ? out.Play(*clip, volume, loop) : 0;
}

void AudioSource::Stop() {
  if (voice_ && Engine::Exists()) Engine::Get().Audio().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::IsPlaying() const {
  return voice_ && Engine::Get().Audio().IsPlaying(voice_);
}

}  // namespace bf
