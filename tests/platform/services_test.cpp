// Input, random draws, URLs, asset paths and the log: the engine's small services.

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/silent_audio_output.h"
#include "platform/core/application.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"
#include "support/log_capture.h"

namespace bf {
namespace {

// Checks the engine's small services one by one, mostly without building an Engine. In the input
// tests, sources send axis and button states, and BeginFrame settles what came in since the last
// frame, including presses and pushes already let go. The getters are then asked for that frame,
// so a test that skips BeginFrame would miss those short events. The URL, log and audio tests put
// their own receiver behind the service, to see what gets through and what is refused.
TEST(Input, AxesCombineSourcesAndAreExactlyZeroWhenReleased) {
  Input input;
  input.SetAxis(InputSource::Keyboard, "Horizontal", 1);
  input.SetAxis(InputSource::Touch, "Horizontal", -0.4f);
  // The sources are not added up, which would give 0.6: the full keyboard push wins, and the touch
  // value shows once the keyboard lets go.
  EXPECT_EQ(input.GetAxis("Horizontal"), 1);
  input.SetAxis(InputSource::Keyboard, "Horizontal", 0);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.4f);
  input.SetAxis(InputSource::Touch, "Horizontal", 0);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
}

TEST(Input, ButtonDownOnOneFrameHeldOnEveryFrameAndQuickTapsCount) {
  Input input;
  input.SetButton(InputSource::Keyboard, "Fire1", true);
  input.BeginFrame();
  EXPECT_TRUE(input.GetButtonDown("Fire1"));
  EXPECT_TRUE(input.GetButton("Fire1"));
  // Nothing was sent in between, so only the press itself ends here; the held state carries over.
  input.BeginFrame();
  EXPECT_FALSE(input.GetButtonDown("Fire1"));
  EXPECT_TRUE(input.GetButton("Fire1"));
  input.SetButton(InputSource::Keyboard, "Fire1", false);
  input.BeginFrame();
  EXPECT_TRUE(input.GetButtonUp("Fire1"));
  EXPECT_FALSE(input.GetButton("Fire1"));
  // Pressed and released between two frames: still one press.
  input.SetButton(InputSource::Touch, "Fire1", true);
  input.SetButton(InputSource::Touch, "Fire1", false);
  input.BeginFrame();
  EXPECT_TRUE(input.GetButtonDown("Fire1"));
  // Held reads true on this frame too, although the button is already up, so code that only asks
  // for held does not miss the tap.
  EXPECT_TRUE(input.GetButton("Fire1"));
  input.PressBackKey();
  input.BeginFrame();
  EXPECT_TRUE(input.BackKeyDown());
  input.BeginFrame();
  EXPECT_FALSE(input.BackKeyDown());
}

TEST(Input, LockedToOneSourceDropsWhatTheOthersHoldAndSend) {
  Input input;
  input.SetAxis(InputSource::Keyboard, "Horizontal", -1);
  input.SetButton(InputSource::Keyboard, "Fire1", true);
  input.LockTo(InputSource::Script);
  input.SetButton(InputSource::Gamepad, "Fire1", true);
  // Sent without naming a source, it does not count as the script's, so the lock drops it; the
  // later call names Script and gets through.
  input.PressBackKey();
  input.SetAxis(InputSource::Script, "Vertical", 1);
  input.BeginFrame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
  EXPECT_FALSE(input.GetButtonDown("Fire1")) << "a press latched before the lock is dropped too";
  EXPECT_FALSE(input.GetButton("Fire1"));
  EXPECT_FALSE(input.BackKeyDown());
  input.PressBackKey(InputSource::Script);
  input.SetButton(InputSource::Script, "Fire1", true);
  input.BeginFrame();
  EXPECT_TRUE(input.BackKeyDown());
  EXPECT_TRUE(input.GetButtonDown("Fire1"));
  // Lifts the lock. The keyboard then pushes the other way from its earlier -1, so reading 1 can
  // only come from the new push.
  input.LockTo(std::nullopt);
  input.SetAxis(InputSource::Keyboard, "Horizontal", 1);
  input.BeginFrame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
}

TEST(Input, AnAxisPushedAndLetGoBetweenFramesReadsOnThatOneFrame) {
  Input input;
  input.SetAxis(InputSource::Keyboard, "Horizontal", 1);
  // The latest value is 0 by the time the frame begins, so the push has to be remembered apart
  // from it.
  input.SetAxis(InputSource::Keyboard, "Horizontal", 0);
  input.SetAxis(InputSource::Keyboard, "Vertical", -1);
  input.SetAxis(InputSource::Keyboard, "Vertical", 0);
  input.BeginFrame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
  EXPECT_EQ(input.GetAxis("Vertical"), -1.0f);
  input.BeginFrame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f) << "one frame only";
  // A push held over frames ends when it is let go, even if it was sent again meanwhile.
  input.SetAxis(InputSource::Keyboard, "Horizontal", -1);
  input.BeginFrame();
  input.SetAxis(InputSource::Keyboard, "Horizontal", -1);
  // The frame before already showed this push, so sending -1 again is no new one and must not add
  // a frame after the release.
  input.SetAxis(InputSource::Keyboard, "Horizontal", 0);
  input.BeginFrame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST(Input, ADrivingLockHoldsTheDriveAndFireAndLeavesTheRest) {
  Input input;
  input.SetAxis(InputSource::Keyboard, "Horizontal", -1);
  input.SetButton(InputSource::Keyboard, "Fire1", true);
  input.SetButton(InputSource::Keyboard, Input::kSubmit, true);
  // Holds back Horizontal, Vertical and Fire1 from the other sources, while submit, undo and the
  // back key still pass. It also spares a submit press made earlier, which a full lock would drop.
  input.LockTo(InputSource::Script, InputLock::Driving);
  input.SetAxis(InputSource::Gamepad, "Vertical", 1);
  input.PressBackKey();
  input.BeginFrame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_FALSE(input.GetButton("Fire1"));
  EXPECT_TRUE(input.GetButtonDown(Input::kSubmit)) << "a press before the lock is kept";
  EXPECT_TRUE(input.BackKeyDown());
  input.SetButton(InputSource::Keyboard, Input::kSubmit, false);
  input.SetButton(InputSource::Keyboard, Input::kUndo, true);
  input.SetAxis(InputSource::Script, "Horizontal", 1);
  input.BeginFrame();
  EXPECT_TRUE(input.GetButtonDown(Input::kUndo));
  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
}

TEST(Random, SameSeedSameRunAndBoundsHold) {
  Random a(42), b(42);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const int x = a.Range(0, 3);
    // Both generators must be asked for the same draws in the same order; one extra call on either
    // side would put them out of step for the rest of the loop.
    ASSERT_EQ(x, b.Range(0, 3));
    ASSERT_GE(x, 0);
    // The upper bound is left out for integers, so 0 to 3 gives 0, 1 or 2, while the float range
    // below may reach its upper end.
    ASSERT_LT(x, 3);
    sawLow |= x == 0;
    sawHigh |= x == 2;
    const float f = a.Range(-1.0f, 1.0f);
    ASSERT_EQ(f, b.Range(-1.0f, 1.0f));
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // Equal bounds give back the bound itself, even for integers, where the upper end is otherwise
  // excluded.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(1.0f, 1.0f), 1.0f);
}

TEST(Application, OnlyAbsoluteHttpAddressesAreOpened) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://example.com/app?id=1", true},
      {"http://example.com", true},
      {"-https://example.com", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https://-x", false},
      {"https://a b", false},
      {"https://a\nb", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Application::IsSafeUrl(c.url), c.ok) << c.url;
  // It has none of the faults in the table; at 3008 characters it is refused for its length.
  EXPECT_FALSE(Application::IsSafeUrl("https://" + std::string(3000, 'a')));
  Application app;
  std::string opened;
  app.SetUrlOpener([&](const std::string& u) {
    opened = u;
    return true;
  });
  test::LogCapture log;
  EXPECT_FALSE(app.OpenUrl("--help"));
  // The refusal comes before the opener is called, so nothing reaches it and one warning is
  // logged.
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(log.WarningCount(), 1);
  EXPECT_TRUE(app.OpenUrl("https://example.com"));
  EXPECT_EQ(opened, "https://example.com");
}

TEST(Resources, PathsMustStayInsideTheAssetsFolder) {
  test::LogCapture log;
  // The third path starts inside the folder but goes down one level and up two, ending above it,
  // so looking only at how a path begins would not be enough.
  for (const char* bad : {"/etc/passwd", "../secret", "Maps/../../x", ""}) {
    EXPECT_FALSE(AssetPath(bad)) << bad;
    EXPECT_FALSE(LoadTextResource(bad)) << bad;
  }
  EXPECT_TRUE(AssetPath("Maps/Map1"));
  // A well-formed name with no file behind it gives an empty result too, with a log line naming
  // it.
  EXPECT_FALSE(LoadTextResource("Maps/NoSuchMap"));
  EXPECT_TRUE(log.Contains("Maps/NoSuchMap: no such resource"));
}

TEST(Log, SinkSeesEveryLineWithItsTag) {
  test::LogCapture log;
  LogWarning("map", "Maps/Map7: \"width\" is 80");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "map: Maps/Map7: \"width\" is 80");
}

}  // namespace
}  // namespace bf

