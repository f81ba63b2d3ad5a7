#!/usr/bin/env bash
# Writes the README's pictures of every screen at a phone's size, upright and
# sideways (a 9:20 phone at 720x1600, a touch screen), into docs/screenshots/ (or $1).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
shots=${1:-docs/screenshots}
mkdir -p "$shots"
for shape in portrait:720x1600 landscape:1600x720; do
  name=${shape%%:*}
  size=${shape#*:}
  # A fresh data folder each time, so the tour sees a first run.
  data=$(mktemp -d)
  sed -e "s|@SHOTS@|$shots|g" -e "s|@SHAPE@|$name|g" scripts/phone-tour.txt |
    "./$BUILD/encore" --offscreen --touch --screen "$size" --data-dir "$data" --script - >/dev/null
  rm -rf "$data"
done
ls "$shots"/*-portrait.png "$shots"/*-landscape.png
