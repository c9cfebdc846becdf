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
packages=(emscripten cmake make dpkg-dev nlohmann-json3-dev python3)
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

# Debian's sources of SDL2, SDL2_image and cpp-httplib, unpacked once. apt-get source needs a deb-src line: add the twin of the
# machine's own Debian source when there is none.
src="$root/build/web-src"
fetch_source() {  # package, folder glob[, what apt-get source is asked for]
  compgen -G "$src/$2" >/dev/null && return
  if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "web: adding the deb-src twin of the Debian package source"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        $sudo tee /etc/apt/sources.list.d/brickfire-deb-src.sources >/dev/null
    else
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
        $sudo tee /etc/apt/sources.list.d/brickfire-deb-src.list >/dev/null
    fi
    $sudo apt-get update -qq
  fi
  mkdir -p "$src"
  (cd "$src" && apt-get source -qq --download-only "${3:-$1}" && dpkg-source -x --no-check ./"$1"_*.dsc >/dev/null)
}
fetch_source libsdl2 "libsdl2-2*/"
fetch_source libsdl2-image "libsdl2-image-2*/"
fetch_source cpp-httplib "cpp-httplib-*/"
# The release's own zlib: the mirror may lack the sources of its security updates.
fetch_source zlib "zlib-1*/" zlib/bookworm
sdl_dir=$(compgen -G "$src/libsdl2-2*/" | head -1)
image_dir=$(compgen -G "$src/libsdl2-image-2*/" | head -1)
httplib_dir=$(compgen -G "$src/cpp-httplib-*/" | head -1)
zlib_dir=$(compgen -G "$src/zlib-1*/" | head -1)
# CI fetches every stage's packages first, one installer at a time.
[ -z "${BRICKFIRE_PACKAGES_ONLY:-}" ] || exit 0

# Node from outside Debian does not see Debian's node modules (emcc's JS tools need acorn).
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release \
  -DBRICKFIRE_SDL2_SOURCE="${sdl_dir%/}" -DBRICKFIRE_SDL2_IMAGE_SOURCE="${image_dir%/}" \
  -DBRICKFIRE_HTTPLIB_SOURCE="${httplib_dir%/}" -DBRICKFIRE_ZLIB_SOURCE="${zlib_dir%/}" >/dev/null
cmake --build build/web -j "${BRICKFIRE_JOBS:-$(nproc)}"

if [ "${1:-}" = "test" ]; then
  [ -d web/test/node_modules/puppeteer-core ] || (cd web/test && npm ci --no-audit --no-fund --silent)
  exec node web/test/browser_test.js build/web/site
fi
if [ "${1:-}" = "serve" ]; then
  port="${2:-8080}"
  echo "web: serving build/web/ on http://127.0.0.1:$port/"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
fi
