// How the benchmarks are named and registered: "<row>/<ours|peer>/<size>",
// each at its full size and at the small smoke size.
#pragma once
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "platform/d3d8/d3d8.h"

constexpr int kSmokeSize = 64;

using BenchFunction = void (*)(benchmark::State&);

struct BenchRow {
    // Registers fn as row/side at each of sizes and at kSmokeSize.
    BenchRow(const char* row, const char* side, BenchFunction fn, std::initializer_list<int> sizes);
};

#define VELMORA_BENCH_JOIN2(a, b) a##b
#define VELMORA_BENCH_JOIN(a, b) VELMORA_BENCH_JOIN2(a, b)
#define VELMORA_BENCH_ROW(row, side, fn, ...) \
    static const BenchRow VELMORA_BENCH_JOIN(registered_, __COUNTER__)(row, side, fn, {__VA_ARGS__})

// Marks the benchmark failed (the run then exits non-zero) and returns false.
bool Succeeded(benchmark::State& state, HRESULT result, const char* what);
bool AnyBenchmarkFailed();
