// The sound controller: the stored switch, voices reused and added, one controller only.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "scene/player_templates.h"
#include "ui/sound_controller.h"

namespace bf {
namespace {

// Drives a SoundController built into the scene of a live engine and checks which requests start a
// voice, how voices are reused, and what a second controller or a scene load does to the first.
// Each test gets a fresh engine and controller, and sound is a reference into that engine's scene.
// Playing counts only the busy voices in AudioSources; the source in AudioStartGame is checked on
// its own.
class SoundTest : public ::testing::Test {
 protected:
  // No voices set in the editor: the controller adds them as effects overlap.
  SoundTest() : sound(*BuildSoundController(engine.scene, 0).Get<SoundController>()) {}

  // Steps the engine in frames of 1/60 s until the summed time reaches the given seconds, so
  // voices get their time through the same Frame call as in play.
  void RunFor(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) engine.Frame(1.0f / 60);
  }
  int Playing() const {
    int n = 0;
    for (AudioSource* s : sound.AudioSources) n += s->IsPlaying() ? 1 : 0;
    return n;
  }

  // Must stay above sound: members are initialised in declaration order, and the constructor
  // builds the controller from engine.scene.
  Engine engine;
  SoundController& sound;
};

TEST_F(SoundTest, HoldsTheGamesClips) {
  EXPECT_EQ(SoundController::Intance.Get(), &sound);
  ASSERT_EQ(sound.Clips.size(), 11u);
  for (const AudioClip* clip : sound.Clips) EXPECT_GT(clip->Length(), 0.0f);
  for (const AudioClip* clip : {sound.ClickSound, sound.SoundTangMang, sound.SoundHienItem,
                                sound.SoundAnItem, sound.AudioStartGame->clip}) {
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 0.0f);
  }
  EXPECT_TRUE(sound.AudioSources.empty());
}

struct SwitchCase {
  const char* name;
  // False leaves the key unwritten and value unused, which keeps "Absent" distinct from a stored
  // 0.
  bool stored;
  int value;
  bool plays;
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << c.name;
}

class SoundSwitch : public SoundTest, public ::testing::WithParamInterface<SwitchCase> {};

// The stored number works as a mute: absent or 0 plays, while 1 and 7 both silence. Three requests
// give a count of 2 because the start sound has its own source.
TEST_P(SoundSwitch, GatesEveryRequest) {
  if (GetParam().stored) engine.prefs.WriteInt("OnSound", GetParam().value);
  sound.PlayStartSound();
  sound.PlayerSoundEffect(2);
  sound.PlayerSoundEffect(sound.ClickSound);
  EXPECT_EQ(sound.AudioStartGame->IsPlaying(), GetParam().plays);
  EXPECT_EQ(Playing(), GetParam().plays ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(OnSound, SoundSwitch,
                         ::testing::Values(SwitchCase{"Absent", false, 0, true},
                                           SwitchCase{"Zero", true, 0, true},
                                           SwitchCase{"One", true, 1, false},
                                           SwitchCase{"Other", true, 7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The switch is consulted when a sound is requested, not while one plays: clip 2 goes on, clip 3
// is refused, and the count stays 1.
TEST_F(SoundTest, SwitchingOffLetsWhatPlaysFinish) {
  sound.PlayerSoundEffect(2);
  engine.prefs.WriteInt("OnSound", 1);
  sound.PlayerSoundEffect(3);
  EXPECT_EQ(Playing(), 1);
  sound.StopStartSound();  // not playing: nothing happens
  EXPECT_EQ(Playing(), 1);
}

TEST_F(SoundTest, VoicesAreReusedWhenIdleAndAddedWhenBusy) {
  sound.PlayerSoundEffect(2);
  sound.PlayerSoundEffect(3);
  ASSERT_EQ(sound.AudioSources.size(), 2u);
  EXPECT_EQ(Playing(), 2);
  sound.PlayerSoundEffect(0);
  EXPECT_EQ(sound.AudioSources.size(), 3u);
  RunFor(5);  // every effect is shorter than that
  EXPECT_EQ(Playing(), 0);
  // All three voices are idle by now, so the next request must take the one at index 0 and swap
  // its clip instead of adding a fourth.
  AudioSource* first = sound.AudioSources[0];
  sound.PlayerSoundEffect(sound.SoundHienItem);
  EXPECT_EQ(sound.AudioSources.size(), 3u);
  EXPECT_TRUE(first->IsPlaying());
  EXPECT_EQ(first->clip, sound.SoundHienItem);
}

TEST_F(SoundTest, IndexOutsideTheListIsAnError) {
  // Eleven clips make 0 to 10 the valid indices, so 11 is the first one past the end.
  EXPECT_THROW(sound.PlayerSoundEffect(11), std::out_of_range);
  EXPECT_THROW(sound.PlayerSoundEffect(-1), std::out_of_range);
  EXPECT_EQ(Playing(), 0);
}

TEST_F(SoundTest, ASecondControllerRemovesItselfAndTheFirstKeepsItsVoices) {
  sound.PlayerSoundEffect(2);
  Object& second = BuildSoundController(engine.scene);
  // The frame gives the second controller its chance to go before the lookup by name, which must
  // then find the first.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(SoundController::Intance.Get(), &sound);
  EXPECT_EQ(engine.scene.Find("SoundController"), &sound.GetObject());
  (void)second;
  EXPECT_EQ(sound.AudioSources.size(), 1u);
  EXPECT_TRUE(sound.AudioSources[0]->IsPlaying());
}

TEST_F(SoundTest, SurvivesASceneLoad) {
  // The new scene's builder adds nothing, so a controller found after the load can only be the one
  // from before.
  engine.scene.RegisterScene("Other", [](Scene&) {});
  engine.scene.Load("Other");
  EXPECT_EQ(SoundController::Intance.Get(), &sound);
}

}  // namespace
}  // namespace bf
