/*
 * Stacks three single-line texts of shrinking height, then sets a two-line text over a brick.
 */
#include "examples/example_scenes.h"

#include "examples/example_kit.h"
#include "platform/engine.h"
#include "platform/render/world_text.h"

namespace bf {

// World-space text: sizes, colours, several lines, sorting against sprites.
void BuildTextExample(Scene& scene) {
  BuildExampleCamera(scene);
  const char* lines[] = {"STAGE 1", "Score 012345", "a-z 0-9 #!?.,:;()"};
  for (int i = 0; i < 3; ++i) {
    Object& o = scene.CreateObject("Text");
    o.SetPosition({0, 1.5f - i * 1.0f});
    WorldText& t = o.Add<WorldText>();
    t.text = lines[i];
    // The heights come out as 0.5, 0.38 and 0.26; a sixth line would make this negative.
    t.lineHeight = 0.5f - i * 0.12f;
    t.color = {1, 1 - i * 0.3f, 0.3f + i * 0.3f, 1};
  }
  Object& two = scene.CreateObject("TwoLines");
  two.SetPosition({0, -1.8f});
  WorldText& t = two.Add<WorldText>();
  t.text = "TWO\nLINES";
  t.lineHeight = 0.24f;
  // One above the brick's layer 1 at the same position, so the brick does not cover the letters.
  t.layer = 2;
  BuildExampleBrick(scene, {0, -1.8f}, 1);
}

}  // namespace bf
