#include "platform/d3d8/pixel_pipeline.h"

#include <cmath>

#include "platform/d3d8/target_pixels.h"

namespace d3dsw {

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba Unpack(uint32_t argb) {
    return Rgba{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24)};
}

// x / 255 rounded, for x in 0..65025.
inline int Div255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Texel coordinate after addressing; -1 means the border colour.
inline int Address(int i, int size, DWORD mode) {
    if (i >= 0 && i < size) return i;
    switch (mode) {
        case D3DTADDRESS_CLAMP: return i < 0 ? 0 : size - 1;
        case D3DTADDRESS_BORDER: return -1;
        case D3DTADDRESS_MIRROR: {
            const int period = 2 * size;
            int m = i % period;
            if (m < 0) m += period;
            return m < size ? m : period - 1 - m;
        }
        default: {
            int m = i % size;
            return m < 0 ? m + size : m;
        }
    }
}

// Keeps texel coordinates of absurd or undefined texture coordinates in int range.
inline float SaneCoordinate(float t) {
    if (!(t > -16777216.0f)) return t != t ? 0.0f : -16777216.0f;
    return t < 16777216.0f ? t : 16777216.0f;
}

inline uint32_t Fetch(const SamplerSetup& s, int x, int y) {
    x = Address(x, s.width, s.addressU);
    y = Address(y, s.height, s.addressV);
    if (x < 0 || y < 0) return s.border;
    return s.texels[size_t(y) * size_t(s.width) + size_t(x)];
}

uint32_t Sample(const SamplerSetup& s, float u, float v) {
    if (!s.texels) return 0xFFFFFFFFu;
    const float fu = SaneCoordinate(u * float(s.width));
    const float fv = SaneCoordinate(v * float(s.height));
    if (!s.linear) return Fetch(s, int(std::floor(fu)), int(std::floor(fv)));
    const float fx = fu - 0.5f, fy = fv - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const int x0 = int(x0f), y0 = int(y0f);
    const uint32_t wx = uint32_t((fx - x0f) * 256.0f), wy = uint32_t((fy - y0f) * 256.0f);
    const uint32_t c00 = Fetch(s, x0, y0), c10 = Fetch(s, x0 + 1, y0);
    const uint32_t c01 = Fetch(s, x0, y0 + 1), c11 = Fetch(s, x0 + 1, y0 + 1);
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t top = ((c00 >> shift) & 0xFF) * (256 - wx) + ((c10 >> shift) & 0xFF) * wx;
        const uint32_t bottom = ((c01 >> shift) & 0xFF) * (256 - wx) + ((c11 >> shift) & 0xFF) * wx;
        result |= (((top * (256 - wy) + bottom * wy) + 32768) >> 16) << shift;
    }
    return result;
}

struct StageInputs {
    Rgba diffuse, current, texture, factor;
};

Rgba Argument(DWORD arg, const StageInputs& in) {
    Rgba v;
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_DIFFUSE: v = in.diffuse; break;
        case D3DTA_CURRENT: v = in.current; break;
        case D3DTA_TEXTURE: v = in.texture; break;
        case D3DTA_TFACTOR: v = in.factor; break;
        default: v = Rgba{0, 0, 0, 0}; break;  // specular is not carried
    }
    if (arg & D3DTA_COMPLEMENT) v = Rgba{255 - v.r, 255 - v.g, 255 - v.b, 255 - v.a};
    if (arg & D3DTA_ALPHAREPLICATE) v.r = v.g = v.b = v.a;
    return v;
}

inline int Combine(DWORD op, int a1, int a2, int current) {
    switch (op) {
        case D3DTOP_SELECTARG1: return a1;
        case D3DTOP_SELECTARG2: return a2;
        case D3DTOP_MODULATE: return Div255(a1 * a2);
        case D3DTOP_MODULATE2X: return Clamp255(2 * Div255(a1 * a2));
        case D3DTOP_MODULATE4X: return Clamp255(4 * Div255(a1 * a2));
        case D3DTOP_ADD: return Clamp255(a1 + a2);
        default: return current;
    }
}

bool AlphaPasses(DWORD func, uint32_t alpha, uint32_t ref) {
    switch (func) {
        case D3DCMP_NEVER: return false;
        case D3DCMP_LESS: return alpha < ref;
        case D3DCMP_EQUAL: return alpha == ref;
        case D3DCMP_LESSEQUAL: return alpha <= ref;
        case D3DCMP_GREATER: return alpha > ref;
        case D3DCMP_NOTEQUAL: return alpha != ref;
        case D3DCMP_GREATEREQUAL: return alpha >= ref;
        default: return true;
    }
}

