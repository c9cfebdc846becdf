#pragma once
// The game's sounds: parameter sets for the synthesiser, rendered when first played.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"
#include "ui/sound_effect.h"

/// Number of indexed effects (the sound controller's clip list, one per SoundEffect).
constexpr int kGameEffectCount = bf::kSoundEffectCount;

/// Every clip the sound controller holds.
struct GameSounds {
  std::vector<bf::AudioClip> effects;  ///< by SoundEffect, in its order
  bf::AudioClip click;                 ///< a button click
  bf::AudioClip powerUpCollected;      ///< the player takes a power-up
  bf::AudioClip powerUpAppears;        ///< a power-up is placed on the map
  bf::AudioClip item;                  ///< held by the controller, played by no code
  bf::AudioClip startTune;             ///< the battle-start jingle
};

/// The indexed effects' parameter sets, in index order.
const std::vector<bf::SynthPatch>& GameEffectPatches();
/// The named clips' parameter sets: click, power-up collected, power-up appears, item.
const std::vector<bf::SynthPatch>& GameNamedPatches();
/// The battle-start tune.
const bf::SynthTune& GameStartTune();

/// Every sound, each rendered (a few milliseconds in all) when a sound card first plays it or
/// AudioClip::Prepare() is called.
GameSounds BuildGameSounds();
