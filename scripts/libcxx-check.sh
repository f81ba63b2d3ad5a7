#!/usr/bin/env bash
# Builds the unit tests against clang's libc++, the C++ library of phones and
# browsers, in a folder of its own, and runs them. What it needs (clang, libc++,
# GoogleTest's source) is installed on first use; `make test` never needs it.
#
# Libraries, and why each one works here:
#   header-only (nlohmann-json, glm, tinygltf, tweeny, stb's headers, fast_float)
#       compile with libc++ like our own code;
#   fmt: header-only (ENCORE_FMT_HEADER_ONLY): Debian's libfmt.so returns
#       libstdc++'s std::string;
#   GoogleTest: built here from Debian's source (/usr/src/googletest) with libc++,
#       since its API is made of std types;
#   pugixml, Bullet: Debian's shared builds, on libstdc++. No std type crosses
#       their APIs (the save is written through a pugi::xml_writer; Bullet has its
#       own containers), so libstdc++ loads beside libc++ and only serves them;
#   SDL2, OpenAL, libcurl, GLES, libstb: C interfaces.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-libcxx}
JOBS=${2:-$(nproc)}

packages=(clang libc++-dev libc++abi-dev googletest)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "libcxx-check: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
flags=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++
       -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -DCMAKE_SHARED_LINKER_FLAGS=-stdlib=libc++
       "${launcher[@]}")

# GoogleTest on libc++, installed inside the build folder; built once.
gtest="$PWD/$BUILD/googletest"
if [ ! -f "$gtest/.built" ]; then
  cmake -S /usr/src/googletest -B "$BUILD/googletest-build" "${flags[@]}" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" \
        -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
  cmake --build "$BUILD/googletest-build" -j "$JOBS"
  cmake --install "$BUILD/googletest-build" >/dev/null
  touch "$gtest/.built"
fi

cmake -S . -B "$BUILD" "${flags[@]}" -DCMAKE_PREFIX_PATH="$gtest" -DGTest_DIR="$gtest/lib/cmake/GTest" \
      -DENCORE_FMT_HEADER_ONLY=ON -DENCORE_TESTS=ON -DENCORE_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target encore_tests fuzz_replay
# The unit tests and the readers' kept fuzz inputs; the end-to-end scripts drive the
# binary and stay with `make test`.
cd "$BUILD" && ctest --output-on-failure -j "$JOBS" -E '^(e2e|layering)\.'
