# The web build's libraries, under the names the desktop build finds them by,
# so the targets below them read the same. SDL2, Bullet, pugixml, libogg,
# libvorbis, FreeType and HarfBuzz come from scripts/web-deps.sh (Debian's sources built with emcc,
# cached outside the clone); the header-only ones from the curated folder it
# links Debian's headers into; OpenAL, WebGL 2 and Fetch from Emscripten.
if(NOT ENCORE_WEB_SDL2 OR NOT ENCORE_WEB_INCLUDE)
  message(FATAL_ERROR "the web build is configured by `make web` (scripts/web-deps.sh's prefixes)")
endif()

function(encore_web_library name)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  foreach(lib ${L_LIBS})
    if(NOT EXISTS ${lib})
      message(FATAL_ERROR "${name}: ${lib} is missing; rerun scripts/web-deps.sh")
    endif()
  endforeach()
  target_link_libraries(${name} INTERFACE ${L_LIBS} ${L_DEPS})
  target_include_directories(${name} SYSTEM INTERFACE ${L_INCLUDES})
endfunction()

encore_web_library(SDL2::SDL2 LIBS ${ENCORE_WEB_SDL2}/lib/libSDL2.a
                   INCLUDES ${ENCORE_WEB_SDL2}/include/SDL2)
encore_web_library(pugixml::pugixml LIBS ${ENCORE_WEB_PUGIXML}/lib/libpugixml.a
                   INCLUDES ${ENCORE_WEB_PUGIXML}/include)
encore_web_library(Ogg::ogg LIBS ${ENCORE_WEB_OGG}/lib/libogg.a INCLUDES ${ENCORE_WEB_OGG}/include)
encore_web_library(PkgConfig::VORBISFILE
                   LIBS ${ENCORE_WEB_VORBIS}/lib/libvorbisfile.a ${ENCORE_WEB_VORBIS}/lib/libvorbis.a
                   INCLUDES ${ENCORE_WEB_VORBIS}/include DEPS Ogg::ogg)
encore_web_library(PkgConfig::FREETYPE LIBS ${ENCORE_WEB_FREETYPE}/lib/libfreetype.a
                   INCLUDES ${ENCORE_WEB_FREETYPE}/include/freetype2)
encore_web_library(PkgConfig::HARFBUZZ LIBS ${ENCORE_WEB_HARFBUZZ}/lib/libharfbuzz.a
                   INCLUDES ${ENCORE_WEB_HARFBUZZ}/include/harfbuzz DEPS PkgConfig::FREETYPE)
foreach(lib BulletDynamics BulletCollision LinearMath)
  encore_web_library(${lib} LIBS ${ENCORE_WEB_BULLET}/lib/lib${lib}.a)
endforeach()
set(BULLET_INCLUDE_DIRS ${ENCORE_WEB_BULLET}/include/bullet)

# Header-only: Debian's headers, one link each in the curated folder. fmt is
# used header-only (Debian's libfmt.so is not for the browser).
encore_web_library(nlohmann_json::nlohmann_json INCLUDES ${ENCORE_WEB_INCLUDE})
encore_web_library(glm::glm INCLUDES ${ENCORE_WEB_INCLUDE})
encore_web_library(fmt::fmt INCLUDES ${ENCORE_WEB_INCLUDE})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
encore_web_library(FastFloat::fast_float INCLUDES ${ENCORE_WEB_INCLUDE})
# stb's headers are included both as <stb/...> and, by tinygltf, bare.
encore_web_library(PkgConfig::STB INCLUDES ${ENCORE_WEB_INCLUDE} ${ENCORE_WEB_INCLUDE}/stb)
set(TINYGLTF_INCLUDE_DIR ${ENCORE_WEB_INCLUDE})
set(TWEENY_INCLUDE_DIR ${ENCORE_WEB_INCLUDE}/tweeny)
set(SPDLOG_INCLUDE_DIR ${ENCORE_WEB_INCLUDE})

# Emscripten's own: WebGL 2 for GLES 3, OpenAL over WebAudio.
encore_web_library(PkgConfig::GLES DEPS "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2")
set(OPENAL_INCLUDE_DIR "")
set(OPENAL_LIBRARY "-lopenal")

# The engine throws and catches (a bad file is refused, a hook's exception is
# one log line): exceptions on in every object and at the link.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Emscripten's libc++ has the coroutines under experimental only (engine/core/
# Routine.h uses them there); clang 14 warns so at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
