#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ and runs each for SECONDS (default 30); fails when one
# finds a crash, a leak, undefined behaviour or a timeout.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      e.g. scripts/fuzz.sh 3600 text_art map_file
# The corpus of each target grows in build/fuzz/corpus/TARGET and is reused by the next run;
# a failing input is kept as build/fuzz/crashes/TARGET-*. Extra libFuzzer flags go in
# FUZZ_FLAGS (FUZZ_FLAGS="-fork=4" runs four processes per target).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
case "$seconds" in
  '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2; exit 2 ;;
esac

scripts/setup.sh fuzz >/dev/null
bin=build/fuzz/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do
    name=$(basename "$f" .cpp)
    targets+=("${name%_fuzz}")
  done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p build/fuzz/crashes build/fuzz/logs
failed=()
for target in "${targets[@]}"; do
  source="fuzz/${target}_fuzz.cpp"
  if [ ! -x "$bin/${target}_fuzz" ]; then
    echo "fuzz: no target $target (fuzz/*_fuzz.cpp)" >&2
    exit 2
  fi
  # Seeds: the files named on the target's "// fuzz-seeds:" line, copied fresh each run.
  seeds="build/fuzz/seeds/$target"
  corpus="build/fuzz/corpus/$target"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus"
  for pattern in $(sed -n 's|^// fuzz-seeds:||p' "$source"); do
    for file in $pattern; do
      [ -f "$file" ] && cp "$file" "$seeds/"
    done
  done
  log="build/fuzz/logs/$target.log"
  echo "fuzz: $target for ${seconds} s ($(ls "$seeds" | wc -l) seeds, $(ls "$corpus" | wc -l) in corpus)"
  # shellcheck disable=SC2086
  if "$bin/${target}_fuzz" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
      -artifact_prefix="build/fuzz/crashes/$target-" -print_final_stats=1 ${FUZZ_FLAGS:-} \
      "$corpus" "$seeds" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$log" | sed "s|^|fuzz: $target |" || true
  else
    echo "fuzz: $target FAILED; see $log" >&2
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5 >&2 || true
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} target(s) ran ${seconds} s each, clean"
