/*
 * Plays short clips whose samples are known through an AudioMixer and compares the mixed buffer
 * with sums worked out by hand. Play starts a voice and returns its id, Mix adds up the running
 * voices and moves them on by the number of samples asked for, and IsPlaying tells whether an id
 * still has sound left. A SilentAudioOutput takes the same Play call but is moved on in seconds,
 * without mixing.
 */
#include "platform/audio/audio_mixer.h"
#include "platform/audio/silent_audio_output.h"

#include <gtest/gtest.h>

#include <vector>

namespace bf {
namespace {

// All samples are equal, so a sum does not depend on how far a voice has got.
AudioClip Clip(std::int16_t value, int length) {
  AudioClip c;
  c.samples.assign(length, value);
  return c;
}

TEST(AudioMixer, AddsVoicesAndBendsLoudSumsIntoFullScale) {
  const AudioClip loud = Clip(20000, 100), quiet = Clip(1000, 100);
  AudioMixer mixer;
  mixer.Play(quiet, 1, false);
  mixer.Play(quiet, 0.5f, false);
  std::vector<std::int16_t> out(10);
  mixer.Mix(out.data(), 10);
  // 1000 at full volume plus 1000 at half volume.
  EXPECT_EQ(out[0], 1500);
  mixer.Play(loud, 1, false);
  mixer.Mix(out.data(), 10);
  const int one = out[0];
  EXPECT_EQ(one, 21500);  // below the knee a sum passes untouched
  mixer.Play(loud, 1, false);
  mixer.Mix(out.data(), 10);
  // The plain sum is now 20000 + 20000 + 1500 = 41500, too much for 16 bits. A wrapped sum would
  // come out negative.
  EXPECT_GT(out[0], one);    // louder stays louder...
  EXPECT_LE(out[0], 32767);  // ...and within full scale
  const AudioClip down = Clip(-20000, 100);
  AudioMixer negative;
  for (int i = 0; i < 3; ++i) negative.Play(down, 1, false);
  negative.Mix(out.data(), 10);
  // Three voices sum to -60000, which is bent towards -32767, the mirror of the positive limit.
  EXPECT_LT(out[0], -30000);
  EXPECT_GE(out[0], -32767);
}

TEST(AudioMixer, AVoiceEndsWithItsClipUnlessItLoops) {
  const AudioClip clip = Clip(100, 300);
  AudioMixer mixer;
  const int once = mixer.Play(clip, 1, false);
  const int looped = mixer.Play(clip, 1, true);
  std::vector<std::int16_t> out(1000);
  // Stops one sample short of the clip's 300, so the next single sample is the one that ends the
  // voice.
  mixer.Mix(out.data(), 299);
  EXPECT_TRUE(mixer.IsPlaying(once));
  mixer.Mix(out.data(), 1);
  EXPECT_FALSE(mixer.IsPlaying(once));
  mixer.Mix(out.data(), 1000);
  EXPECT_TRUE(mixer.IsPlaying(looped));
  EXPECT_EQ(out[999], 100);  // the loop wrapped around without a gap
  mixer.Stop(looped);
  EXPECT_FALSE(mixer.IsPlaying(looped));
  // The buffer still holds 100s, so a 0 shows that Mix overwrites it even with no voice left.
  mixer.Mix(out.data(), 10);
  EXPECT_EQ(out[0], 0);
}

TEST(AudioMixer, ManyVoicesAtOnceAndIdsAreNeverReused) {
  const AudioClip clip = Clip(10, 1000);
  AudioMixer mixer;
  std::vector<int> ids;
  for (int i = 0; i < 200; ++i) ids.push_back(mixer.Play(clip, 1, false));
  EXPECT_EQ(mixer.PlayingCount(), 200);
  std::vector<std::int16_t> out(4);
  mixer.Mix(out.data(), 4);
  EXPECT_EQ(out[0], 2000);
  mixer.Stop(ids[0]);
  const int fresh = mixer.Play(clip, 1, false);  // takes the freed slot, not the id
  EXPECT_NE(fresh, ids[0]);
  EXPECT_FALSE(mixer.IsPlaying(ids[0]));
  EXPECT_TRUE(mixer.IsPlaying(fresh));
  // 0 is not the id of a voice.
  EXPECT_FALSE(mixer.IsPlaying(0));
}

TEST(AudioMixer, AClipAtAnotherRateIsStepped) {
  AudioClip half = Clip(0, 100);
  half.sampleRate = AudioClip::kSampleRate / 2;
  for (int i = 0; i < 100; ++i) half.samples[i] = static_cast<std::int16_t>(i);
  AudioMixer mixer;
  const int id = mixer.Play(half, 1, false);
  std::vector<std::int16_t> out(200);
  mixer.Mix(out.data(), 199);
  EXPECT_EQ(out[0], 0);
  // At half the rate a clip sample lasts two output samples: output 2 reads sample 1, output 198
  // reads sample 99, and 100 samples last for 200 outputs.
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[198], 99);
  EXPECT_TRUE(mixer.IsPlaying(id));
  mixer.Mix(out.data(), 1);
  EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(AudioMixer, DeferredClipIsMadeOnceByTheFirstMixingPlayAndNeverByASilentCard) {
  int made = 0;
  const AudioClip clip = AudioClip::Deferred("beep", 4410, [&made] {
    ++made;
    return std::vector<std::int16_t>(4410, 100);
  });
  SilentAudioOutput silent;
  const int voice = silent.Play(clip, 1, false);
  // 0.09 s ends just before the clip does, and the 0.02 s that follow carry it past its end.
  silent.Advance(0.09f);
  EXPECT_TRUE(silent.IsPlaying(voice));  // its length is known without its samples
  silent.Advance(0.02f);
  EXPECT_FALSE(silent.IsPlaying(voice));
  EXPECT_EQ(made, 0);
  AudioMixer mixer(AudioClip::kSampleRate);
  mixer.Play(clip, 1, false);
  mixer.Play(clip, 1, false);
  // The second Play finds the samples already made. Both voices then add up to 100 + 100 = 200.
  EXPECT_EQ(made, 1);
  std::int16_t out[8];
  mixer.Mix(out, 8);
  EXPECT_EQ(out[0], 200);
}

}  // namespace
}  // namespace bf
