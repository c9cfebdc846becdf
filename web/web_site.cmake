# The browser site in build/web/site: the game's script, wasm and preloaded assets beside the
# page, the web-app manifest, the service worker and the icons.
set(BRICKFIRE_SITE "${CMAKE_BINARY_DIR}/site")
set_target_properties(brickfire PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${BRICKFIRE_SITE}")
target_link_options(brickfire PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  # SDL's sound expects these helpers and this emscripten does not link them by itself.
  # (read from a file: a dollar sign does not survive the build tool)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--exclude-file=*.md")
file(GLOB_RECURSE BRICKFIRE_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET brickfire APPEND PROPERTY LINK_DEPENDS ${BRICKFIRE_ASSET_FILES})

set(page_files index.html manifest.webmanifest sw.js)
set(copies)
foreach(f ${page_files})
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different
    "${CMAKE_SOURCE_DIR}/web/${f}" "${BRICKFIRE_SITE}/${f}")
endforeach()
foreach(size 180 192 512)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different
    "${CMAKE_SOURCE_DIR}/packaging/icons/${size}x${size}.png" "${BRICKFIRE_SITE}/icon-${size}.png")
endforeach()
add_custom_target(brickfire_site ALL ${copies} VERBATIM)
