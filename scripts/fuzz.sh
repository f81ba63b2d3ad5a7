#!/usr/bin/env bash
# Runs every reader's libFuzzer harness side by side for FUZZ_SECONDS each
# (built by `make fuzz-build` into FUZZ_BUILD/fuzz). Each target's corpus
# starts from the files of its kind among the shipped assets, the test
# fixtures and tests/fuzz/seeds, and grows in FUZZ_BUILD/corpus/<target>.
# An input that breaks a reader lands in FUZZ_BUILD/crashes/<target>/: copy it
# to tests/fuzz/regressions/<target>/ with the fix, so the suite replays it.
#   FUZZ_TARGETS="ogg gltf" FUZZ_SECONDS=600 bash scripts/fuzz.sh
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD:-build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
targets=(${FUZZ_TARGETS:-save scene animator gltf wav ogg richtext script project font})
cd "$root"

seed() {
  local target=$1 dir=$2
  case $target in
    scene) cp assets/scenes/*.json assets/prefabs/*.json "$dir"
           for f in tests/fixtures/*/scenes/*.json tests/fixtures/*/prefabs/*.json; do
             cp "$f" "$dir/$(echo "$f" | tr / _)"; done ;;
    animator) cp assets/animators/*.json "$dir" ;;
    gltf) cp assets/models/props/*.glb "$dir" ;;  # the small ones: big seeds slow every run
    wav) cp assets/audio/*.wav "$dir" ;;
    ogg) cp tests/fixtures/audio/*.ogg "$dir" ;;
    project) cp assets/project.json "$dir"
             for f in tests/fixtures/*/project.json; do cp "$f" "$dir/$(echo "$f" | tr / _)"; done ;;
  esac
  if [ -d "tests/fuzz/seeds/$target" ]; then cp tests/fuzz/seeds/"$target"/* "$dir"; fi
  if [ -d "tests/fuzz/regressions/$target" ]; then cp tests/fuzz/regressions/"$target"/* "$dir"; fi
}

pids=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  crashes="$build/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  seed "$t" "$corpus"
  # The script target runs the game: ask it for one input at a time, no
  # more than 4 KB of lines, so each stays quick.
  extra=()
  if [ "$t" = script ]; then extra=(-max_len=4096); fi
  if [ "$t" = gltf ] || [ "$t" = wav ] || [ "$t" = scene ]; then extra=(-max_len=65536); fi
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=25 \
    -rss_limit_mb=4096 -artifact_prefix="$crashes/" "${extra[@]}" "$corpus" \
    >"$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  if ! wait "${pids[$i]}"; then failed=1; fi
done

printf '%-10s %14s %8s %8s\n' target executions minutes crashes
for t in "${targets[@]}"; do
  log="$build/fuzz-$t.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  found=$(ls "$build/crashes/$t" 2>/dev/null | wc -l)
  printf '%-10s %14s %8s %8s\n' "$t" "${runs:-?}" "$(awk "BEGIN{printf \"%.1f\", $seconds/60}")" "$found"
  if [ "$found" -ne 0 ]; then failed=1; fi
done
exit $failed
