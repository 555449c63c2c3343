/*
 * Computes where each element of a flexible vertex format code sits, laying elements out in the
 * order position, normal, point size, diffuse, specular, then texture sets. Normal and specular
 * only advance the offset, because nothing here records them. For XYZ|DIFFUSE|TEX1 with size code
 * 0, diffuse lands at 12, set 0 at 16, and the stride is 24.
 */
#include "platform/d3d8/vertex_format.h"

namespace d3dsw {

namespace {

constexpr DWORD POSITION_MASK = 0x00E;
constexpr DWORD TEXCOUNT_MASK = 0xF00;
constexpr DWORD KNOWN_BITS = POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE | D3DFVF_SPECULAR |
                             TEXCOUNT_MASK;

// Floats per coordinate set for the two-bit size codes 0..3.
const UINT TEXCOORD_FLOATS[4] = {2, 3, 4, 1};

}  // namespace

bool ParseVertexFormat(DWORD fvf, VertexFormat* format) {
    const DWORD position = fvf & POSITION_MASK;
    // Position types other than XYZ and XYZRHW, including the blend-weight ones, are refused.
    if (position != D3DFVF_XYZ && position != D3DFVF_XYZRHW) return false;
    if ((fvf & 0xFFFF) & ~KNOWN_BITS) return false;
    const UINT texCount = (fvf & TEXCOUNT_MASK) >> 8;
    if (texCount > 8) return false;
    // Size-code bits above those of the present sets must be zero. When there are 8 sets every
    // code is in use, and the guard also avoids a 32-bit shift.
    if (texCount < 8 && (fvf >> (16 + 2 * texCount)) != 0) return false;  // sizes of absent sets

    UINT offset = position == D3DFVF_XYZ ? 12 : 16;
    format->pretransformed = position == D3DFVF_XYZRHW;
    if (fvf & D3DFVF_NORMAL) offset += 12;
    format->pointSize = NO_ELEMENT;
    if (fvf & D3DFVF_PSIZE) {
        format->pointSize = offset;
        offset += 4;
    }
    format->diffuse = NO_ELEMENT;
    if (fvf & D3DFVF_DIFFUSE) {
        format->diffuse = offset;
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) offset += 4;
    format->texCoordCount = texCount;
    for (UINT i = 0; i < 8; ++i) {
        format->texCoord[i] = NO_ELEMENT;
        if (i < texCount) {
            format->texCoord[i] = offset;
            // Size code 0 gives two floats (8 bytes), 1 gives three, 2 gives four, and 3 gives one
            // float (4 bytes).
            offset += 4 * TEXCOORD_FLOATS[(fvf >> (16 + 2 * i)) & 3];
        }
    }
    format->stride = offset;
    return true;
}

}  // namespace d3dsw
