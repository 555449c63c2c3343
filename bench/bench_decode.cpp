// Whole-file decoding: our readers against libpng, libjpeg-turbo and stb_image.
#include <vector>

#include <stb_image.h>

#include "bench_registry.h"
#include "gfxlib/texture/decoded_image.h"
#include "peer_decoders.h"
#include "picture.h"

namespace {

// Times decoding the whole in-memory file with a fresh DecodedImage each pass; the file's size is
// added as a counter in MiB, e.g. a 3145728-byte file gives 3.0.
template <FileKind kind>
void DecodeOurs(benchmark::State& state) {
    const std::vector<uint8_t>& file = GetImageFile(kind, int(state.range(0)));
    for (auto _ : state) {
        DecodedImage image;
        ImageInfo info;
        if (!Succeeded(state, image.Decode(file.data(), UINT(file.size()), &info), "Decode")) break;
        benchmark::DoNotOptimize(image.Pixels);
    }
    state.counters["file_MiB"] = double(file.size()) / (1 << 20);
}

// Requests the file's own channel count (0) and frees each result inside the loop, so allocation
// is timed in every pass.
template <FileKind kind>
void DecodeStb(benchmark::State& state) {
    const std::vector<uint8_t>& file = GetImageFile(kind, int(state.range(0)));
    for (auto _ : state) {
        int w, h, n;
        stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &n, 0);
        if (!Succeeded(state, pixels ? S_OK : E_FAIL, "stbi_load_from_memory")) break;
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}

}  // namespace

// Outside the anonymous namespace because bench_load.cpp declares it and uses it as the peer of
// png_to_texture.
void PeerPngDecodeBenchmark(benchmark::State& state) {
    const std::vector<uint8_t>& file = GetImageFile(FileKind::PngRgb, int(state.range(0)));
    for (auto _ : state) {
        PeerPixels pixels;
        if (!Succeeded(state, PeerDecodePng(file, pixels) ? S_OK : E_FAIL, "libpng")) break;
        benchmark::DoNotOptimize(pixels.get());
    }
}

namespace {

// libjpeg-turbo decoding through PeerDecodeJpeg, with a fresh PeerPixels for each pass.
void JpegPeer(benchmark::State& state) {
    const std::vector<uint8_t>& file = GetImageFile(FileKind::Jpeg, int(state.range(0)));
    for (auto _ : state) {
        PeerPixels pixels;
        if (!Succeeded(state, PeerDecodeJpeg(file, pixels) ? S_OK : E_FAIL, "libjpeg")) break;
        benchmark::DoNotOptimize(pixels.get());
    }
}

}  // namespace

VELMORA_BENCH_ROW("png_decode", "ours", DecodeOurs<FileKind::PngRgb>, 2048);
VELMORA_BENCH_ROW("png_decode", "peer", PeerPngDecodeBenchmark, 2048);
VELMORA_BENCH_ROW("jpeg_decode", "ours", DecodeOurs<FileKind::Jpeg>, 2048);
VELMORA_BENCH_ROW("jpeg_decode", "peer", JpegPeer, 2048);
// The BMP and TGA rows use stb_image as their peer.
VELMORA_BENCH_ROW("bmp24_decode", "ours", DecodeOurs<FileKind::Bmp24>, 2048);
VELMORA_BENCH_ROW("bmp24_decode", "peer", DecodeStb<FileKind::Bmp24>, 2048);
VELMORA_BENCH_ROW("tga_raw_decode", "ours", DecodeOurs<FileKind::TgaRaw>, 2048);
VELMORA_BENCH_ROW("tga_raw_decode", "peer", DecodeStb<FileKind::TgaRaw>, 2048);
VELMORA_BENCH_ROW("tga_rle_decode", "ours", DecodeOurs<FileKind::TgaRle>, 2048);
VELMORA_BENCH_ROW("tga_rle_decode", "peer", DecodeStb<FileKind::TgaRle>, 2048);
// Constant time: the reader points into the file.
VELMORA_BENCH_ROW("dds_decode", "ours", DecodeOurs<FileKind::DdsDxt1>, 512, 2048, 4096);
