/*
 * Generates the benchmark's synthetic square picture and its encoded files, caching each so
 * benchmarks reuse them. MakePicture fills both the bgra word array and the rgba byte array from
 * the same computed pixel. GetPicture keeps one picture per size and alpha choice, and
 * GetImageFile encodes that picture through the image writers once per kind and size. The
 * references returned stay valid for the whole run, because std::map never moves its elements.
 */
#include "picture.h"

#include <cmath>
#include <map>
#include <utility>

#include "image_writers.h"

namespace {

// Xorshift steps; the state must stay nonzero, and MakePicture's fixed seed makes every picture of
// a given size identical from run to run.
uint32_t NextRandom(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

uint8_t Clamp255(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

Picture MakePicture(int size, bool withAlpha) {
    Picture p;
    p.width = p.height = size;
    p.bgra.resize(size_t(size) * size);
    p.rgba.resize(size_t(size) * size * 4);
    uint32_t seed = 0x9E3779B9u;
    const float scale = 1.0f / float(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = x * scale, v = y * scale;
            // Smooth light across the frame.
            int r = int(128 + 100 * std::sin(6.0f * u + 1.0f) * std::cos(3.0f * v));
            int g = int(96 + 80 * std::cos(4.0f * (u + v)));
            int b = int(160 - 120 * v + 30 * std::sin(9.0f * u));
            // Sharp-edged objects: a disc, a bar and a checker patch.
            const float dx = u - 0.35f, dy = v - 0.4f;
            if (dx * dx + dy * dy < 0.04f) { r = 230; g = 40 + int(60 * u); b = 30; }
            if (u > 0.6f && u < 0.68f) { r /= 3; g /= 3; b /= 3; }
            // A checker of cells size/16 pixels wide in the lower-right region: a cell is lit when
            // its column index plus its row index is odd.
            if (u > 0.72f && v > 0.7f && (((x * 16 / size) + (y * 16 / size)) & 1)) { r = 250; g = 250; b = 240; }
            // Grain.
            const int noise = int(NextRandom(seed) % 17) - 8;
            r += noise;
            g += noise / 2 + int(NextRandom(seed) % 5) - 2;
            b += noise;
            int a = 255;
            if (withAlpha) {
                const float ex = u - 0.5f, ey = v - 0.5f;
                // Alpha falls off from the centre: at a corner ex² + ey² = 0.5, so 255 - 300 is
                // negative and clamps to 0.
                a = int(255 - 300 * (ex * ex + ey * ey) * 2);
                if (v > 0.85f) a = 0;                 // fully transparent band
                if (u < 0.1f) a = (x & 8) ? 255 : 64;  // sharp alpha stripes
            }
            const uint8_t R = Clamp255(r), G = Clamp255(g), B = Clamp255(b), A = Clamp255(a);
            const size_t i = size_t(y) * size + x;
            p.bgra[i] = uint32_t(A) << 24 | uint32_t(R) << 16 | uint32_t(G) << 8 | B;
            uint8_t* out = &p.rgba[i * 4];
            out[0] = R;
            out[1] = G;
            out[2] = B;
            out[3] = A;
        }
    }
    return p;
}

}  // namespace

const Picture& GetPicture(int size, bool withAlpha) {
    static std::map<std::pair<int, bool>, Picture> made;
    auto key = std::make_pair(size, withAlpha);
    auto found = made.find(key);
    // The picture is only built on the first request; later calls with the same size and alpha
    // return the cached one.
    if (found == made.end()) found = made.emplace(key, MakePicture(size, withAlpha)).first;
    return found->second;
}

const std::vector<uint8_t>& GetImageFile(FileKind kind, int size) {
    static std::map<std::pair<int, int>, std::vector<uint8_t>> made;
    auto key = std::make_pair(int(kind), size);
    auto found = made.find(key);
    if (found != made.end()) return found->second;
    std::vector<uint8_t> file;
    switch (kind) {
    case FileKind::PngRgb: file = WritePng(GetPicture(size, false), false); break;
    case FileKind::PngRgba: file = WritePng(GetPicture(size, true), true); break;
    case FileKind::Jpeg: file = WriteJpeg(GetPicture(size, false), 90); break;
    case FileKind::Bmp24: file = WriteBmp24(GetPicture(size, false)); break;
    // TGA files take the alpha picture because they keep 32-bit pixels; BMP, JPEG and RGB PNG use
    // the opaque one.
    case FileKind::TgaRaw: file = WriteTga32(GetPicture(size, true), false); break;
    case FileKind::TgaRle: file = WriteTga32(GetPicture(size, true), true); break;
    case FileKind::DdsDxt1: file = WriteDdsDxt1(size); break;
    }
    return made.emplace(key, std::move(file)).first->second;
}
