// DXT block coding over the picture, and whole-surface DXT conversions.
#include <cstring>
#include <vector>

#include <squish.h>
#include <stb_dxt.h>

#include "bench_device.h"
#include "bench_registry.h"
#include "gfxlib/common.h"
#include "gfxlib/pixel/dxt_block.h"
#include "gfxlib/pixel/surface_copy.h"
#include "picture.h"

namespace {

// Walks the picture in 4x4 blocks, one row of blocks at a time, gathers each block's 16 BGRA
// pixels as four 16-byte rows, and writes blockBytes of code per block in order into out; width
// and height must be multiples of 4, and out must hold Blocks(p)*blockBytes.
template <typename Coder>
void OurBlocks(const Picture& p, size_t blockBytes, std::vector<BYTE>& out, Coder code) {
    DWORD colors[16];
    BYTE* block = out.data();
    for (int by = 0; by < p.height; by += 4) {
        for (int bx = 0; bx < p.width; bx += 4, block += blockBytes) {
            for (int r = 0; r < 4; ++r)
                std::memcpy(&colors[r * 4], &p.bgra[size_t(by + r) * p.width + bx], 16);
            code(colors, block);
        }
    }
}

// The same walk over the RGBA copy of the picture for stb's coder; alpha 1 gives 16-byte DXT5
// blocks, 0 gives 8-byte DXT1 blocks.
void StbBlocks(const Picture& p, int alpha, size_t blockBytes, std::vector<BYTE>& out) {
    unsigned char rgba[64];
    BYTE* block = out.data();
    for (int by = 0; by < p.height; by += 4) {
        for (int bx = 0; bx < p.width; bx += 4, block += blockBytes) {
            for (int r = 0; r < 4; ++r)
                std::memcpy(&rgba[r * 16], &p.rgba[(size_t(by + r) * p.width + bx) * 4], 16);
            stb_compress_dxt_block(block, rgba, alpha, STB_DXT_NORMAL);
        }
    }
}

// Count of 4x4 blocks, e.g. 2048x2048 gives 512*512 = 262144, so DXT1 needs 2 MiB and DXT5 4 MiB.
size_t Blocks(const Picture& p) { return size_t(p.width / 4) * (p.height / 4); }

void Dxt1EncodeOurs(benchmark::State& state) {
    const Picture& p = GetPicture(int(state.range(0)), false);
    std::vector<BYTE> out(Blocks(p) * 8);
    for (auto _ : state) {
        OurBlocks(p, 8, out, [](DWORD* c, BYTE* b) { CompressDxt1Block(c, b); });
        benchmark::DoNotOptimize(out.data());
    }
}
void Dxt1EncodePeer(benchmark::State& state) {
    const Picture& p = GetPicture(int(state.range(0)), false);
    std::vector<BYTE> out(Blocks(p) * 8);
    for (auto _ : state) {
        StbBlocks(p, 0, 8, out);
        benchmark::DoNotOptimize(out.data());
    }
}
void Dxt5EncodeOurs(benchmark::State& state) {
    const Picture& p = GetPicture(int(state.range(0)), true);
    std::vector<BYTE> out(Blocks(p) * 16);
    for (auto _ : state) {
        OurBlocks(p, 16, out, [](DWORD* c, BYTE* b) { CompressDxt5Block(c, b); });
        benchmark::DoNotOptimize(out.data());
    }
}
void Dxt5EncodePeer(benchmark::State& state) {
    const Picture& p = GetPicture(int(state.range(0)), true);
    std::vector<BYTE> out(Blocks(p) * 16);
    for (auto _ : state) {
        StbBlocks(p, 1, 16, out);
        benchmark::DoNotOptimize(out.data());
    }
}

// The picture's DXT1 blocks, as our coder makes them.
const std::vector<BYTE>& Dxt1Blocks(const Picture& p) {
    // Cached for the last picture only: a call with another Picture object recodes into the same
    // vector, and references returned earlier then see the new blocks.
    static std::vector<BYTE> blocks;
    static const Picture* madeFor = nullptr;
    if (madeFor != &p) {
        blocks.assign(Blocks(p) * 8, 0);
        OurBlocks(p, 8, blocks, [](DWORD* c, BYTE* b) { CompressDxt1Block(c, b); });
        madeFor = &p;
    }
    return blocks;
}

void Dxt1ToArgbOurs(benchmark::State& state) {
    const Picture& p = GetPicture(int(state.range(0)), false);
    // The DXT1 source is filled once, outside the timing; pitch width*2 is one row of blocks,
    // width/4 blocks of 8 bytes, e.g. 2048 gives 4096 bytes.
    BenchSurface src(D3DFMT_DXT1, p.width, p.height), dest(D3DFMT_A8R8G8B8, p.width, p.height);
    if (!src.Valid() || !dest.Valid()) return (void)Succeeded(state, E_FAIL, "surface creation");
    const RECT rect = {0, 0, p.width, p.height};
    if (!Succeeded(state, CopyMemoryToSurface(src.Surface(), nullptr, nullptr, Dxt1Blocks(p).data(), D3DFMT_DXT1,
                                              p.width * 2, nullptr, &rect, FILTER_NONE, 0), "DXT1 fill"))
        return;
    // Only the decoding copy from DXT1 into A8R8G8B8 is timed.
    for (auto _ : state)
        if (!Succeeded(state, CopySurfaceToSurface(dest.Surface(), nullptr, nullptr, src.Surface(), nullptr, nullptr,
                                                   FILTER_NONE, 0), "CopySurfaceToSurface"))
            break;
}
// squish decodes the same cached blocks into RGBA bytes, the whole image in each pass.
void Dxt1ToArgbPeer(benchmark::State& state) {
    const Picture& p = GetPicture(int(state.range(0)), false);
    const std::vector<BYTE>& blocks = Dxt1Blocks(p);
    std::vector<unsigned char> rgba(size_t(p.width) * p.height * 4);
    for (auto _ : state) {
        squish::DecompressImage(rgba.data(), p.width, p.height, blocks.data(), squish::kDxt1);
        benchmark::DoNotOptimize(rgba.data());
    }
}

// Times encoding A8R8G8B8 pixels to DXT1 through the surface conversion path.
void ArgbToDxt1Ours(benchmark::State& state) {
    const Picture& p = GetPicture(int(state.range(0)), false);
    BenchSurface dest(D3DFMT_DXT1, p.width, p.height);
    if (!dest.Valid()) return (void)Succeeded(state, E_FAIL, "surface creation");
    const RECT rect = {0, 0, p.width, p.height};
    for (auto _ : state)
        if (!Succeeded(state, CopyMemoryToSurface(dest.Surface(), nullptr, nullptr, p.bgra.data(), D3DFMT_A8R8G8B8,
                                                  p.width * 4, nullptr, &rect, FILTER_NONE, 0), "CopyMemoryToSurface"))
            break;
}

}  // namespace

VELMORA_BENCH_ROW("dxt1_encode", "ours", Dxt1EncodeOurs, 2048);
VELMORA_BENCH_ROW("dxt1_encode", "peer", Dxt1EncodePeer, 2048);
VELMORA_BENCH_ROW("dxt5_encode", "ours", Dxt5EncodeOurs, 2048);
VELMORA_BENCH_ROW("dxt5_encode", "peer", Dxt5EncodePeer, 2048);
VELMORA_BENCH_ROW("dxt1_to_argb", "ours", Dxt1ToArgbOurs, 2048);
VELMORA_BENCH_ROW("dxt1_to_argb", "peer", Dxt1ToArgbPeer, 2048);
// The argb_to_dxt1 peer is stb's block coder, the same function that serves as the dxt1_encode
// peer.
VELMORA_BENCH_ROW("argb_to_dxt1", "ours", ArgbToDxt1Ours, 2048);
VELMORA_BENCH_ROW("argb_to_dxt1", "peer", Dxt1EncodePeer, 2048);
