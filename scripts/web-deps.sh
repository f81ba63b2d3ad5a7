#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, Bullet, pugixml, libogg,
# libvorbis, FreeType, HarfBuzz) with Emscripten from Debian's own source packages, and makes the
# folder of Debian's header-only libraries the web build includes.
#
# Each library lands in its own prefix, $ENCORE_WEB_CACHE/<package>-<version>
# (default ~/.cache/encore-web), outside the clone and the build folder, so a
# second build, a `make clean` or a fresh clone reuse it. A prefix is rebuilt
# only when its Debian version or the Emscripten version changes.
#
# usage: web-deps.sh INCLUDE_DIR   (prints KEY=PREFIX lines for CMake)
set -euo pipefail

include_dir=${1:?usage: web-deps.sh INCLUDE_DIR}
cache=${ENCORE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/encore-web}
jobs=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs  # emcc's JavaScript step finds Debian's acorn there
# Configure checks run what they compile under Node.js, whose own fetch() cannot
# load a local .wasm file the way this Emscripten asks it to.
export NODE_OPTIONS=--no-experimental-fetch
emver=$(emcc -dumpversion)
mkdir -p "$cache"

log() { echo "web-deps: $*" >&2; }

# The Debian version of a source package, from the .dsc apt would fetch.
source_version() {
  apt-get source --print-uris "$1" 2>/dev/null |
    sed -n "s/^'[^']*' $1_\(.*\)\.dsc .*/\1/p" | head -n1
}

# Unpacks Debian's source of $1 (with Debian's patches applied) into $2.
fetch_source() {
  local pkg=$1 into=$2
  rm -rf "$into" && mkdir -p "$into"
  (cd "$into" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
    log "apt-get source $pkg failed (is the deb-src entry there? run scripts/setup-web.sh)"
    exit 1
  }
  find "$into" -mindepth 1 -maxdepth 1 -type d | head -n1
}

# Builds package $1 with function $2 unless its prefix is current; prints the prefix.
ensure() {
  local pkg=$1 build_fn=$2 version prefix stamp
  version=$(source_version "$pkg")
  if [ -z "$version" ]; then
    log "no Debian source for $pkg (run scripts/setup-web.sh)"
    exit 1
  fi
  prefix="$cache/$pkg-$version"
  # The stamp names the compiler and the recipe below: changing either rebuilds.
  stamp="$prefix/.built-with-emcc-$emver-$(declare -f "$build_fn" | md5sum | cut -c1-12)"
  if [ -f "$stamp" ]; then
    echo "$prefix"
    return
  fi
  log "building $pkg $version with emcc $emver into $prefix"
  local start=$SECONDS work src
  work=$(mktemp -d "$cache/.work-$pkg-XXXXXX")
  src=$(fetch_source "$pkg" "$work/src")
  rm -rf "$prefix"
  "$build_fn" "$src" "$work/build" "$prefix" >"$work/build.log" 2>&1 || {
    log "building $pkg failed; the log: $work/build.log"
    tail -n 30 "$work/build.log" >&2
    exit 1
  }
  touch "$stamp"
  rm -rf "$work"
  log "$pkg built in $((SECONDS - start)) s"
  echo "$prefix"
}

# The build steps below run under `||` (to report a failure), where bash's -e
# does not apply: each step is chained with && so the first failure stops it.
cmake_build() {  # SRC BUILD PREFIX [cmake options...]
  local src=$1 build=$2 prefix=$3
  shift 3
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
}

# The engine uses SDL's video (the canvas, its events, the GL context), timers,
# paths and locales; audio is OpenAL's and there is no SDL renderer, joystick,
# haptic, sensor or power use, so those stay out of the build.
build_sdl2() {
  cmake_build "$1" "$2" "$3" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_AUDIO=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF \
    -DSDL_HIDAPI=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF &&
    cmake --build "$2" -j "$jobs" &&
    cmake --install "$2"
}

build_pugixml() {
  cmake_build "$1" "$2" "$3" -DCMAKE_CXX_FLAGS="-fexceptions" -DPUGIXML_BUILD_TESTS=OFF &&
    cmake --build "$2" -j "$jobs" &&
    cmake --install "$2"
}

# Only the three libraries the engine links; Bullet's headers keep their layout.
build_bullet() {
  cmake_build "$1" "$2" "$3" -DCMAKE_CXX_FLAGS="-fexceptions" -DBUILD_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF &&
    cmake --build "$2" -j "$jobs" --target LinearMath BulletCollision BulletDynamics &&
    mkdir -p "$3/lib" "$3/include/bullet" &&
    for lib in LinearMath BulletCollision BulletDynamics; do
      find "$2" -name "lib$lib.a" -exec cp {} "$3/lib/" \; || return 1
    done &&
    (cd "$1/src" && find LinearMath BulletCollision BulletDynamics btBulletCollisionCommon.h \
      btBulletDynamicsCommon.h -name '*.h' -exec cp --parents {} "$3/include/bullet/" \;)
}

