/*
 * Routes sound requests to one persistent controller, which plays each effect on an idle voice
 * from its pool. The static Play calls do nothing while no controller is live. The switch and the
 * volume are read as a sound starts, so a changed setting reaches the next sound, not one already
 * playing.
 */
#include "ui/sound_controller.h"

#include "platform/engine.h"
#include "ui/game_settings.h"

namespace bf {

void SoundController::OnCreate() {
  // A second controller destroys its own object and leaves the live one registered.
  if (SoundController* live = Intance.Get(); live && live != this) {
    GetObject().GetScene().Destroy(GetObject());
    return;
  }
  Intance = Handle<SoundController>(this);
  GetObject().SetPersistent(true);
}

bool SoundController::SoundOn() {
  return GetPrefs().ReadInt("OnSound", 0) == 0;
}

void SoundController::PlayStartSound() {
  if (!SoundOn() || !AudioStartGame) return;
  AudioStartGame->volume = GameSettings::MusicGain();
  AudioStartGame->Play();
}

void SoundController::StopStartSound() {
  if (AudioStartGame) AudioStartGame->Stop();
}

void SoundController::PlayerSoundEffect(int id) {
  if (!SoundOn()) return;
  const AudioClip* clip = Clips.at(static_cast<std::size_t>(id));
  PlayOnVoice(clip);
}

void SoundController::Play(SoundEffect effect) {
  if (SoundController* sound = Intance.Get()) sound->PlayerSoundEffect(effect);
}

void SoundController::Play(const AudioClip* SoundController::*clip) {
  if (SoundController* sound = Intance.Get()) sound->PlayerSoundEffect(sound->*clip);
}

void SoundController::PlayerSoundEffect(const AudioClip* clip) {
  if (SoundOn()) PlayOnVoice(clip);
}

void SoundController::PlayOnVoice(const AudioClip* clip) {
  AudioSource* voice = GetAudioSource(clip);
  voice->volume = GameSettings::EffectsGain();
  voice->Play();
}

AudioSource* SoundController::GetAudioSource(const AudioClip* clip) {
  for (AudioSource* source : AudioSources) {
    // The voice is handed out before it plays; until the caller starts it, the next request would
    // get the same one.
    if (!source->IsPlaying()) {
      source->clip = clip;
      return source;
    }
  }
  auto& source = GetObject().Add<AudioSource>();
  source.clip = clip;
  AudioSources.push_back(&source);
  return &source;
}

}  // namespace bf
