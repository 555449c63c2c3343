/*
 * Shades one horizontal span of pixels into the target surface. ShadeSpan compiles each enabled
 * stage's raw arguments, then template dispatch on the target's bytes per pixel, on the blend kind
 * and on a recognised texture-times-diffuse set-up selects one specialised loop. The general loop
 * interpolates attributes per pixel, runs the stage combiners over integer 0..255 channels kept in
 * a table indexed by source, applies the alpha test and hands the colour to Output. Output blends
 * with the stored pixel and writes it. The fast path computes the stage-0 modulate directly from
 * one sampled texel and the interpolated diffuse colour.
 */
#include "platform/d3d8/pixel_pipeline.h"

#include <cmath>
#include <cstring>

#include "platform/d3d8/target_pixels.h"
#include "platform/d3d8/texture_sampler.h"

namespace d3dsw {

namespace {

// Where a stage argument comes from; one row of four channels (b, g, r, a) each.
enum Source { SRC_DIFFUSE, SRC_CURRENT, SRC_TEXTURE, SRC_FACTOR, SRC_ZERO, SOURCE_COUNT };
// Matches the byte order Split reads from an ARGB word: blue is the low byte.
enum Channel { CH_B, CH_G, CH_R, CH_A };

// One stage argument after decoding: which source row to read and how to modify it.
struct Arg {
    int source;
    bool complement;
    bool replicate;  // alpha into every channel
};

// A stage with its arguments decoded once per span instead of once per pixel.
struct CompiledStage {
    DWORD colorOp, alphaOp;
    Arg color1, color2, alpha1, alpha2;
    bool sample;
    const SamplerSetup* sampler;
};

// x / 255 rounded, for x in 0..65025.
inline int Div255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Sources outside the four handled selections read as the zero row.
Arg CompileArg(DWORD arg) {
    Arg compiled{SRC_ZERO, (arg & D3DTA_COMPLEMENT) != 0, (arg & D3DTA_ALPHAREPLICATE) != 0};
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_DIFFUSE: compiled.source = SRC_DIFFUSE; break;
        case D3DTA_CURRENT: compiled.source = SRC_CURRENT; break;
        case D3DTA_TEXTURE: compiled.source = SRC_TEXTURE; break;
        case D3DTA_TFACTOR: compiled.source = SRC_FACTOR; break;
        default: break;  // specular is not carried: black
    }
    return compiled;
}

// The value of an argument with its modifiers, all four channels.
inline const int* Resolve(int (*sources)[4], const Arg& arg, int* scratch) {
    // Unmodified arguments return the source row itself. Modified ones are built in `scratch`, so
    // each of the two arguments needs its own buffer. Replication happens before complement: alpha
    // 64 with both flags gives 191 in every channel.
    const int* v = sources[arg.source];
    if (!arg.complement && !arg.replicate) return v;
    for (int c = 0; c < 4; ++c) {
        const int x = v[arg.replicate ? CH_A : c];
        scratch[c] = arg.complement ? 255 - x : x;
    }
    return scratch;
}

// Applies `op` to channels [first, last] of the two arguments.
inline void Combine(DWORD op, const int* a1, const int* a2, int first, int last, int* out) {
    // Unlisted operations leave `out` as it is; callers preload it with the current colour.
    switch (op) {
        case D3DTOP_SELECTARG1:
            for (int c = first; c <= last; ++c) out[c] = a1[c];
            break;
        case D3DTOP_SELECTARG2:
            for (int c = first; c <= last; ++c) out[c] = a2[c];
            break;
        case D3DTOP_MODULATE:
            // Div255 rounds to nearest: 255·255 gives 255 and 128·255 gives 128.
            for (int c = first; c <= last; ++c) out[c] = Div255(a1[c] * a2[c]);
            break;
        case D3DTOP_MODULATE2X:
            // 200·200 gives 157, doubled to 314, clamped to 255.
            for (int c = first; c <= last; ++c) out[c] = Clamp255(2 * Div255(a1[c] * a2[c]));
            break;
        case D3DTOP_MODULATE4X:
            for (int c = first; c <= last; ++c) out[c] = Clamp255(4 * Div255(a1[c] * a2[c]));
            break;
        case D3DTOP_ADD:
            for (int c = first; c <= last; ++c) out[c] = Clamp255(a1[c] + a2[c]);
            break;
        default: break;  // the current value stays
    }
}

inline void Split(uint32_t argb, int* out) {
    out[CH_B] = int(argb & 0xFF);
    out[CH_G] = int((argb >> 8) & 0xFF);
    out[CH_R] = int((argb >> 16) & 0xFF);
    out[CH_A] = int(argb >> 24);
}

// Any other function, including ALWAYS, passes.
bool AlphaPasses(DWORD func, int alpha, int ref) {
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

// Unlisted blend factors count as one (255).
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

// Chosen per span: no blend, the common source-alpha pair, or the general per-channel factor path.
enum BlendKind { BLEND_NONE, BLEND_SRCALPHA, BLEND_GENERIC };

// src·a + dest·(255 − a), each channel divided by 255 with rounding; two
// channels per 32-bit lane pair.
inline uint32_t BlendSourceAlpha(uint32_t src, uint32_t dest, uint32_t a) {
    // Blue and red sit in the even 8-bit lanes, green and alpha in the odd ones. Each 16-bit lane
    // holds at most 65025 + 128, so lanes never carry into each other, and the add-and-shift is
    // Div255 per lane. Red 255 over 0 at alpha 128 gives 128. Alpha is blended the same way.
    const uint32_t evenT = (src & 0x00FF00FFu) * a + (dest & 0x00FF00FFu) * (255 - a) + 0x00800080u;
    const uint32_t oddT = ((src >> 8) & 0x00FF00FFu) * a + ((dest >> 8) & 0x00FF00FFu) * (255 - a) + 0x00800080u;
    const uint32_t even = ((evenT + ((evenT >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    const uint32_t odd = ((oddT + ((oddT >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return even | (odd << 8);
}

inline uint32_t Pack(const int* c) {
    return uint32_t(c[CH_A]) << 24 | uint32_t(c[CH_R]) << 16 | uint32_t(c[CH_G]) << 8 | uint32_t(c[CH_B]);
}

// Blends the pixel's colour over the target's and stores it.
template <int BYTES, BlendKind BLEND>
inline void Output(const PixelSetup& p, BYTE* at, const int* c) {
    // Without blending the packed colour is stored directly.
    uint32_t argb = Pack(c);
    if (BLEND == BLEND_SRCALPHA) {
        argb = BlendSourceAlpha(argb, LoadTargetPixel(p.target.format, at), uint32_t(c[CH_A]));
    } else if (BLEND == BLEND_GENERIC) {
        int dest[4], out[4];
        // Each channel adds both terms, each divided by 255, and clamps the sum.
        Split(LoadTargetPixel(p.target.format, at), dest);
        const int a = c[CH_A];
        for (int ch = 0; ch < 4; ++ch)
            out[ch] = Clamp255(Div255(c[ch] * Factor(p.srcBlend, c[ch], a, dest[ch], dest[CH_A])) +
                               Div255(dest[ch] * Factor(p.destBlend, c[ch], a, dest[ch], dest[CH_A])));
        argb = Pack(out);
    }
    StoreTargetPixel(p.target.format, at, argb);
}

// The pixel loop, specialised on the target's pixel size and on the blend.
template <int BYTES, BlendKind BLEND>
void ShadeLoop(const PixelSetup& p, const CompiledStage* stages, int y, int x0, int x1, const SpanAttributes& span) {
    // The target row this span writes to; x is added per pixel.
    BYTE* row = p.target.bits + size_t(y) * p.target.level.pitch;
    int sources[SOURCE_COUNT][4];
    // The texture factor and zero rows are the same for every pixel of the span.
    Split(p.textureFactor, sources[SRC_FACTOR]);
    sources[SRC_ZERO][0] = sources[SRC_ZERO][1] = sources[SRC_ZERO][2] = sources[SRC_ZERO][3] = 0;
    // Interpolates only what the stages read: colours alone, through stage 0's coordinates, or
    // everything.
    const int attrCount = p.stageCount == 0 ? ATTR_U0 : p.stageCount == 1 ? ATTR_U1 : ATTR_COUNT;
    for (int x = x0; x < x1; ++x) {
        const float k = float(x - x0);
        float attr[ATTR_COUNT];
        if (span.perspective) {
            // With perspective, attributes arrive multiplied by rhw, so dividing by the
            // interpolated rhw recovers them.
            const float w = 1.0f / (span.rhwStart + span.rhwStep * k);
            for (int i = 0; i < attrCount; ++i) attr[i] = (span.start[i] + span.step[i] * k) * w;
        } else {
            for (int i = 0; i < attrCount; ++i) attr[i] = span.start[i] + span.step[i] * k;
        }
        int* diffuse = sources[SRC_DIFFUSE];
        // Rounds to nearest and clamps, so interpolation overshoot stays within 0..255.
        diffuse[CH_R] = Clamp255(int(attr[ATTR_R] + 0.5f));
        diffuse[CH_G] = Clamp255(int(attr[ATTR_G] + 0.5f));
        diffuse[CH_B] = Clamp255(int(attr[ATTR_B] + 0.5f));
        diffuse[CH_A] = Clamp255(int(attr[ATTR_A] + 0.5f));
        int* current = sources[SRC_CURRENT];
        // CURRENT starts as the diffuse colour before stage 0.
        std::memcpy(current, diffuse, sizeof sources[0]);
        for (int s = 0; s < p.stageCount; ++s) {
            const CompiledStage& stage = stages[s];
            if (stage.sample)
                Split(Sample(*stage.sampler, attr[ATTR_U0 + 2 * s], attr[ATTR_V0 + 2 * s]), sources[SRC_TEXTURE]);
            int out[4], m1[4], m2[4];
            // Starting from current keeps those channels when an operation is unhandled or alpha
            // is disabled.
            std::memcpy(out, current, sizeof out);
            Combine(stage.colorOp, Resolve(sources, stage.color1, m1), Resolve(sources, stage.color2, m2), CH_B, CH_R,
                    out);
            if (stage.alphaOp != D3DTOP_DISABLE)
                Combine(stage.alphaOp, Resolve(sources, stage.alpha1, m1), Resolve(sources, stage.alpha2, m2), CH_A,
                        CH_A, out);
            std::memcpy(current, out, sizeof out);
        }
        // A failed test skips the pixel, leaving the target untouched.
        if (p.alphaTest && !AlphaPasses(p.alphaFunc, current[CH_A], int(p.alphaRef))) continue;
        Output<BYTES, BLEND>(p, row + size_t(x) * BYTES, current);
    }
}

// Stage 0 alone, modulating the texture by the diffuse colour: the set-up of
// point sprites and of text. Alpha is the product, the texture's or the diffuse's.
enum AlphaSource { ALPHA_MODULATE, ALPHA_TEXTURE, ALPHA_DIFFUSE };

bool Plain(const Arg& a) { return !a.complement && !a.replicate; }
bool IsTexture(const Arg& a) { return Plain(a) && a.source == SRC_TEXTURE; }
bool IsDiffuse(const Arg& a) { return Plain(a) && (a.source == SRC_DIFFUSE || a.source == SRC_CURRENT); }

// Recognises stage 0 alone doing texture times diffuse in either argument order. CURRENT counts as
// diffuse because before stage 0 it equals the diffuse colour. Also works out where alpha comes
// from, including the disabled-alpha case, which keeps diffuse alpha as the general loop does.
bool IsTextureByDiffuse(const PixelSetup& p, const CompiledStage& s, AlphaSource* alpha) {
    if (p.stageCount != 1 || !s.sample || s.colorOp != D3DTOP_MODULATE) return false;
    if (!((IsTexture(s.color1) && IsDiffuse(s.color2)) || (IsDiffuse(s.color1) && IsTexture(s.color2)))) return false;
    // The argument a SELECTARG operation would pass through.
    const Arg& picked = s.alphaOp == D3DTOP_SELECTARG2 ? s.alpha2 : s.alpha1;
    if (s.alphaOp == D3DTOP_MODULATE &&
        ((IsTexture(s.alpha1) && IsDiffuse(s.alpha2)) || (IsDiffuse(s.alpha1) && IsTexture(s.alpha2))))
        *alpha = ALPHA_MODULATE;
    else if ((s.alphaOp == D3DTOP_SELECTARG1 || s.alphaOp == D3DTOP_SELECTARG2) && IsTexture(picked))
        *alpha = ALPHA_TEXTURE;
    else if (((s.alphaOp == D3DTOP_SELECTARG1 || s.alphaOp == D3DTOP_SELECTARG2) && IsDiffuse(picked)) ||
             s.alphaOp == D3DTOP_DISABLE)
        *alpha = ALPHA_DIFFUSE;
    else
        return false;
    return true;
}

template <int BYTES, BlendKind BLEND, AlphaSource ALPHA>
void ShadeTextureByDiffuse(const PixelSetup& p, int y, int x0, int x1, const SpanAttributes& span) {
    const SamplerSetup& sampler = p.stages[0].sampler;
    BYTE* at = p.target.bits + size_t(y) * p.target.level.pitch + size_t(x0) * BYTES;
    // For an affine span with flat colour, the diffuse colour is computed once before the loop.
    const bool constantColour = !span.perspective && span.step[ATTR_R] == 0.0f && span.step[ATTR_G] == 0.0f &&
                                span.step[ATTR_B] == 0.0f && span.step[ATTR_A] == 0.0f;
    // Listed in Channel order: B, G, R, A.
    int diffuse[4] = {Clamp255(int(span.start[ATTR_B] + 0.5f)), Clamp255(int(span.start[ATTR_G] + 0.5f)),
                      Clamp255(int(span.start[ATTR_R] + 0.5f)), Clamp255(int(span.start[ATTR_A] + 0.5f))};
    for (int x = x0; x < x1; ++x, at += BYTES) {
        const float k = float(x - x0);
        float u = span.start[ATTR_U0] + span.step[ATTR_U0] * k, v = span.start[ATTR_V0] + span.step[ATTR_V0] * k;
        float w = 1.0f;
        if (span.perspective) {
            w = 1.0f / (span.rhwStart + span.rhwStep * k);
            u *= w;
            v *= w;
        }
        // With perspective the colours are divided by rhw too, as in the general loop.
        if (!constantColour) {
            diffuse[CH_B] = Clamp255(int((span.start[ATTR_B] + span.step[ATTR_B] * k) * w + 0.5f));
            diffuse[CH_G] = Clamp255(int((span.start[ATTR_G] + span.step[ATTR_G] * k) * w + 0.5f));
            diffuse[CH_R] = Clamp255(int((span.start[ATTR_R] + span.step[ATTR_R] * k) * w + 0.5f));
            diffuse[CH_A] = Clamp255(int((span.start[ATTR_A] + span.step[ATTR_A] * k) * w + 0.5f));
        }
        const uint32_t texel = Sample(sampler, u, v);
        int c[4];
        c[CH_B] = Div255(int(texel & 0xFF) * diffuse[CH_B]);
        c[CH_G] = Div255(int((texel >> 8) & 0xFF) * diffuse[CH_G]);
        c[CH_R] = Div255(int((texel >> 16) & 0xFF) * diffuse[CH_R]);
        c[CH_A] = ALPHA == ALPHA_MODULATE ? Div255(int(texel >> 24) * diffuse[CH_A])
                  : ALPHA == ALPHA_TEXTURE ? int(texel >> 24)
                                           : diffuse[CH_A];
        // The same alpha test as the general loop, applied to the product.
        if (p.alphaTest && !AlphaPasses(p.alphaFunc, c[CH_A], int(p.alphaRef))) continue;
        Output<BYTES, BLEND>(p, at, c);
    }
}

// Checked per span, so one draw can mix the fast and general paths.
template <int BYTES, BlendKind BLEND>
void ShadeWithTarget(const PixelSetup& p, const CompiledStage* stages, int y, int x0, int x1,
                     const SpanAttributes& span) {
    AlphaSource alpha;
    if (!IsTextureByDiffuse(p, stages[0], &alpha))
        ShadeLoop<BYTES, BLEND>(p, stages, y, x0, x1, span);
    else if (alpha == ALPHA_MODULATE)
        ShadeTextureByDiffuse<BYTES, BLEND, ALPHA_MODULATE>(p, y, x0, x1, span);
    else if (alpha == ALPHA_TEXTURE)
        ShadeTextureByDiffuse<BYTES, BLEND, ALPHA_TEXTURE>(p, y, x0, x1, span);
    else
        ShadeTextureByDiffuse<BYTES, BLEND, ALPHA_DIFFUSE>(p, y, x0, x1, span);
}

// Only the exact SRCALPHA / INVSRCALPHA pair takes the packed blend; other blended pairs use the
// per-channel factors.
template <int BYTES>
void ShadeWithBlend(const PixelSetup& p, const CompiledStage* stages, int y, int x0, int x1,
                    const SpanAttributes& span) {
    if (!p.blend)
        ShadeWithTarget<BYTES, BLEND_NONE>(p, stages, y, x0, x1, span);
    else if (p.srcBlend == D3DBLEND_SRCALPHA && p.destBlend == D3DBLEND_INVSRCALPHA)
        ShadeWithTarget<BYTES, BLEND_SRCALPHA>(p, stages, y, x0, x1, span);
    else
        ShadeWithTarget<BYTES, BLEND_GENERIC>(p, stages, y, x0, x1, span);
}

}  // namespace

// Stage arguments are recompiled on every call; stages beyond stageCount are never read.
void ShadeSpan(const PixelSetup& p, int y, int x0, int x1, const SpanAttributes& span) {
    CompiledStage stages[2];
    for (int s = 0; s < p.stageCount; ++s) {
        const StageSetup& from = p.stages[s];
        CompiledStage& to = stages[s];
        to.colorOp = from.colorOp;
        to.alphaOp = from.alphaOp;
        to.color1 = CompileArg(from.colorArg1);
        to.color2 = CompileArg(from.colorArg2);
        to.alpha1 = CompileArg(from.alphaArg1);
        to.alpha2 = CompileArg(from.alphaArg2);
        to.sample = from.usesTexture;
        to.sampler = &from.sampler;
    }
    // Targets of two bytes per pixel get their own loop; every other size is shaded as four.
    if (TargetPixelBytes(p.target.format) == 2)
        ShadeWithBlend<2>(p, stages, y, x0, x1, span);
    else
        ShadeWithBlend<4>(p, stages, y, x0, x1, span);
}

}  // namespace d3dsw
