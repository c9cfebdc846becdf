#!/usr/bin/env bash
# Installs a build into a temporary prefix and runs the installed game headless: it must find
# its assets there, and every freedesktop file must be in place.
#   packaging/install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
for f in bin/brickfire share/brickfire/assets/Maps/Map1.json \
         share/applications/org.brickfire.Brickfire.desktop \
         share/metainfo/org.brickfire.Brickfire.metainfo.xml \
         share/icons/hicolor/48x48/apps/org.brickfire.Brickfire.png \
         share/icons/hicolor/512x512/apps/org.brickfire.Brickfire.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; fail=1; }
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.brickfire.Brickfire.metainfo.xml" \
    >/dev/null || { echo "the AppStream metadata does not validate"; fail=1; }
fi

# Run from elsewhere, with no assets folder named: the game finds the installed one.
log="$prefix/run.log"
(cd / && env -u BRICKFIRE_ASSETS_DIR "$prefix/bin/brickfire" --headless --seconds 3 \
   --data-dir "$prefix/data") >"$log" 2>&1 || { echo "the installed game failed:"; cat "$log"; fail=1; }
if grep -q "\[warning\]\|\[error\]" "$log"; then
  echo "the installed game complained:"
  cat "$log"
  fail=1
fi
exit $fail
