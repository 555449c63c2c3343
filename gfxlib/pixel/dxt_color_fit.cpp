// The colour half of a DXT block: end points along the principal axis of the
// pixels in a luminance-weighted colour space, then one index per pixel.
#include <cmath>

#include "gfxlib/pixel/codec_arithmetic.h"
#include "gfxlib/pixel/dxt_block.h"

namespace {

// Components blue, green, red; the colour box is [0, weight] per component.
constexpr float BLOCK_WEIGHTS[3] = {0.0820000023f, 0.609399974f, 0.308600008f};

struct Vec3 {
    float v[3];
};

inline float Dot(const Vec3& a, const Vec3& b) {
    return a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2];
}

// Component c (blue, green, red) of a colour in the weighted space.
inline float Weighted(DWORD color, unsigned c) {
    return static_cast<float>((color >> (8 * c)) & 255u) * BLOCK_WEIGHTS[c] * INV_255;
}

inline Vec3 ToWeighted(DWORD color) {
    return {{Weighted(color, 0), Weighted(color, 1), Weighted(color, 2)}};
}

inline DWORD FromWeighted(const Vec3& p) {
    DWORD color = 0;
    for (unsigned c = 0; c < 3; ++c)
        color |= static_cast<DWORD>(TruncToByte(p.v[c] / BLOCK_WEIGHTS[c] * 255.0f)) << (8 * c);
    return color;
}

// lo + f x (hi - lo)
inline Vec3 PointOnSegment(const Vec3& lo, const Vec3& hi, float f) {
    Vec3 p;
    for (unsigned c = 0; c < 3; ++c) p.v[c] = lo.v[c] + f * (hi.v[c] - lo.v[c]);
    return p;
}

// Moves an end point that lies outside the colour box along the segment onto it,
// component by component.
void ClipSegmentToBox(Vec3& lo, Vec3& hi) {
    for (unsigned c = 0; c < 3; ++c) {
        if ((lo.v[c] < 0.0f) != (hi.v[c] < 0.0f)) {
            const Vec3 p = PointOnSegment(lo, hi, -lo.v[c] / (hi.v[c] - lo.v[c]));
            (lo.v[c] < 0.0f ? lo : hi) = p;
        }
        const float w = BLOCK_WEIGHTS[c];
        if ((lo.v[c] > w) != (hi.v[c] > w)) {
            const Vec3 p = PointOnSegment(lo, hi, (w - lo.v[c]) / (hi.v[c] - lo.v[c]));
            (lo.v[c] > w ? lo : hi) = p;
        }
    }
}

void WriteColorBlock(BYTE* block, WORD c0, WORD c1, DWORD indices) {
    block[0] = static_cast<BYTE>(c0);
    block[1] = static_cast<BYTE>(c0 >> 8);
    block[2] = static_cast<BYTE>(c1);
    block[3] = static_cast<BYTE>(c1 >> 8);
    for (unsigned i = 0; i < 4; ++i) block[4 + i] = static_cast<BYTE>(indices >> (8 * i));
}

constexpr DWORD ALL_PIXELS = 0xFFFF;

// c0 = c1 (three-colour mode): index 0 shows the colour, index 3 the excluded pixels.
void CompressSingleColor(const DWORD colors[16], BYTE* block, DWORD participants) {
    if (participants == ALL_PIXELS) {
        const WORD c = PackRgb565(colors[0]);
        WriteColorBlock(block, c, c, 0);
        return;
    }
    DWORD indices = 0;
    unsigned highest = 0;
    for (unsigned k = 0; k < 16; ++k) {
        if (participants & (1u << k))
            highest = k;
        else
            indices |= 3u << (2 * k);
    }
    const WORD c = PackRgb565(colors[highest]);
    WriteColorBlock(block, c, c, indices);
}

// The pixels that take part, and 0 for the others.
inline void MaskPixels(const float* b, const float* g, const float* r, DWORD participants, float* maskedB,
                       float* maskedG, float* maskedR) {
    for (unsigned k = 0; k < 16; ++k) {
        const bool takes = (participants >> k) & 1u;
        maskedB[k] = takes ? b[k] : 0.0f;
        maskedG[k] = takes ? g[k] : 0.0f;
        maskedR[k] = takes ? r[k] : 0.0f;
    }
}

