enable_language(C)

# The libraries of the browser build. SDL2 and SDL2_image compile from a list of their sources
# (Debian's source packages, unpacked by scripts/web.sh): SDL's own configure runs hundreds of
# checks whose answers its emscripten config header already holds.
set(BRICKFIRE_SDL2_SOURCE "" CACHE PATH "SDL2's unpacked source package")
set(BRICKFIRE_SDL2_IMAGE_SOURCE "" CACHE PATH "SDL2_image's unpacked source package")
set(BRICKFIRE_ZLIB_SOURCE "" CACHE PATH "zlib's unpacked source package")
if(NOT EXISTS "${BRICKFIRE_SDL2_SOURCE}/include/SDL_config_emscripten.h"
   OR NOT EXISTS "${BRICKFIRE_SDL2_IMAGE_SOURCE}/SDL_image.h"
   OR NOT EXISTS "${BRICKFIRE_ZLIB_SOURCE}/zlib.h")
  message(FATAL_ERROR "the web build needs SDL2, SDL2_image and zlib sources: run scripts/web.sh")
endif()

# zlib from Debian's source package (emscripten's own port would be downloaded).
file(GLOB ZLIB_WEB_SOURCES "${BRICKFIRE_ZLIB_SOURCE}/*.c")
list(FILTER ZLIB_WEB_SOURCES EXCLUDE REGEX "/(gz[a-z]*|example|minigzip)\\.c$")
add_library(brickfire_web_zlib STATIC ${ZLIB_WEB_SOURCES})
target_include_directories(brickfire_web_zlib SYSTEM PUBLIC "${BRICKFIRE_ZLIB_SOURCE}")
target_compile_options(brickfire_web_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS brickfire_web_zlib)

