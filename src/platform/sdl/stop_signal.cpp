/*
 * Turns SIGINT and SIGTERM into a flag that Take reads and clears.
 */
#include "platform/sdl/stop_signal.h"

#include <SDL.h>

#include <csignal>

namespace bf {
namespace {

// A signal handler may do very little, so it only sets this.
volatile std::sig_atomic_t raised = 0;

extern "C" void OnStopSignal(int) {
  raised = 1;
}

}  // namespace

void StopSignal::Install() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

bool StopSignal::Take() {
  if (raised == 0) return false;
  raised = 0;
  return true;
}

}  // namespace bf
