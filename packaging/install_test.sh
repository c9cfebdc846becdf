#!/usr/bin/env bash
# Installs a build into a temporary prefix and runs the installed game headless: it must find
# its assets there, and every freedesktop file must be in place. Then packs the build as a
# .deb and runs lintian on it: an error or a warning fails the test.
#   packaging/install_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
id=org.brickfire.brickfire
for f in games/brickfire share/brickfire/assets/Maps/Map1.json \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/512x512/apps/$id.png \
         share/man/man6/brickfire.6.gz share/doc/brickfire/copyright; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; fail=1; }
done
# The menu entry starts the binary where this install put it.
grep -qx "Exec=$prefix/games/brickfire" "$prefix/share/applications/$id.desktop" ||
  { echo "the menu entry does not start $prefix/games/brickfire"; fail=1; }
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" \
    >/dev/null || { echo "the AppStream metadata does not validate"; fail=1; }
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" ||
    { echo "the menu entry does not validate"; fail=1; }
fi
# The manual page lists every option of --help.
page=$(zcat "$prefix/share/man/man6/brickfire.6.gz" | sed 's/\\-/-/g')
for option in $("$prefix/games/brickfire" --help | grep -o '^  --[a-z-]*'); do
  grep -qF "\\fB$option\\fR" <<<"$page" || { echo "the manual page lacks $option"; fail=1; }
done

# Run from elsewhere, with no assets folder named: the game finds the installed one.
log="$prefix/run.log"
(cd / && env -u BRICKFIRE_ASSETS_DIR "$prefix/games/brickfire" --headless --seconds 3 \
   --data-dir "$prefix/data") >"$log" 2>&1 || { echo "the installed game failed:"; cat "$log"; fail=1; }
if grep -q "\[warning\]\|\[error\]" "$log"; then
  echo "the installed game complained:"
  cat "$log"
  fail=1
fi

# The package, as Debian's checker sees it.
(cd "$prefix" && cpack --config "$build/CPackConfig.cmake" -B "$prefix/deb" >/dev/null 2>&1) ||
  { echo "cpack failed"; exit 1; }
deb=$(compgen -G "$prefix/deb/brickfire_*.deb" | head -1)
if ! command -v lintian >/dev/null; then
  echo "lintian is missing (scripts/setup.sh installs it)"
  exit 1
fi
report="$prefix/lintian.txt"
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$report" 2>&1 ||
  { echo "lintian finds faults in the package:"; cat "$report"; fail=1; }
exit $fail
