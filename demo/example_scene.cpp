// The demo's scene: the camera, a cleared frame each pass, and its release.
#include "demo/example.h"

void Example::InitScene() {
    const D3DVECTOR eye = {0.0f, 0.0f, -4.0f}, at = {0.0f, 0.0f, 0.0f}, up = {0.0f, 1.0f, 0.0f};
    SetupCamera(eye, at, up, 0, 1);
}

void Example::Update() {
    ClearScreen(0xFF000000u);
}

void Example::Render() {
    device->BeginScene();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

void Example::ReleaseScene() {
    if (vertexBuffer) {
        vertexBuffer->Release();
        vertexBuffer = nullptr;
    }
    if (texture) {
        texture->Release();
        texture = nullptr;
    }
}
