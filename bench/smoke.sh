#!/usr/bin/env bash
# Quick check that every benchmark runs: each once, at the small size.
# Usage: bench/smoke.sh <build-dir>   (built with -DVELMORA_BENCH=ON)
set -euo pipefail
BUILD=$(cd "${1:?usage: bench/smoke.sh <build-dir>}" && pwd)
cd "$(dirname "$0")/.."  # the demo frame reads its images relative to the project root
SDL_VIDEODRIVER=dummy "$BUILD/bench/velmora_bench" \
  --benchmark_filter='/64($|/)' --benchmark_min_time=0.001 >"$BUILD/bench_smoke.log" 2>&1 || {
  cat "$BUILD/bench_smoke.log"
  exit 1
}
echo "bench smoke: $(grep -c '/64[ /]' "$BUILD/bench_smoke.log") benchmarks ran"
