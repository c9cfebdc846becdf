/*
 * Lays a brick row on layer 1 and places sprites under, over and beside it to show draw order,
 * tint, mirroring, rotation and transparency.
 */
#include "examples/example_scenes.h"

#include "examples/example_kit.h"
#include "platform/engine.h"
#include "platform/render/sprite_view.h"

namespace bf {

// Layers, colours and mirrors: later and higher layers draw on top.
void BuildSpritesExample(Scene& scene) {
  BuildExampleCamera(scene);
  // Twelve bricks 0.12 apart run from -0.66 to 0.66, so the sprites at -0.2 and 0.2 both meet the
  // row.
  for (int i = 0; i < 12; ++i) BuildExampleBrick(scene, {-0.66f + i * 0.12f, 0}, 1);
  PlaceSprite(scene, "Tank1-1-a", {-0.2f, 0}, 0);
  PlaceSprite(scene, "Enemy1-1-a", {0.2f, 0}, 2, {1, 0.5f, 0.5f, 1});
  Object& flipped = PlaceSprite(scene, "Enemy2-1-a", {1.2f, 0}, 0);
  flipped.Get<SpriteView>()->mirrorY = true;
  Object& turned = PlaceSprite(scene, "Tank1-2-a", {-1.2f, 0}, 0);
  turned.SetLocalRotation(90);
  PlaceSprite(scene, "Castle", {0, -1.2f}, 0, {1, 1, 1, 0.5f});
}

}  // namespace bf
