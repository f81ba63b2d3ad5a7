#!/usr/bin/env bash
# Instructions per headless Level frame, counted by callgrind: the game boots,
# loads the Level, settles for 10 frames, then runs SHORT or LONG more frames;
# the difference between the two runs divided by LONG - SHORT is one frame
# without the start-up. Usage: scripts/frame-instructions.sh [BINARY] [SHORT] [LONG]
set -euo pipefail
binary=${1:-build/encore}
short=${2:-60}
long=${3:-260}
command -v valgrind >/dev/null || { echo "frame-instructions: valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count() {
  mkdir -p "$work/data-$1"
  printf 'frames 2\ncall Systems GameManager.LoadScene "Level"\nframes 10\nframes %s\n' "$1" |
    valgrind --tool=callgrind --callgrind-out-file="$work/cg-$1" "$binary" --headless \
      --data-dir "$work/data-$1" --script - >/dev/null 2>"$work/err-$1"
  awk '/^(summary|totals):/ { print $2; exit }' "$work/cg-$1"
}
a=$(count "$short")
b=$(count "$long")
echo "headless Level frame: $(( (b - a) / (long - short) )) instructions ($binary, $short and $long frames)"
