// Texture creation from a PNG, its time against libpng alone, and the peak
// memory of a load measured in a fresh process.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_device.h"
#include "bench_load.h"
#include "bench_registry.h"
#include "gfxlib/common.h"
#include "gfxlib/texture/texture_loader.h"
#include "peer_decoders.h"
#include "picture.h"

namespace {

long StatusKiB(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') value = std::atol(line + length + 1);
    std::fclose(status);
    return value;
}

void PngToTextureOurs(benchmark::State& state) {
    const std::vector<uint8_t>& file = GetImageFile(FileKind::PngRgb, int(state.range(0)));
    IDirect3DDevice8* device = BenchDevice();
    for (auto _ : state) {
        IDirect3DTexture8* texture = nullptr;
        if (!Succeeded(state, LoadTextureFromData(device, file.data(), UINT(file.size()), USE_DEFAULT, USE_DEFAULT,
                                                  USE_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, USE_DEFAULT,
                                                  USE_DEFAULT, 0, nullptr, nullptr, &texture), "LoadTextureFromData"))
            break;
        texture->Release();
    }
}

void PngDecodePeer(benchmark::State& state) {
    const std::vector<uint8_t>& file = GetImageFile(FileKind::PngRgb, int(state.range(0)));
    for (auto _ : state) {
        std::vector<uint8_t> pixels;
        if (!Succeeded(state, PeerDecodePng(file, pixels) ? S_OK : E_FAIL, "libpng")) break;
        benchmark::DoNotOptimize(pixels.data());
    }
}

// Writes the PNG to a file, loads it in a child process and reports the
// child's growth of peak resident memory against decoded image + texture.
void LoadPeakMemory(benchmark::State& state) {
    const int size = int(state.range(0));
    const std::vector<uint8_t>& file = GetImageFile(FileKind::PngRgb, size);
    char path[] = "/tmp/velmora_bench_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, file.data(), file.size()) != ssize_t(file.size()))
        return (void)Succeeded(state, E_FAIL, "temporary file");
    close(fd);
    long baseline = -1, peak = -1;
    for (auto _ : state) {
        const std::string command = "/proc/" + std::to_string(getpid()) + "/exe " + kLoadPeakFlag + " " + path;
        FILE* child = popen(command.c_str(), "r");
        const bool read = child && std::fscanf(child, "%ld %ld", &baseline, &peak) == 2;
        const bool exited = child && pclose(child) == 0;
        if (!Succeeded(state, read && exited ? S_OK : E_FAIL, "child load")) break;
    }
    unlink(path);
    const double image = double(size) * size * 4;                    // decoded X8R8G8B8
    const double texture = image * 4 / 3;                            // full chain, same format
    const double growth = double(peak - baseline) * 1024;
    state.counters["peak_growth_MiB"] = growth / (1 << 20);
    state.counters["image_plus_texture_MiB"] = (image + texture) / (1 << 20);
    state.counters["ratio"] = growth / (image + texture);
    state.counters["file_MiB"] = double(file.size()) / (1 << 20);
}

}  // namespace

int RunLoadPeak(const char* path) {
    IDirect3DDevice8* device = BenchDevice();
    if (!device) return 2;
    const long baseline = StatusKiB("VmRSS");
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(LoadTextureFromFile(device, path, &texture))) return 3;
    const long peak = StatusKiB("VmHWM");
    texture->Release();
    std::printf("%ld %ld\n", baseline, peak);
    return 0;
}

VELMORA_BENCH_ROW("png_to_texture", "ours", PngToTextureOurs, 2048);
VELMORA_BENCH_ROW("png_to_texture", "peer", PngDecodePeer, 2048);

static const bool loadPeakRegistered = [] {
    benchmark::RegisterBenchmark("load_peak_memory/ours", LoadPeakMemory)
        ->Arg(kSmokeSize)->Arg(4096)->Iterations(1)->Unit(benchmark::kMillisecond);
    return true;
}();
