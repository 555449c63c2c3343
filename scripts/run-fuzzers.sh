#!/usr/bin/env bash
# Runs every libFuzzer target of a sanitizer build for a bounded time with a
# fixed seed, two at a time. Seeds come from the image corpus beside the
# project and from fuzz/seeds/<target>/. Any crash, leak or sanitizer report
# fails the run; the reproducing input is left in <build>/fuzz-artifacts/.
set -uo pipefail
build=${1:?usage: run-fuzzers.sh <sanitizer-build-dir> [seconds]}
seconds=${2:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
testdata="$root/../shared/testdata"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

work="$build/fuzz-work"
artifacts="$build/fuzz-artifacts"
mkdir -p "$work" "$artifacts"

seed_dirs() {
  local target=$1
  [ -d "$root/fuzz/seeds/$target" ] && echo "$root/fuzz/seeds/$target"
  case $target in
    fuzz_decode|fuzz_reader|fuzz_load_texture)
      [ -d "$testdata" ] && echo "$work/images" ;;
  esac
}

# One flat folder of the corpus' image files (libFuzzer reads seed folders flat).
if [ -d "$testdata" ] && [ ! -d "$work/images" ]; then
  mkdir -p "$work/images"
  n=0
  while IFS= read -r -d '' f; do
    n=$((n + 1)); cp "$f" "$work/images/$n"
  done < <(find "$testdata" -type f \( -iname '*.bmp' -o -iname '*.dib' -o -iname '*.bin' -o -iname '*.tga' \
             -o -iname '*.dds' -o -iname '*.pnm' -o -iname '*.ppm' -o -iname '*.pgm' -o -iname '*.pbm' \
             -o -iname '*.jpg' -o -iname '*.png' \) -size -300k -print0)
fi

# A picture may ask for up to 4 GB, and a run-length BMP needs almost no data
# for one that large. Setting up a large buffer costs the sanitizers time in
# proportion to its size even when almost nothing is written, so allocations
# above 64 MB (more than any seed's picture needs) fail here, as they may on
# any system: the readers' out-of-memory paths get exercised, and the runs
# stay fast enough that a timeout points at real work.
export ASAN_OPTIONS="allocator_may_return_null=1:max_allocation_size_mb=64${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

run_one() {
  local exe=$1 target
  target=$(basename "$exe")
  mkdir -p "$work/$target"
  if "$exe" -seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
       "$work/$target" $(seed_dirs "$target") > "$work/$target.log" 2>&1; then
    echo "$target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$') runs, clean"
  else
    echo "$target: FAILED (log: $work/$target.log)"
    grep -E 'ERROR|SUMMARY|Test unit written' "$work/$target.log" | head -5
    return 1
  fi
}

status=0
pids=()
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  run_one "$exe" &
  pids+=($!)
  if [ ${#pids[@]} -ge 2 ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
