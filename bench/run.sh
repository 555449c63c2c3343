#!/usr/bin/env bash
# Full benchmark run: builds with the benchmarks in its own build directory,
# runs every benchmark at full size (single thread, median of several
# repetitions) and prints the comparison table.
# Usage: bench/run.sh [repetitions]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
REPS=${1:-5}
BUILD=${VELMORA_BENCH_BUILD:-build-bench}  # reuse another build directory by setting this
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target velmora_bench
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load: $(cut -d' ' -f1-3 /proc/loadavg)"
SDL_VIDEODRIVER=dummy "$BUILD/bench/velmora_bench" \
  --benchmark_filter='-/64($|/)' \
  --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
  --benchmark_out="$BUILD/bench.json" --benchmark_out_format=json >"$BUILD/bench.log"
python3 bench/table.py "$BUILD/bench.json"
