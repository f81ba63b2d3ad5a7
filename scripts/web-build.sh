#!/usr/bin/env bash
# Builds the web page into BUILD (default build-web): the libraries from the
# cache (scripts/web-deps.sh builds any that are missing), then the game with
# Emscripten. Needs scripts/setup.sh and scripts/setup-web.sh to have run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build-web}")
jobs=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs  # emcc's JavaScript step finds Debian's acorn there

mkdir -p "$build"
prefixes=$(JOBS=$jobs bash scripts/web-deps.sh "$build/include")
cmake_args=()
while IFS='=' read -r key value; do
  cmake_args+=("-D$key=$value")
done <<<"$prefixes"

if [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DENCORE_WEB_INCLUDE="$build/include" "${cmake_args[@]}" >/dev/null
else
  cmake "$build" "${cmake_args[@]}" >/dev/null
fi
# Called from make: the inner build keeps its own job count and stays quiet about folders.
unset MAKEFLAGS MAKELEVEL
cmake --build "$build" -j "$jobs"
for f in index.html encore.js encore.wasm encore.data encore-data.js; do
  [ -f "$build/$f" ] || { echo "web-build: $build/$f was not made" >&2; exit 1; }
done
echo "web-build: the page is in $build/ (index.html, encore.js, encore.wasm, encore.data)"
