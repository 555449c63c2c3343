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

// Raw libpng decoding of the same file (bench_decode.cpp).
void PeerPngDecodeBenchmark(benchmark::State& state);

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

// Loads the file in a child process ("data": read into memory first, so the
// file's bytes are not counted; "file": LoadTextureFromFile, which maps it);
// false when the child fails. Growth of peak resident memory in bytes.
bool ChildPeakGrowth(const char* path, const char* mode, double& growth) {
    const std::string command =
        "/proc/" + std::to_string(getpid()) + "/exe " + kLoadPeakFlag + " " + mode + " " + path;
    FILE* child = popen(command.c_str(), "r");
    long baseline = -1, peak = -1;
    const bool read = child && std::fscanf(child, "%ld %ld", &baseline, &peak) == 2;
    const bool exited = child && pclose(child) == 0;
    growth = double(peak - baseline) * 1024;
    return read && exited;
}

// Peak memory of loading the PNG into a texture with its full chain, against
// decoded image + texture, each way measured in a fresh process.
void LoadPeakMemory(benchmark::State& state) {
    const int size = int(state.range(0));
    const std::vector<uint8_t>& file = GetImageFile(FileKind::PngRgb, size);
    char path[] = "/tmp/velmora_bench_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, file.data(), file.size()) != ssize_t(file.size()))
        return (void)Succeeded(state, E_FAIL, "temporary file");
    close(fd);
    double fromData = 0, fromFile = 0;
    for (auto _ : state) {
        if (!Succeeded(state, ChildPeakGrowth(path, "data", fromData) && ChildPeakGrowth(path, "file", fromFile)
                                  ? S_OK : E_FAIL, "child load"))
            break;
    }
    unlink(path);
    const double image = double(size) * size * 4;  // decoded X8R8G8B8
    const double texture = image * 4 / 3;          // full chain, same format
    state.counters["peak_growth_MiB"] = fromData / (1 << 20);
    state.counters["image_plus_texture_MiB"] = (image + texture) / (1 << 20);
    state.counters["ratio"] = fromData / (image + texture);
    state.counters["file_ratio"] = fromFile / (image + texture);
    state.counters["file_MiB"] = double(file.size()) / (1 << 20);
}

}  // namespace

int RunLoadPeak(const char* mode, const char* path) {
    IDirect3DDevice8* device = BenchDevice();
    if (!device) return 2;
    std::vector<uint8_t> data;
    const bool fromData = std::strcmp(mode, "data") == 0;
    if (fromData) {
        FILE* f = std::fopen(path, "rb");
        if (!f) return 3;
        uint8_t chunk[65536];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) data.insert(data.end(), chunk, chunk + n);
        std::fclose(f);
    }
    const long baseline = StatusKiB("VmRSS");
    IDirect3DTexture8* texture = nullptr;
    const HRESULT hr = fromData ? LoadTextureFromData(device, data.data(), UINT(data.size()), USE_DEFAULT, USE_DEFAULT,
                                                      USE_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, USE_DEFAULT,
                                                      USE_DEFAULT, 0, nullptr, nullptr, &texture)
                                : LoadTextureFromFile(device, path, &texture);
    if (FAILED(hr)) return 4;
    const long peak = StatusKiB("VmHWM");
    texture->Release();
    std::printf("%ld %ld\n", baseline, peak);
    return 0;
}

VELMORA_BENCH_ROW("png_to_texture", "ours", PngToTextureOurs, 2048);
VELMORA_BENCH_ROW("png_to_texture", "peer", PeerPngDecodeBenchmark, 2048);

static const bool loadPeakRegistered = [] {
    benchmark::RegisterBenchmark("load_peak_memory/ours", LoadPeakMemory)
        ->Arg(kSmokeSize)->Arg(4096)->Iterations(1)->Unit(benchmark::kMillisecond);
    return true;
}();
