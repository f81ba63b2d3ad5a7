#!/usr/bin/env bash
# Instructions per headless Level frame, counted by callgrind: the Level with
# its six characters and with the cast cloned to 96. Only the steady-state
# frames are counted (bench_headless_level toggles collection around each
# frame; start-up, loading and warm-up are not collected).
#
#   bench/frame_instructions.sh [BUILD_DIR] [TOP]
#
# BUILD_DIR defaults to build/ (it must hold bench/bench_headless_level);
# TOP > 0 also prints that many of callgrind_annotate's top functions, by
# their own (exclusive) instructions, for each cast size. The callgrind files
# are kept in BUILD_DIR/callgrind/ for a closer look (callgrind_annotate
# --inclusive=yes FILE).
set -euo pipefail

build=${1:-build}
top=${2:-0}
bench="$build/bench/bench_headless_level"
if [[ ! -x $bench ]]; then
  echo "no $bench: build it first (cmake --build $build --target bench_headless_level)" >&2
  exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
out="$build/callgrind"
mkdir -p "$out"

for characters in 6 96; do
  file="$out/headless_level_$characters.out"
  log="$out/headless_level_$characters.log"
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$file" \
    "$bench" --benchmark_filter="BM_HeadlessLevelFrame/characters:$characters/" \
    --benchmark_format=json >"$log" 2>"$log.valgrind"
  frames=$(python3 -c 'import json,sys; print(int(json.load(open(sys.argv[1]))["benchmarks"][0]["frames"]))' "$log")
  total=$(awk '/^(summary|totals):/ {print $2; exit}' "$file")
  printf '%3d characters: %s instructions per frame (%s over %s frames)\n' \
    "$characters" "$((total / frames))" "$total" "$frames"
  if ((top > 0)); then
    callgrind_annotate --threshold=100 "$file" 2>/dev/null |
      awk -v top="$top" '/^-+$/ {n++} n>=3 && /^ *[0-9,]+ \(/ && shown++ < top {print "    " $0}'
  fi
done
