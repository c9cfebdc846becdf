/*
 * Passes a buzz to the device unless the stored switch reads 0, looked up on each call.
 */
#include "ui/vibration.h"

#include "platform/engine.h"

namespace bf {

void Vibrate(int milliseconds) {
  Engine& engine = Engine::Get();
  if (engine.prefs.ReadInt(kVibrationKey, 1) == 0) return;
  engine.app.Vibrate(milliseconds);
}

}  // namespace bf
