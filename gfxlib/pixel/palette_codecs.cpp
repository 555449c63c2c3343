/*
 * Converts between palette indices and ColorRGBA rows using the 256-entry float palette that each
 * codec holds. Decoding is a table lookup followed by the colour key. Encoding runs a full
 * nearest-entry search over all 256 entries, but only when a pixel's colour differs from the pixel
 * before it, through a cache that lives for one EncodeRow call. The palette must hold 256 readable
 * entries.
 */
#include "gfxlib/pixel/palette_codecs.h"

#include <cstring>

#include "gfxlib/pixel/codec_arithmetic.h"

BYTE NearestPaletteEntry(const ColorRGBA* palette, const ColorRGBA& c, bool withAlpha) {
    BYTE best = 0;
    // The largest finite float, so entry 0 replaces it for any finite distance.
    float bestDistance = 3.40282347e38f;
    for (int i = 0; i < 256; ++i) {
        const ColorRGBA& e = palette[i];
        const float dr = c.r - e.r;
        const float dg = c.g - e.g;
        const float db = c.b - e.b;
        float distance = dr * dr + dg * dg + db * db;
        if (withAlpha) {
            const float da = c.a - e.a;
            distance += da * da;
        }
        // Strict comparison keeps the earlier index on equal distances, so the lowest index wins a
        // tie.
        if (distance < bestDistance) {
            best = static_cast<BYTE>(i);
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

// Runs of equal colours are common: search once per run.
class NearestEntryCache {
public:
    NearestEntryCache(const ColorRGBA* palette, bool withAlpha)
        : palette_(palette), withAlpha_(withAlpha) {}

    // The comparison is exact on floats. Alpha counts only when withAlpha is set, so in A8P8 two
    // pixels that differ only in alpha share one search.
    BYTE Find(const ColorRGBA& c) {
        if (!valid_ || c.r != last_.r || c.g != last_.g || c.b != last_.b ||
            (withAlpha_ && c.a != last_.a)) {
            last_ = c;
            index_ = NearestPaletteEntry(palette_, c, withAlpha_);
            valid_ = true;
        }
        return index_;
    }

private:
    const ColorRGBA* palette_;
    bool withAlpha_;
    // False until the first Find, so the zeroed last_ can never match before a search has run.
    bool valid_ = false;
    ColorRGBA last_{};
    BYTE index_ = 0;
};

}  // namespace

void P8Codec::DecodeRow(DWORD y, DWORD z, ColorRGBA* out) {
    const BYTE* p = RowAddress(*this, y, z);
    // A byte can only index 0-255, so every lookup stays inside the 256-entry palette.
    for (DWORD x = 0; x < width; ++x) out[x] = palette[p[x]];
    if (colorKeyEnabled) ApplyColorKey(out);
}

void P8Codec::EncodeRow(DWORD y, DWORD z, const ColorRGBA* in) {
    BYTE* p = RowAddress(*this, y, z);
    // P8 stores no separate alpha, so the palette alpha takes part in the match.
    NearestEntryCache nearest(palette, true);
    for (DWORD x = 0; x < width; ++x) p[x] = nearest.Find(in[x]);
}

void A8P8Codec::DecodeRow(DWORD y, DWORD z, ColorRGBA* out) {
    const BYTE* p = RowAddress(*this, y, z);
    for (DWORD x = 0; x < width; ++x, p += 2) {
        const ColorRGBA& e = palette[p[0]];
        // Only the colour comes from the palette; the alpha comes from the second byte, and
        // palette alpha is ignored.
        out[x] = {e.r, e.g, e.b, p[1] * UnsignedFieldScale(8)};
    }
    if (colorKeyEnabled) ApplyColorKey(out);
}

void A8P8Codec::EncodeRow(DWORD y, DWORD z, const ColorRGBA* in) {
    BYTE* p = RowAddress(*this, y, z);
    const float* offsets = RowOffsets(ditherTable, y, z);
    // The cache ignores alpha because alpha is written into the high byte on its own.
    NearestEntryCache nearest(palette, false);
    for (DWORD x = 0; x < width; ++x, p += 2) {
        // Alpha is scaled to 0-255 and the offset for column x & 3 is added before TruncToInt, so
        // the dither pattern repeats every four pixels; with all offsets 0.5 and a = 0.5 the value
        // is 127.5 + 0.5 = 128.
        const uint32_t alpha = static_cast<uint32_t>(TruncToInt(in[x].a * 255.0f + offsets[x & 3u]));
        const uint16_t unit = static_cast<uint16_t>(nearest.Find(in[x]) | (alpha << 8));
        // The memcpy writes the unit in the machine's byte order and needs no 2-byte alignment at
        // p.
        std::memcpy(p, &unit, 2);
    }
}
