// The point-sprite demonstration: five coloured points whose size and opacity
// the keys change, with a status line and an optional help panel.
#pragma once

#include "app/d3d_base_app.h"

class TextPrinter;

constexpr int kPointCount = 5;

// One point of the scene: D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE.
struct ParticleVertex {
    float x, y, z;
    float size;
    D3DCOLOR color;
};
static_assert(sizeof(ParticleVertex) == 20, "a particle vertex is 20 bytes");
constexpr DWORD kParticleFvf = D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE;

// The demo's adjustable state: the keys change it, Update and Render read it.
extern float pointScale[kPointCount];
extern float pointAlpha[kPointCount];
extern int32_t selectedPoint;
extern BYTE showHelp;
extern const char* const pointNames[kPointCount];
// The live copy of the five vertices; the vertex buffer receives all of it.
extern ParticleVertex particleVertices[kPointCount];

class Example : public CD3DBaseApp {
public:
    // Asks the start-up question, which may end the process.
    Example();

    void Update() override;
    void Render() override;
    void InitScene() override;
    void ReleaseScene() override;
    // Draws the five vertices as textured point sprites; only Render calls it.
    void RenderParticles();

    TextPrinter* textPrinter;
    IDirect3DTexture8* texture;
    IDirect3DVertexBuffer8* vertexBuffer;
};
