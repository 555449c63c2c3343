// Small helpers shared by the copy tests: views over plain memory and the
// 8-bit encoding the codecs apply.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "gfxlib/pixel/resample_taps.h"
#include "gfxlib/pixel/surface_view.h"

namespace testing_memory {

inline SurfaceView MemoryView(void* pixels, D3DFORMAT format, INT pitch, UINT width, UINT height, UINT depth = 1,
                              INT slicePitch = 0) {
    SurfaceView view = {};
    view.Pixels = pixels;
    view.Format = format;
    view.RowPitch = pitch;
    view.SlicePitch = slicePitch;
    view.Bounds = {0, 0, width, height, 0, depth};
    view.Region = {0, 0, width, height, 0, depth};
    return view;
}

// A8R8G8B8 image of w x h x d pixels stored tightly.
struct Image32 {
    Image32(UINT w, UINT h, UINT d = 1) : w(w), h(h), d(d), pixels(size_t(w) * h * d, 0) {}
    uint32_t& at(UINT x, UINT y, UINT z = 0) { return pixels[(size_t(z) * h + y) * w + x]; }
    SurfaceView View() { return MemoryView(pixels.data(), D3DFMT_A8R8G8B8, INT(w * 4), w, h, d, INT(w * h * 4)); }
    UINT w, h, d;
    std::vector<uint32_t> pixels;
};

inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }
inline uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// How an 8-bit encoder stores v without dither.
inline uint32_t Encode8(float v) { return uint32_t(int32_t(v * 255.0f + 0.5f)); }
inline float Decode8(uint32_t byte) { return float(byte) * 0.00392156886f; }

// The (destination index, weight) taps of each source index, read from a
// packed triangle tap list by walking the entry sizes.
inline std::vector<std::vector<std::pair<int, float>>> TapEntries(const TriangleTapList& list, UINT srcCount) {
    std::vector<std::vector<std::pair<int, float>>> entries(srcCount);
    size_t at = 1;
    for (UINT i = 0; i < srcCount; ++i) {
        const size_t end = at + list[at] / 4;
        for (size_t w = at + 1; w + 1 < end; w += 2) {
            float weight;
            std::memcpy(&weight, &list[w + 1], sizeof weight);
            entries[i].push_back({int32_t(list[w]), weight});
        }
        at = end;
    }
    return entries;
}

// Where TapEntries stops: the list's size in words when it is consistent.
inline size_t TapListWords(const TriangleTapList& list, UINT srcCount) {
    size_t at = 1;
    for (UINT i = 0; i < srcCount; ++i) at += list[at] / 4;
    return at;
}

}  // namespace testing_memory
