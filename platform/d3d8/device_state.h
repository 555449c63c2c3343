// The settable state of a device and the recorded state blocks.
#pragma once

#include <cstring>
#include <vector>

#include "platform/d3d8/d3d8.h"

namespace d3dsw {

class Texture;
class VertexBuffer;

constexpr DWORD RENDER_STATE_LIMIT = 256;
constexpr DWORD STAGE_LIMIT = 8;
constexpr DWORD STAGE_STATE_LIMIT = 32;
constexpr DWORD TRANSFORM_LIMIT = 512;

struct DeviceState {
    DWORD renderStates[RENDER_STATE_LIMIT];
    DWORD stageStates[STAGE_LIMIT][STAGE_STATE_LIMIT];
    D3DMATRIX transforms[TRANSFORM_LIMIT];
    D3DVIEWPORT8 viewport;
    Texture* textures[STAGE_LIMIT];  // one reference each
    VertexBuffer* stream;            // one reference
    UINT streamStride;
    DWORD vertexShader;
};

// Direct3D 8 defaults for everything but the viewport and the bindings. The
// largest point size is the device's own maximum.
void SetDefaultState(DeviceState* state, bool softwareVertexProcessing, float maxPointSize);

bool IsTransformSlot(DWORD slot);

// Float-valued render states hold the float's bits.
inline float FloatOf(DWORD bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Only the states set while recording; bound objects hold one reference.
struct StateBlock {
    struct RenderState { DWORD state, value; };
    struct StageState { DWORD stage, state, value; };
    struct Transform { DWORD slot; D3DMATRIX matrix; };
    struct TextureBinding { DWORD stage; Texture* texture; };

    std::vector<RenderState> renderStates;
    std::vector<StageState> stageStates;
    std::vector<Transform> transforms;
    std::vector<TextureBinding> textures;
    bool hasViewport = false;
    D3DVIEWPORT8 viewport{};
    bool hasStream = false;
    VertexBuffer* stream = nullptr;
    UINT streamStride = 0;
    bool hasVertexShader = false;
    DWORD vertexShader = 0;

    StateBlock() = default;
    StateBlock(const StateBlock&) = delete;
    StateBlock& operator=(const StateBlock&) = delete;
    ~StateBlock();

    void RecordRenderState(DWORD state, DWORD value);
    void RecordStageState(DWORD stage, DWORD state, DWORD value);
    void RecordTransform(DWORD slot, const D3DMATRIX& matrix);
    void RecordViewport(const D3DVIEWPORT8& value);
    void RecordTexture(DWORD stage, Texture* texture);
    void RecordStream(VertexBuffer* buffer, UINT stride);
    void RecordVertexShader(DWORD handle);
};

}  // namespace d3dsw
