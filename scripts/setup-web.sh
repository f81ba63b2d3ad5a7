#!/usr/bin/env bash
# Installs what the web build needs on top of scripts/setup.sh: Emscripten, the
# tools that shrink the assets (Ogg Vorbis encoder, font subsetter), Chromium
# and the npm packages of the browser test, and a deb-src entry so that
# scripts/web-deps.sh can fetch Debian's sources of the libraries it builds.
# Only the web targets call it, so `make run` and `make test` never need any of it.
# Idempotent: when everything is present it only asks dpkg and returns.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  emscripten dpkg-dev vorbis-tools fonttools libfast-float-dev chromium nodejs npm
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    # A Node.js from another Debian-format repository ships npm inside it.
    if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
    missing+=("$p")
  fi
done

# Source entries beside each binary one, for `apt-get source`.
src_list=/etc/apt/sources.list.d/encore-web-src.sources
need_update=0
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  entries=""
  for f in /etc/apt/sources.list.d/debian.sources; do
    [ -f "$f" ] && entries+="$(sed -e 's/^Types: deb$/Types: deb-src/' "$f")"$'\n\n'
  done
  if [ -z "$entries" ] && [ -f /etc/apt/sources.list ]; then
    src_list=/etc/apt/sources.list.d/encore-web-src.list
    entries="$(sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list)"
  fi
  if [ -z "$entries" ]; then
    echo "setup-web: no Debian entry in /etc/apt to add sources beside" >&2
    exit 1
  fi
  echo "setup-web: adding Debian source entries in $src_list"
  printf '%s\n' "$entries" | $sudo tee "$src_list" >/dev/null
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  $sudo apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-web: installing ${missing[*]}"
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's driver: puppeteer-core brings no browser of its own; it
# drives Debian's Chromium.
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  echo "setup-web: installing the browser test's npm packages"
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
