/*
 * Checks the game's sounds against the patches that describe them. BuildGameSounds hands out clips
 * that hold no samples yet, so ExpectPlayable looks at rate and length first, renders the clip
 * with Prepare, and only then has Measured read its peak and loudness. The second test renders the
 * start tune and slides a window along it in search of silence.
 */
#include "scene/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

struct Measure {
  int peak = 0;
  double rms = 0;
};

Measure Measured(const bf::AudioClip& clip) {
  Measure m;
  double sum = 0;
  for (std::int16_t s : clip.samples) {
    m.peak = std::max(m.peak, std::abs(static_cast<int>(s)));
    sum += static_cast<double>(s) * s;
  }
  // An empty clip measures 0 instead of dividing by zero. Dividing by 32768 puts full scale at 1,
  // so the 0.02 asked for below is about 655 sample steps.
  m.rms = clip.samples.empty() ? 0 : std::sqrt(sum / clip.samples.size()) / 32768.0;
  return m;
}

void ExpectPlayable(const bf::AudioClip& clip, float length, float peak) {
  SCOPED_TRACE(clip.name);
  EXPECT_EQ(clip.sampleRate, 44100);
  // Nothing is rendered until something plays it, yet its length is known.
  EXPECT_TRUE(clip.samples.empty());
  // A length is rounded to whole samples: 0.12345 s gives 5444.1, so 5444 samples.
  EXPECT_FLOAT_EQ(clip.Length(), std::lround(length * 44100) / 44100.0f);
  clip.Prepare();
  EXPECT_EQ(clip.samples.size(), static_cast<std::size_t>(std::lround(length * 44100)));
  const Measure m = Measured(clip);
  EXPECT_GT(m.rms, 0.02) << "too quiet to hear";
  EXPECT_LT(m.peak, 32767) << "clipped";
  EXPECT_NEAR(m.peak, peak * 32767, 2);
  // Ends quietly, so stopping at the clip's end does not click.
  EXPECT_LT(std::abs(clip.samples.back()), m.peak / 8);
}

TEST(GameSoundsTest, EverySoundIsAudibleUnclippedAndOfItsLength) {
  const GameSounds sounds = BuildGameSounds();
  ASSERT_EQ(sounds.effects.size(), static_cast<std::size_t>(kGameEffectCount));
  const auto& patches = GameEffectPatches();
  std::set<std::string> names;
  for (int i = 0; i < kGameEffectCount; ++i) {
    ExpectPlayable(sounds.effects[i], patches[i].length, patches[i].peak);
    EXPECT_LE(sounds.effects[i].Length(), 1.0f) << "effects are short";
    names.insert(sounds.effects[i].name);
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kGameEffectCount));
  const auto& named = GameNamedPatches();
  ASSERT_EQ(named.size(), 4u);
  // Same order as GameNamedPatches, since clip and patch are paired by index.
  const bf::AudioClip* clips[] = {&sounds.click, &sounds.powerUpCollected, &sounds.powerUpAppears,
                                  &sounds.item};
  for (int i = 0; i < 4; ++i) ExpectPlayable(*clips[i], named[i].length, named[i].peak);
  ExpectPlayable(sounds.startTune, GameStartTune().length, GameStartTune().peak);
  EXPECT_NEAR(sounds.startTune.Length(), 4.0f, 0.5f);
}

TEST(GameSoundsTest, TheTuneKeepsPlayingToItsLastBeat) {
  const bf::AudioClip tune = BuildGameSounds().startTune;
  tune.Prepare();
  // No silent gap of a quarter second or more before the end: it is one jingle, not a blip.
  const std::size_t window = 44100 / 4;
  // Windows of 11025 samples start every 5512, so a silence of about 0.375 s covers a whole window
  // wherever it begins. The last tenth of a second is left out.
  for (std::size_t from = 0; from + window < tune.samples.size() - 44100 / 10; from += window / 2) {
    int peak = 0;
    for (std::size_t i = from; i < from + window; ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(tune.samples[i])));
    }
    EXPECT_GT(peak, 1000) << "silent near " << from / 44100.0 << " s";
  }
}

}  // namespace
