/*
 * Registers benchmark rows with Google Benchmark and records whether any benchmark hit a failed
 * call; main turns that flag into the process's exit code through AnyBenchmarkFailed.
 */
#include "bench_registry.h"

#include <string>

namespace {
bool failed = false;
}

// Each row is registered at kSmokeSize first and then at every given size, all reported in
// milliseconds.
BenchRow::BenchRow(const char* row, const char* side, BenchFunction fn, std::initializer_list<int> sizes) {
    auto* b = benchmark::RegisterBenchmark((std::string(row) + "/" + side).c_str(), fn);
    b->Arg(kSmokeSize);
    for (int size : sizes) b->Arg(size);
    b->Unit(benchmark::kMillisecond);
}

bool Succeeded(benchmark::State& state, HRESULT result, const char* what) {
    if (SUCCEEDED(result)) return true;
    failed = true;
    state.SkipWithError((std::string(what) + " failed").c_str());
    return false;
}

bool AnyBenchmarkFailed() { return failed; }
