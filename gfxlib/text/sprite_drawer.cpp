/*
 * Implements the reference-counted sprite drawer. CreateSpriteDrawer builds it, and Initialize
 * records two device state blocks from the same list of states; the first block also covers
 * texture 0 and stream 0 so that it can save them. Begin captures the caller's current state into
 * savedState and applies spriteState, and End reapplies savedState. DrawWithMatrix builds four
 * pre-transformed corners of the source rectangle, passes them through an optional matrix and
 * draws them as a triangle fan, calling Begin and End itself when the caller has not. Draw turns
 * scaling, rotation and translation into that matrix.
 */
#include "gfxlib/text/sprite_drawer.h"

#include <cmath>
#include <new>

#include "gfxlib/math/matrix_math.h"

const GUID IID_SpriteDrawer = {0x5f1c2a47, 0x8d3e, 0x4b61, {0x9a, 0x0c, 0x72, 0xe4, 0x1b, 0x5d, 0x3f, 0x86}};

namespace {

// Screen-space position with a reciprocal w, one diffuse colour and one 2D texture coordinate set;
// the field order of SpriteVertex must follow this layout.
constexpr DWORD SPRITE_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct SpriteVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
// Seven 4-byte fields with no padding, so this size is the stride that DrawPrimitiveUP receives.
static_assert(sizeof(SpriteVertex) == 28, "the sprite vertex is 28 bytes");

constexpr int CORNER_COUNT = 4;

// Formats whose texels carry alpha worth blending.
bool HasAlpha(D3DFORMAT format) {
    // Any format not listed here, such as X8R8G8B8 or DXT1, turns blending off unless the draw
    // colour's alpha is below 0xFF (see DrawWithMatrix).
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_A8:
        case D3DFMT_A8R3G3B2:
        case D3DFMT_A8P8:
        case D3DFMT_P8:
        case D3DFMT_A8L8:
        case D3DFMT_A4L4:
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
        case D3DFMT_DXT4:
        case D3DFMT_DXT5:
            return true;
        default:
            return false;
    }
}

// Only the left and top edges are checked against the texture size; right and bottom only need to
// be no smaller than left and top. Example: on a 64x32 texture, {0,0,64,32} passes, while
// {-1,0,10,10} and {10,0,5,10} are refused.
bool IsValidSource(const RECT& r, UINT width, UINT height) {
    return r.left >= 0 && r.left <= r.right && static_cast<UINT>(r.left) <= width && r.top >= 0 &&
           r.top <= r.bottom && static_cast<UINT>(r.top) <= height;
}

// The states both blocks record; the saved block also covers texture and stream.
void RecordSpriteStates(IDirect3DDevice8* device, const D3DCAPS8& caps, bool coverBindings) {
    // These calls run between BeginStateBlock and EndStateBlock, so they are recorded and define
    // which states the block captures and applies.
    device->SetVertexShader(SPRITE_FVF);

    device->SetRenderState(D3DRS_WRAP0, 0);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_CLIPPING, TRUE);
    device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_PATCHSEGMENTS, 1);

    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);

    // Blending is used where the device supports source alpha over inverse source alpha. Otherwise
    // the alpha test keeps only texels with alpha at or above 127, so transparent parts are still
    // dropped.
    if ((caps.SrcBlendCaps & D3DPBLENDCAPS_SRCALPHA) && (caps.DestBlendCaps & D3DPBLENDCAPS_INVSRCALPHA)) {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    } else {
        device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        device->SetRenderState(D3DRS_ALPHAREF, 127);
    }

    // Only the first pass records these bindings, so savedState also saves and restores texture 0
    // and stream 0, which each draw overwrites; spriteState leaves them to DrawWithMatrix.
    if (coverBindings) {
        device->SetTexture(0, nullptr);
        device->SetStreamSource(0, nullptr, 0);
    }
}

}  // namespace

// Starts with one reference for the creator and holds one device reference until the destructor
// runs.
SpriteDrawer::SpriteDrawer(IDirect3DDevice8* device)
    : refCount(1), device(device), inBegin(FALSE), savedState(0), spriteState(0) {
    device->AddRef();
}

SpriteDrawer::~SpriteDrawer() {
    // A handle of 0 means no block was recorded, as happens when GetDeviceCaps fails in
    // Initialize.
    if (spriteState != 0) device->DeleteStateBlock(spriteState);
    if (savedState != 0) device->DeleteStateBlock(savedState);
    device->Release();
}

HRESULT SpriteDrawer::Initialize() {
    D3DCAPS8 caps = {};
    HRESULT hr = device->GetDeviceCaps(&caps);
    if (FAILED(hr)) return hr;
    // Pass 0 records savedState, with the bindings, and pass 1 records spriteState. Begin
    // overwrites savedState's recorded values with CaptureStateBlock before the block is ever
    // applied.
    for (int pass = 0; pass < 2; ++pass) {
        device->BeginStateBlock();
        RecordSpriteStates(device, caps, pass == 0);
        device->EndStateBlock(pass == 0 ? &savedState : &spriteState);
    }
    return S_OK;
}

// On failure *drawer is left untouched, and Release destroys the half-built object, which also
// drops its device reference.
HRESULT CreateSpriteDrawer(IDirect3DDevice8* device, SpriteDrawer** drawer) {
    if (device == nullptr || drawer == nullptr) return D3DERR_INVALIDCALL;
    SpriteDrawer* created = new (std::nothrow) SpriteDrawer(device);
    if (created == nullptr) return E_OUTOFMEMORY;
    HRESULT hr = created->Initialize();
    if (FAILED(hr)) {
        created->Release();
        return hr;
    }
    *drawer = created;
    return S_OK;
}

