// Scene set-up, the per-frame vertex update, drawing states and release.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "demo/text_printer.h"
#include "scene_fixture.h"

namespace {

// What the vertex buffer holds now.
void ReadVertexBuffer(IDirect3DVertexBuffer8* buffer, ParticleVertex (&vertices)[kPointCount]) {
    // A zero offset and zero size lock the whole buffer. A failed ASSERT returns from this helper
    // only, leaving vertices unfilled.
    BYTE* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(vertices, data, sizeof vertices);
    buffer->Unlock();
}

DWORD RenderState(IDirect3DDevice8* device, D3DRENDERSTATETYPE state) {
    // Returned unchanged if GetRenderState writes nothing.
    DWORD value = 0xDEADBEEFu;
    device->GetRenderState(state, &value);
    return value;
}

// Expected per point in index order. Every colour has a full alpha byte, and the positions are the
// four corners of a 2 by 2 square plus its centre.
const D3DCOLOR kColours[kPointCount] = {0xFFFF00FFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
const float kPositions[kPointCount][3] = {{-1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {-1, -1, 0}, {1, -1, 0}};

}  // namespace

TEST_F(SceneTest, FirstFrameFillsTheBufferAtSizeZeroPointZeroSix) {
    CreateExpecting("");
    ASSERT_NE(app->texture, nullptr);
    ASSERT_NE(app->vertexBuffer, nullptr);
    // One Update is enough to fill the buffer from the default tables.
    app->Update();
    ParticleVertex drawn[kPointCount];
    ReadVertexBuffer(app->vertexBuffer, drawn);
    for (int i = 0; i < kPointCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].x, kPositions[i][0]);
        EXPECT_EQ(drawn[i].y, kPositions[i][1]);
        EXPECT_EQ(drawn[i].z, kPositions[i][2]);
        EXPECT_EQ(drawn[i].size, 0.06f);
        EXPECT_EQ(drawn[i].color, kColours[i]);
    }
}

TEST_F(SceneTest, FramesFollowTheTablesAndKeepColourBytes) {
    CreateExpecting("");
    // Alpha 0.5 gives 0.5 x 255 + 0.5 = 128, byte 0x80, and the tiny negative alpha gives 0.
    // Running five frames shows the colour bytes survive being processed again and again.
    pointAlpha[1] = 0.5f;
    pointAlpha[3] = -0.00000016f;
    pointScale[2] = 0.0f;
    for (int frame = 0; frame < 5; ++frame) app->Update();
    ParticleVertex drawn[kPointCount];
    ReadVertexBuffer(app->vertexBuffer, drawn);
    EXPECT_EQ(drawn[1].color, 0x80FF0000u);
    EXPECT_EQ(drawn[3].color, 0x000000FFu);
    EXPECT_EQ(drawn[2].size, 0.0f);
    EXPECT_EQ(drawn[0].color, kColours[0]);

    // 0.05 x 255 + 0.5 = 13.25, truncated to 13, which is 0x0D.
    pointAlpha[3] = 0.05f;  // one Page Up later
    app->Update();
    ReadVertexBuffer(app->vertexBuffer, drawn);
    EXPECT_EQ(drawn[3].color, 0x0D0000FFu);
    // The buffer holds a copy of the global particleVertices that Update writes.
    EXPECT_EQ(std::memcmp(drawn, particleVertices, sizeof drawn), 0);
}

// After a drawn frame, blending and the point-sprite states are off, while the blend factors, the
// depth test and lighting keep these values.
TEST_F(SceneTest, RenderLeavesBlendingAndSpritesOff) {
    CreateExpecting("");
    app->Update();
    app->Render();
    EXPECT_EQ(RenderState(app->device, D3DRS_ALPHABLENDENABLE), DWORD(FALSE));
    EXPECT_EQ(RenderState(app->device, D3DRS_POINTSPRITEENABLE), DWORD(FALSE));
    EXPECT_EQ(RenderState(app->device, D3DRS_POINTSCALEENABLE), DWORD(FALSE));
    EXPECT_EQ(RenderState(app->device, D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(RenderState(app->device, D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(RenderState(app->device, D3DRS_ZENABLE), DWORD(TRUE));
    EXPECT_EQ(RenderState(app->device, D3DRS_LIGHTING), DWORD(FALSE));
}

// The sprite states remain on when the draw fails, so they are switched off only after a
// successful draw.
TEST_F(SceneTest, FailedDrawIsReportedAndLeavesSpriteStatesOn) {
    CreateExpecting("");
    app->Update();
    d3dtest::FailCall(d3dtest::Fault::DrawPrimitive, D3DERR_INVALIDCALL);
    std::string thrown;
    try {
        app->Render();
    } catch (const D3DException& exception) {
        thrown = exception.message;
    }
    EXPECT_EQ(thrown, "<Example::RenderParticles>\n Couldn't render particle buffer");
    EXPECT_EQ(RenderState(app->device, D3DRS_POINTSPRITEENABLE), DWORD(TRUE));
    EXPECT_EQ(RenderState(app->device, D3DRS_POINTSCALEENABLE), DWORD(TRUE));
    app->device->EndScene();
}

TEST_F(SceneTest, MissingTextureIsReportedAndReleaseTakesTheRest) {
    // With an empty temporary folder as the working directory, the texture file cannot be found.
    char folder[] = "/tmp/velmora-scene-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    ASSERT_EQ(chdir(folder), 0);
    CreateExpecting("<Example::InitScene>\n No se cre\xF3 la textura");
    EXPECT_NE(app->textPrinter, nullptr);  // made before the texture
    EXPECT_EQ(app->texture, nullptr);
    EXPECT_EQ(app->vertexBuffer, nullptr);
    Shutdown();  // the fixture checks that nothing is left
    app->ReleaseScene();  // again: nothing to release
    rmdir(folder);
}

TEST_F(SceneTest, FailedVertexBufferIsReported) {
    d3dtest::FailCall(d3dtest::Fault::CreateVertexBuffer, E_OUTOFMEMORY);
    CreateExpecting("<Example::InitScene>\nNo se cre\xF3 el buffer de v\xE9rtices");
    // The texture is created before the vertex buffer, so Shutdown must still release it.
    EXPECT_NE(app->texture, nullptr);
    EXPECT_EQ(app->vertexBuffer, nullptr);
    Shutdown();
}
