/*
 * Builds a label and a beeper that starts an effect every quarter second on three audio sources in
 * turn. Each frame the beeper counts the sources still playing and writes the number into the
 * label.
 */
#include "examples/example_scenes.h"

#include <memory>
#include <string>

#include "examples/example_kit.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/ui/ui_widgets.h"
#include "scene/game_sounds.h"

namespace bf {
namespace {

// Plays one effect after another, several at once, and shows how many are sounding.
class DemoBeeper : public Component {
 public:
  std::shared_ptr<GameSounds> sounds;
  UiText* text = nullptr;
  void OnStart() override {
    for (int i = 0; i < 3; ++i) sources_[i] = &GetObject().Add<AudioSource>();
    ScheduleRepeating("beep", 0.05f, 0.25f, [this] {
      // One counter picks both source and clip: the fourth beep, with next_ at 3, is back on
      // source 0. The clip points into the shared sounds, which the beeper keeps alive; the effect
      // list must not be empty.
      AudioSource& s = *sources_[next_ % 3];
      s.clip = &sounds->effects[next_ % sounds->effects.size()];
      s.Play();
      ++next_;
    });
  }
  void OnUpdate() override {
    int playing = 0;
    // Entries are null until OnStart has filled them.
    for (AudioSource* s : sources_) playing += s && s->IsPlaying() ? 1 : 0;
    if (text) SetNumbered(text->text, "VOICES PLAYING: ", playing);
  }

 private:
  AudioSource* sources_[3] = {};
  int next_ = 0;
};

}  // namespace

// Overlapping voices from the game's effects.
void BuildAudioExample(Scene& scene) {
  BuildExampleCamera(scene);
  Object& canvas = BuildExampleCanvas(scene);
  Object& o = scene.CreateObject("Beeper");
  DemoBeeper& beeper = o.Add<DemoBeeper>();
  beeper.sounds = std::make_shared<GameSounds>(BuildGameSounds());
  beeper.text =
      AddLabel(canvas, "VOICES PLAYING: 0", {0.5f, 0.5f}, {0, 0}).FindInChildren<UiText>(true);
}

}  // namespace bf
