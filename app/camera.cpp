// Per-frame helpers of the framework: clearing and the fixed camera.
#include "app/d3d_base_app.h"
#include "gfxlib/math/matrix_math.h"

namespace {
// Vertical field of view of the projection, in radians; together with the aspect ratio and the two
// plane distances below, SetupCamera builds the projection from these fixed values.
constexpr float kFieldOfViewY = 0.7853982f;  // pi / 4
constexpr float kAspectRatio = 1.25f;       // fixed, whatever the window's size
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 2000.0f;
}  // namespace

// Only the render target is cleared, so the depth value 1.0 and stencil 0 passed here take no
// effect.
void CD3DBaseApp::ClearScreen(D3DCOLOR color) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0);
}

// Sets the left-handed view from eye, at and up, then the fixed perspective projection, then the
// two states; any nonzero lighting or zEnable counts as on.
void CD3DBaseApp::SetupCamera(const D3DVECTOR& eye, const D3DVECTOR& at, const D3DVECTOR& up, DWORD lighting,
                              DWORD zEnable) {
    D3DMATRIX view;
    BuildViewMatrixLH(&view, &eye, &at, &up);
    device->SetTransform(D3DTS_VIEW, &view);

    D3DMATRIX projection;
    BuildProjectionFovLH(&projection, kFieldOfViewY, kAspectRatio, kNearPlane, kFarPlane);
    device->SetTransform(D3DTS_PROJECTION, &projection);

    device->SetRenderState(D3DRS_ZENABLE, zEnable ? TRUE : FALSE);
    device->SetRenderState(D3DRS_LIGHTING, lighting ? TRUE : FALSE);
}
