#include "examples/demo_input_readout.h"

#include <cstdio>

#include "platform/engine.h"
#include "platform/ui/ui_text.h"

namespace bf {

void DemoInputReadout::OnUpdate() {
  if (!text) return;
  const Input& in = Engine::Get().input;
  char line[64];
  std::snprintf(line, sizeof line, "H %+.2f  V %+.2f  FIRE %s", in.GetAxis(Input::kHorizontal),
                in.GetAxis(Input::kVertical), in.GetButton(Input::kFire) ? "ON" : "-");
  text->text.assign(line);  // same length each frame: the string keeps its storage
}

}  // namespace bf
