/*
 * Builds the Direct3D 8 default device state and implements the recording side of state blocks.
 * SetDefaultState zeroes every render state, stage state and transform, then overlays the
 * documented non-zero defaults. A StateBlock keeps one entry per key that was set while recording,
 * so setting a key twice leaves one entry with the latest value. Texture and stream bindings in a
 * block go through HoldReference, and the destructor releases whatever references the block still
 * holds when it is deleted.
 */
#include "platform/d3d8/device_state.h"

#include <cstring>

#include "platform/d3d8/hold_reference.h"
#include "platform/d3d8/texture.h"
#include "platform/d3d8/vertex_buffer.h"

namespace d3dsw {

namespace {

// Float-valued states are stored as the float's raw bits. memcpy copies them without breaking
// aliasing rules, and FloatOf reverses the conversion.
DWORD FloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// One entry of the defaults table. The state value is used directly as an index into renderStates,
// so it must be below RENDER_STATE_LIMIT.
struct StateDefault {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

// Render states whose Direct3D 8 default is not zero.
const StateDefault RENDER_DEFAULTS[] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_LASTPIXEL, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_FOGEND, FloatBits(1.0f)},
    {D3DRS_FOGDENSITY, FloatBits(1.0f)},
    {D3DRS_STENCILFAIL, 1},  // keep
    {D3DRS_STENCILZFAIL, 1},
    {D3DRS_STENCILPASS, 1},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILMASK, 0xFFFFFFFFu},
    {D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_LIGHTING, TRUE},
    {D3DRS_COLORVERTEX, TRUE},
    {D3DRS_LOCALVIEWER, TRUE},
    {D3DRS_DIFFUSEMATERIALSOURCE, 1},   // colour 1
    {D3DRS_SPECULARMATERIALSOURCE, 2},  // colour 2
    {D3DRS_POINTSIZE, FloatBits(1.0f)},
    {D3DRS_POINTSCALE_A, FloatBits(1.0f)},
    {D3DRS_MULTISAMPLEANTIALIAS, TRUE},
    {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFFu},
    {D3DRS_PATCHSEGMENTS, FloatBits(1.0f)},
    {D3DRS_COLORWRITEENABLE, 0x0000000Fu},
    {D3DRS_BLENDOP, 1},  // add
};

}  // namespace

void SetDefaultState(DeviceState* state, bool softwareVertexProcessing, float maxPointSize) {
    // The array is zeroed first, so only non-zero defaults need entries in the table.
    std::memset(state->renderStates, 0, sizeof state->renderStates);
    for (const StateDefault& entry : RENDER_DEFAULTS) state->renderStates[entry.state] = entry.value;
    // These two states depend on how the device was created, not on fixed defaults. That is why
    // they are set after the table is applied.
    state->renderStates[D3DRS_SOFTWAREVERTEXPROCESSING] = softwareVertexProcessing ? TRUE : FALSE;
    state->renderStates[D3DRS_POINTSIZE_MAX] = FloatBits(maxPointSize);

    std::memset(state->stageStates, 0, sizeof state->stageStates);
    for (DWORD stage = 0; stage < STAGE_LIMIT; ++stage) {
        DWORD* s = state->stageStates[stage];
        // Only stage 0 is enabled by default. It modulates texture colour with the current colour
        // and takes alpha from the texture, while every later stage starts disabled.
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // By default stage n reads texture coordinate set n.
        s[D3DTSS_TEXCOORDINDEX] = stage;
        s[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        s[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        s[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
        s[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        s[D3DTSS_MAXANISOTROPY] = 1;
        s[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }

    // Every slot becomes the identity matrix: zeroed first, then the diagonal set to 1.
    std::memset(state->transforms, 0, sizeof state->transforms);
    for (D3DMATRIX& matrix : state->transforms)
        for (int i = 0; i < 4; ++i) matrix.m[i][i] = 1.0f;
}

bool IsTransformSlot(DWORD slot) {
    // A valid slot is view, projection, one of the eight texture slots, or a world slot from
    // D3DTS_WORLD up to but not including TRANSFORM_LIMIT. Only valid slots may index the
    // transforms array.
    return slot == D3DTS_VIEW || slot == D3DTS_PROJECTION || (slot >= D3DTS_TEXTURE0 && slot < D3DTS_TEXTURE0 + 8) ||
           (slot >= D3DTS_WORLD && slot < TRANSFORM_LIMIT);
}

StateBlock::~StateBlock() {
    // Only non-null bindings hold a reference, so only those are released.
    for (TextureBinding& binding : textures)
        if (binding.texture) binding.texture->Release();
    if (stream) stream->Release();
}

void StateBlock::RecordRenderState(DWORD state, DWORD value) {
    // The search is linear, and an existing key is overwritten in place. A key set several times
    // while recording keeps its first position and its last value.
    for (RenderState& entry : renderStates) {
        if (entry.state == state) {
            entry.value = value;
            return;
        }
    }
    renderStates.push_back(RenderState{state, value});
}

void StateBlock::RecordStageState(DWORD stage, DWORD state, DWORD value) {
    for (StageState& entry : stageStates) {
        if (entry.stage == stage && entry.state == state) {
            entry.value = value;
            return;
        }
    }
    stageStates.push_back(StageState{stage, state, value});
}

void StateBlock::RecordTransform(DWORD slot, const D3DMATRIX& matrix) {
    for (Transform& entry : transforms) {
        if (entry.slot == slot) {
            entry.matrix = matrix;
            return;
        }
    }
    transforms.push_back(Transform{slot, matrix});
}

void StateBlock::RecordViewport(const D3DVIEWPORT8& value) {
    // The flag marks the viewport as part of the block, so applying or capturing touches it only
    // when it was recorded.
    hasViewport = true;
    viewport = value;
}

void StateBlock::RecordTexture(DWORD stage, Texture* texture) {
    for (TextureBinding& entry : textures) {
        if (entry.stage == stage) {
            HoldReference(entry.texture, texture);
            return;
        }
    }
    // A new binding starts out null, so HoldReference takes its first reference on the given
    // texture.
    textures.push_back(TextureBinding{stage, nullptr});
    HoldReference(textures.back().texture, texture);
}

void StateBlock::RecordStream(VertexBuffer* buffer, UINT stride) {
    // The stream is flagged even when the buffer is null. Applying the block will then unbind the
    // stream rather than leave it alone.
    hasStream = true;
    HoldReference(stream, buffer);
    streamStride = stride;
}

void StateBlock::RecordVertexShader(DWORD handle) {
    hasVertexShader = true;
    vertexShader = handle;
}

}  // namespace d3dsw
