/*
 * Turns one draw call into rasterised triangles. DrawPrimitives builds a DrawContext from the
 * device state (viewport clip rectangle, cull and shade modes, and the pixel setup of the texture
 * stages), fetches the call's vertices into the scratch buffers, then walks the primitive type.
 * Points become two-triangle squares in DrawPoint, and list, strip and fan triangles go through
 * DrawTriangle. DrawTriangle rejects non-finite input, clips, projects, culls by winding and picks
 * mip levels, then splits the clipped polygon into a fan for RasterizeTriangle. The context's
 * single PixelSetup is shared by the whole draw, and ChooseSamplers rewrites its samplers per
 * primitive.
 */
#include "platform/d3d8/geometry.h"

#include <cmath>
#include <cstring>

#include "platform/d3d8/clipper.h"
#include "platform/d3d8/texture.h"
#include "platform/d3d8/triangle_raster.h"

namespace d3dsw {

namespace {

// Clip-space guard band in units of the viewport's half size: keeps screen
// positions well inside the rasteriser's limit.
constexpr float GUARD = 32.0f;

// Each row keeps the points where a·x + b·y + c·z + d·w >= 0; for example {0,0,-1,1} gives w - z
// >= 0.
const ClipPlane FRUSTUM_PLANES[] = {
    {0, 0, 1, 0},       // near: z >= 0
    {0, 0, -1, 1},      // far: z <= w
    {1, 0, 0, GUARD},   // x >= -G w
    {-1, 0, 0, GUARD},  // x <= G w
    {0, 1, 0, GUARD},   // y >= -G w
    {0, -1, 0, GUARD},  // y <= G w
    {0, 0, 0, 1},       // w >= 0
};
constexpr int FRUSTUM_PLANE_COUNT = sizeof FRUSTUM_PLANES / sizeof FRUSTUM_PLANES[0];

// Pre-transformed vertices are clipped in screen space, only against the guard band.
constexpr float SCREEN_GUARD = GUARD_BAND_LIMIT / 2.0f;
// Same form as the frustum rows, but only x and y are bounded, at half the rasteriser's guard-band
// limit.
const ClipPlane SCREEN_PLANES[] = {
    {1, 0, 0, SCREEN_GUARD},
    {-1, 0, 0, SCREEN_GUARD},
    {0, 1, 0, SCREEN_GUARD},
    {0, -1, 0, SCREEN_GUARD},
};
constexpr int SCREEN_PLANE_COUNT = sizeof SCREEN_PLANES / sizeof SCREEN_PLANES[0];

// Rejects NaN and infinities, which would otherwise reach clipping and projection.
bool Finite(const float* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

// What every primitive of the draw shares.
struct DrawContext {
    const DeviceState* state;
    PixelSetup pixels;
    ScreenRect clip;
    D3DVIEWPORT8 viewport;
    Texture* textures[2];
    bool pretransformed;
    bool flat;
    DWORD cull;
};

// Only the select bits count, so complement or alpha-replicate modifiers on a texture argument
// still mark the stage as textured.
bool UsesTexture(const DWORD* s) {
    const DWORD args[] = {s[D3DTSS_COLORARG1], s[D3DTSS_COLORARG2], s[D3DTSS_ALPHAARG1], s[D3DTSS_ALPHAARG2]};
    for (DWORD arg : args)
        if ((arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE) return true;
    return false;
}

// Stages are copied in order up to the first disabled colour op, so stage 1 is ignored whenever
// stage 0 is disabled. Samplers start with null texels and are filled per primitive by
// ChooseSamplers. Only the low byte of the alpha reference is kept.
void SetUpPixels(DrawContext* ctx, const SurfaceMemory& target) {
    const DeviceState& state = *ctx->state;
    const DWORD* rs = state.renderStates;
    PixelSetup& p = ctx->pixels;
    p.stageCount = 0;
    for (int s = 0; s < 2; ++s) {
        const DWORD* ss = state.stageStates[s];
        if (ss[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
        StageSetup& stage = p.stages[s];
        stage.colorOp = ss[D3DTSS_COLOROP];
        stage.colorArg1 = ss[D3DTSS_COLORARG1];
        stage.colorArg2 = ss[D3DTSS_COLORARG2];
        stage.alphaOp = ss[D3DTSS_ALPHAOP];
        stage.alphaArg1 = ss[D3DTSS_ALPHAARG1];
        stage.alphaArg2 = ss[D3DTSS_ALPHAARG2];
        stage.usesTexture = UsesTexture(ss);
        stage.sampler = SamplerSetup{nullptr, 0, 0, false, ss[D3DTSS_ADDRESSU], ss[D3DTSS_ADDRESSV],
                                     ss[D3DTSS_BORDERCOLOR]};
        // A stage that never reads its texture gets no texture here, so ChooseSamplers leaves its
        // sampler without texels.
        ctx->textures[s] = stage.usesTexture ? state.textures[s] : nullptr;
        p.stageCount = s + 1;
    }
    p.textureFactor = rs[D3DRS_TEXTUREFACTOR];
    p.alphaTest = rs[D3DRS_ALPHATESTENABLE] != FALSE;
    p.alphaFunc = rs[D3DRS_ALPHAFUNC];
    p.alphaRef = rs[D3DRS_ALPHAREF] & 0xFF;
    p.blend = rs[D3DRS_ALPHABLENDENABLE] != FALSE;
    p.srcBlend = rs[D3DRS_SRCBLEND];
    p.destBlend = rs[D3DRS_DESTBLEND];
    p.target = target;
}

// Picks the mip level and filter of each textured stage for a primitive whose
// texels cover `texelsPerPixel`² texels of level 0 per pixel.
void ChooseSamplers(DrawContext* ctx, float texelsPerPixelSquared) {
    // Every textured stage gets the same level of detail, derived from stage 0's coordinates and
    // the first textured stage's size.
    for (int s = 0; s < ctx->pixels.stageCount; ++s) {
        Texture* texture = ctx->textures[s];
        SamplerSetup& sampler = ctx->pixels.stages[s].sampler;
        if (!texture) {
            sampler.texels = nullptr;
            continue;
        }
        const DWORD* ss = ctx->state->stageStates[s];
        // 0.5·log2 of texels² per pixel is log2 of texels per pixel: 16 gives lod 2. A ratio of
        // zero or less gives lod 0.
        const float lod = texelsPerPixelSquared > 0.0f ? 0.5f * std::log2(texelsPerPixelSquared) : 0.0f;
        // Written as a negation so a NaN lod also counts as magnified.
        const bool magnified = !(lod > 0.0f);
        UINT level = 0;
        // Without a mip filter, or when magnified, the level stays 0; otherwise lod 1.4 rounds to
        // level 1.
        if (ss[D3DTSS_MIPFILTER] != D3DTEXF_NONE && !magnified) level = UINT(std::lround(lod));
        // MAXMIPLEVEL is a floor on the level index: a value of 2 forces level 2 even when lod
        // asks for 0.
        if (level < ss[D3DTSS_MAXMIPLEVEL]) level = ss[D3DTSS_MAXMIPLEVEL];
        // Clamps to the last level of the chain.
        if (level >= texture->GetLevelCount()) level = texture->GetLevelCount() - 1;
        const SurfaceMemory& memory = texture->Level(level);
        sampler.texels = texture->SampleLevel(level);
        sampler.width = int(memory.level.width);
        sampler.height = int(memory.level.height);
        sampler.linear = (magnified ? ss[D3DTSS_MAGFILTER] : ss[D3DTSS_MINFILTER]) >= D3DTEXF_LINEAR;
    }
}

// Scales an area in texture-coordinate units to level-0 texels; 0 when no stage has a texture,
// which makes the ratio 0 and selects level 0.
float TexelAreaScale(const DrawContext& ctx) {
    // Level-0 texels per unit of texture coordinate area, of the first textured stage.
    for (int s = 0; s < ctx.pixels.stageCount; ++s) {
        if (ctx.textures[s]) {
            const SurfaceMemory& top = ctx.textures[s]->Level(0);
            return float(top.level.width) * float(top.level.height);
        }
    }
    return 0.0f;
}

// Pretransformed vertices already hold screen x, y, z and rhw. Otherwise the clip position is
// divided by w and mapped into the viewport, with y flipped: for X 0 and Width 640, x/w = 0 lands
// on 320 and x/w = 1 on 640. z/w in 0..1 maps to MinZ..MaxZ.
ScreenVertex Project(const DrawContext& ctx, const ClipVertex& v) {
    ScreenVertex out;
    std::memcpy(out.attr, v.attr, sizeof out.attr);
    if (ctx.pretransformed) {
        out.x = v.position[0];
        out.y = v.position[1];
        out.z = v.position[2];
        out.rhw = v.rhw;
        return out;
    }
    const D3DVIEWPORT8& vp = ctx.viewport;
    const float rhw = 1.0f / v.position[3];
    out.x = float(vp.X) + (1.0f + v.position[0] * rhw) * float(vp.Width) * 0.5f;
    out.y = float(vp.Y) + (1.0f - v.position[1] * rhw) * float(vp.Height) * 0.5f;
    out.z = vp.MinZ + v.position[2] * rhw * (vp.MaxZ - vp.MinZ);
    out.rhw = rhw;
    return out;
}

// Twice the signed screen-space area; its sign gives the winding.
float SignedArea(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

void DrawTriangle(DrawContext* ctx, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
    // Sized to the clip limit because each plane can add a vertex to the polygon.
    ClipVertex polygon[CLIP_POLYGON_LIMIT] = {a, b, c};
    if (!Finite(a.position, 4) || !Finite(b.position, 4) || !Finite(c.position, 4)) return;
    // Flat shading copies the first vertex's colour to the other two before clipping, so the
    // clipped vertices inherit it.
    if (ctx->flat)
        for (int i = ATTR_R; i <= ATTR_A; ++i) polygon[1].attr[i] = polygon[2].attr[i] = a.attr[i];
    const ClipPlane* planes = ctx->pretransformed ? SCREEN_PLANES : FRUSTUM_PLANES;
    const int planeCount = ctx->pretransformed ? SCREEN_PLANE_COUNT : FRUSTUM_PLANE_COUNT;
    int count = 3;
    // Triangles wholly inside every plane skip the clipper.
    if (!InsideAll(polygon, 3, planes, planeCount)) count = ClipPolygon(polygon, 3, planes, planeCount);
    if (count < 3) return;
    ScreenVertex screen[CLIP_POLYGON_LIMIT];
    for (int i = 0; i < count; ++i) {
        // A clipped vertex with w <= 0 or NaN drops the whole triangle, since Project divides by
        // w.
        if (!ctx->pretransformed && !(polygon[i].position[3] > 0.0f)) return;
        screen[i] = Project(*ctx, polygon[i]);
    }
    // Clipping keeps the winding, so the first three vertices tell it.
    const float area = SignedArea(screen[0], screen[1], screen[2]);
    // D3DCULL_CCW drops negative areas and D3DCULL_CW positive ones; any other cull value keeps
    // both.
    if ((ctx->cull == D3DCULL_CCW && area < 0.0f) || (ctx->cull == D3DCULL_CW && area > 0.0f)) return;
    // Ratio of texel area to pixel area; both cross products are doubled, so the 2s cancel. For a
    // 256x256 texture, UV legs of 1 and screen legs of 128 give 65536 / 16384 = 4, so lod 1. A
    // zero-area triangle keeps the samplers of the previous primitive.
    if (ctx->pixels.stageCount > 0 && area != 0.0f) {
        const float du1 = screen[1].attr[ATTR_U0] - screen[0].attr[ATTR_U0];
        const float dv1 = screen[1].attr[ATTR_V0] - screen[0].attr[ATTR_V0];
        const float du2 = screen[2].attr[ATTR_U0] - screen[0].attr[ATTR_U0];
        const float dv2 = screen[2].attr[ATTR_V0] - screen[0].attr[ATTR_V0];
        ChooseSamplers(ctx, std::fabs(du1 * dv2 - du2 * dv1) * TexelAreaScale(*ctx) / std::fabs(area));
    }
    // The clipped polygon is convex, so a fan from vertex 0 covers it.
    for (int i = 1; i + 1 < count; ++i) RasterizeTriangle(screen[0], screen[i], screen[i + 1], ctx->clip, ctx->pixels);
}

// A point is a square of `size` pixels centred on it; sprites map the whole
// texture across the square, other points use the vertex's coordinates.
void DrawPoint(DrawContext* ctx, const ClipVertex& v, float size, bool sprite) {
    // A size of zero, a negative size or NaN draws nothing.
    if (!Finite(v.position, 4) || !(size > 0.0f)) return;
    if (!ctx->pretransformed) {
        const float* p = v.position;
        if (!(p[3] > 0.0f) || p[2] < 0.0f || p[2] > p[3]) return;
    }
    const ScreenVertex centre = Project(*ctx, v);
    const float half = size * 0.5f;
    // The whole square must lie within the guard-band limit, otherwise the point is skipped.
    if (!(std::fabs(centre.x) + half < GUARD_BAND_LIMIT && std::fabs(centre.y) + half < GUARD_BAND_LIMIT)) return;
    ScreenVertex corners[4];
    const float xs[4] = {-half, half, half, -half}, ys[4] = {-half, -half, half, half};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        corners[i] = centre;
        corners[i].x = centre.x + xs[i];
        corners[i].y = centre.y + ys[i];
        corners[i].rhw = 1.0f;  // a screen-aligned square: no perspective across it
        if (sprite) {
            // Sprites map both stages' coordinates to 0..1 across the square, from the top-left
            // corner.
            corners[i].attr[ATTR_U0] = corners[i].attr[ATTR_U1] = us[i];
            corners[i].attr[ATTR_V0] = corners[i].attr[ATTR_V1] = vs[i];
        }
    }
    if (ctx->pixels.stageCount > 0) {
        float texelsPerPixel = 0.0f;
        // For a sprite, texels per pixel is the texture's side over the point size: 64x64 at size
        // 16 gives 4, so lod 2. Other points pass 0, which counts as magnified.
        if (sprite) texelsPerPixel = std::sqrt(TexelAreaScale(*ctx)) / size;
        ChooseSamplers(ctx, texelsPerPixel * texelsPerPixel);
    }
    // Corners run clockwise from top-left, so these two triangles cover the square without
    // overlap.
    RasterizeTriangle(corners[0], corners[1], corners[2], ctx->clip, ctx->pixels);
    RasterizeTriangle(corners[0], corners[2], corners[3], ctx->clip, ctx->pixels);
}

// Point lists use n vertices and triangle lists 3n; every other type gets n + 2, the strip and fan
// count.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives) {
    return type == D3DPT_POINTLIST ? primitives : type == D3DPT_TRIANGLELIST ? primitives * 3 : primitives + 2;
}

}  // namespace

void DrawPrimitives(const DeviceState& state, const SurfaceMemory& target, float maxPointSize, const DrawCall& call,
                    GeometryScratch* scratch) {
    DrawContext ctx;
    ctx.state = &state;
    ctx.viewport = state.viewport;
    ctx.clip = ScreenRect{int(state.viewport.X), int(state.viewport.Y), int(state.viewport.X + state.viewport.Width),
                          int(state.viewport.Y + state.viewport.Height)};
    // SetUpPixels writes texture slots only for enabled stages, so both start null.
    ctx.textures[0] = ctx.textures[1] = nullptr;
    ctx.pretransformed = call.format.pretransformed;
    ctx.flat = state.renderStates[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    ctx.cull = state.renderStates[D3DRS_CULLMODE];
    SetUpPixels(&ctx, target);

    const DWORD* rs = state.renderStates;
    // Distance scaling applies only to untransformed point lists.
    const bool scalePoints = call.type == D3DPT_POINTLIST && rs[D3DRS_POINTSCALEENABLE] && !ctx.pretransformed;
    const UINT count = VertexCount(call.type, call.primitiveCount);
    // Fills scratch->vertices, and for points the per-vertex sizes and eye distances read below.
    FetchVertices(state, call, count, scratch, scalePoints);
    const std::vector<ClipVertex>& v = scratch->vertices;

    switch (call.type) {
        case D3DPT_POINTLIST: {
            const bool sprite = rs[D3DRS_POINTSPRITEENABLE] != FALSE;
            const float a = FloatOf(rs[D3DRS_POINTSCALE_A]), b = FloatOf(rs[D3DRS_POINTSCALE_B]),
                        c = FloatOf(rs[D3DRS_POINTSCALE_C]);
            float largest = FloatOf(rs[D3DRS_POINTSIZE_MAX]);
            // Written as a negation so a NaN maximum also falls back to the device limit.
            if (!(largest <= maxPointSize)) largest = maxPointSize;
            const float smallest = FloatOf(rs[D3DRS_POINTSIZE_MIN]);
            for (UINT i = 0; i < count; ++i) {
                float size = scratch->pointSizes[i];
                if (scalePoints) {
                    const float d = scratch->eyeDistances[i];
                    // size · Height · sqrt(1 / (A + B·d + C·d²)): Height 480, size 0.1, A = B = 0,
                    // C = 1 and d = 2 give 24.
                    size = float(ctx.viewport.Height) * size * std::sqrt(1.0f / (a + b * d + c * d * d));
                }
                // The minimum is applied first, so when the minimum exceeds the maximum the
                // maximum wins.
                if (size < smallest) size = smallest;
                if (size > largest) size = largest;
                DrawPoint(&ctx, v[i], size, sprite);
            }
            break;
        }
        case D3DPT_TRIANGLELIST:
            // Each triangle uses its own three consecutive vertices.
            for (UINT i = 0; i < call.primitiveCount; ++i) DrawTriangle(&ctx, v[3 * i], v[3 * i + 1], v[3 * i + 2]);
            break;
        case D3DPT_TRIANGLESTRIP:
            // Every other triangle is reversed so the whole strip keeps one winding.
            for (UINT i = 0; i < call.primitiveCount; ++i) {
                // For i = 1 the order is v2, v1, v3.
                if (i & 1)
                    DrawTriangle(&ctx, v[i + 1], v[i], v[i + 2]);
                else
                    DrawTriangle(&ctx, v[i], v[i + 1], v[i + 2]);
            }
            break;
        case D3DPT_TRIANGLEFAN:
            // All triangles share v[0]; triangle i adds v[i+1] and v[i+2].
            for (UINT i = 0; i < call.primitiveCount; ++i) DrawTriangle(&ctx, v[0], v[i + 1], v[i + 2]);
            break;
        default: break;
    }
}

}  // namespace d3dsw
