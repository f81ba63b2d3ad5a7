#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run.
# Idempotent: when everything is present it only asks dpkg and returns.
#   setup.sh               what `make run` and `make test` need
#   setup.sh --sanitizers  also clang's sanitizer and libFuzzer runtimes (make fuzz, make sanitize)
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang clang-format
  libsdl2-dev nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev ca-certificates
  libfmt-dev libfast-float-dev libglm-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  libopenal-dev libvorbis-dev libtinygltf-dev libtweeny-dev libstb-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libbullet-dev libcli11-dev libspdlog-dev fonts-dejavu-core libfreetype-dev libharfbuzz-dev python3
  valgrind xvfb xauth
)
if [ "${1:-}" = "--sanitizers" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
