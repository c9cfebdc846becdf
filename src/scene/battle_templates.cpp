/*
 * Describes how a map cell and a spawn flash are put together, as templates made on first use and
 * shared by later callers, whose functions create the object in the scene they are given and add
 * its parts.
 */
#include "scene/battle_templates.h"

#include "battle/block.h"
#include "enemies/init_tank.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/physics/box_shape.h"
#include "platform/render/sprite_animator.h"
#include "platform/render/sprite_view.h"
#include "scene/battle_layout.h"

namespace bf {

const ObjectTemplate& BlockTemplate() {
  static const ObjectTemplate tmpl{"Block", [](Scene& scene) -> Object& {
                                     Object& cell = scene.CreateObject("Block");
                                     // Map cells change only when broken: drawn from a cache.
                                     cell.Add<SpriteView>().staticLayer = true;
                                     // A map cell is 0.12 units wide, so 0.24 spans two. Moved by
                                     // (0.06, -0.06), the box runs from -0.06 to 0.18 across and
                                     // from 0.06 down to -0.18.
                                     cell.Add<BoxShape>(layout::kBlockBoxSize,
                                                        layout::kBlockBoxOffset);
                                     cell.Add<Block>();
                                     return cell;
                                   }};
  return tmpl;
}

const ObjectTemplate& InitTankTemplate() {
  static const ObjectTemplate tmpl{"InitTank", [](Scene& scene) -> Object& {
                                     Object& flash = scene.CreateObject("InitTank");
                                     flash.Add<SpriteView>(nullptr, layout::kSpawnFlashOrder);
                                     flash.Add<SpriteAnimator>("SpawnFlash");
                                     flash.Add<InitTank>();
                                     return flash;
                                   }};
  return tmpl;
}

}  // namespace bf
