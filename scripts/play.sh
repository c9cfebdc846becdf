#!/usr/bin/env bash
# Sets up, builds and starts Brickfire. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release brickfire  # the game alone: tests and benchmarks wait for test.sh
exec build/release/brickfire "$@"
