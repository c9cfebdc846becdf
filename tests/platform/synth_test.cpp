#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/wav_writer.h"

namespace bf {
namespace {

// Largest magnitude in the half-open range from..to. The end is cut to the clip's size, so the
// default covers the whole clip, and an empty range gives 0.
int Peak(const AudioClip& clip, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int peak = 0;
  const std::size_t end = std::min(to, clip.samples.size());
  for (std::size_t i = from; i < end; ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(clip.samples[i])));
  }
  return peak;
}

// Counts neighbouring samples on different sides of zero, with zero itself on the positive side:
// 3, 0, -2, 1 has two changes. Unlike in Peak, the end is not clamped, so it must not exceed the
// number of samples.
int SignChanges(const AudioClip& clip, std::size_t from, std::size_t to) {
  int changes = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((clip.samples[i] >= 0) != (clip.samples[i - 1] >= 0)) ++changes;
  }
  return changes;
}

// A patch with a single voice that fills it from start to end and peaks at 0.5. Equal from and to
// frequencies give a steady pitch, different ones a glide.
SynthPatch Tone(Waveform wave, float from, float to, float length = 1) {
  SynthPatch patch{"tone", length, 0.5f, {}};
  SynthVoice v;
  v.wave = wave;
  v.duration = length;
  v.freqStart = from;
  v.freqEnd = to;
  patch.voices.push_back(v);
  return patch;
}

TEST(SynthTest, ClipHasTheLengthAndPeakAskedFor) {
  const AudioClip clip = Synth::Render(Tone(Waveform::Square, 441, 441, 0.5f));
  EXPECT_EQ(clip.sampleRate, 44100);
  EXPECT_EQ(clip.samples.size(), 22050u);
  EXPECT_EQ(Peak(clip), 16384);  // 0.5 of full scale
}

TEST(SynthTest, PitchFollowsTheFrequencyAndItsGlide) {
  // Square and triangle cross zero twice a cycle.
  for (Waveform wave : {Waveform::Square, Waveform::Triangle}) {
    const AudioClip steady = Synth::Render(Tone(wave, 441, 441));
    // 441 cycles in one second, two crossings each, make 882; the margin covers the edges.
    EXPECT_NEAR(SignChanges(steady, 0, 44100), 882, 4);
    const AudioClip falling = Synth::Render(Tone(wave, 1000, 250));
    // Compares the first and the last tenth of a second. The pitch falls to a quarter, so asking
    // for a factor of two leaves room for the glide inside each window.
    EXPECT_GT(SignChanges(falling, 0, 4410), 2 * SignChanges(falling, 39690, 44100));
  }
  // Noise changes at about its rate; a falling rate changes less and less often.
  const AudioClip noise = Synth::Render(Tone(Waveform::Noise, 8000, 500));
  EXPECT_GT(SignChanges(noise, 0, 4410), 4 * SignChanges(noise, 39690, 44100));
}

TEST(SynthTest, VoicesSoundOnlyInTheirTimeAndFadeOut) {
  SynthPatch patch{"late", 1.0f, 0.8f, {}};
  SynthVoice v;
  // At 44100 samples a second the voice covers samples 22050 to 33075, which are the bounds used
  // below.
  v.start = 0.5f;
  v.duration = 0.25f;
  v.release = 0.05f;
  patch.voices.push_back(v);
  const AudioClip clip = Synth::Render(patch);
  EXPECT_EQ(Peak(clip, 0, 22050), 0);
  EXPECT_GT(Peak(clip, 22050, 33075), 0);
  EXPECT_EQ(Peak(clip, 33075), 0);
  // The last few milliseconds of the voice are inside its release.
  EXPECT_LT(Peak(clip, 33000, 33075), Peak(clip, 22050, 33075) / 10);
}

TEST(SynthTest, RenderingIsDeterministicAndSilencePatchesStaySilent) {
  const SynthPatch patch = Tone(Waveform::Noise, 3000, 300);
  // Noise has to repeat exactly, so one render must not affect the next.
  EXPECT_EQ(Synth::Render(patch).samples, Synth::Render(patch).samples);
  const AudioClip empty = Synth::Render(SynthPatch{"empty", 0.1f, 0.7f, {}});
  EXPECT_EQ(empty.samples.size(), 4410u);
  EXPECT_EQ(Peak(empty), 0);
}

TEST(SynthTest, TunesPlaceNotesOnTheBeat) {
  SynthTune tune;
  tune.bpm = 120;  // half a second a beat
  tune.length = 2;
  SynthTrack track;
  // The first note takes beat 0 and the rest beats 1 and 2, so a5 starts on beat 3, at 1.5
  // seconds. The rest makes no voice of its own.
  ASSERT_TRUE(Synth::ParseNotes("a4 -:2 a5", &track.notes, nullptr));
  tune.tracks.push_back(track);
  const SynthPatch patch = Synth::ToPatch(tune);
  ASSERT_EQ(patch.voices.size(), 2u);
  EXPECT_FLOAT_EQ(patch.voices[0].start, 0.0f);
  EXPECT_FLOAT_EQ(patch.voices[1].start, 1.5f);
  EXPECT_FLOAT_EQ(patch.voices[1].freqStart, 880.0f);
  EXPECT_FLOAT_EQ(patch.voices[0].duration, 0.5f * track.gate);
  EXPECT_EQ(Synth::Render(tune).samples.size(), 88200u);
}

TEST(SynthTest, NotesParseOrExplainTheirFault) {
  struct Case {
    const char* text;
    int midi;
    float beats;
  };
  // A note without a length lasts one beat, letters may be of either case, and a rest has midi -1.
  // In "bb3" the second b is a flat: one below B3, which is 59, gives 58.
  for (const Case& c : {Case{"a4", 69, 1}, Case{"C5:0.5", 72, 0.5f}, Case{"g#5:2", 80, 2},
                        Case{"bb3", 58, 1}, Case{"-:3", -1, 3}}) {
    std::vector<SynthNote> notes;
    std::string error;
    ASSERT_TRUE(Synth::ParseNotes(c.text, &notes, &error)) << c.text << ": " << error;
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].midi, c.midi) << c.text;
    EXPECT_FLOAT_EQ(notes[0].beats, c.beats) << c.text;
  }
  for (const char* bad : {"h4", "c", "c55", "c5:0", "c5:x", "c5:"}) {
    std::vector<SynthNote> notes;
    std::string error;
    // A valid note comes first, so the message has to quote the note at fault and not just the
    // start of the text.
    EXPECT_FALSE(Synth::ParseNotes(std::string("a4 ") + bad, &notes, &error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

TEST(WavWriterTest, HeaderDescribesMono16BitAndSamplesFollowLittleEndian) {
  AudioClip clip;
  clip.samples = {0, 1, -2, 32767};
  const std::vector<std::uint8_t> wav = EncodeWav(clip);
  ASSERT_EQ(wav.size(), 44u + 8u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(wav[22], 1);  // channels
  // The rate is stored low byte first; 44100 fits in the three bytes read here.
  EXPECT_EQ(wav[24] | (wav[25] << 8) | (wav[26] << 16), 44100);
  EXPECT_EQ(wav[34], 16);  // bits
  EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
  EXPECT_EQ(wav[40], 8);
  // In two's complement -2 is 0xFFFE, written as FE FF, and 32767 is 0x7FFF, written as FF 7F.
  EXPECT_EQ((std::vector<std::uint8_t>(wav.begin() + 44, wav.end())),
            (std::vector<std::uint8_t>{0, 0, 1, 0, 0xFE, 0xFF, 0xFF, 0x7F}));
}

}  // namespace
}  // namespace bf
