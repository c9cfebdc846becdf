#pragma once
// A small chip-style synthesiser: square, triangle and noise voices with envelopes and pitch
// glides, mixed into one clip. The game's sounds are parameter sets for it, made at start-up.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace bf {

enum class Waveform { Square, Triangle, Noise };

/// One voice of a sound: a waveform under an envelope, placed in time within the clip.
struct SynthVoice {
  Waveform wave = Waveform::Square;
  float start = 0;         ///< seconds from the clip's start
  float duration = 0.1f;   ///< seconds the voice sounds, its release included
  float freqStart = 440;   ///< Hz at the start (for noise: how often the noise changes)
  float freqEnd = 440;     ///< Hz at the end; the pitch glides exponentially between them
  float duty = 0.5f;       ///< high part of a square wave's cycle, 0..1
  float volume = 1;        ///< relative to the other voices of the sound
  float attack = 0.002f;   ///< seconds to full level
  float decay = 0;         ///< seconds from full level down to `sustain`
  float sustain = 1;       ///< level held after the decay, 0..1
  float release = 0.01f;   ///< seconds of fade at the end of `duration`
  float vibratoHz = 0;     ///< pitch wobble rate
  float vibratoDepth = 0;  ///< pitch wobble in semitones
};

/// A sound effect: voices mixed into one clip of `length` seconds, scaled to `peak`.
struct SynthPatch {
  std::string name;
  float length = 0.2f;
  float peak = 0.7f;  ///< loudest sample as a fraction of full scale; keeps clips unclipped
  std::vector<SynthVoice> voices;
};

/// A note of a tune: a MIDI number (69 is A 440 Hz) or a rest (negative), for some beats.
struct SynthNote {
  int midi = -1;
  float beats = 1;
};

/// One line of a tune: every note is played with `voice` (its start, duration and pitch are
/// taken from the note); `gate` is the sounding part of each note's length.
struct SynthTrack {
  SynthVoice voice;
  float gate = 0.85f;
  std::vector<SynthNote> notes;
};

/// A tune: tracks played together at `bpm` beats per minute into a clip of `length` seconds.
struct SynthTune {
  std::string name;
  float bpm = 120;
  float length = 4;
  float peak = 0.7f;
  std::vector<SynthTrack> tracks;
};

/// Renders patches and tunes. Deterministic: the same parameters give the same samples.
class Synth {
 public:
  /// The effect as a clip at 44100 Hz.
  static AudioClip Render(const SynthPatch& patch);
  /// The tune as a clip at 44100 Hz.
  static AudioClip Render(const SynthTune& tune);
  /// The same clips, rendered when a sound card first needs them (see AudioClip::Prepare).
  static AudioClip RenderLater(const SynthPatch& patch);
  static AudioClip RenderLater(const SynthTune& tune);
  /// The patch a tune becomes: one voice per note.
  static SynthPatch ToPatch(const SynthTune& tune);
  /// Reads notes written as "c5:0.5 e5 g#5:2 -:1" (name, octave, optional ":beats"; "-" is a
  /// rest; one beat when no beats are given). False and `error` filled on a fault.
  static bool ParseNotes(std::string_view text, std::vector<SynthNote>* notes, std::string* error);
  /// Frequency of a MIDI note in Hz.
  static float NoteHz(int midi);
};

}  // namespace bf