inline bool ChannelsWithin(DWORD color, DWORD low, DWORD high) {
    for (unsigned shift = 0; shift < 24; shift += 8) {
        const DWORD c = (color >> shift) & 255u;
        if (c < ((low >> shift) & 255u) || c > ((high >> shift) & 255u)) return false;
    }
    return true;
}

// The covariance and its powers are symmetric (each product appears in both
// halves in the same order), so six entries carry the whole matrix.
struct Symmetric3 {
    float m00, m01, m02, m11, m12, m22;
};

inline Symmetric3 Square(const Symmetric3& a) {
    return {a.m00 * a.m00 + a.m01 * a.m01 + a.m02 * a.m02, a.m00 * a.m01 + a.m01 * a.m11 + a.m02 * a.m12,
            a.m00 * a.m02 + a.m01 * a.m12 + a.m02 * a.m22, a.m01 * a.m01 + a.m11 * a.m11 + a.m12 * a.m12,
            a.m01 * a.m02 + a.m11 * a.m12 + a.m12 * a.m22, a.m02 * a.m02 + a.m12 * a.m12 + a.m22 * a.m22};
}

// The dominant eigenvector of the covariance by repeated squaring, scaled so
// its squared length is the dominant diagonal element. False when the pixels
// do not span a direction.
bool PrincipalAxis(Symmetric3 m, Vec3& axis) {
    for (int round = 0; round < 9; ++round) {
        m = Square(Square(m));
        const float trace = m.m00 + m.m11 + m.m22;
        if (trace == 0.0f) return false;
        const float scale = 3.0f / trace;
        m = {m.m00 * scale, m.m01 * scale, m.m02 * scale, m.m11 * scale, m.m12 * scale, m.m22 * scale};
    }
    // The first of equal maxima wins.
    const Vec3 columns[3] = {{{m.m00, m.m01, m.m02}}, {{m.m01, m.m11, m.m12}}, {{m.m02, m.m12, m.m22}}};
    unsigned j = 0;
    if (m.m11 > m.m00) j = 1;
    if (m.m22 > columns[j].v[j]) j = 2;
    const float root = std::sqrt(columns[j].v[j]);
    for (unsigned i = 0; i < 3; ++i) axis.v[i] = columns[j].v[i] / root;
    return true;
}


}  // namespace

