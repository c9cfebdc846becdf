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
# Every target checked and seeded first, then run side by side, as many at once as there are
# cores: nine targets of 30 s each would otherwise hold CI for five minutes.
for target in "${targets[@]}"; do
  if [ ! -x "$bin/${target}_fuzz" ]; then
    echo "fuzz: no target $target (fuzz/*_fuzz.cpp)" >&2
    exit 2
  fi
done

run_target() {
  local target="$1"
  local source="fuzz/${target}_fuzz.cpp"
  # Seeds: the files named on the target's "// fuzz-seeds:" line, copied fresh each run.
  local seeds="build/fuzz/seeds/$target"
  local corpus="build/fuzz/corpus/$target"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus"
  for pattern in $(sed -n 's|^// fuzz-seeds:||p' "$source"); do
    for file in $pattern; do
      [ -f "$file" ] && cp "$file" "$seeds/"
    done
  done
  local log="build/fuzz/logs/$target.log"
  echo "fuzz: $target for ${seconds} s ($(ls "$seeds" | wc -l) seeds, $(ls "$corpus" | wc -l) in corpus)"
  # shellcheck disable=SC2086
  if "$bin/${target}_fuzz" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
      -artifact_prefix="build/fuzz/crashes/$target-" -print_final_stats=1 ${FUZZ_FLAGS:-} \
      "$corpus" "$seeds" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$log" | sed "s|^|fuzz: $target |" || true
  else
    echo "fuzz: $target FAILED; see $log" >&2
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5 >&2 || true
    return 1
  fi
}

jobs="${FUZZ_JOBS:-$(nproc)}"
declare -A pids=()
failed=()
collect() {
  local t
  for t in "${!pids[@]}"; do
    if ! kill -0 "${pids[$t]}" 2>/dev/null; then
      wait "${pids[$t]}" || failed+=("$t")
      unset "pids[$t]"
    fi
  done
}
for target in "${targets[@]}"; do
  while [ ${#pids[@]} -ge "$jobs" ]; do
    sleep 1
    collect
  done
  run_target "$target" &
  pids[$target]=$!
done
while [ ${#pids[@]} -gt 0 ]; do
  sleep 1
  collect
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} target(s) ran ${seconds} s each, clean"
