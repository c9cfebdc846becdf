#!/usr/bin/env bash
# What a window costs a player: the game's CPU (every thread, as a fraction of one core) and its
# peak memory, on the still level page and in an idle battle, on the renderer the game picks
# and on OpenGL. Needs a display (DISPLAY, e.g. an Xvfb with a window manager).
#   scripts/window_probe.sh [SECONDS] [BINARY]    defaults: 8, build/release/brickfire
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-8}"
bin="${2:-build/release/brickfire}"
[ -n "${DISPLAY:-}" ] || { echo "window_probe: no DISPLAY" >&2; exit 2; }
[ -x "$bin" ] || { echo "window_probe: no $bin (scripts/setup.sh release)" >&2; exit 2; }
tick=$(getconf CLK_TCK)

probe() {  # label, then the game's own options
  local label="$1" data pid t0 t1 peak renderer
  shift
  data=$(mktemp -d)
  SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$bin" --data-dir "$data" "$@" >"$data/out" 2>&1 &
  pid=$!
  sleep 3  # past the start and the opening
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  peak=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  renderer=$(grep -o 'renderer [a-z0-9]*' "$data/out" | tail -1)
  awk -v l="$label" -v a="$t0" -v b="$t1" -v t="$tick" -v s="$seconds" -v m="$peak" -v r="$renderer" \
    'BEGIN { printf "%-28s %5.3f of a core  %4d MiB peak  (%s)\n", l, (b - a) / t / s, m, r }'
  rm -rf "$data"
}

probe "level page" 
probe "idle battle, stage 1" --stage 1
SDL_RENDER_DRIVER=opengl probe "level page, OpenGL"
SDL_RENDER_DRIVER=opengl probe "idle battle, OpenGL" --stage 1
