#include "scene/enemy_templates.h"

#include <memory>
#include <string>

#include "battle/game_config.h"
#include "enemies/enemy1.h"
#include "enemies/enemy2.h"
#include "enemies/enemy3.h"
#include "enemies/enemy4.h"
#include "enemies/enemy_collition.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"
#include "platform/render/sprite_animator.h"
#include "platform/render/sprite_view.h"
#include "scene/battle_layout.h"

namespace bf {

namespace {

// A tank covers 4 x 4 map cells of 0.12 and steps two cells at a time.
constexpr float kTankSize = 0.48f;
constexpr float kStep = 0.24f;
// The sensor is exactly the strip the next step will cover: as wide as the tank, one step
// deep, right ahead of the body. Boxes that only share an edge do not touch, so a wall beside
// the tank or a brick one cell past the strip never blocks.
constexpr Vec2 kSensorSize{kTankSize, kStep};
constexpr Vec2 kSensorAt{0, kTankSize / 2 + kStep / 2};
constexpr int kTankOrder = 2;

// The player steps one cell per 0.1 s (1.2 units a second at any frame rate) and its shells
// fly at 4 to 8. Fire periods set the curve more than anything else (measured with the balance
// tool); each kind has one, so a difficulty setting can scale it. Basic: slow and sparing, the
// bulk of the gentle early stages. Fast: light, quicker than the player, fires little. Power:
// average pace, fires often, but its shells stay slower than the player's. Armoured: the
// slowest, the special one takes four hits. Heavy (stages 88 and 91 only): the quickest fire
// and shells.
constexpr std::array<EnemyKind, kEnemyKinds> kKinds{{
    {"Enemy1", 1, 100, 0.36f, 6.0f, 1.6f},
    {"Enemy2", 2, 200, 0.17f, 3.0f, 2.5f},
    {"Enemy3", 3, 300, 0.25f, 2.2f, 3.0f},
    {"Enemy4", 4, 400, 0.36f, 2.3f, 3.8f},
    {"Enemy5", 4, 500, 0.32f, 1.6f, 4.0f},
}};

Enemy& AddVariant(Object& o, int variant) {
  switch (variant) {
    case 1:
      return o.Add<Enemy1>();
    case 2:
      return o.Add<Enemy2>();
    case 3:
      return o.Add<Enemy3>();
    default:
      return o.Add<Enemy4>();
  }
}

Object& BuildEnemy(Scene& scene, const EnemyKind& kind) {
  Object& root = scene.CreateObject(kind.name);
  root.SetTag(GameConfig::EnemyTag);
  root.Add<BoxShape>(Vec2{kTankSize, kTankSize}).ReserveContacts(layout::kContactsOfMover);
  // Contacts are tracked only for moving shapes; the tank moves by tweens, at zero velocity.
  root.Add<Body>();
  root.Add<SpriteView>(nullptr, kTankOrder);
  root.Add<SpriteAnimator>(std::string(kind.name) + "-1");
  Enemy& enemy = AddVariant(root, kind.variant);
  enemy.EnemyName = kind.name;
  enemy.EScore = kind.points;
  enemy.MoveSpeed = kind.moveSpeed;
  enemy.AttackSpeed = kind.attackSpeed;
  enemy.BulletSpeed = kind.bulletSpeed;

  // A child, so it turns with the tank; untagged, so shells and other sensors ignore it.
  Object& sensor = scene.CreateObject("Front", &root);
  sensor.SetLocalPosition(Vec3(kSensorAt));
  sensor.Add<BoxShape>(kSensorSize).ReserveContacts(layout::kContactsOfMover);
  // What it overlaps as its grace ends is at most what it touches.
  sensor.Add<EnemyCollition>().ReserveAhead(layout::kContactsOfMover);
  return root;
}

}  // namespace

const std::array<EnemyKind, kEnemyKinds>& EnemyKinds() {
  return kKinds;
}

const ObjectTemplate& EnemyTemplate(int kind) {
  static const std::array<ObjectTemplate, kEnemyKinds> templates = [] {
    std::array<ObjectTemplate, kEnemyKinds> out;
    for (int k = 0; k < kEnemyKinds; ++k) {
      const EnemyKind& info = kKinds[static_cast<std::size_t>(k)];
      out[static_cast<std::size_t>(k)] = ObjectTemplate{
          info.name, [&info](Scene& scene) -> Object& { return BuildEnemy(scene, info); }};
    }
    return out;
  }();
  return templates[static_cast<std::size_t>(kind)];
}

}  // namespace bf
