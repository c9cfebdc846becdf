#!/usr/bin/env bash
# Sets up, builds and starts Brickfire. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
exec build/release/brickfire "$@"
