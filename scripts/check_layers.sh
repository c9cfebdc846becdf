#!/usr/bin/env bash
# The engine's layering, checked on the includes (run by ctest as "layering"):
#  - src/platform/core includes no other room of the engine (the engine header stands above
#    the rooms and may be reached);
#  - nothing in src/platform includes a game header;
#  - only src/platform/sdl includes SDL.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0

report() {
  local rule="$1" found="$2"
  if [ -n "$found" ]; then
    echo "layering: $rule:"
    echo "$found" | sed 's/^/  /'
    status=1
  fi
}

report "src/platform/core includes another room of the engine" \
  "$(grep -rnE '#include "platform/(physics|render|ui|audio|input|sdl|headless)/' src/platform/core)"
report "src/platform includes a game header" \
  "$(grep -rnE '#include "(battle|enemies|player|ui|services|scene|app|maps)/' src/platform)"
report "SDL is included outside src/platform/sdl" \
  "$(grep -rnE '#include <SDL' src examples tools | grep -v '^src/platform/sdl/')"

[ "$status" -eq 0 ] && echo "layering: ok"
exit "$status"
