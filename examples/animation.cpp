/*
 * Stacks three animated objects, an explosion above a driving tank above water, each given a first
 * sprite and an animator started on a named state.
 */
#include "examples/example_scenes.h"

#include "examples/demo_mover.h"
#include "examples/example_kit.h"
#include "platform/engine.h"
#include "platform/render/sprite_animator.h"
#include "platform/render/sprite_view.h"

namespace bf {

// Animation states by name, and an effect that plays again from its end event.
void BuildAnimationExample(Scene& scene) {
  BuildExampleCamera(scene);
  const SpriteAtlas& atlas = Engine::Get().atlas;
  Object& tank = scene.CreateObject("Tank");
  tank.Add<SpriteView>(atlas.Find("Tank1-1-a"));
  tank.Add<SpriteAnimator>("Tank1-1");
  tank.Add<DemoMover>();
  Object& boom = scene.CreateObject("Explosion");
  boom.SetPosition({0, 1});
  boom.Add<SpriteView>(atlas.Find("ExplosionBig-1"), 3);
  SpriteAnimator& anim = boom.Add<SpriteAnimator>("ExplosionBig");
  // The callback is stored in the animator it refers to, so the captured reference does not
  // outlive its target. Each end starts the same state again, which makes the effect loop.
  anim.onEnd = [&anim] { anim.Play("ExplosionBig"); };
  Object& water = scene.CreateObject("Water");
  water.SetPosition({0, -1});
  water.Add<SpriteView>(atlas.Find("Tile-13"));
  water.Add<SpriteAnimator>("Water");
}

}  // namespace bf
