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

inline Vec3 ToWeighted(DWORD color) {
    Vec3 p;
    for (unsigned c = 0; c < 3; ++c)
        p.v[c] = static_cast<float>((color >> (8 * c)) & 255u) * BLOCK_WEIGHTS[c] * INV_255;
    return p;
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

inline bool ChannelsWithin(DWORD color, DWORD low, DWORD high) {
    for (unsigned shift = 0; shift < 24; shift += 8) {
        const DWORD c = (color >> shift) & 255u;
        if (c < ((low >> shift) & 255u) || c > ((high >> shift) & 255u)) return false;
    }
    return true;
}

struct Matrix3 {
    float m[3][3];
};

Matrix3 Square(const Matrix3& a) {
    Matrix3 r;
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * a.m[0][j] + a.m[i][1] * a.m[1][j] + a.m[i][2] * a.m[2][j];
    return r;
}

// The dominant eigenvector of the covariance by repeated squaring, scaled so
// its squared length is the dominant diagonal element. False when the pixels
// do not span a direction.
bool PrincipalAxis(Matrix3 m, Vec3& axis) {
    for (int round = 0; round < 9; ++round) {
        m = Square(Square(m));
        const float trace = m.m[0][0] + m.m[1][1] + m.m[2][2];
        if (trace == 0.0f) return false;
        const float scale = 3.0f / trace;
        for (auto& row : m.m)
            for (float& e : row) e *= scale;
    }
    unsigned j = 0;
    for (unsigned i = 1; i < 3; ++i)
        if (m.m[i][i] > m.m[j][j]) j = i;
    const float root = std::sqrt(m.m[j][j]);
    for (unsigned i = 0; i < 3; ++i) axis.v[i] = m.m[i][j] / root;
    return true;
}

// Index of a pixel at position v between colour 0 (v = 0) and colour 1 (v = 1).
inline DWORD IndexAt(float v, bool fourColors) {
    static const DWORD FOUR[4] = {0, 2, 3, 1};
    static const DWORD THREE[3] = {0, 2, 1};
    const float steps = fourColors ? 4.0f : 3.0f;
    float u = steps * v;
    if (!(u >= 0.0f)) u = 0.0f;
    if (u >= steps) u = steps - 1.0f;
    const int32_t slot = TruncToInt(u);
    return fourColors ? FOUR[slot] : THREE[slot];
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

    Vec3 points[16];
    Vec3 mean = {{0.0f, 0.0f, 0.0f}};
    for (unsigned k = 0; k < 16; ++k) {
        points[k] = ToWeighted(colors[k]);
        if (participants & (1u << k))
            for (unsigned c = 0; c < 3; ++c) mean.v[c] += points[k].v[c];
    }
    const float inverseCount = 1.0f / static_cast<float>(count);
    for (float& c : mean.v) c *= inverseCount;
    for (Vec3& p : points)
        for (unsigned c = 0; c < 3; ++c) p.v[c] -= mean.v[c];

    Matrix3 covariance = {};
    for (unsigned k = 0; k < 16; ++k) {
        if (!(participants & (1u << k))) continue;
        for (unsigned i = 0; i < 3; ++i)
            for (unsigned j = 0; j < 3; ++j) covariance.m[i][j] += points[k].v[i] * points[k].v[j];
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

    float tMin = 99999.0f, tMax = -99999.0f;
    for (unsigned k = 0; k < 16; ++k) {
        if (!(participants & (1u << k))) continue;
        const float t = Dot(axis, points[k]) / axisLength2;
        if (t < tMin) tMin = t;
        if (t > tMax) tMax = t;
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

    DWORD indices = 0;
    for (int k = 15; k >= 0; --k) {
        DWORD index = 3;
        if (participants & (1u << k)) {
            index = 0;
            if (spanLength2 != 0.0f) {
                Vec3 offset;
                for (unsigned c = 0; c < 3; ++c) offset.v[c] = (points[k].v[c] + mean.v[c]) - lo.v[c];
                index = IndexAt(Dot(offset, span) / spanLength2, fourColors);
            }
        }
        indices = (indices << 2) | index;
    }
    WriteColorBlock(block, c0, c1, indices);
}
