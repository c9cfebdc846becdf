#include "scene/battle_templates.h"

#include "battle/block.h"
#include "enemies/init_tank.h"
#include "platform/box_shape.h"
#include "platform/object_template.h"
#include "platform/scene.h"
#include "platform/sprite_animator.h"
#include "platform/sprite_renderer.h"
#include "scene/battle_layout.h"

namespace bf {

const ObjectTemplate& BlockTemplate() {
  static const ObjectTemplate tmpl{"Block", [](Scene& scene) -> Object& {
                                     Object& cell = scene.CreateObject("Block");
                                     // Map cells change only when broken: drawn from a cache.
                                     cell.AddComponent<SpriteRenderer>().staticLayer = true;
                                     cell.AddComponent<BoxShape>(layout::kBlockBoxSize,
                                                                 layout::kBlockBoxOffset);
                                     cell.AddComponent<Block>();
                                     return cell;
                                   }};
  return tmpl;
}

const ObjectTemplate& InitTankTemplate() {
  static const ObjectTemplate tmpl{"InitTank", [](Scene& scene) -> Object& {
                                     Object& flash = scene.CreateObject("InitTank");
                                     flash.AddComponent<SpriteRenderer>(nullptr,
                                                                        layout::kSpawnFlashOrder);
                                     flash.AddComponent<SpriteAnimator>("SpawnFlash");
                                     flash.AddComponent<InitTank>();
                                     return flash;
                                   }};
  return tmpl;
}

}  // namespace bf
