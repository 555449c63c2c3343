/*
 * Turns each vertex of a draw into a ClipVertex in the caller's scratch, with point sizes and
 * optional eye distances alongside it. Untransformed positions go through world, view and
 * projection into clip space, while pre-transformed ones keep their screen position and reciprocal
 * w. The diffuse colour is split into channel floats from 0 to 255, and each of two texture stages
 * picks a coordinate set by its TEXCOORDINDEX. The scratch vectors are resized to count on every
 * call, so their earlier contents may survive where nothing is written.
 */
#include "platform/d3d8/vertex_fetch.h"

#include <cmath>
#include <cstring>

namespace d3dsw {

namespace {

// Row-vector product a times b, so Multiply(world, view) applies world first and then view.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

// Treats p as the row (x, y, z, 1); out[3] receives w.
void TransformPoint(const float p[3], const D3DMATRIX& m, float out[4]) {
    for (int j = 0; j < 4; ++j) out[j] = p[0] * m.m[0][j] + p[1] * m.m[1][j] + p[2] * m.m[2][j] + m.m[3][j];
}

}  // namespace

void FetchVertices(const DeviceState& state, const DrawCall& call, UINT count, GeometryScratch* scratch,
                   bool wantEyeDistance) {
    const VertexFormat& f = call.format;
    const D3DMATRIX worldView = Multiply(state.transforms[D3DTS_WORLD], state.transforms[D3DTS_VIEW]);
    const D3DMATRIX toClip = Multiply(worldView, state.transforms[D3DTS_PROJECTION]);
    UINT coordinateSet[2];
    // Only the low 16 bits pick the coordinate set; any higher bits of the stage state are ignored
    // here.
    for (int s = 0; s < 2; ++s) coordinateSet[s] = state.stageStates[s][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
    const float defaultSize = FloatOf(state.renderStates[D3DRS_POINTSIZE]);

    scratch->vertices.resize(count);
    scratch->pointSizes.resize(count);
    scratch->eyeDistances.resize(count);
    for (UINT i = 0; i < count; ++i) {
        const BYTE* src = call.vertices + size_t(i) * call.stride;
        ClipVertex& out = scratch->vertices[i];
        float position[4];
        // Pre-transformed vertices carry x, y, z and rhw (16 bytes); others carry only x, y, z (12
        // bytes).
        std::memcpy(position, src, f.pretransformed ? 16 : 12);
        if (f.pretransformed) {
            std::memcpy(out.position, position, 12);
            out.position[3] = 1.0f;
            // A zero, negative, infinite or NaN rhw is replaced by 1.
            out.rhw = position[3] > 0.0f && std::isfinite(position[3]) ? position[3] : 1.0f;
        } else {
            TransformPoint(position, toClip, out.position);
            out.rhw = 1.0f;
            if (wantEyeDistance) {
                float eye[4];
                TransformPoint(position, worldView, eye);
                // Written only for untransformed vertices when asked; other entries keep whatever
                // the vector held.
                scratch->eyeDistances[i] = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
            }
        }
        // With no diffuse element the vertex is opaque white. The DWORD is read as ARGB, so
        // 0x80FF0000 gives A=128, R=255, G=0, B=0.
        DWORD colour = 0xFFFFFFFFu;
        if (f.diffuse != NO_ELEMENT) std::memcpy(&colour, src + f.diffuse, 4);
        out.attr[ATTR_A] = float(colour >> 24);
        out.attr[ATTR_R] = float((colour >> 16) & 0xFF);
        out.attr[ATTR_G] = float((colour >> 8) & 0xFF);
        out.attr[ATTR_B] = float(colour & 0xFF);
        for (int s = 0; s < 2; ++s) {
            float uv[2] = {0.0f, 0.0f};
            // A stage naming a set the format lacks reads (0, 0).
            if (coordinateSet[s] < f.texCoordCount) {
                const UINT offset = f.texCoord[coordinateSet[s]];
                // The set's size is inferred from the gap to the next set or to the format's
                // stride. With sets at offsets 24 and 28, the gap is 4, so only u is read and v
                // stays 0.
                const UINT next = coordinateSet[s] + 1 < f.texCoordCount ? f.texCoord[coordinateSet[s] + 1] : f.stride;
                std::memcpy(uv, src + offset, next - offset >= 8 ? 8 : 4);
            }
            out.attr[ATTR_U0 + 2 * s] = uv[0];
            out.attr[ATTR_V0 + 2 * s] = uv[1];
        }
        float size = defaultSize;
        if (f.pointSize != NO_ELEMENT) std::memcpy(&size, src + f.pointSize, 4);
        scratch->pointSizes[i] = size;
    }
}

}  // namespace d3dsw
