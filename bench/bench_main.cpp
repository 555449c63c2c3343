// The benchmark program: Google Benchmark's driver, plus the child mode the
// peak-memory benchmark starts itself in.
#include <cstring>

#include "bench_load.h"
#include "bench_registry.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kLoadPeakFlag) == 0) return RunLoadPeak(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return AnyBenchmarkFailed() ? 1 : 0;
}