void CompressColorBlock(const DWORD colors[16], BYTE* block, DWORD keyLow, DWORD keyHigh) {
    DWORD participants = 0;
    unsigned count = 0;
    for (unsigned k = 0; k < 16; ++k) {
        if (!ChannelsWithin(colors[k], keyLow, keyHigh)) {
            participants |= 1u << k;
            ++count;
        }
    }
    if (count == 0) {
        WriteColorBlock(block, 0x0000, 0xFFFF, 0xFFFFFFFFu);
        return;
    }
    bool oneColor = true;
    for (unsigned k = 1; k < 16 && oneColor; ++k)
        oneColor = ((colors[k] ^ colors[0]) & 0x00FFFFFFu) == 0;
    if (oneColor) {
        CompressSingleColor(colors, block, participants);
        return;
    }

    // Pixels in the weighted space, one array per component. Sums run over the
    // participants in pixel order; the others add exact zeros.
    float pb[16], pg[16], pr[16];
    for (unsigned k = 0; k < 16; ++k) {
        pb[k] = Weighted(colors[k], 0);
        pg[k] = Weighted(colors[k], 1);
        pr[k] = Weighted(colors[k], 2);
    }
    float qb[16], qg[16], qr[16];
    MaskPixels(pb, pg, pr, participants, qb, qg, qr);
    float sumB = 0.0f, sumG = 0.0f, sumR = 0.0f;
    for (unsigned k = 0; k < 16; ++k) {
        sumB += qb[k];
        sumG += qg[k];
        sumR += qr[k];
    }
    const float inverseCount = 1.0f / static_cast<float>(count);
    const Vec3 mean = {{sumB * inverseCount, sumG * inverseCount, sumR * inverseCount}};
    for (unsigned k = 0; k < 16; ++k) {
        pb[k] -= mean.v[0];
        pg[k] -= mean.v[1];
        pr[k] -= mean.v[2];
    }

    MaskPixels(pb, pg, pr, participants, qb, qg, qr);
    Symmetric3 covariance = {0, 0, 0, 0, 0, 0};
    for (unsigned k = 0; k < 16; ++k) {
        covariance.m00 += qb[k] * pb[k];
        covariance.m01 += qb[k] * pg[k];
        covariance.m02 += qb[k] * pr[k];
        covariance.m11 += qg[k] * pg[k];
        covariance.m12 += qg[k] * pr[k];
        covariance.m22 += qr[k] * pr[k];
    }

    Vec3 axis;
    if (!PrincipalAxis(covariance, axis)) {
        CompressSingleColor(colors, block, participants);
        return;
    }
    const float axisLength2 = Dot(axis, axis);
    if (axisLength2 == 0.0f) {
        CompressSingleColor(colors, block, participants);
        return;
    }

    float positions[16];
    for (unsigned k = 0; k < 16; ++k)
        positions[k] = (axis.v[0] * pb[k] + axis.v[1] * pg[k] + axis.v[2] * pr[k]) / axisLength2;
    float tMin = 99999.0f, tMax = -99999.0f;
    for (unsigned k = 0; k < 16; ++k) {
        if (!((participants >> k) & 1u)) continue;
        tMin = positions[k] < tMin ? positions[k] : tMin;
        tMax = positions[k] > tMax ? positions[k] : tMax;
    }
    Vec3 lo, hi;
    for (unsigned c = 0; c < 3; ++c) {
        lo.v[c] = mean.v[c] + tMin * axis.v[c];
        hi.v[c] = mean.v[c] + tMax * axis.v[c];
    }
    ClipSegmentToBox(lo, hi);

    WORD c0 = PackRgb565(FromWeighted(lo));
    WORD c1 = PackRgb565(FromWeighted(hi));
    const bool fourColors = count == 16;
    if (fourColors ? c0 < c1 : c0 > c1) {
        const WORD t = c0;
        c0 = c1;
        c1 = t;
    }

    // Indices against the colours the decoder will see.
    lo = ToWeighted(ExpandRgb565(c0));
    hi = ToWeighted(ExpandRgb565(c1));
    Vec3 span;
    for (unsigned c = 0; c < 3; ++c) span.v[c] = hi.v[c] - lo.v[c];
    const float spanLength2 = Dot(span, span);
    if (spanLength2 == 0.0f && fourColors) {
        CompressSingleColor(colors, block, participants);
        return;
    }

    // Position v of each pixel from colour 0 (v = 0) to colour 1 (v = 1), cut
    // into four quarters (four-colour mode) or three thirds.
    const float steps = fourColors ? 4.0f : 3.0f;
    int32_t slots[16];
    for (unsigned k = 0; k < 16; ++k) {
        const float ob = (pb[k] + mean.v[0]) - lo.v[0];
        const float og = (pg[k] + mean.v[1]) - lo.v[1];
        const float orr = (pr[k] + mean.v[2]) - lo.v[2];
        float u = steps * ((ob * span.v[0] + og * span.v[1] + orr * span.v[2]) / spanLength2);
        // Below 0 (or NaN) is the first slot; anything from the last slot up is the last.
        u = u > 0.0f ? u : 0.0f;
        u = u < steps - 1.0f ? u : steps - 1.0f;
        slots[k] = TruncToInt(u);
    }
    static const DWORD INDEX_OF_QUARTER[4] = {0, 2, 3, 1};
    static const DWORD INDEX_OF_THIRD[3] = {0, 2, 1};
    const DWORD* indexOfSlot = fourColors ? INDEX_OF_QUARTER : INDEX_OF_THIRD;
    DWORD indices = 0;
    for (int k = 15; k >= 0; --k) {
        const DWORD index = !((participants >> k) & 1u) ? 3u : spanLength2 == 0.0f ? 0u : indexOfSlot[slots[k]];
        indices = (indices << 2) | index;
    }
    WriteColorBlock(block, c0, c1, indices);
}
