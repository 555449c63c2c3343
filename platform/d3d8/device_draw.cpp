// DrawPrimitive and DrawPrimitiveUP: the checks of a draw call; geometry.cpp does the drawing.
#include "platform/d3d8/device.h"
#include "platform/d3d8/device_seams.h"
#include "platform/d3d8/vertex_buffer.h"
#include "platform/d3d8/vertex_format.h"

namespace d3dsw {

namespace {

// Vertices a primitive count needs; 0 for types the device does not draw.
uint64_t VerticesFor(D3DPRIMITIVETYPE type, UINT primitives) {
    // Strips and fans share vertices, so 5 strip triangles need 7 vertices while a 5-triangle list
    // needs 15. The 64-bit result cannot overflow for any UINT count.
    switch (type) {
        case D3DPT_POINTLIST: return primitives;
        case D3DPT_TRIANGLELIST: return uint64_t(primitives) * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN: return uint64_t(primitives) + 2;
        default: return 0;
    }
}

}  // namespace

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    HRESULT fault;
    if (TakeFault(d3dtest::Fault::DrawPrimitive, &fault)) return fault;
    if (!state_.stream || state_.streamStride == 0) return D3DERR_INVALIDCALL;
    // Counts only whole vertices in the bound buffer, so a 100-byte buffer with stride 24 holds 4.
    const UINT available = state_.stream->Length() / state_.streamStride;
    // A startVertex equal to available is allowed and leaves zero vertices, so only a
    // zero-primitive draw passes from there.
    if (startVertex > available) return D3DERR_INVALIDCALL;
    const BYTE* first = state_.stream->Data() + size_t(startVertex) * state_.streamStride;
    return Draw(type, primitiveCount, first, state_.streamStride, available - startVertex);
}

// Like Direct3D 8, drawing from user memory leaves stream 0 unbound.
HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                                UINT vertexStride) {
    if (!vertexData || vertexStride == 0) return D3DERR_INVALIDCALL;
    const uint64_t needed = VerticesFor(type, primitiveCount);
    const HRESULT result = Draw(type, primitiveCount, static_cast<const BYTE*>(vertexData), vertexStride,
                                needed > 0xFFFFFFFFu ? 0xFFFFFFFFu : UINT(needed));
    BindStream(nullptr, 0);
    return result;
}

HRESULT Device::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const BYTE* vertices, UINT vertexStride,
                     UINT availableVertices) {
    VertexFormat format;
    // The current vertex shader handle must parse as a vertex format whose vertex fits within the
    // stride.
    if (!ParseVertexFormat(state_.vertexShader, &format) || vertexStride < format.stride)
        return D3DERR_INVALIDCALL;
    if (primitiveCount > caps_.MaxPrimitiveCount) return D3DERR_INVALIDCALL;
    const uint64_t needed = VerticesFor(type, primitiveCount);
    // Unsupported primitive types are rejected only when they would draw something.
    if (needed == 0 && primitiveCount > 0) return D3DERR_INVALIDCALL;
    if (needed > availableVertices) return D3DERR_INVALIDCALL;
    // Zero primitives succeed after validation without touching the back buffer.
    if (primitiveCount == 0) return D3D_OK;
    DrawPrimitives(state_, backBuffer_.Memory(), caps_.MaxPointSize,
                   DrawCall{type, primitiveCount, vertices, vertexStride, format}, &geometry_);
    return D3D_OK;
}

}  // namespace d3dsw
