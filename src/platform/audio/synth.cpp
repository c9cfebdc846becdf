/*
 * Turns parameter sets into 16-bit samples. A tune first becomes a patch with one voice per
 * sounding note, so effects and tunes share one path: voices are added into a float buffer, which
 * is then scaled as a whole to the patch's peak. The deferred forms keep a copy of the patch and
 * do the same work later. ParseNotes turns text into the notes that a track holds.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace bf {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Level at t seconds into the voice. Attack, decay and sustain follow each other, and the release
// is multiplied on top, so it can overlap them in a short voice. With attack 0.1, decay 0.2 and
// sustain 0.5, t = 0.2 gives 1 - 0.5 * 0.1 / 0.2 = 0.75.
float Envelope(const SynthVoice& v, float t) {
  float level;
  if (v.attack > 0 && t < v.attack) {
    level = t / v.attack;
  } else if (v.decay > 0 && t < v.attack + v.decay) {
    level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
  } else {
    // Sustain counts only after a decay; without one the voice holds full level.
    level = v.decay > 0 ? v.sustain : 1;
  }
  const float left = v.duration - t;
  if (v.release > 0 && left < v.release) level *= std::max(0.0f, left / v.release);
  return level;
}

void AddVoice(const SynthVoice& v, std::vector<float>& mix, int rate) {
  const auto first = static_cast<long>(std::lround(v.start * rate));
  const auto count = static_cast<long>(std::lround(v.duration * rate));
  // The glide needs the ratio of two frequencies above 0, and count is a divisor below.
  if (count <= 0 || v.freqStart <= 0 || v.freqEnd <= 0) return;
  // The exponential glide as one factor a sample: no pow() in the loop.
  const double glide = std::pow(static_cast<double>(v.freqEnd) / v.freqStart, 1.0 / count);
  double base = v.freqStart;
  double phase = 0;
  // Noise from a 15-bit linear-feedback shift register; seeded the same every time so a
  // sound is the same at every start.
  std::uint32_t lfsr = 0x4A3Bu;
  float noise = 1;
  for (long i = 0; i < count; ++i) {
    const long n = first + i;
    double freq = base;
    // Moves on before the skip below, so a voice that starts ahead of the clip enters it at the
    // right pitch. From 440 to 880 Hz over 100 samples, each step multiplies by about 1.00696.
    base *= glide;
    if (n < 0) continue;
    if (n >= static_cast<long>(mix.size())) break;
    const float t = static_cast<float>(i) / rate;
    if (v.vibratoDepth != 0) {
      // A depth of 12 swings between half and double the frequency. Only freq changes, so the
      // wobble does not build up in base.
      freq *= std::pow(2.0, v.vibratoDepth / 12.0 * std::sin(kTwoPi * v.vibratoHz * t));
    }
    // Phase counts cycles: 441 Hz at a rate of 44100 adds 0.01 a sample. Summing it keeps the wave
    // free of jumps while the pitch moves.
    phase += freq / rate;
    float value = 0;
    switch (v.wave) {
      case Waveform::Square:
        value = (phase - std::floor(phase)) < v.duty ? 1.0f : -1.0f;
        break;
      case Waveform::Triangle: {
        const double p = phase - std::floor(phase);
        // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back.
        const double tri = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        // A 16-step triangle: the stair steps give it a hard, buzzy edge.
        value = static_cast<float>(std::round(tri * 7.5) / 7.5);
        break;
      }
      case Waveform::Noise:
        // The register shifts once per whole cycle and the value is held in between. It is a loop
        // because a frequency above the sample rate passes more than one cycle in a sample.
        while (phase >= 1) {
          phase -= 1;
          const std::uint32_t bit = (lfsr ^ (lfsr >> 1)) & 1u;
          lfsr = (lfsr >> 1) | (bit << 14);
          noise = (lfsr & 1u) ? 1.0f : -1.0f;
        }
        value = noise;
        break;
    }
    mix[static_cast<std::size_t>(n)] += value * v.volume * Envelope(v, t);
  }
}

}  // namespace

float Synth::NoteHz(int midi) {
  // Twelve notes double the frequency: 81 gives 880 Hz, 57 gives 220 Hz.
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

namespace {

std::size_t FramesOf(const SynthPatch& patch) {
  // A negative length gives an empty clip; cast directly, it would become a huge size.
  return static_cast<std::size_t>(std::max(0L, std::lround(patch.length * AudioClip::kSampleRate)));
}

}  // namespace

AudioClip Synth::Render(const SynthPatch& patch) {
  AudioClip clip;
  clip.name = patch.name;
  clip.sampleRate = AudioClip::kSampleRate;
  const std::size_t total = FramesOf(patch);
  std::vector<float> mix(total, 0.0f);
  for (const SynthVoice& voice : patch.voices) AddVoice(voice, mix, clip.sampleRate);
  float loudest = 0;
  for (float s : mix) loudest = std::max(loudest, std::fabs(s));
  // Scales quiet mixes up as well as loud ones down. A silent mix gets 0, which avoids dividing by
  // zero.
  const float scale = loudest > 0 ? std::clamp(patch.peak, 0.0f, 1.0f) * 32767.0f / loudest : 0;
  clip.samples.resize(total);
  for (std::size_t i = 0; i < total; ++i) {
    clip.samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * scale));
  }
  return clip;
}

SynthPatch Synth::ToPatch(const SynthTune& tune) {
  SynthPatch patch;
  patch.name = tune.name;
  patch.length = tune.length;
  patch.peak = tune.peak;
  const float beat = tune.bpm > 0 ? 60.0f / tune.bpm : 0.5f;
  for (const SynthTrack& track : tune.tracks) {
    float at = 0;
    for (const SynthNote& note : track.notes) {
      if (note.midi >= 0) {
        SynthVoice v = track.voice;
        v.start = at;
        // The gate shortens the sound, not the step to the next note: one beat at 120 bpm with
        // gate 0.85 sounds for 0.425 s, and the next note starts after 0.5 s.
        v.duration = note.beats * beat * track.gate;
        v.freqStart = v.freqEnd = NoteHz(note.midi);
        patch.voices.push_back(v);
      }
      at += note.beats * beat;
    }
  }
  return patch;
}

AudioClip Synth::Render(const SynthTune& tune) {
  return Render(ToPatch(tune));
}

AudioClip Synth::RenderLater(const SynthPatch& patch) {
  // The length comes from the same function that Render uses, so both agree. The patch is captured
  // by value because the caller's may be gone by then.
  return AudioClip::Deferred(patch.name, FramesOf(patch),
                             [patch] { return std::move(Render(patch).samples); });
}

AudioClip Synth::RenderLater(const SynthTune& tune) {
  return RenderLater(ToPatch(tune));
}

bool Synth::ParseNotes(std::string_view text, std::vector<SynthNote>* notes, std::string* error) {
  // Semitones above C, so that a and b come out highest in their octave.
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  // Filled apart from the caller's list, which stays untouched when a word is refused.
  std::vector<SynthNote> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    if (j == i) break;
    const std::string word(text.substr(i, j - i));
    i = j;
    auto fail = [&](const char* what) {
      if (error) *error = "note \"" + word + "\": " + what;
      return false;
    };
    const std::size_t colon = word.find(':');
    const std::string pitch = word.substr(0, colon);
    SynthNote note;
    if (colon != std::string::npos) {
      char* end = nullptr;
      const std::string beats = word.substr(colon + 1);
      note.beats = std::strtof(beats.c_str(), &end);
      // Written as a negated test so that NaN, which strtof accepts, is refused too.
      if (beats.empty() || *end != '\0' || !(note.beats > 0)) return fail("beats must be above 0");
    }
    if (pitch == "-") {
      note.midi = -1;
    } else {
      const char letter = static_cast<char>(
          std::tolower(static_cast<unsigned char>(pitch.empty() ? ' ' : pitch[0])));
      if (letter < 'a' || letter > 'g') return fail("expected a note a to g or \"-\"");
      std::size_t k = 1;
      int semitone = kSemitone[letter - 'a'];
      if (k < pitch.size() && pitch[k] == '#')
        semitone += 1, ++k;
      else if (k < pitch.size() && pitch[k] == 'b')
        semitone -= 1, ++k;
      if (k + 1 != pitch.size() || pitch[k] < '0' || pitch[k] > '9') {
        return fail("expected one octave digit after the note name");
      }
      // "a4" gives (4 + 1) * 12 + 9 = 69.
      note.midi = (pitch[k] - '0' + 1) * 12 + semitone;
    }
    out.push_back(note);
  }
  *notes = std::move(out);
  return true;
}

}  // namespace bf
