/*
 * Shows one d-pad highlight at a time: Set hides the previous one through Reset before it shows
 * the next, and Reset leaves Current pointing at the picture it hid.
 */
#include "player/dpad_control.h"

#include <string>

#include "platform/core/assert.h"
#include "platform/core/object.h"

namespace bf {

void DPadControl::Set(int index) {
  Reset();
  BF_ASSERT(index >= 0 && index < static_cast<int>(Directs.size()) && Directs[index],
            GetObject().Name() + ": no highlight " + std::to_string(index) + " of " +
                std::to_string(Directs.size()) + "; give Directs one per d-pad button");
  Current = Directs[index];
  Current->Activate();
}

void DPadControl::Reset() {
  if (Current) Current->Deactivate();
}

}  // namespace bf