HRESULT SpriteDrawer::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return D3DERR_INVALIDCALL;
    // Both identifiers return the same pointer, because the class exposes a single interface.
    if (riid == IID_IUnknown || riid == IID_SpriteDrawer) {
        *object = this;
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG SpriteDrawer::AddRef() { return ++refCount; }

// The decremented count is kept in a local so it is not read from the object after delete.
ULONG SpriteDrawer::Release() {
    const ULONG count = --refCount;
    if (count == 0) delete this;
    return count;
}

HRESULT SpriteDrawer::GetDevice(IDirect3DDevice8** out) {
    if (out == nullptr) return D3DERR_INVALIDCALL;
    *out = device;
    device->AddRef();
    return S_OK;
}

// Nesting is refused because a second Begin would capture the sprite states into savedState, and
// End could then no longer restore the caller's state.
HRESULT SpriteDrawer::Begin() {
    if (inBegin) return E_FAIL;
    device->CaptureStateBlock(savedState);
    device->ApplyStateBlock(spriteState);
    inBegin = TRUE;
    return S_OK;
}

HRESULT SpriteDrawer::End() {
    if (!inBegin) return E_FAIL;
    device->ApplyStateBlock(savedState);
    inBegin = FALSE;
    return S_OK;
}

HRESULT SpriteDrawer::DrawWithMatrix(IDirect3DTexture8* texture, const RECT* source, const D3DMATRIX* matrix,
                                     D3DCOLOR color) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc = {};
    texture->GetLevelDesc(0, &desc);

    // The default source is the whole of level 0. desc is zeroed first, so a failing GetLevelDesc
    // leaves a 0x0 rectangle.
    RECT r = {0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    if (source != nullptr) {
        if (!IsValidSource(*source, desc.Width, desc.Height)) return D3DERR_INVALIDCALL;
        r = *source;
    }

    // Example: source {16,8,48,24} on a 64x32 texture gives w=32 and h=16, with u running from
    // 0.25 to 0.75 and v from 0.25 to 0.75.
    const float w = static_cast<float>(r.right - r.left);
    const float h = static_cast<float>(r.bottom - r.top);
    const float invWidth = 1.0f / static_cast<float>(desc.Width);
    const float invHeight = 1.0f / static_cast<float>(desc.Height);
    const float uLeft = static_cast<float>(r.left) * invWidth;
    const float uRight = static_cast<float>(r.right) * invWidth;
    const float vTop = static_cast<float>(r.top) * invHeight;
    const float vBottom = static_cast<float>(r.bottom) * invHeight;

    // Corners in fan order (top-left, bottom-left, bottom-right, top-right) are placed at the
    // origin in pixels, so only the matrix sets the position; w starts at 1.
    SpriteVertex corners[CORNER_COUNT] = {
        {0, 0, 0, 1, color, uLeft, vTop},
        {0, h, 0, 1, color, uLeft, vBottom},
        {w, h, 0, 1, color, uRight, vBottom},
        {w, 0, 0, 1, color, uRight, vTop},
    };
    for (SpriteVertex& corner : corners) {
        Vector4 position = {corner.x, corner.y, corner.z, corner.rhw};
        if (matrix != nullptr) TransformVector4(&position, &position, matrix);
        // Pixel centres lie on integer coordinates: move corners half a pixel up and left.
        corner.x = position.x - 0.5f * position.w;
        corner.y = position.y - 0.5f * position.w;
        corner.z = position.z;
        // rhw is the reciprocal of the transformed w; an affine matrix keeps w at 1, so rhw stays
        // 1.
        corner.rhw = 1.0f / position.w;
    }

    // Example: colour 0x80FFFFFF blends even on an X8R8G8B8 texture, while 0xFFFFFFFF on an R5G6B5
    // texture draws opaque.
    const BOOL blend = (color >> 24) < 0xFF || HasAlpha(desc.Format);

    // Between the caller's Begin and End the sprite states are already applied; otherwise this
    // draw saves and restores the state around itself.
    const bool ownBegin = !inBegin;
    if (ownBegin) {
        HRESULT hr = Begin();
        if (FAILED(hr)) return hr;
    }
    device->SetTexture(0, texture);
    // This is set after Begin, because applying spriteState would otherwise override the choice
    // made for this texture and colour.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
    // The four corners are drawn as a fan of two triangles, read from the stack array with no
    // vertex buffer.
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, corners, sizeof(SpriteVertex));
    if (ownBegin) {
        HRESULT hr = End();
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT SpriteDrawer::Draw(IDirect3DTexture8* texture, const RECT* source, const Vector2* scaling,
                           const Vector2* center, float angle, const Vector2* translation, D3DCOLOR color) {
    D3DVECTOR scalingVector, centerVector, translationVector;
    Quaternion rotation;
    if (scaling != nullptr) scalingVector = {scaling->x, scaling->y, 1.0f};
    if (center != nullptr) centerVector = {center->x, center->y, 0.0f};
    // An angle of 0 skips the rotation, so BuildTransform receives null. Otherwise half the
    // negated angle gives a unit quaternion about z; for example, pi/2 gives about (0, 0, -0.707,
    // 0.707).
    if (angle != 0.0f) {
        const float half = -angle / 2.0f;
        rotation = {0.0f, 0.0f, std::sin(half), std::cos(half)};
    }
    if (translation != nullptr) translationVector = {translation->x, translation->y, 0.0f};

    D3DMATRIX matrix;
    // Each optional pointer is passed only when its input was given, so the uninitialised locals
    // are never handed over.
    BuildTransform(&matrix, nullptr, nullptr, scaling ? &scalingVector : nullptr, center ? &centerVector : nullptr,
                   angle != 0.0f ? &rotation : nullptr, translation ? &translationVector : nullptr);
    return DrawWithMatrix(texture, source, &matrix, color);
}
