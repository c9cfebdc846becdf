# The browser site in build/web/site, laid out by web/make_site.py after each link: the game's
# script, wasm and preloaded assets named after the build, the page and the service worker
# stamped with it, the build list, the manifest and the icons, each with a gzip and a brotli
# copy for `scripts/web.sh serve` to send.
set(BRICKFIRE_GAME_OUT "${CMAKE_BINARY_DIR}/game")
set(BRICKFIRE_SITE "${CMAKE_BINARY_DIR}/site")
set_target_properties(brickfire PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${BRICKFIRE_GAME_OUT}")
target_link_options(brickfire PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  # The renderer uses no WebGL extension; turning on every one the browser has, each asked
  # for in turn, held the page up when the context was made.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  # SDL's sound expects these helpers and this emscripten does not link them by itself.
  # (read from a file: a dollar sign does not survive the build tool)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--exclude-file=*.md")
file(GLOB_RECURSE BRICKFIRE_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET brickfire APPEND PROPERTY LINK_DEPENDS ${BRICKFIRE_ASSET_FILES})

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(site_inputs web/make_site.py web/index.html web/sw.js web/manifest.webmanifest
  packaging/icons/180x180.png packaging/icons/192x192.png packaging/icons/512x512.png
  packaging/icons/maskable-192x192.png packaging/icons/maskable-512x512.png)
list(TRANSFORM site_inputs PREPEND "${CMAKE_SOURCE_DIR}/")
add_custom_command(OUTPUT "${BRICKFIRE_SITE}/build.json"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/web/make_site.py"
    --game "${BRICKFIRE_GAME_OUT}" --web "${CMAKE_SOURCE_DIR}/web"
    --icons "${CMAKE_SOURCE_DIR}/packaging/icons" --out "${BRICKFIRE_SITE}"
  DEPENDS brickfire ${site_inputs}
  VERBATIM)
add_custom_target(brickfire_site ALL DEPENDS "${BRICKFIRE_SITE}/build.json")
