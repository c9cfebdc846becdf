/*
 * Describes the game's effects, named clips and start tune as synthesiser parameters, and hands
 * them over as clips to be rendered later. Small helpers take and return voices by value, so that
 * they nest; the Make functions assemble voices into patches and tracks, and function-local
 * statics keep the results for the life of the program. BuildGameSounds reads both lists by
 * position, so the order in which patches are pushed is part of their contract.
 */
#include "scene/game_sounds.h"

#include <string>

#include "platform/core/assert.h"

namespace {

using bf::SynthPatch;
using bf::SynthVoice;
using bf::Waveform;

SynthVoice Voice(Waveform wave, float start, float duration, float freqStart, float freqEnd,
                 float volume = 1) {
  SynthVoice v;
  v.wave = wave;
  v.start = start;
  v.duration = duration;
  v.freqStart = freqStart;
  v.freqEnd = freqEnd;
  v.volume = volume;
  return v;
}

SynthVoice Decaying(SynthVoice v, float decay, float sustain = 0) {
  v.decay = decay;
  v.sustain = sustain;
  return v;
}

SynthVoice Duty(SynthVoice v, float duty) {
  v.duty = duty;
  return v;
}

// Short notes one after another, as chip sounds do arpeggios.
void AddNotes(SynthPatch& patch, Waveform wave, float duty, float start, float noteLength,
              std::initializer_list<float> hz, float volume = 1) {
  // Notes follow without gaps, so a patch must be at least start plus count times noteLength long:
  // seven notes of 0.06 s fill the 0.42 s of PowerUpCollected exactly.
  float at = start;
  for (float f : hz) {
    SynthVoice v = Duty(Voice(wave, at, noteLength, f, f, volume), duty);
    v.release = noteLength * 0.3f;
    patch.voices.push_back(v);
    at += noteLength;
  }
}

// An engine: a low buzz pulsed `pulses` times, so the clip loops without a seam.
SynthPatch Engine(const char* name, float length, int pulses, float hz, float peak) {
  SynthPatch p{name, length, peak, {}};
  // One pulse's share of the clip. EngineIdle has 0.48 / 6 = 0.08 s a pulse and EngineMove 0.36 /
  // 8 = 0.045 s, which makes the moving engine beat faster; pulses must not be zero.
  const float step = length / pulses;
  for (int i = 0; i < pulses; ++i) {
    // Starts 15 % above hz and falls to it within the pulse: 63.25 down to 55 for EngineIdle.
    SynthVoice buzz = Duty(Voice(Waveform::Square, i * step, step, hz * 1.15f, hz), 0.25f);
    buzz.attack = 0.004f;
    buzz.release = step * 0.5f;
    p.voices.push_back(buzz);
    SynthVoice rumble = Voice(Waveform::Noise, i * step, step * 0.6f, 900, 500, 0.35f);
    rumble.release = step * 0.4f;
    p.voices.push_back(rumble);
  }
  return p;
}

// The position in this list is the effect's index, noted beside each block. A patch inserted in
// the middle would shift those after it, so a new one goes where its SoundEffect value stands.
std::vector<SynthPatch> MakeEffects() {
  std::vector<SynthPatch> e;
  {  // 0 the player fires: a falling square chirp with a puff of noise
    SynthPatch p{"Fire", 0.16f, 0.6f, {}};
    p.voices.push_back(
        Duty(Decaying(Voice(Waveform::Square, 0, 0.12f, 1100, 260), 0.1f, 0.3f), 0.25f));
    p.voices.push_back(Decaying(Voice(Waveform::Noise, 0, 0.06f, 9000, 4000, 0.5f), 0.05f));
    e.push_back(p);
  }
  {  // 1 an enemy blown up by the bomb power-up: a long, deep blast
    SynthPatch p{"BombKill", 0.8f, 0.75f, {}};
    p.voices.push_back(Decaying(Voice(Waveform::Noise, 0, 0.8f, 3000, 120), 0.75f, 0));
    p.voices.push_back(Decaying(Voice(Waveform::Triangle, 0, 0.5f, 160, 40, 0.8f), 0.45f));
    e.push_back(p);
  }
  {  // 2 an explosion
    SynthPatch p{"Explosion", 0.55f, 0.75f, {}};
    p.voices.push_back(Decaying(Voice(Waveform::Noise, 0, 0.55f, 5000, 260), 0.5f, 0));
    p.voices.push_back(Decaying(Voice(Waveform::Triangle, 0, 0.3f, 130, 45, 0.7f), 0.28f));
    e.push_back(p);
  }
  {  // 3 an armoured tank hit: a metallic clank
    SynthPatch p{"ArmourHit", 0.18f, 0.6f, {}};
    // Squares at 1400 and 520 have no simple ratio between them, which makes the hit sound
    // metallic rather than tuned.
    p.voices.push_back(
        Duty(Decaying(Voice(Waveform::Square, 0, 0.16f, 1400, 1100), 0.14f), 0.125f));
    p.voices.push_back(Decaying(Voice(Waveform::Square, 0, 0.1f, 520, 480, 0.6f), 0.09f));
    p.voices.push_back(Decaying(Voice(Waveform::Noise, 0, 0.04f, 12000, 8000, 0.4f), 0.03f));
    e.push_back(p);
  }
  {  // 4 a brick hit: a short crumble
    SynthPatch p{"BrickHit", 0.14f, 0.55f, {}};
    p.voices.push_back(Decaying(Voice(Waveform::Noise, 0, 0.14f, 2600, 900), 0.12f));
    p.voices.push_back(Decaying(Voice(Waveform::Triangle, 0, 0.08f, 220, 110, 0.6f), 0.07f));
    e.push_back(p);
  }
  {  // 5 a steel hit: a bright ping that rings
    SynthPatch p{"SteelHit", 0.25f, 0.5f, {}};
    // Here the two pitched voices lie an octave apart, 1760 over 880, so they blend into one
    // ringing note.
    p.voices.push_back(
        Duty(Decaying(Voice(Waveform::Square, 0, 0.25f, 1760, 1700), 0.22f), 0.125f));
    p.voices.push_back(Decaying(Voice(Waveform::Triangle, 0, 0.2f, 880, 860, 0.7f), 0.18f));
    e.push_back(p);
  }
  e.push_back(Engine("EngineIdle", 0.48f, 6, 55, 0.4f));   // 6
  e.push_back(Engine("EngineMove", 0.36f, 8, 80, 0.45f));  // 7
  {                                                        // 8 pause: three quick rising notes
    SynthPatch p{"Pause", 0.3f, 0.4f, {}};
    AddNotes(p, Waveform::Square, 0.5f, 0, 0.1f, {988, 1319, 1976});
    e.push_back(p);
  }
  {  // 9 score tally tick
    SynthPatch p{"Tick", 0.05f, 0.45f, {}};
    p.voices.push_back(
        Duty(Decaying(Voice(Waveform::Square, 0, 0.045f, 1760, 1760), 0.04f), 0.25f));
    e.push_back(p);
  }
  {  // 10 a confirming button: two notes up
    SynthPatch p{"Confirm", 0.2f, 0.4f, {}};
    AddNotes(p, Waveform::Square, 0.5f, 0, 0.1f, {1047, 1568});
    e.push_back(p);
  }
  // Catches a missing or extra patch only; two patches in each other's places would pass.
  BF_ASSERT(e.size() == kGameEffectCount,
            "the effect list and kGameEffectCount disagree; add the effect to both");
  return e;
}

// BuildGameSounds takes these by number: 0 Click, 1 PowerUpCollected, 2 PowerUpAppears, 3 Item.
std::vector<SynthPatch> MakeNamed() {
  std::vector<SynthPatch> n;
  {
    SynthPatch p{"Click", 0.04f, 0.5f, {}};
    p.voices.push_back(Duty(Decaying(Voice(Waveform::Square, 0, 0.035f, 1500, 900), 0.03f), 0.5f));
    n.push_back(p);
  }
  {  // a power-up collected: a quick climbing arpeggio
    SynthPatch p{"PowerUpCollected", 0.42f, 0.4f, {}};
    AddNotes(p, Waveform::Square, 0.25f, 0, 0.06f, {523, 659, 784, 1047, 1319, 1568, 2093});
    n.push_back(p);
  }
  {  // a power-up appears: a sparkle, two high notes back and forth
    SynthPatch p{"PowerUpAppears", 0.36f, 0.5f, {}};
    AddNotes(p, Waveform::Triangle, 0.5f, 0, 0.045f,
             {1568, 2093, 1568, 2093, 1568, 2093, 2637, 3136});
    n.push_back(p);
  }
  {  // the item: a coin-like blip
    SynthPatch p{"Item", 0.22f, 0.45f, {}};
    AddNotes(p, Waveform::Square, 0.5f, 0, 0.07f, {1976});
    SynthVoice v = Duty(Voice(Waveform::Square, 0.07f, 0.15f, 2637, 2637), 0.5f);
    v.decay = 0.14f;
    v.sustain = 0;
    p.voices.push_back(v);
    n.push_back(p);
  }
  return n;
}

bf::SynthTrack Track(Waveform wave, float duty, float volume, float decay, float sustain,
                     const char* notes) {
  bf::SynthTrack track;
  track.voice.wave = wave;
  track.voice.duty = duty;
  track.voice.volume = volume;
  track.voice.decay = decay;
  track.voice.sustain = sustain;
  track.voice.release = 0.03f;
  std::string error;
  const bool ok = bf::Synth::ParseNotes(notes, &track.notes, &error);
  BF_ASSERT(ok, "a note of the start tune is mistyped (" + error + "); fix it in the tune text");
  return track;
}

bf::SynthTune MakeStartTune() {
  // Twelve beats at 180 per minute: four seconds, a march that climbs to a held top note.
  bf::SynthTune tune;
  tune.name = "StartTune";
  tune.bpm = 180;
  // Set by hand, not worked out from the notes: 12 beats x 60 / 180 = 4 s. A change of tempo or of
  // the beat count needs a new length.
  tune.length = 4.0f;
  tune.peak = 0.7f;
  // A note is its name and octave, then its beats after the colon; a dash is a rest. Each line of
  // text is four beats, the first one 5 x 0.5 + 1 + 0.5.
  tune.tracks.push_back(Track(Waveform::Square, 0.5f, 0.55f, 0.12f, 0.6f,
                              "g4:0.5 c5:0.5 e5:0.5 g5:0.5 e5:0.5 g5:1 -:0.5 "
                              "a4:0.5 d5:0.5 f5:0.5 a5:0.5 f5:0.5 a5:1 -:0.5 "
                              "b4:0.5 d5:0.5 g5:0.5 b5:0.5 c6:1.75 -:0.25"));
  tune.tracks.push_back(Track(Waveform::Square, 0.25f, 0.3f, 0.1f, 0.4f,
                              "e4:0.5 g4:0.5 c5:0.5 e5:0.5 c5:0.5 e5:1 -:0.5 "
                              "f4:0.5 a4:0.5 d5:0.5 f5:0.5 d5:0.5 f5:1 -:0.5 "
                              "g4:0.5 b4:0.5 d5:0.5 g5:0.5 e5:1.75 -:0.25"));
  // A note without a colon lasts one beat: ten of them, then 1.75 + 0.25, make twelve.
  tune.tracks.push_back(
      Track(Waveform::Triangle, 0.5f, 0.9f, 0, 1, "c3 g3 c3 g3 d3 a3 d3 a3 g2 b2 c3:1.75 -:0.25"));
  // A hit each half beat for ten beats, then a one-beat hit and a one-beat rest, to end with the
  // other tracks.
  bf::SynthTrack drums = Track(Waveform::Noise, 0.5f, 0.35f, 0.05f, 0,
                               "c8:0.5 c8:0.5 c8:0.5 c8:0.5 c8:0.5 c8:0.5 c8:0.5 c8:0.5 "
                               "c8:0.5 c8:0.5 c8:0.5 c8:0.5 c8:0.5 c8:0.5 c8:0.5 c8:0.5 "
                               "c8:0.5 c8:0.5 c8:0.5 c8:0.5 c8:1 -:1");
  drums.gate = 0.3f;
  tune.tracks.push_back(drums);
  return tune;
}

}  // namespace