set(sdl "${BRICKFIRE_SDL2_SOURCE}/src")
file(GLOB SDL2_WEB_SOURCES
  ${sdl}/*.c ${sdl}/atomic/*.c ${sdl}/audio/*.c ${sdl}/audio/emscripten/*.c
  ${sdl}/audio/dummy/*.c ${sdl}/audio/disk/*.c ${sdl}/cpuinfo/*.c ${sdl}/dynapi/*.c
  ${sdl}/events/*.c ${sdl}/file/*.c ${sdl}/filesystem/emscripten/*.c ${sdl}/haptic/*.c
  ${sdl}/haptic/dummy/*.c ${sdl}/hidapi/SDL_hidapi.c ${sdl}/joystick/*.c
  ${sdl}/joystick/emscripten/*.c ${sdl}/libm/*.c ${sdl}/loadso/dlopen/*.c ${sdl}/locale/*.c
  ${sdl}/locale/emscripten/*.c ${sdl}/misc/*.c ${sdl}/misc/emscripten/*.c ${sdl}/power/*.c
  ${sdl}/power/emscripten/*.c ${sdl}/render/*.c ${sdl}/render/software/*.c
  ${sdl}/render/opengles2/*.c ${sdl}/sensor/*.c ${sdl}/sensor/dummy/*.c ${sdl}/stdlib/*.c
  ${sdl}/thread/*.c ${sdl}/thread/generic/*.c ${sdl}/timer/*.c ${sdl}/timer/unix/*.c
  ${sdl}/video/*.c ${sdl}/video/emscripten/*.c ${sdl}/video/yuv2rgb/*.c)
# SDL's GLES2 renderer compiles all twenty of its shaders when it is made, each waiting on the
# browser's GPU process, for the few the game draws with. Every shader is also compiled at its
# first use, so the copy built here skips the warm-up; a new SDL without that call stops the
# configure rather than slip back.
set(gles2 "${sdl}/render/opengles2/SDL_render_gles2.c")
file(READ "${gles2}" gles2_text)
set(gles2_warmup "if (GLES2_CacheShaders(data) < 0) {")
string(FIND "${gles2_text}" "${gles2_warmup}" gles2_at)
if(gles2_at EQUAL -1)
  message(FATAL_ERROR "${gles2} no longer warms its shaders up as the web build expects")
endif()
# The warm-up also reads the precision hint every later compile needs: that stays.
string(REPLACE "${gles2_warmup}"
  "data->texcoord_precision_hint = GLES2_GetTexCoordPrecisionEnumFromHint();\n    if (0 && GLES2_CacheShaders(data) < 0) {"
  gles2_text "${gles2_text}")
# WebGL has no external textures: the shader for them fails to compile, twice, at every start.
set(gles2_external "#ifdef GL_TEXTURE_EXTERNAL_OES\n    if (GLES2_CacheShader(data, GLES2_SHADER_FRAGMENT_TEXTURE_EXTERNAL_OES")
string(FIND "${gles2_text}" "${gles2_external}" gles2_at)
if(gles2_at EQUAL -1)
  message(FATAL_ERROR "${gles2} no longer tries external textures as the web build expects")
endif()
string(REPLACE "${gles2_external}"
  "#if 0\n    if (GLES2_CacheShader(data, GLES2_SHADER_FRAGMENT_TEXTURE_EXTERNAL_OES"
  gles2_text "${gles2_text}")
set(gles2_lazy "${CMAKE_BINARY_DIR}/sdl-lazy-shaders/SDL_render_gles2.c")
# Written through a copy that only changes when the text does, so a configure rebuilds nothing.
file(WRITE "${gles2_lazy}.new" "${gles2_text}")
configure_file("${gles2_lazy}.new" "${gles2_lazy}" COPYONLY)
list(REMOVE_ITEM SDL2_WEB_SOURCES "${gles2}")
list(APPEND SDL2_WEB_SOURCES "${gles2_lazy}")
# Its includes are relative to its own folder in the sources.
set_source_files_properties("${gles2_lazy}" PROPERTIES
  INCLUDE_DIRECTORIES "${sdl}/render/opengles2")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${gles2}")
add_library(brickfire_web_sdl2 STATIC ${SDL2_WEB_SOURCES})
# Not SYSTEM: emscripten's own older SDL headers sit among the system folders and must lose.
target_include_directories(brickfire_web_sdl2 PUBLIC "${BRICKFIRE_SDL2_SOURCE}/include")
target_compile_options(brickfire_web_sdl2 PRIVATE -w)
# The game draws through WebGL and uploads its pictures as they are: SDL's many hand-made
# blitters, RLE and YUV are dead weight here (a fifth of the wasm). Surface blits still work
# through SDL's one generic blitter; the software renderer stays for screenshots.
target_compile_definitions(brickfire_web_sdl2 PRIVATE SDL_HAVE_BLIT_0=0 SDL_HAVE_BLIT_1=0
  SDL_HAVE_BLIT_A=0 SDL_HAVE_BLIT_N=0 SDL_HAVE_BLIT_N_RGB565=0 SDL_HAVE_BLIT_AUTO=0
  SDL_HAVE_RLE=0 SDL_HAVE_YUV=0)
add_library(PkgConfig::SDL2 ALIAS brickfire_web_sdl2)

# Only PNG writing (screenshots) is used; miniz inside SDL_image does it.
add_library(brickfire_web_sdl2_image STATIC
  "${BRICKFIRE_SDL2_IMAGE_SOURCE}/IMG.c" "${BRICKFIRE_SDL2_IMAGE_SOURCE}/IMG_png.c")
target_include_directories(brickfire_web_sdl2_image PUBLIC "${BRICKFIRE_SDL2_IMAGE_SOURCE}")
target_link_libraries(brickfire_web_sdl2_image PUBLIC brickfire_web_sdl2)
target_compile_options(brickfire_web_sdl2_image PRIVATE -w)
add_library(PkgConfig::SDL2_IMAGE ALIAS brickfire_web_sdl2_image)

# nlohmann_json is headers only: Debian's copy, seen through a folder of its own so the
# machine's other headers stay out of the browser build.
set(web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_include}")
find_path(BRICKFIRE_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(CREATE_LINK "${BRICKFIRE_JSON_INCLUDE}/nlohmann" "${web_include}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_include}")
# A browser opens no sockets: the services send through its fetch (http_fetch_caller.cpp).
add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED)

# No threads in the browser build.
add_library(Threads::Threads INTERFACE IMPORTED)

# This libc++ has coroutines only under std::experimental; the compat folder maps them.
# EM_ASM's arguments are named $0, $1...
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine
  -Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)
# Smallest code: the whole wasm comes down on the first visit. Link-time optimisation drops
# what no call reaches across the libraries and inlines through them (7% off the wasm).
add_compile_options(-Oz -flto)
add_link_options(-Oz -flto)
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
