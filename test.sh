#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  1. the normal build: unit tests, process-level tests under Xvfb, and a
#     short smoke run of the benchmarks;
#  2. a clang build with AddressSanitizer, UndefinedBehaviorSanitizer and
#     LeakSanitizer: the unit tests again, then every fuzz target for a
#     bounded time on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

JOBS=$(nproc)
FUZZ_SECONDS=${FUZZ_SECONDS:-20}

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BENCH=ON >/dev/null
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"
if [ -x bench/smoke.sh ]; then
  echo "== benchmark smoke run"
  bench/smoke.sh build
fi

echo "== sanitizer build"
# -O1 with line tables: quicker to build, still fast enough to fuzz, stack traces keep lines.
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_C_FLAGS_SANITIZE="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -gline-tables-only" \
  -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON >/dev/null
cmake --build build-asan -j "$JOBS"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

echo "== fuzzing (${FUZZ_SECONDS}s per target)"
./scripts/run-fuzzers.sh build-asan "$FUZZ_SECONDS"

echo "== unit tests under the sanitizers"
# The process-level tests drive the real program under Xvfb; they run in the normal build only.
ctest --test-dir build-asan --output-on-failure -j "$JOBS" -LE process -E '^process_'