// Built on the first call and kept, so the returned reference stays valid until the program ends.
const std::vector<bf::SynthPatch>& GameEffectPatches() {
  static const std::vector<bf::SynthPatch> patches = MakeEffects();
  return patches;
}

const std::vector<bf::SynthPatch>& GameNamedPatches() {
  static const std::vector<bf::SynthPatch> patches = MakeNamed();
  return patches;
}

const bf::SynthTune& GameStartTune() {
  static const bf::SynthTune tune = MakeStartTune();
  return tune;
}

GameSounds BuildGameSounds() {
  // Deferred: a headless run, or a silent sound card, never renders a sample.
  GameSounds sounds;
  // Pushed in list order, so effects[i] is the clip of patch i.
  for (const bf::SynthPatch& patch : GameEffectPatches()) {
    sounds.effects.push_back(bf::Synth::RenderLater(patch));
  }
  const auto& named = GameNamedPatches();
  // These numbers must follow the push order in MakeNamed; nothing checks them.
  sounds.click = bf::Synth::RenderLater(named[0]);
  sounds.powerUpCollected = bf::Synth::RenderLater(named[1]);
  sounds.powerUpAppears = bf::Synth::RenderLater(named[2]);
  sounds.item = bf::Synth::RenderLater(named[3]);
  sounds.startTune = bf::Synth::RenderLater(GameStartTune());
  return sounds;
}