// The blend factor for one channel: `own` is that channel of src or dest.
inline int Factor(DWORD blend, int srcChannel, int srcAlpha, int destChannel, int destAlpha) {
    switch (blend) {
        case D3DBLEND_ZERO: return 0;
        case D3DBLEND_ONE: return 255;
        case D3DBLEND_SRCCOLOR: return srcChannel;
        case D3DBLEND_INVSRCCOLOR: return 255 - srcChannel;
        case D3DBLEND_SRCALPHA: return srcAlpha;
        case D3DBLEND_INVSRCALPHA: return 255 - srcAlpha;
        case D3DBLEND_DESTALPHA: return destAlpha;
        case D3DBLEND_INVDESTALPHA: return 255 - destAlpha;
        case D3DBLEND_DESTCOLOR: return destChannel;
        case D3DBLEND_INVDESTCOLOR: return 255 - destChannel;
        default: return 255;
    }
}

inline int BlendChannel(const PixelSetup& p, int src, int srcAlpha, int dest, int destAlpha) {
    const int sf = Factor(p.srcBlend, src, srcAlpha, dest, destAlpha);
    const int df = Factor(p.destBlend, src, srcAlpha, dest, destAlpha);
    return Clamp255(Div255(src * sf) + Div255(dest * df));
}

}  // namespace

void ShadeSpan(const PixelSetup& p, int y, int x0, int x1, const SpanAttributes& span) {
    const UINT bytes = TargetPixelBytes(p.target.format);
    BYTE* row = p.target.bits + size_t(y) * p.target.level.pitch;
    const Rgba factor = Unpack(p.textureFactor);
    for (int x = x0; x < x1; ++x) {
        const float k = float(x - x0);
        float attr[ATTR_COUNT];
        if (span.perspective) {
            const float w = 1.0f / (span.rhwStart + span.rhwStep * k);
            for (int i = 0; i < ATTR_COUNT; ++i) attr[i] = (span.start[i] + span.step[i] * k) * w;
        } else {
            for (int i = 0; i < ATTR_COUNT; ++i) attr[i] = span.start[i] + span.step[i] * k;
        }
        StageInputs in;
        in.diffuse = Rgba{Clamp255(int(attr[ATTR_R] + 0.5f)), Clamp255(int(attr[ATTR_G] + 0.5f)),
                          Clamp255(int(attr[ATTR_B] + 0.5f)), Clamp255(int(attr[ATTR_A] + 0.5f))};
        in.current = in.diffuse;
        in.factor = factor;
        for (int s = 0; s < p.stageCount; ++s) {
            const StageSetup& stage = p.stages[s];
            in.texture = stage.usesTexture
                             ? Unpack(Sample(stage.sampler, attr[ATTR_U0 + 2 * s], attr[ATTR_V0 + 2 * s]))
                             : Rgba{255, 255, 255, 255};
            const Rgba c1 = Argument(stage.colorArg1, in), c2 = Argument(stage.colorArg2, in);
            Rgba out = in.current;
            out.r = Combine(stage.colorOp, c1.r, c2.r, in.current.r);
            out.g = Combine(stage.colorOp, c1.g, c2.g, in.current.g);
            out.b = Combine(stage.colorOp, c1.b, c2.b, in.current.b);
            if (stage.alphaOp != D3DTOP_DISABLE) {
                const int alpha1 = Argument(stage.alphaArg1, in).a, alpha2 = Argument(stage.alphaArg2, in).a;
                out.a = Combine(stage.alphaOp, alpha1, alpha2, in.current.a);
            }
            in.current = out;
        }
        const Rgba& c = in.current;
        if (p.alphaTest && !AlphaPasses(p.alphaFunc, uint32_t(c.a), p.alphaRef)) continue;
        BYTE* at = row + size_t(x) * bytes;
        uint32_t argb;
        if (p.blend) {
            const Rgba d = Unpack(LoadTargetPixel(p.target.format, at));
            argb = uint32_t(BlendChannel(p, c.a, c.a, d.a, d.a)) << 24 |
                   uint32_t(BlendChannel(p, c.r, c.a, d.r, d.a)) << 16 |
                   uint32_t(BlendChannel(p, c.g, c.a, d.g, d.a)) << 8 | uint32_t(BlendChannel(p, c.b, c.a, d.b, d.a));
        } else {
            argb = uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
        }
        StoreTargetPixel(p.target.format, at, argb);
    }
}

}  // namespace d3dsw
