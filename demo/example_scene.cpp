// The demo's scene: set-up, the per-frame vertex update, drawing and release.
#include <cstring>
#include <new>

#include "demo/example.h"
#include "demo/scene_text.h"
#include "demo/text_printer.h"
#include "demo/vertex_color.h"
#include "gfxlib/texture/texture_loader.h"

namespace {
// All five vertices at 20 bytes each; InitScene sizes the buffer from this value and Update copies
// exactly this many bytes.
constexpr UINT kVertexBytes = sizeof(particleVertices);
static_assert(kVertexBytes == 100, "the vertex buffer holds the five vertices");

// The five vertices as textured point sprites; the states it turns on stay on
// when the draw fails.
void RenderParticles(IDirect3DDevice8* device, IDirect3DVertexBuffer8* vertexBuffer) {
    // Point sprites draw each vertex as a textured square; with point scaling on, the PSIZE value
    // is scaled by distance from the camera.
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    device->SetVertexShader(kParticleFvf);
    device->SetStreamSource(0, vertexBuffer, sizeof(ParticleVertex));
    // Five point-list primitives, one per vertex, read from stream 0.
    if (FAILED(device->DrawPrimitive(D3DPT_POINTLIST, 0, kPointCount)))
        throw D3DException("<Example::RenderParticles>\n Couldn't render particle buffer");
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
}
}  // namespace

void Example::InitScene() {
    // A printer that cannot be made only means no text; its font result is not examined.
    textPrinter = new (std::nothrow) TextPrinter(device, "Courier New", 20, 0, 0, 0);

    if (FAILED(LoadTextureFromFile(device, "images\\particle.bmp", &texture)))
        throw D3DException("<Example::InitScene>\n No se cre\xF3 la textura");

    // Write-only use in the managed pool: the buffer is only filled through Update's lock and
    // never read back.
    if (FAILED(device->CreateVertexBuffer(kVertexBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS, kParticleFvf,
                                          D3DPOOL_MANAGED, &vertexBuffer)))
        throw D3DException("<Example::InitScene>\nNo se cre\xF3 el buffer de v\xE9rtices");

    const D3DVECTOR eye = {0.0f, 0.0f, -4.0f}, at = {0.0f, 0.0f, 0.0f}, up = {0.0f, 1.0f, 0.0f};
    SetupCamera(eye, at, up, 0, 1);
}

void Example::Update() {
    ClearScreen(0xFF000000u);
    for (int i = 0; i < kPointCount; ++i) {
        ParticleVertex& vertex = particleVertices[i];
        // Alpha is rebuilt every frame from pointAlpha; red, green and blue survive the round
        // trip, so repeated frames don't drift.
        vertex.color = VertexColorWithAlpha(vertex.color, pointAlpha[i]);
        vertex.size = pointScale[i];
    }
    BYTE* data = nullptr;
    // A lock with offset 0 and size 0 covers the whole buffer; if it fails, this frame's changes
    // stay in particleVertices and reach the buffer at the next successful lock.
    if (SUCCEEDED(vertexBuffer->Lock(0, 0, &data, 0)) && data) {
        std::memcpy(data, particleVertices, kVertexBytes);
        vertexBuffer->Unlock();
    }
}

void Example::Render() {
    device->BeginScene();
    // A pixel's alpha is the vertex's diffuse alpha times the texture's, so pointAlpha fades the
    // sprite; blending then mixes it over the background by that alpha.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, texture);
    RenderParticles(device, vertexBuffer);
    // Blending is turned off again before the text is drawn.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    if (textPrinter) PrintSceneText(*textPrinter, width, height);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

// Each pointer is nulled after release, so a second call does nothing.
void Example::ReleaseScene() {
    if (textPrinter) {
        textPrinter->ReleaseFont();
        delete textPrinter;
        textPrinter = nullptr;
    }
    if (vertexBuffer) {
        vertexBuffer->Release();
        vertexBuffer = nullptr;
    }
    if (texture) {
        texture->Release();
        texture = nullptr;
    }
}
