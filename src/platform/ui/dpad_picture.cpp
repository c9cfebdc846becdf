/*
 * Polls the input axes on each update and lights the matching arrow.
 */
#include "platform/ui/dpad_picture.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace bf {

int DpadPicture::DirectionOf(float h, float v) {
  if (h == 0 && v == 0) return -1;
  // A tie goes to the vertical axis: (0.5, 0.5) gives 0, (0.5, -0.5) gives 1.
  if (std::fabs(v) >= std::fabs(h)) return v > 0 ? 0 : 1;
  return h < 0 ? 2 : 3;
}

void DpadPicture::OnUpdate() {
  const Input* input = GetObject().GetScene().Service<Input>();
  if (!input) return;
  const int d = DirectionOf(input->GetAxis(Input::kHorizontal), input->GetAxis(Input::kVertical));
  for (int i = 0; i < 4; ++i) {
    // Empty slots are skipped.
    if (highlights[i] && highlights[i]->IsActive() != (i == d)) highlights[i]->SetActivated(i == d);
  }
}

}  // namespace bf
