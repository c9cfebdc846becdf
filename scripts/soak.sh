#!/usr/bin/env bash
# Seeded computer-player battles over all 100 stages, at frame times from 0.002 to 0.1 s, under
# the address and undefined-behaviour sanitizers, for a while:
#   scripts/soak.sh HOURS      e.g. 8, or 0.25 for a quarter of an hour
#   scripts/soak.sh 60s        seconds (CI runs it so)
# Reports the battles played, the sanitizer reports and the resident memory at the start and
# the end; exits 1 when a sanitizer reported anything or the run failed.
set -euo pipefail
cd "$(dirname "$0")/.."

arg="${1:-}"
if [[ "$arg" =~ ^[0-9]+s$ ]]; then
  seconds="${arg%s}"
elif [[ "$arg" =~ ^[0-9]*\.?[0-9]+$ ]]; then
  seconds=$(awk -v h="$arg" 'BEGIN { printf "%d", h * 3600 }')
else
  echo "usage: scripts/soak.sh HOURS (a number, fractions too) or SECONDSs (e.g. 60s)" >&2
  exit 2
fi
[ "$seconds" -gt 0 ] || { echo "soak: nothing to do in 0 seconds" >&2; exit 2; }

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "${SOAK_JOBS:-6}" --target soak >/dev/null

log="$(mktemp -d)/soak"
status=0
# Every report is counted, not only the first: the run goes on after one.
ASAN_OPTIONS="detect_leaks=1:halt_on_error=0:${ASAN_OPTIONS:-}" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=0:${UBSAN_OPTIONS:-}" \
  build/sanitize/soak "$seconds" >"$log.out" 2>"$log.err" || status=$?

reports=$(grep -cE "runtime error:|ERROR: (Address|Leak)Sanitizer" "$log.err" || true)
battles=$(grep -c "^result: " "$log.out" || true)
echo "soak: $battles battles in ${seconds}s: $(grep -c 'outcome=won' "$log.out" || true) won," \
     "$(grep -c 'outcome=lost' "$log.out" || true) lost," \
     "$(grep -c 'outcome=running' "$log.out" || true) still running at their time limit"
tail -n 1 "$log.out" | grep "^soak:" || true
echo "soak: (the address sanitizer keeps up to 256 MiB of freed memory in quarantine, so the" \
     "resident memory climbs to about that much above the start without a leak)"
echo "soak: $reports sanitizer reports (logs in $log.out and $log.err)"
if [ "$reports" -gt 0 ] || [ "$status" -ne 0 ]; then
  grep -m 5 -E "runtime error:|ERROR: (Address|Leak)Sanitizer" "$log.err" || true
  exit 1
fi