namespace bf {
namespace {

TEST(HeadlessAudio, KeepsTimeForAnyNumberOfVoices) {
  SilentAudioOutput out;
  AudioClip clip;
  clip.samples.assign(AudioClip::kSampleRate / 2, 0);  // half a second
  std::vector<int> voices;
  for (int i = 0; i < 100; ++i) voices.push_back(out.Play(clip, 1, false));
  for (int v : voices) ASSERT_TRUE(out.IsPlaying(v));
  out.Stop(voices[3]);
  EXPECT_FALSE(out.IsPlaying(voices[3]));
  // Time moves only when Advance is called. 0.6 s is past the half-second clip, and none of the
  // voices loops, so all of them have ended.
  out.Advance(0.6f);
  for (int v : voices) EXPECT_FALSE(out.IsPlaying(v));
}

// Rooms find their services through the object's scene: the sound card the engine has now, and
// in a scene that was lent nothing, nothing at all, quietly.
TEST(SceneServices, RoomsReachWhatTheSceneWasLent) {
  struct CountingOutput : SilentAudioOutput {
    // Points to a counter outside the output, because the engine takes ownership of the output and
    // the test keeps no handle to ask.
    int* plays;
    explicit CountingOutput(int* p) : plays(p) {}
    int Play(const AudioClip& clip, float volume, bool loop) override {
      ++*plays;
      return SilentAudioOutput::Play(clip, volume, loop);
    }
  };
  AudioClip clip;
  clip.samples.assign(AudioClip::kSampleRate, 0);
  {
    Engine engine;
    int plays = 0;
    engine.SetAudioOutput(std::make_unique<CountingOutput>(&plays));
    AudioSource& source = engine.scene.CreateObject("Speaker").Add<AudioSource>();
    source.clip = &clip;
    source.Play();
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(source.IsPlaying());
  }
  // No Engine stands behind this scene, so the body, the shape and the audio source all have to
  // cope without their services.
  Scene bare;
  Object& o = bare.CreateObject("Tank");
  o.Add<Body>().velocity = {1, 0};
  o.Add<BoxShape>(Vec2{0.1f, 0.1f});
  AudioSource& source = o.Add<AudioSource>();
  source.clip = &clip;
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  // Moving, deactivating and destroying the object take its components through their remaining
  // steps without services; the test passes if none of them needs one.
  o.SetPosition({1, 2, 0});
  o.Deactivate();
  bare.DestroyNow(o);
}

}  // namespace
}  // namespace bf
