// Render, texture-stage and transform state, bindings and state blocks.
// While a block is recording, the setters record instead of changing the device.
#include "platform/d3d8/device.h"
#include "platform/d3d8/hold_reference.h"
#include "platform/d3d8/texture.h"
#include "platform/d3d8/vertex_buffer.h"
#include "platform/d3d8/vertex_format.h"

namespace d3dsw {

namespace {

// Zero and indices of RENDER_STATE_LIMIT or above are rejected, so accepted states always index
// renderStates within bounds.
bool IsRenderState(DWORD state) { return state > 0 && state < RENDER_STATE_LIMIT; }
bool IsStageState(DWORD stage, DWORD state) {
    return stage < STAGE_LIMIT && state > 0 && state < STAGE_STATE_LIMIT;
}

}  // namespace

// The stage is not checked here. Callers pass stages that SetTexture has already bounded by
// STAGE_LIMIT.
void Device::BindTexture(DWORD stage, Texture* texture) { HoldReference(state_.textures[stage], texture); }

void Device::BindStream(VertexBuffer* buffer, UINT stride) {
    HoldReference(state_.stream, buffer);
    state_.streamStride = stride;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (!matrix || !IsTransformSlot(state)) return D3DERR_INVALIDCALL;
    // While a block is recording, the device state is left untouched. The matrix goes only into
    // the block.
    if (recording_)
        recording_->RecordTransform(state, *matrix);
    else
        state_.transforms[state] = *matrix;
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    // Getters always read the live device state, so values set during recording are not visible
    // until the block is applied.
    if (!matrix || !IsTransformSlot(state)) return D3DERR_INVALIDCALL;
    *matrix = state_.transforms[state];
    return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    const LevelLayout& target = backBuffer_.Memory().level;
    // The sums are done in 64 bits so a huge X or Y cannot wrap past the check. On a 640-wide back
    // buffer, X = 600 with Width = 50 gives 650 > 640 and is rejected.
    if (uint64_t(viewport->X) + viewport->Width > target.width ||
        uint64_t(viewport->Y) + viewport->Height > target.height)
        return D3DERR_INVALIDCALL;
    if (recording_)
        recording_->RecordViewport(*viewport);
    else
        state_.viewport = *viewport;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT8* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = state_.viewport;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (!IsRenderState(state)) return D3DERR_INVALIDCALL;
    if (recording_)
        recording_->RecordRenderState(state, value);
    else
        state_.renderStates[state] = value;
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (!value || !IsRenderState(state)) return D3DERR_INVALIDCALL;
    *value = state_.renderStates[state];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    if (stage >= STAGE_LIMIT) return D3DERR_INVALIDCALL;
    Texture* ours = dynamic_cast<Texture*>(texture);
    // A null texture passes and unbinds the stage. A non-null texture must be this layer's own
    // Texture, created by this device.
    if (texture && (!ours || ours->OwnerDevice() != this)) return D3DERR_INVALIDCALL;
    if (recording_)
        recording_->RecordTexture(stage, ours);
    else
        BindTexture(stage, ours);
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
    if (!texture || stage >= STAGE_LIMIT) return D3DERR_INVALIDCALL;
    *texture = state_.textures[stage];
    // The caller receives its own reference and must release it.
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    if (!IsStageState(stage, state)) return D3DERR_INVALIDCALL;
    if (recording_)
        recording_->RecordStageState(stage, state, value);
    else
        state_.stageStates[stage][state] = value;
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) {
    if (!value || !IsStageState(stage, state)) return D3DERR_INVALIDCALL;
    *value = state_.stageStates[stage][state];
    return D3D_OK;
}

// Only flexible vertex formats: the device has no programmable shaders.
HRESULT Device::SetVertexShader(DWORD handle) {
    VertexFormat format;
    // The handle must parse as a flexible vertex format, otherwise the call fails.
    if (!ParseVertexFormat(handle, &format)) return D3DERR_INVALIDCALL;
    if (recording_)
        recording_->RecordVertexShader(handle);
    else
        state_.vertexShader = handle;
    return D3D_OK;
}

HRESULT Device::GetVertexShader(DWORD* handle) {
    if (!handle) return D3DERR_INVALIDCALL;
    *handle = state_.vertexShader;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    // Only stream 0 exists.
    if (stream != 0) return D3DERR_INVALIDCALL;
    VertexBuffer* ours = dynamic_cast<VertexBuffer*>(buffer);
    if (buffer && !ours) return D3DERR_INVALIDCALL;
    if (recording_)
        recording_->RecordStream(ours, stride);
    else
        BindStream(ours, stride);
    return D3D_OK;
}

HRESULT Device::BeginStateBlock() {
    // Only one block can record at a time, so nested BeginStateBlock calls fail.
    if (recording_) return D3DERR_INVALIDCALL;
    recording_.reset(new StateBlock);
    return D3D_OK;
}

HRESULT Device::EndStateBlock(DWORD* token) {
    if (!token || !recording_) return D3DERR_INVALIDCALL;
    // Tokens are 1-based positions in blocks_. The first block gets token 1.
    blocks_.push_back(std::move(recording_));
    *token = DWORD(blocks_.size());
    return D3D_OK;
}

StateBlock* Device::FindBlock(DWORD token) {
    // Token 0 and tokens past the end find nothing. A deleted block's slot holds null, so its
    // token also finds nothing afterwards.
    if (token == 0 || token > blocks_.size()) return nullptr;
    return blocks_[token - 1].get();
}

HRESULT Device::ApplyStateBlock(DWORD token) {
    StateBlock* block = FindBlock(token);
    // Applying, capturing and deleting are all refused while a block is recording.
    if (!block || recording_) return D3DERR_INVALIDCALL;
    ApplyBlock(*block);
    return D3D_OK;
}

HRESULT Device::CaptureStateBlock(DWORD token) {
    StateBlock* block = FindBlock(token);
    if (!block || recording_) return D3DERR_INVALIDCALL;
    CaptureBlock(block);
    return D3D_OK;
}

HRESULT Device::DeleteStateBlock(DWORD token) {
    if (!FindBlock(token) || recording_) return D3DERR_INVALIDCALL;
    // The slot is reset rather than erased so that later tokens keep their positions. As a result,
    // deleting the same token twice fails the second time.
    blocks_[token - 1].reset();
    return D3D_OK;
}

void Device::ApplyBlock(const StateBlock& block) {
    // Only the recorded keys are written. Texture and stream bindings go through BindTexture and
    // BindStream so that references move correctly.
    for (const StateBlock::RenderState& entry : block.renderStates) state_.renderStates[entry.state] = entry.value;
    for (const StateBlock::StageState& entry : block.stageStates)
        state_.stageStates[entry.stage][entry.state] = entry.value;
    for (const StateBlock::Transform& entry : block.transforms) state_.transforms[entry.slot] = entry.matrix;
    for (const StateBlock::TextureBinding& entry : block.textures) BindTexture(entry.stage, entry.texture);
    if (block.hasViewport) state_.viewport = block.viewport;
    if (block.hasStream) BindStream(block.stream, block.streamStride);
    if (block.hasVertexShader) state_.vertexShader = block.vertexShader;
}

void Device::CaptureBlock(StateBlock* block) {
    // Capturing refreshes the values of keys already in the block from the live state. It never
    // adds keys that were not recorded.
    for (StateBlock::RenderState& entry : block->renderStates) entry.value = state_.renderStates[entry.state];
    for (StateBlock::StageState& entry : block->stageStates)
        entry.value = state_.stageStates[entry.stage][entry.state];
    for (StateBlock::Transform& entry : block->transforms) entry.matrix = state_.transforms[entry.slot];
    for (StateBlock::TextureBinding& entry : block->textures) HoldReference(entry.texture, state_.textures[entry.stage]);
    if (block->hasViewport) block->viewport = state_.viewport;
    if (block->hasStream) {
        HoldReference(block->stream, state_.stream);
        block->streamStride = state_.streamStride;
    }
    if (block->hasVertexShader) block->vertexShader = state_.vertexShader;
}

}  // namespace d3dsw
