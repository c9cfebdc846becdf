#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: scripts/test.sh [debug|release|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
scripts/setup.sh "$preset"
ctest --preset "$preset" -j "$(nproc)"
