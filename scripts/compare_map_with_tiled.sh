#!/usr/bin/env bash
# Draws a stage with Tiled's tmxrasterizer and with the game, and counts the pixels of the
# field that differ (only the tank and the castle should: the map file does not hold them).
# Needs the Debian packages tiled and imagemagick, and a debug build.
#   scripts/compare_map_with_tiled.sh [STAGE]      (default 1; pictures go to a temp folder)
set -euo pipefail
cd "$(dirname "$0")/.."
stage="${1:-1}"
out="$(mktemp -d)"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$out"
# The castle's stones start hidden in the game, so Tiled must hide that layer too.
tmxrasterizer --no-smoothing -s 1 --hide-layer RockProtect "assets/Maps/Map$stage.json" "$out/tiled.png"
build/debug/brickfire --headless --stage "$stage" --screenshot "$out/game.png" --at 4 \
  --data-dir "$out/data" >/dev/null
# At 1280 x 720 the game draws 1.5 screen pixels per art pixel; the field (rows and columns
# 2..53) starts at (328, 48).
convert "$out/game.png" -crop 624x624+328+48 +repage -filter point -resize 416x416 "$out/game_field.png"
convert "$out/tiled.png" -crop 416x416+16+16 +repage -background black -flatten "$out/tiled_field.png"
differ=$(compare -metric AE -fuzz 5% "$out/game_field.png" "$out/tiled_field.png" "$out/diff.png" 2>&1 || true)
echo "stage $stage: $differ of 173056 field pixels differ (pictures in $out)"