# libogg's and libvorbis's CMake checks of type sizes fail under Emscripten:
# their configure scripts, as Debian's own build uses.
autotools_build() {  # SRC BUILD PREFIX [configure options...]
  local src=$1 build=$2 prefix=$3
  shift 3
  mkdir -p "$build" && cd "$build" &&
    emconfigure "$src/configure" --prefix="$prefix" \
      --disable-shared --enable-static --disable-dependency-tracking "$@" &&
    emmake make -j "$jobs" &&
    emmake make install
}

build_libogg() {
  autotools_build "$1" "$2" "$3"
}

build_libvorbis() {
  autotools_build "$1" "$2" "$3" --with-ogg="$ogg" --disable-docs --disable-examples \
    --disable-oggtest
}

# The text renderer rasterises outlines of TrueType fonts shipped beside the
# game: none of FreeType's compressed or bitmap-font helpers, no HarfBuzz in it.
build_freetype() {
  cmake_build "$1" "$2" "$3" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &&
    cmake --build "$2" -j "$jobs" &&
    cmake --install "$2"
}

# Shaping over that FreeType (hb-ft) with HarfBuzz's own Unicode tables: no
# glib, ICU, cairo, Graphite or subsetter. emcmake keeps find_package inside
# Emscripten's sysroot, so FreeType's prefix is named outright.
build_harfbuzz() {
  cmake_build "$1" "$2" "$3" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GRAPHITE2=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF \
    -DHB_BUILD_UTILS=OFF -DHB_BUILD_SUBSET=OFF \
    -DFREETYPE_INCLUDE_DIR_ft2build="$freetype/include/freetype2" \
    -DFREETYPE_INCLUDE_DIR_freetype2="$freetype/include/freetype2" \
    -DFREETYPE_LIBRARY="$freetype/lib/libfreetype.a" &&
    cmake --build "$2" -j "$jobs" &&
    cmake --install "$2"
}

# Most of a first build is configure checks, one compiler run after another:
# the libraries build side by side (libvorbis after libogg, which it needs).
answers=$(mktemp -d)
trap 'rm -rf "$answers"' EXIT
(ensure libsdl2 build_sdl2 >"$answers/sdl2") &
sdl2_job=$!
(ensure bullet build_bullet >"$answers/bullet") &
bullet_job=$!
(ensure pugixml build_pugixml >"$answers/pugixml" &&
  ogg=$(ensure libogg build_libogg) && echo "$ogg" >"$answers/ogg" &&
  ensure libvorbis build_libvorbis >"$answers/vorbis") &
small_job=$!
(freetype=$(ensure freetype build_freetype) && echo "$freetype" >"$answers/freetype" &&
  ensure harfbuzz build_harfbuzz >"$answers/harfbuzz") &
text_job=$!
failed=0
for job in $sdl2_job $bullet_job $small_job $text_job; do
  wait "$job" || failed=1
done
[ $failed -eq 0 ] || exit 1
sdl2=$(cat "$answers/sdl2")
pugixml=$(cat "$answers/pugixml")
bullet=$(cat "$answers/bullet")
ogg=$(cat "$answers/ogg")
vorbis=$(cat "$answers/vorbis")
freetype=$(cat "$answers/freetype")
harfbuzz=$(cat "$answers/harfbuzz")

# Debian's header-only libraries, each linked in by name: the web build sees
# these and Emscripten's own headers, never the rest of /usr/include.
mkdir -p "$include_dir"
for header in nlohmann glm fmt spdlog stb tweeny tiny_gltf.h fast_float; do
  if [ -e "/usr/include/$header" ]; then
    ln -sfn "/usr/include/$header" "$include_dir/$header"
  elif [ "$header" != fast_float ]; then
    log "/usr/include/$header is missing (run scripts/setup.sh)"
    exit 1
  fi
done

echo "ENCORE_WEB_SDL2=$sdl2"
echo "ENCORE_WEB_PUGIXML=$pugixml"
echo "ENCORE_WEB_BULLET=$bullet"
echo "ENCORE_WEB_OGG=$ogg"
echo "ENCORE_WEB_VORBIS=$vorbis"
echo "ENCORE_WEB_FREETYPE=$freetype"
echo "ENCORE_WEB_HARFBUZZ=$harfbuzz"
