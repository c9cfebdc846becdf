#include "scene/player_templates.h"

#include <algorithm>

#include "battle/game_config.h"
#include "enemies/tank_collition.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"
#include "platform/render/sprite_animator.h"
#include "platform/render/sprite_view.h"
#include "platform/render/world_text.h"
#include "player/bullet.h"
#include "player/bullet_collider.h"
#include "player/player.h"
#include "scene/battle_layout.h"
#include "scene/game_sounds.h"
#include "ui/buzz_animation.h"
#include "ui/score_view.h"
#include "ui/sound_controller.h"

namespace bf {

namespace {

// Sizes in world units. A tank covers 2 x 2 map tiles of 2 x 2 cells (0.12) each.
constexpr float kTankSize = 0.48f;
// The sensor reaches a little past the body, so what the tank leans on is listed.
constexpr float kSensorSize = kTankSize + 0.02f;
constexpr float kShellSize = 0.06f;
// The blast spans the tank's width across the flight and sits just ahead of the shell, so a
// hit on a brick wall breaks the one row of cells the tank needs to advance a step.
constexpr float kBlastWidth = kTankSize;
constexpr float kBlastDepth = 0.06f;
constexpr float kBlastAhead = 0.04f;

// Drawing order: map cells below, tanks, shells, the shield, explosions, labels on top.
constexpr int kTankOrder = 2;
constexpr int kShellOrder = 3;
constexpr int kShieldOrder = 4;
constexpr int kEffectOrder = 5;

Object& BuildExplosion(Scene& scene, const char* name, const char* animation) {
  Object& root = scene.CreateObject(name);
  root.Add<SpriteView>(nullptr, kEffectOrder);
  auto& animator = root.Add<SpriteAnimator>(animation);
  auto& buzz = root.Add<BuzzAnimation>();
  animator.onEnd = [&buzz] { buzz.End(); };
  return root;
}

}  // namespace

Object& BuildPlayerTank(Scene& scene) {
  Object& root = scene.CreateObject("Player");
  root.SetTag(GameConfig::PlayerTag);
  root.Add<BoxShape>(Vec2{kTankSize, kTankSize}).ReserveContacts(layout::kContactsOfMover);
  // Contacts are tracked only for moving shapes; the tank moves by tweens, at zero velocity.
  root.Add<Body>();
  root.Add<AudioSource>();
  auto& player = root.Add<Player>();
  player.CellSize = kTankSize;

  Object& body = scene.CreateObject("Body", &root);
  body.Add<SpriteView>(nullptr, kTankOrder);
  player._ani = &body.Add<SpriteAnimator>("Tank1-1");

  Object& protect = scene.CreateObject("Protect", &root);
  protect.Add<SpriteView>(nullptr, kShieldOrder);
  protect.Add<SpriteAnimator>("Shield");
  protect.Deactivate();

  Object& sensor = scene.CreateObject("Sensor", &root);
  sensor.Add<BoxShape>(Vec2{kSensorSize, kSensorSize}).ReserveContacts(layout::kContactsOfMover);
  sensor.Add<TankCollition>();
  player._collitions.reserve(layout::kContactsOfMover);
  return root;
}

const ObjectTemplate& BulletTemplate() {
  static const ObjectTemplate tmpl{
      "Bullet", [](Scene& scene) -> Object& {
        Object& root = scene.CreateObject("Bullet");
        root.Add<BoxShape>(Vec2{kShellSize, kShellSize}).ReserveContacts(layout::kContactsOfMover);
        root.Add<Body>();
        root.Add<SpriteView>(Engine::Get().atlas.Find("Shell"), kShellOrder);
        auto& bullet = root.Add<Bullet>();

        Object& blast = scene.CreateObject("Blast", &root);
        // Local units: x across the flight, y along it (the shell turns with its direction).
        blast.Add<BoxShape>(Vec2{kBlastWidth, kBlastDepth}, Vec2{0, kBlastAhead})
            .ReserveContacts(layout::kContactsOfMover);
        blast.Add<BulletCollider>().Bullet = &bullet;
        blast.Deactivate();
        bullet.Child = &blast;
        return root;
      }};
  return tmpl;
}

const ObjectTemplate& BuzzEffectTemplate() {
  static const ObjectTemplate tmpl{"BuzzEffect", [](Scene& scene) -> Object& {
                                     return BuildExplosion(scene, "BuzzEffect", "ExplosionSmall");
                                   }};
  return tmpl;
}

const ObjectTemplate& BuzzEffect2Template() {
  static const ObjectTemplate tmpl{"BuzzEffect2", [](Scene& scene) -> Object& {
                                     return BuildExplosion(scene, "BuzzEffect2", "ExplosionBig");
                                   }};
  return tmpl;
}

const ObjectTemplate& ScoreTemplate() {
  static const ObjectTemplate tmpl{"Score", [](Scene& scene) -> Object& {
                                     Object& root = scene.CreateObject("Score");
                                     auto& text = root.Add<WorldText>();
                                     text.lineHeight = 0.1f;
                                     root.Add<ScoreView>();
                                     return root;
                                   }};
  return tmpl;
}

Object& BuildSoundController(Scene& scene, int voices) {
  Object& root = scene.CreateObject("SoundController");
  auto& sound = root.Add<SoundController>();
  // Rendered once; the clips outlive every controller and voice.
  static const GameSounds sounds = BuildGameSounds();
  for (const AudioClip& clip : sounds.effects) sound.Clips.push_back(&clip);
  sound.ClickSound = &sounds.click;
  sound.SoundTangMang = &sounds.powerUpCollected;
  sound.SoundHienItem = &sounds.powerUpAppears;
  sound.SoundAnItem = &sounds.item;
  sound.AudioSources.reserve(static_cast<std::size_t>(4 * std::max(voices, kReadyVoices)));
  for (int v = 0; v < voices; ++v) sound.AudioSources.push_back(&root.Add<AudioSource>());
  auto& tune = root.Add<AudioSource>();
  tune.clip = &sounds.startTune;
  sound.AudioStartGame = &tune;
  return root;
}

}  // namespace bf
