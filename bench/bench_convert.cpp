// Format conversion, scaling and mip chains against memcpy and stb_image_resize.
#include <cstring>
#include <vector>

#include <stb_image_resize.h>

#include "bench_device.h"
#include "bench_registry.h"
#include "gfxlib/common.h"
#include "gfxlib/pixel/mip_chain.h"
#include "gfxlib/pixel/surface_copy.h"
#include "picture.h"

namespace {

// Times converting the whole picture's A8R8G8B8 pixels, pitch width*4 bytes, into a surface of
// destFormat with the given filter; a failing call is reported through Succeeded and ends the
// loop.
template <D3DFORMAT destFormat, DWORD filter>
void CopyPicture(benchmark::State& state) {
    const Picture& p = GetPicture(int(state.range(0)), false);
    BenchSurface dest(destFormat, p.width, p.height);
    // An invalid surface is reported as a failure, and no iteration runs.
    if (!dest.Valid()) return (void)Succeeded(state, E_FAIL, "surface creation");
    const RECT rect = {0, 0, p.width, p.height};
    for (auto _ : state)
        if (!Succeeded(state, CopyMemoryToSurface(dest.Surface(), nullptr, nullptr, p.bgra.data(), D3DFMT_A8R8G8B8,
                                                  p.width * 4, nullptr, &rect, filter, 0), "CopyMemoryToSurface"))
            break;
}

// Baseline: a plain copy of the same pixels, size()*4 bytes because each element is one 32-bit
// pixel; DoNotOptimize and ClobberMemory keep the copy from being optimized away.
void MemcpyPicture(benchmark::State& state) {
    const Picture& p = GetPicture(int(state.range(0)), false);
    std::vector<uint32_t> dest(p.bgra.size());
    for (auto _ : state) {
        std::memcpy(dest.data(), p.bgra.data(), p.bgra.size() * 4);
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
}

// Resizes a square four-channel 8-bit image of srcSize to destSize with clamped edges, linear
// colour space and no alpha handling; returns stb's result, 0 on failure.
int StbResize(const uint8_t* src, int srcSize, uint8_t* dest, int destSize, stbir_filter filter) {
    return stbir_resize_uint8_generic(src, srcSize, srcSize, srcSize * 4, dest, destSize, destSize, destSize * 4, 4,
                                      STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, filter, STBIR_COLORSPACE_LINEAR,
                                      nullptr);
}

// Makes one full-chain A8R8G8B8 texture, copies the picture into level 0 row by row because the
// locked pitch can exceed width*4, then times only the rebuilding of the chain.
void MipChainOurs(benchmark::State& state) {
    const Picture& p = GetPicture(int(state.range(0)), true);
    IDirect3DTexture8* texture = nullptr;
    if (!Succeeded(state, BenchDevice()->CreateTexture(p.width, p.height, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                       &texture), "CreateTexture"))
        return;
    D3DLOCKED_RECT locked;
    if (Succeeded(state, texture->LockRect(0, &locked, nullptr, 0), "LockRect")) {
        for (int y = 0; y < p.height; ++y)
            std::memcpy(static_cast<BYTE*>(locked.pBits) + size_t(y) * locked.Pitch, &p.bgra[size_t(y) * p.width],
                        size_t(p.width) * 4);
        texture->UnlockRect(0);
        for (auto _ : state)
            if (!Succeeded(state, BuildMipChain(texture, nullptr, 0, USE_DEFAULT), "BuildMipChain")) break;
    }
    // Released whether or not LockRect succeeded.
    texture->Release();
}

void MipChainPeer(benchmark::State& state) {
    const Picture& p = GetPicture(int(state.range(0)), true);
    std::vector<std::vector<uint8_t>> levels;
    // One buffer per level below the top, sized from width alone: for 2048 that is 1024 down to 1,
    // eleven levels of size*size*4 bytes each.
    for (int size = p.width / 2; size >= 1; size /= 2) levels.emplace_back(size_t(size) * size * 4);
    for (auto _ : state) {
        const uint8_t* above = p.rgba.data();
        int size = p.width;
        // Each level is reduced from the one above it with a box filter, not from the full
        // picture, as a mip chain is built.
        for (auto& level : levels) {
            if (!StbResize(above, size, level.data(), size / 2, STBIR_FILTER_BOX))
                return (void)Succeeded(state, E_FAIL, "stbir_resize");
            above = level.data();
            size /= 2;
        }
        benchmark::DoNotOptimize(levels.back().data());
    }
}

void TriangleOurs(benchmark::State& state) {
    const Picture& p = GetPicture(int(state.range(0)), true);
    // A three-quarter scale, e.g. 2048 gives 1536, so the triangle filter resamples rather than
    // halving.
    const int destSize = p.width * 3 / 4;
    BenchSurface dest(D3DFMT_A8R8G8B8, destSize, destSize);
    if (!dest.Valid()) return (void)Succeeded(state, E_FAIL, "surface creation");
    const RECT rect = {0, 0, p.width, p.height};
    for (auto _ : state)
        if (!Succeeded(state, CopyMemoryToSurface(dest.Surface(), nullptr, nullptr, p.bgra.data(), D3DFMT_A8R8G8B8,
                                                  p.width * 4, nullptr, &rect, FILTER_TRIANGLE, 0), "CopyMemoryToSurface"))
            break;
}

void TrianglePeer(benchmark::State& state) {
    const Picture& p = GetPicture(int(state.range(0)), true);
    const int destSize = p.width * 3 / 4;
    std::vector<uint8_t> dest(size_t(destSize) * destSize * 4);
    for (auto _ : state) {
        if (!StbResize(p.rgba.data(), p.width, dest.data(), destSize, STBIR_FILTER_TRIANGLE))
            return (void)Succeeded(state, E_FAIL, "stbir_resize");
        benchmark::DoNotOptimize(dest.data());
    }
}

}  // namespace

// dither_565 and copy_raw are both measured against the same memcpy baseline.
VELMORA_BENCH_ROW("dither_565", "ours", (CopyPicture<D3DFMT_R5G6B5, FILTER_NONE | FILTER_DITHER>), 4096);
VELMORA_BENCH_ROW("dither_565", "peer", MemcpyPicture, 4096);
VELMORA_BENCH_ROW("copy_raw", "ours", (CopyPicture<D3DFMT_A8R8G8B8, FILTER_NONE>), 4096);
VELMORA_BENCH_ROW("copy_raw", "peer", MemcpyPicture, 4096);
VELMORA_BENCH_ROW("mip_chain", "ours", MipChainOurs, 2048);
VELMORA_BENCH_ROW("mip_chain", "peer", MipChainPeer, 2048);
VELMORA_BENCH_ROW("triangle_resize", "ours", TriangleOurs, 2048);
VELMORA_BENCH_ROW("triangle_resize", "peer", TrianglePeer, 2048);
