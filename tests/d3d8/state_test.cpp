// Defaults, state setters and state blocks.
#include <cstring>

#include "device_fixture.h"

using StateTest = DeviceTest;

namespace {

// Reads one render state and records a non-fatal failure unless the call returns D3D_OK. The
// output starts as 0xDEADBEEF, so a getter that succeeds without writing shows up as that value
// rather than as a plausible zero.
DWORD RenderState(IDirect3DDevice8* device, D3DRENDERSTATETYPE state) {
    DWORD value = 0xDEADBEEF;
    EXPECT_EQ(device->GetRenderState(state, &value), D3D_OK);
    return value;
}

// Same as RenderState for a state of the given texture stage, with the same preset output value.
DWORD StageState(IDirect3DDevice8* device, DWORD stage, D3DTEXTURESTAGESTATETYPE state) {
    DWORD value = 0xDEADBEEF;
    EXPECT_EQ(device->GetTextureStageState(stage, state, &value), D3D_OK);
    return value;
}

// Reinterprets a DWORD's bits as a float through memcpy, because float render states such as the
// point sizes travel as their raw bit pattern. The IEEE pattern 0x3F800000 reads back as 1.0f,
// while a plain cast of the DWORD would give a huge number.
float AsFloat(DWORD bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

// Checks what a freshly created device reports before any setter runs: render states, stages 0, 1
// and 3, the world matrix and the viewport.
TEST_F(StateTest, DefaultsAreDirect3D8s) {
    EXPECT_EQ(RenderState(device, D3DRS_ZENABLE), DWORD(D3DZB_FALSE));  // no depth buffer requested
    EXPECT_EQ(RenderState(device, D3DRS_LIGHTING), DWORD(TRUE));
    EXPECT_EQ(RenderState(device, D3DRS_CULLMODE), DWORD(D3DCULL_CCW));
    EXPECT_EQ(RenderState(device, D3DRS_SRCBLEND), DWORD(D3DBLEND_ONE));
    EXPECT_EQ(RenderState(device, D3DRS_DESTBLEND), DWORD(D3DBLEND_ZERO));
    EXPECT_EQ(RenderState(device, D3DRS_ALPHAFUNC), DWORD(D3DCMP_ALWAYS));
    EXPECT_EQ(RenderState(device, D3DRS_ALPHABLENDENABLE), DWORD(FALSE));
    // The point states are compared as floats after AsFloat; comparing the DWORD with 1 would
    // fail, since the bit pattern of 1.0f is not 1.
    EXPECT_EQ(AsFloat(RenderState(device, D3DRS_POINTSIZE)), 1.0f);
    EXPECT_EQ(AsFloat(RenderState(device, D3DRS_POINTSCALE_A)), 1.0f);
    EXPECT_EQ(AsFloat(RenderState(device, D3DRS_POINTSCALE_B)), 0.0f);
    EXPECT_EQ(AsFloat(RenderState(device, D3DRS_POINTSCALE_C)), 0.0f);
    EXPECT_EQ(AsFloat(RenderState(device, D3DRS_POINTSIZE_MIN)), 0.0f);

    // By default stage 0 modulates its texture with the current colour and stage 1 is disabled, so
    // only stage 0 takes part in blending.
    EXPECT_EQ(StageState(device, 0, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
    EXPECT_EQ(StageState(device, 0, D3DTSS_ALPHAOP), DWORD(D3DTOP_SELECTARG1));
    EXPECT_EQ(StageState(device, 1, D3DTSS_COLOROP), DWORD(D3DTOP_DISABLE));
    EXPECT_EQ(StageState(device, 1, D3DTSS_ALPHAOP), DWORD(D3DTOP_DISABLE));
    EXPECT_EQ(StageState(device, 0, D3DTSS_COLORARG1), D3DTA_TEXTURE);
    EXPECT_EQ(StageState(device, 0, D3DTSS_COLORARG2), D3DTA_CURRENT);
    // Each stage's texture coordinate index defaults to its own stage number. Stage 3 is checked
    // because it proves the default is not simply zero.
    EXPECT_EQ(StageState(device, 3, D3DTSS_TEXCOORDINDEX), 3u);
    EXPECT_EQ(StageState(device, 0, D3DTSS_ADDRESSU), DWORD(D3DTADDRESS_WRAP));
    EXPECT_EQ(StageState(device, 0, D3DTSS_MAGFILTER), DWORD(D3DTEXF_POINT));

    D3DMATRIX world;
    ASSERT_EQ(device->GetTransform(D3DTS_WORLD, &world), D3D_OK);
    // The world matrix must be exactly the identity, checked element by element: 1.0f on the
    // diagonal and 0.0f elsewhere.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(world.m[r][c], r == c ? 1.0f : 0.0f);

    D3DVIEWPORT8 viewport;
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.X, 0u);
    // The default viewport spans the fixture's back buffer width and height.
    EXPECT_EQ(viewport.Width, width);
    EXPECT_EQ(viewport.Height, height);
    EXPECT_EQ(viewport.MaxZ, 1.0f);
}

// Out-of-range arguments must be refused with D3DERR_INVALIDCALL, and a refused call must leave
// earlier state alone, as the final GetVertexShader shows.
TEST_F(StateTest, SettersCheckTheirArguments) {
    // Render state 0 and render state 256 are both refused, one from each end of the accepted
    // range.
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATETYPE(0), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATETYPE(256), 1), D3DERR_INVALIDCALL);
    // Stage index 8 is refused here, and SetTexture refuses stage 8 further down.
    EXPECT_EQ(device->SetTextureStageState(8, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
    D3DMATRIX m{};
    // Transform type 1 is refused, and so is a null matrix even for a valid type such as the view.
    EXPECT_EQ(device->SetTransform(D3DTRANSFORMSTATETYPE(1), &m), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTransform(D3DTS_VIEW, nullptr), D3DERR_INVALIDCALL);
    // The fields are X, Y, Width, Height, MinZ, MaxZ. Starting at X 1 while keeping the full width
    // puts the right edge one pixel past the back buffer.
    D3DVIEWPORT8 tooWide{1, 0, width, height, 0.0f, 1.0f};
    EXPECT_EQ(device->SetViewport(&tooWide), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTexture(8, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetStreamSource(1, nullptr, 0), D3DERR_INVALIDCALL);
    // Both of these handles are accepted. Because the two refused calls below leave the setting
    // alone, the getter still reports the last accepted value, 0x144.
    EXPECT_EQ(device->SetVertexShader(0x62), D3D_OK);
    EXPECT_EQ(device->SetVertexShader(0x144), D3D_OK);
    EXPECT_EQ(device->SetVertexShader(0x006), D3DERR_INVALIDCALL);  // blend weights
    EXPECT_EQ(device->SetVertexShader(0x040), D3DERR_INVALIDCALL);  // no position
    DWORD shader = 0;
    ASSERT_EQ(device->GetVertexShader(&shader), D3D_OK);
    EXPECT_EQ(shader, 0x144u);
}

// Calls made between BeginStateBlock and EndStateBlock are recorded but not applied.
// ApplyStateBlock later writes back only the states named during recording, each with its last
// recorded value.
TEST_F(StateTest, RecordingChangesNothingAndApplyReplaysOnlyWhatWasSet) {
    ASSERT_EQ(device->SetRenderState(D3DRS_ALPHAREF, 5), D3D_OK);
    ASSERT_EQ(device->BeginStateBlock(), D3D_OK);
    // Recording cannot nest: a second BeginStateBlock while one is open fails.
    EXPECT_EQ(device->BeginStateBlock(), D3DERR_INVALIDCALL);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);  // the last value wins
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetVertexShader(0x144);
    D3DMATRIX view{};
    view._11 = 2.0f;
    device->SetTransform(D3DTS_VIEW, &view);
    DWORD token = 0;
    ASSERT_EQ(device->EndStateBlock(&token), D3D_OK);
    // A successful EndStateBlock yields a nonzero handle. A second EndStateBlock with no recording
    // open fails.
    EXPECT_NE(token, 0u);
    EXPECT_EQ(device->EndStateBlock(&token), D3DERR_INVALIDCALL);

    // Nothing was applied while recording.
    EXPECT_EQ(StageState(device, 1, D3DTSS_COLOROP), DWORD(D3DTOP_DISABLE));
    // Starting at 1 rather than 0 makes a getter that skips its write fail the check against the
    // default 0.
    DWORD shader = 1;
    device->GetVertexShader(&shader);
    EXPECT_EQ(shader, 0u);

    // These sets happen outside recording, so they change the device at once. Applying the block
    // then overrides ZENABLE but not ALPHAREF.
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 9);
    ASSERT_EQ(device->ApplyStateBlock(token), D3D_OK);
    // ZENABLE was recorded as TRUE and then FALSE, so the apply writes FALSE over the TRUE set
    // just before it.
    EXPECT_EQ(RenderState(device, D3DRS_ZENABLE), DWORD(FALSE));
    EXPECT_EQ(RenderState(device, D3DRS_ALPHAREF), 9u);  // not recorded, untouched
    EXPECT_EQ(StageState(device, 1, D3DTSS_COLOROP), DWORD(D3DTOP_SELECTARG2));
    device->GetVertexShader(&shader);
    EXPECT_EQ(shader, 0x144u);
    D3DMATRIX got;
    device->GetTransform(D3DTS_VIEW, &got);
    EXPECT_EQ(got._11, 2.0f);

    // Once deleted, the handle is dead: applying or deleting it again fails. Handle 0 is refused
    // by CaptureStateBlock.
    ASSERT_EQ(device->DeleteStateBlock(token), D3D_OK);
    EXPECT_EQ(device->ApplyStateBlock(token), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DeleteStateBlock(token), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CaptureStateBlock(0), D3DERR_INVALIDCALL);
}

// The text renderer's save and restore: capture the current value, change it, apply the capture.
TEST_F(StateTest, CaptureRefreshesTheRecordedStatesFromTheDevice) {
    // The recorded block names only ZENABLE, so capture and apply touch only that state.
    DWORD saved = 0;
    device->BeginStateBlock();
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->EndStateBlock(&saved);

    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // Capture replaces the recorded FALSE with the device's current TRUE. LIGHTING is not in the
    // block, so its current FALSE is not captured.
    ASSERT_EQ(device->CaptureStateBlock(saved), D3D_OK);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    ASSERT_EQ(device->ApplyStateBlock(saved), D3D_OK);
    // Apply restores the captured TRUE, not the FALSE recorded at first. LIGHTING keeps the TRUE
    // set after the capture.
    EXPECT_EQ(RenderState(device, D3DRS_ZENABLE), DWORD(TRUE));
    EXPECT_EQ(RenderState(device, D3DRS_LIGHTING), DWORD(TRUE));  // not in the block
    device->DeleteStateBlock(saved);
}

// Texture and stream bindings in a block are captured as references, so a captured block keeps its
// objects alive after the device unbinds them.
TEST_F(StateTest, BlocksCoverBoundTexturesAndStreams) {
    IDirect3DTexture8* texture = MakeTexture(4, 4, 1, D3DFMT_A8R8G8B8);
    IDirect3DVertexBuffer8* buffer = nullptr;
    // The buffer holds four vertices of 28 bytes each, matching the stride of 28 given to
    // SetStreamSource.
    ASSERT_EQ(device->CreateVertexBuffer(28 * 4, 0, 0x144, D3DPOOL_MANAGED, &buffer), D3D_OK);

    DWORD saved = 0;
    device->BeginStateBlock();
    // Binding null while recording only marks texture stage 0 and stream 0 as part of the block;
    // the capture below replaces these values.
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0);
    device->EndStateBlock(&saved);

    device->SetTexture(0, texture);
    device->SetStreamSource(0, buffer, 28);
    device->CaptureStateBlock(saved);
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0);
    // The captured block now holds the texture and buffer.
    EXPECT_EQ(texture->Release(), 1u);
    EXPECT_EQ(buffer->Release(), 1u);
    // Apply rebinds the captured texture and buffer on the device.
    device->ApplyStateBlock(saved);
    IDirect3DBaseTexture8* bound = nullptr;
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, static_cast<IDirect3DBaseTexture8*>(texture));
    // GetTexture adds a reference to the texture it returns, and this Release balances it.
    bound->Release();
    // Deleting the block drops its references, which leaves the device bindings as the only
    // holders.
    device->DeleteStateBlock(saved);
    device->SetTexture(0, nullptr);  // the last reference: the texture goes
    device->SetStreamSource(0, nullptr, 0);
}
