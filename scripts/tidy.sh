#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the game's, the tools' and the server's
# sources with the debug build's compile commands; fails on any finding.
#   scripts/tidy.sh [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/debug/compile_commands.json ] || scripts/setup.sh debug >/dev/null
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(git ls-files 'src/*.cpp' 'tools/*.cpp' 'server/*.cpp')
fi
log=$(mktemp)
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -n 4 clang-tidy -p build/debug --quiet >"$log" 2>/dev/null || status=$?
if [ "$status" -ne 0 ] || grep -q 'warning:\|error:' "$log"; then
  grep -A3 'warning:\|error:' "$log" | head -200
  echo "tidy: $(grep -c 'warning:\|error:' "$log") findings in ${#files[@]} files" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
echo "tidy: ${#files[@]} files clean"
