#!/usr/bin/env bash
# Builds Brickfire for phone browsers into build/web/ with Debian's emscripten, against SDL2
# and SDL2_image compiled from Debian's source packages (fetched once into build/web-src/).
# Installs what is missing, as setup.sh does.
#   scripts/web.sh            build
#   scripts/web.sh serve [P]  build, then serve build/web/site on 127.0.0.1:P (default 8080)
#   scripts/web.sh test       build, then drive it in headless Chromium (web/test)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
packages=(emscripten cmake make dpkg-dev nlohmann-json3-dev python3 brotli)
if [ "${1:-}" = "test" ]; then
  packages+=(chromium)
  command -v npm >/dev/null || packages+=(npm)  # a node from outside Debian brings its own
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's sources of SDL2, SDL2_image and zlib, unpacked once. apt-get source needs deb-src lines;
# when the machine has none, a private apt folder in build/web-src/apt holds the deb-src twin of
# its Debian source and its own package lists, and the machine's apt set-up is left as it is.
src="$root/build/web-src"
apt_options=()
private_apt() {
  local apt="$src/apt"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      >"$apt/sources.list.d/debian-src.sources"
  fi
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt/sources.list.d/debian-src.list"
  fi
  apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
               -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
  # As root apt would hand the download to its own user, who may not write here.
  [ "$(id -u)" -ne 0 ] || apt_options+=(-o "APT::Sandbox::User=root")
  if [ ! -e "$apt/lists/.updated" ]; then
    echo "web: reading Debian's source package lists into build/web-src/apt (the machine's apt set-up is not changed)"
    apt-get "${apt_options[@]}" update -qq && touch "$apt/lists/.updated"
  fi
}
fetch_source() {  # package, folder glob[, what apt-get source is asked for]
  compgen -G "$src/$2" >/dev/null && return
  mkdir -p "$src"
  if [ ${#apt_options[@]} -eq 0 ] &&
     ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    private_apt
  fi
  # A mirror may lack an update's files: the release's own version does as well here.
  local release
  release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  (cd "$src" &&
     { apt-get "${apt_options[@]}" source -qq --download-only "${3:-$1}" ||
       { rm -f ./"$1"_*; [ -n "$release" ] &&
         apt-get "${apt_options[@]}" source -qq --download-only "$1/$release"; }; } &&
     dpkg-source -x --no-check ./"$1"_*.dsc >/dev/null)
}
fetch_source libsdl2 "libsdl2-2*/"
fetch_source libsdl2-image "libsdl2-image-2*/"
# The release's own zlib: the mirror may lack the sources of its security updates.
fetch_source zlib "zlib-1*/" zlib/bookworm
sdl_dir=$(compgen -G "$src/libsdl2-2*/" | head -1)
image_dir=$(compgen -G "$src/libsdl2-image-2*/" | head -1)
zlib_dir=$(compgen -G "$src/zlib-1*/" | head -1)
# CI fetches every stage's packages first, one installer at a time.
[ -z "${BRICKFIRE_PACKAGES_ONLY:-}" ] || exit 0

# Node from outside Debian does not see Debian's node modules (emcc's JS tools need acorn).
export NODE_PATH=/usr/share/nodejs
# Built for size: the first visit downloads it all.
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DBRICKFIRE_SDL2_SOURCE="${sdl_dir%/}" -DBRICKFIRE_SDL2_IMAGE_SOURCE="${image_dir%/}" \
  -DBRICKFIRE_ZLIB_SOURCE="${zlib_dir%/}" >/dev/null
cmake --build build/web -j "${BRICKFIRE_JOBS:-$(nproc)}"

if [ "${1:-}" = "test" ]; then
  [ -d web/test/node_modules/puppeteer-core ] || (cd web/test && npm ci --no-audit --no-fund --silent)
  exec node web/test/browser_test.js build/web/site
fi
if [ "${1:-}" = "serve" ]; then
  port="${2:-8080}"
  exec python3 web/serve.py build/web/site --port "$port"
fi
