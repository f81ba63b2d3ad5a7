#!/usr/bin/env bash
# Starts the game in a window; on a machine with no display, says so in one
# line, runs offscreen and writes screenshots of the level instead.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "./$BUILD/encore" "$@"
fi
shots="$BUILD/screenshots"
mkdir -p "$shots"
echo "encore: no display found; running offscreen and writing screenshots of the game to $shots/"
# A fresh data folder each time, so the tour sees a first run.
rm -rf "$BUILD/run-data"
mkdir -p "$BUILD/run-data"
sed "s|@SHOTS@|$shots|g" scripts/level-tour.txt |
  "./$BUILD/encore" --offscreen --screen 1280x720 --data-dir "$BUILD/run-data" --script - >/dev/null 2>&1
ls "$shots"/*.png
