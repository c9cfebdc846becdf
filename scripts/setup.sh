#!/usr/bin/env bash
# Installs what Brickfire needs on Debian 12 (only what is missing), then configures and builds
# one CMake preset: scripts/setup.sh [debug|release|sanitize|fuzz] [TARGET...] (default: everything)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
shift || true
targets=()
for t in "$@"; do targets+=(--target "$t"); done

packages=(cmake g++ make pkg-config clang-tidy libsdl2-dev libsdl2-image-dev nlohmann-json3-dev
          libcpp-httplib-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev dpkg-dev appstream
          libsqlite3-dev libpq-dev lintian desktop-file-utils)
# brickfire-server's tests start a throwaway PostgreSQL cluster of their own.
[ "$preset" = fuzz ] || packages+=(postgresql)
# The fuzz targets need clang and its libFuzzer runtime.
[ "$preset" != fuzz ] || packages+=(clang-14 libclang-rt-14-dev)
# Box2D is only the yardstick of bench/physics_vs_box2d, built with the release preset.
[ "$preset" = release ] && packages+=(libbox2d-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# CI installs every stage's packages first, one at a time, then builds the stages side by side.
[ -z "${BRICKFIRE_PACKAGES_ONLY:-}" ] || exit 0

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
