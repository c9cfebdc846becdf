#pragma once
// Plays every short sound effect and the battle-start tune, on reused voices.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/static_resets.h"
#include "ui/sound_effect.h"

namespace bf {

/// Every request reads the "OnSound" switch (0 = on) from the preferences; when it is off
/// nothing new starts. Voices are reused when idle and added when all are busy.
class SoundController : public Component {
 public:
  /// Carries the start tune.
  AudioSource* AudioStartGame = nullptr;
  /// The single live controller; empty until one is created.
  static inline Handle<SoundController> Intance;
  static inline const bool staticsReset_ = StaticResets::Add([] { Intance = {}; });
  /// Indexed effects, one for each SoundEffect.
  std::vector<const AudioClip*> Clips;
  /// The voices; never shrinks.
  std::vector<AudioSource*> AudioSources;
  const AudioClip* ClickSound = nullptr;
  const AudioClip* SoundTangMang = nullptr;
  const AudioClip* SoundAnItem = nullptr;
  const AudioClip* SoundHienItem = nullptr;

  void OnCreate() override;

  void PlayStartSound();
  void StopStartSound();
  /// Effect `id` of Clips; an index outside the list throws std::out_of_range.
  void PlayerSoundEffect(int id);
  void PlayerSoundEffect(SoundEffect effect) { PlayerSoundEffect(static_cast<int>(effect)); }
  void PlayerSoundEffect(const AudioClip* clip);
  /// The first idle voice, or a new one, loaded with `clip`.
  AudioSource* GetAudioSource(const AudioClip* clip);

  /// Plays on the live controller, if there is one: the one way game code plays a sound.
  static void Play(SoundEffect effect);
  static void Play(const AudioClip* SoundController::*clip);

  /// True when the stored switch lets sound play.
  static bool SoundOn();

 private:
  // Effects play at the stored effects volume, the tune at the music volume.
  void PlayOnVoice(const AudioClip* clip);
};

}  // namespace bf
