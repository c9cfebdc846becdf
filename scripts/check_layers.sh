#!/usr/bin/env bash
# The layering, checked on the includes (ctest runs it as "layering"). Every folder of src/ and
# every room of src/platform/ is found in the tree and needs a rule below naming what it may
# include besides itself: a new folder fails until it has one. The build holds the engine's
# rooms too (a room's headers are seen only by targets that link it); this check also holds the
# game folders, which build as one library, and refuses the ways around the build: "../" and
# "src/" includes.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0

# The engine's rooms are platform/ROOM; the engine object (the headers at the top of
# src/platform) is platform/engine.
engine="platform/core platform/input platform/physics platform/render platform/audio"
engine="$engine platform/ui platform/engine"
declare -A may=(
  [platform/core]=""
  [platform/input]="platform/core"
  [platform/physics]="platform/core"
  [platform/render]="platform/core"
  [platform/audio]="platform/core"
  [platform/ui]="platform/core platform/input platform/render"
  [platform/engine]="platform/core platform/input platform/physics platform/render platform/audio"
  [platform/headless]="$engine"
  [platform/sdl]="$engine"
  [maps]=""
  # The game folders reach each other through their single instances (the battle's controller,
  # the pools, the sound and score views); these are the arrows that stand today.
  [services]="$engine"
  [battle]="$engine maps enemies player services ui"
  [enemies]="$engine maps battle player ui"
  [player]="$engine maps battle enemies services ui"
  [ui]="$engine maps battle player services"
  [scene]="$engine maps battle enemies player services ui"
  [replay]="$engine maps battle enemies player scene services ui"
  [app]="$engine platform/sdl platform/headless maps battle enemies player replay scene services ui"
)

fail() {
  echo "layering: $1"
  status=1
}

# Sets `unit` to the folder of a source file, or of an include path, as a unit of the rules.
unit_of() {
  local path="$1" rest
  if [[ "$path" == platform/* ]]; then
    rest="${path#platform/}"
    if [[ "$rest" == */* ]]; then unit="platform/${rest%%/*}"; else unit="platform/engine"; fi
  else
    unit="${path%%/*}"
  fi
}

units=()
for dir in src/*/ src/platform/*/; do
  dir="${dir%/}"
  [ "$dir" = src/platform ] && continue
  unit_of "${dir#src/}/x"
  units+=("$unit")
done
ls src/platform/*.h src/platform/*.cpp > /dev/null 2>&1 && units+=(platform/engine)
for u in "${units[@]}"; do
  [ -n "${may[$u]+set}" ] || fail "src/$u has no rule in scripts/check_layers.sh: say what it may include"
done

while IFS=: read -r file line include; do
  [[ "$include" == */* ]] || continue  # beside the including file
  [[ "$include" == src/* || "$include" == *../* ]] && continue  # reported below
  unit_of "${file#src/}"
  from="$unit"
  unit_of "$include"
  to="$unit"
  [ "$to" = "$from" ] && continue
  [ -n "${may[$from]+set}" ] || continue  # reported above
  if [ -z "${may[$to]+set}" ]; then
    fail "$file:$line includes \"$include\", which is in no folder of src/"
  elif [[ " ${may[$from]} " != *" $to "* ]]; then
    fail "$file:$line includes \"$include\": $from may include only: ${may[$from]:-nothing else}"
  fi
done < <(grep -rnoE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' src |
  sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)"$/:\1/')

found="$(grep -rsnE '#[[:space:]]*include[[:space:]]+"(src/|[^"]*\.\./)' src tests tools examples bench fuzz server)"
[ -n "$found" ] && fail "an include climbs out of the include folders (\"../\" or \"src/\"):
$(echo "$found" | sed 's/^/  /')"
found="$(grep -rsnE '#[[:space:]]*include[[:space:]]*<SDL' src examples tools server | grep -v '^src/platform/sdl/')"
[ -n "$found" ] && fail "SDL is included outside src/platform/sdl:
$(echo "$found" | sed 's/^/  /')"

[ "$status" -eq 0 ] && echo "layering: ok"
exit "$status"
