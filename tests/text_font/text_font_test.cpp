/*
 * Tests a text font object that measures text like GDI and draws it on a Direct3D 8 device through
 * a rasterizer shared by the device's fonts. The fixture creates a 20-pixel Courier New font,
 * expects exactly one entry in rasterizerList, and keeps it for inspection. TearDown releases the
 * font and expects the list to be empty again. Drawing is checked in two ways: by stamping a
 * marker into every ring surface and seeing which texels an upload replaced, and by reading lit
 * back-buffer pixels. Injected texture-creation faults check that failures leave no rasterizer and
 * no drawing behind.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gfxlib/text/text_font.h"
#include "gfxlib/text/text_rasterizer.h"
#include "gfxlib/texture/texture_fitting.h"
#include "tests/text_font/text_device.h"

namespace {

// A positive lfHeight of 20 is the cell height, which is why the tests expect each line to be 20
// pixels high. All fields not set here stay zero.
LOGFONTA CourierNew20() {
    LOGFONTA description{};
    description.lfHeight = 20;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = ANSI_CHARSET;
    std::strcpy(description.lfFaceName, "Courier New");
    return description;
}

// GDI's own measure of a line in the font, for comparing with the font object.
RECT GdiExtent(const char* text) {
    LOGFONTA description = CourierNew20();
    HFONT font = CreateFontIndirectA(&description);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text, -1, &r, DT_CALCRECT);
    DeleteDC(dc);
    DeleteObject(font);
    return r;
}

// Counts the rasterizers by following the `next` links from rasterizerList.
int RasterizerCount() {
    int count = 0;
    for (TextRasterizer* r = rasterizerList; r; r = r->next) ++count;
    return count;
}

class TextFontTest : public TextDeviceTest {
protected:
    void SetUp() override {
        TextDeviceTest::SetUp();
        // Stops if the base SetUp failed fatally, for example when no device was created.
        if (HasFatalFailure()) return;
        LOGFONTA description = CourierNew20();
        ASSERT_EQ(CreateTextFontIndirect(device, &description, &font), S_OK);
        ASSERT_EQ(RasterizerCount(), 1);
        rasterizer = rasterizerList;
        // The width of "x" in this monospaced face serves as the width of every character.
        // Positions such as "two characters off the left edge" are built from it.
        charWidth = GdiExtent("x").right;
    }
    void TearDown() override {
        if (font) font->Release();
        // After the fixture's font is released the list must be empty. Any test that creates
        // another font must therefore release it first.
        EXPECT_EQ(rasterizerList, nullptr);
        TextDeviceTest::TearDown();
    }

    // Fills every ring surface with a marker so uploads can be seen.
    void MarkRing(uint32_t marker) {
        // Writes the marker over the textureWidth x textureHeight region of each of the
        // TEXT_RING_SIZE surfaces, stepping rows by Pitch.
        for (UINT slot = 0; slot < TEXT_RING_SIZE; ++slot) {
            D3DLOCKED_RECT locked;
            ASSERT_EQ(rasterizer->surfaces[slot]->LockRect(&locked, nullptr, 0), S_OK);
            for (UINT y = 0; y < rasterizer->textureHeight; ++y)
                for (UINT x = 0; x < rasterizer->textureWidth; ++x)
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = marker;
            rasterizer->surfaces[slot]->UnlockRect();
        }
    }

    // The width x height of a slot's surface that no longer holds the marker
    // (0 x 0 when untouched); fails the test when that region is not a rectangle
    // at the top-left.
    std::pair<UINT, UINT> UploadedSize(UINT slot, uint32_t marker) {
        // Finds the bounding box of texels that differ from the marker, then requires every texel
        // inside it to have changed. For example, a result of 2 x 16 means columns 0 and 1 of
        // every row were replaced and nothing else was.
        D3DLOCKED_RECT locked;
        EXPECT_EQ(rasterizer->surfaces[slot]->LockRect(&locked, nullptr, D3DLOCK_READONLY), S_OK);
        UINT width = 0, height = 0;
        std::vector<std::vector<bool>> changed(rasterizer->textureHeight,
                                               std::vector<bool>(rasterizer->textureWidth));
        for (UINT y = 0; y < rasterizer->textureHeight; ++y)
            for (UINT x = 0; x < rasterizer->textureWidth; ++x) {
                uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                               y * locked.Pitch)[x];
                if (p != marker) {
                    // Only the RGB of an uploaded texel must be white; its alpha byte is not
                    // checked.
                    EXPECT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu) << "uploaded texels are white";
                    changed[y][x] = true;
                    width = std::max(width, x + 1);
                    height = std::max(height, y + 1);
                }
            }
        rasterizer->surfaces[slot]->UnlockRect();
        // A stray changed texel away from the top-left corner widens the box, so any texel it
        // leaves unchanged fails here.
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x) EXPECT_TRUE(changed[y][x]) << "slot " << slot;
        return {width, height};
    }

    TextFont* font = nullptr;
    TextRasterizer* rasterizer = nullptr;
    LONG charWidth = 0;
};

// Fifty 'W' characters, which ClippingUnlessNoClip asserts is wider than the 256-pixel back
// buffer.
const char kLongLine[] = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";

TEST_F(TextFontTest, CalcRectPlacesTheMeasuredTextAtTheCorner) {
    const RECT extent = GdiExtent("F1 - HELP");
    RECT r{340, 430, 0, 0};
    // The return value is the line height. r keeps its left and top, and right and bottom become
    // the measured size added to them: right = 340 + the GDI width, bottom = 430 + 20.
    EXPECT_EQ(font->DrawTextNarrow("F1 - HELP", -1, &r, DT_CALCRECT, 0), extent.bottom);
    EXPECT_EQ(r.left, 340);
    EXPECT_EQ(r.top, 430);
    EXPECT_EQ(r.right, 340 + extent.right);
    EXPECT_EQ(r.bottom, 430 + 20);
    // nextTexture still at 0 shows that measuring used no ring slot.
    EXPECT_EQ(rasterizer->nextTexture, 0u) << "measuring draws no tile";

    const WCHAR wide[] = {'F', '1', ' ', '-', ' ', 'H', 'E', 'L', 'P', 0};
    RECT w{340, 430, 0, 0};
    // The wide-character path must return the same height and write the same rectangle as the
    // narrow one.
    EXPECT_EQ(font->DrawTextWide(wide, -1, &w, DT_CALCRECT, 0), 20);
    EXPECT_EQ(std::memcmp(&w, &r, sizeof(r)), 0);
}

TEST_F(TextFontTest, AlignmentPlacesTheTextInTheRectangle) {
    // Expected placements use w, the GDI width of "abc". DT_CENTER: left = (box.left + box.right -
    // w) >> 1, e.g. (10 + 200 - w) >> 1. The right shift rounds toward negative infinity, which
    // the (-11 - w) case covers. DT_BOTTOM: top = 101 - 20 = 81. DT_VCENTER: top = (10 + 101 - 20)
    // >> 1 = 45.
    const LONG w = GdiExtent("abc").right;
    struct Case {
        RECT box;
        UINT format;
        RECT placed;
    } cases[] = {
        {{10, 5, 200, 100}, DT_RIGHT, {200 - w, 5, 200, 25}},
        {{10, 5, 200, 100}, DT_CENTER, {(210 - w) >> 1, 5, ((210 - w) >> 1) + w, 25}},
        {{11, 5, 200, 100}, DT_CENTER, {(211 - w) >> 1, 5, ((211 - w) >> 1) + w, 25}},
        {{-11, 0, 0, 20}, DT_CENTER, {(-11 - w) >> 1, 0, ((-11 - w) >> 1) + w, 20}},  // rounds down below zero
        {{0, 10, 50, 101}, DT_BOTTOM, {0, 81, w, 101}},
        {{0, 10, 50, 101}, DT_VCENTER, {0, (111 - 20) >> 1, w, ((111 - 20) >> 1) + 20}},
    };
    for (const Case& c : cases) {
        RECT r = c.box;
        font->DrawTextNarrow("abc", -1, &r, c.format | DT_SINGLELINE | DT_CALCRECT, 0);
        EXPECT_EQ(std::memcmp(&r, &c.placed, sizeof(r)), 0)
            << c.format << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST_F(TextFontTest, Text130x20IsSixTilesInConsecutiveSlots) {
    // The remaining arithmetic assumes tiles of 64 x 16 texels in this profile.
    ASSERT_EQ(rasterizer->textureWidth, 64u);
    ASSERT_EQ(rasterizer->textureHeight, 16u);
    // Start at slot 5 so the six tiles wrap around the ring.
    RECT small{0, 0, 60, 16};  // one tile
    // A 16-high box holds one tile row, and "ab" fits in one 64-wide column. Each of the five
    // draws therefore uses one slot, leaving nextTexture at 5.
    for (int i = 0; i < 5; ++i) font->DrawTextNarrow("ab", -1, &small, 0, 0xFFFFFFFF);
    ASSERT_EQ(rasterizer->nextTexture, 5u);

    const uint32_t marker = 0x12345678u;
    MarkRing(marker);
    // 130 wide splits into columns of 64, 64 and 2; 20 high splits into rows of 16 and 4. That
    // gives six tiles in row order, matching `expected`. They land in slots 5, 6, 7, 0, 1, 2, so
    // nextTexture ends at 11 % 8 = 3.
    RECT r{0, 0, 130, 40};  // wider text is cut at 130; one line is 20 high
    EXPECT_EQ(font->DrawTextNarrow(kLongLine, -1, &r, 0, 0xFFFFFFFF), 20);
    EXPECT_EQ(rasterizer->nextTexture, (5u + 6u) % 8u);

    const std::pair<UINT, UINT> expected[] = {{64, 16}, {64, 16}, {2, 16}, {64, 4}, {64, 4}, {2, 4}};
    for (UINT tile = 0; tile < 6; ++tile) {
        UINT slot = (5 + tile) % 8;
        EXPECT_EQ(UploadedSize(slot, marker), expected[tile]) << "tile " << tile << " in slot " << slot;
    }
    // Slots 3 and 4 were not reached by the six tiles, so they still hold the marker stamped after
    // the earlier draws.
    for (UINT slot : {3u, 4u}) EXPECT_EQ(UploadedSize(slot, marker), std::make_pair(0u, 0u));

    // On screen the text fills the 130 x 20 box and nothing else.
    EXPECT_GT(LitPixels(RECT{0, 0, 130, 20}, true), 0);
    EXPECT_EQ(LitPixels(RECT{0, 0, 130, 20}, false), 0);
}

TEST_F(TextFontTest, ClippingUnlessNoClip) {
    // The line must be wider than the screen so that the DT_NOCLIP draw below visibly runs past
    // the 60-pixel right edge.
    const LONG lineWidth = GdiExtent(kLongLine).right;
    ASSERT_GT(lineWidth, 256);

    RECT clipped{10, 10, 60, 40};
    font->DrawTextNarrow(kLongLine, -1, &clipped, 0, 0xFFFFFFFF);
    // The 50-wide box needs one 64-wide column. The 20-high line needs rows of 16 and 4, so two
    // slots are used. Although the box is 30 high, the lit area is only the line's 20 rows, 10 to
    // 30.
    EXPECT_EQ(rasterizer->nextTexture, 2u) << "one tile column of 16 + 4 rows";
    EXPECT_GT(LitPixels(RECT{10, 10, 60, 30}, true), 0);
    EXPECT_EQ(LitPixels(RECT{10, 10, 60, 30}, false), 0);

    ClearScreen();
    RECT whole{10, 10, 60, 40};
    font->DrawTextNarrow(kLongLine, -1, &whole, DT_NOCLIP, 0xFFFFFFFF);
    EXPECT_GT(LitPixels(RECT{60, 10, (LONG)width, 30}, true), 0) << "drawn beyond the rectangle";
}

TEST_F(TextFontTest, TextPartlyOffTheTopLeftIsDrawnClipped) {
    // The line starts two characters left of the screen and 8 pixels above it, so its 20-pixel
    // height ends at y 12. Only the last four characters can show; the draw still reports the full
    // height of 20.
    RECT r{-2 * charWidth, -8, 200, 100};
    EXPECT_EQ(font->DrawTextNarrow("WWWWWW", -1, &r, 0, 0xFFFFFFFF), 20);
    EXPECT_GT(LitPixels(RECT{0, 0, 4 * charWidth, 12}, true), 0);
    EXPECT_EQ(LitPixels(RECT{0, 0, 4 * charWidth, 12}, false), 0);
}

TEST_F(TextFontTest, ColourMultipliesTheWhiteText) {
    RECT r{5, 30, 200, 100};
    // The colour keeps full green and scales red and blue to 0x9B. Over white text this means no
    // pixel's blue exceeds 0x9C and red never exceeds green. At least one pixel must show nearly
    // the full colour, allowing one step of rounding.
    font->DrawTextNarrow("MMMM", -1, &r, 0, 0xFF9BFF9Bu);
    std::vector<uint32_t> pixels = Screen();
    bool full = false;
    for (uint32_t p : pixels) {
        uint32_t red = p >> 16, green = (p >> 8) & 0xFF, blue = p & 0xFF;
        full |= green >= 0xFE && red >= 0x9A && red <= 0x9C && blue >= 0x9A && blue <= 0x9C;
        EXPECT_LE(blue, 0x9Cu);
        EXPECT_LE(red, green);
    }
    EXPECT_TRUE(full) << "fully covered pixels show the colour";
}

TEST_F(TextFontTest, DibGrowsByHalvesAndTheRingFollows) {
    auto drawWide = [&](int characters) {
        // An empty rectangle with DT_NOCLIP draws the whole line, so its width alone drives the
        // DIB's growth.
        std::string text(characters, 'W');
        RECT r{0, 0, 0, 0};
        return font->DrawTextNarrow(text.c_str(), -1, &r, DT_NOCLIP, 0xFFFFFFFF);
    };
    struct Step {
        int characters;
        LONG dibWidth;
    } steps[] = {{256 / charWidth + 1, 384}, {384 / charWidth + 1, 576}, {10, 576}};
    for (const Step& step : steps) {
        IDirect3DTexture8* before = rasterizer->textures[0];
        ASSERT_EQ(drawWide(step.characters), 20);
        EXPECT_EQ(rasterizer->bitmapInfo.biWidth, step.dibWidth);
        EXPECT_EQ(rasterizer->bitmapInfo.biHeight, 256);

        UINT width = (UINT)step.dibWidth, height = 256;
        D3DFORMAT format = D3DFMT_A8R8G8B8;
        // The expected ring size is whatever FitTextureRequest gives for the DIB size in A8R8G8B8.
        // Every slot's texture must have exactly that size.
        ASSERT_EQ(FitTextureRequest(device, &width, &height, nullptr, 0, &format, D3DPOOL_MANAGED), S_OK);
        EXPECT_EQ(rasterizer->textureWidth, width);
        EXPECT_EQ(rasterizer->textureHeight, height);
        for (UINT slot = 0; slot < TEXT_RING_SIZE; ++slot) {
            D3DSURFACE_DESC desc;
            ASSERT_EQ(rasterizer->textures[slot]->GetLevelDesc(0, &desc), S_OK);
            EXPECT_EQ(desc.Width, width);
            EXPECT_EQ(desc.Height, height);
        }
        // On the step without growth, slot 0 must still hold the same texture object, showing the
        // ring was not recreated.
        if (step.characters == 10) {
            EXPECT_EQ(rasterizer->textures[0], before) << "no growth, same ring";
        }
    }
}

TEST_F(TextFontTest, FailedRingRecreationDrawsNothingAfterwards) {
    // Arms a CreateTexture failure with a skip count of 3. The ring recreation triggered by the
    // long line's DIB growth then fails.
    d3dtest::FailCall(d3dtest::Fault::CreateTexture, E_OUTOFMEMORY, 3);
    RECT wide{0, 0, 0, 0};
    EXPECT_EQ(font->DrawTextNarrow(kLongLine, -1, &wide, DT_NOCLIP, 0xFFFFFFFF), 0);
    EXPECT_GT(rasterizer->bitmapInfo.biWidth, 256) << "the DIB grew before the ring failed";

    ClearScreen();
    RECT small{0, 0, 100, 40};
    // After the failed recreation, drawing returns 0 and lights nothing. An empty rectangle with
    // inside = false counts every lit pixel on the screen. Measuring does not need the ring and
    // still returns 20.
    EXPECT_EQ(font->DrawTextNarrow("ab", -1, &small, 0, 0xFFFFFFFF), 0);
    EXPECT_EQ(LitPixels(RECT{0, 0, 0, 0}, false), 0);
    RECT measured{0, 0, 0, 0};
    EXPECT_EQ(font->DrawTextNarrow("ab", -1, &measured, DT_CALCRECT, 0), 20) << "measuring still works";
}

TEST_F(TextFontTest, SecondFontSharesTheRasterizerAndOutlivesTheFirst) {
    LOGFONTA description = CourierNew20();
    // A bold weight makes this a different font, yet it shares the device's single rasterizer,
    // whose reference count becomes 2.
    description.lfWeight = FW_BOLD;
    TextFont* second = nullptr;
    ASSERT_EQ(CreateTextFontIndirect(device, &description, &second), S_OK);
    EXPECT_EQ(RasterizerCount(), 1);
    EXPECT_EQ(rasterizer->refCount, 2u);

    // Begin and End pair across the fonts of a device.
    EXPECT_EQ(font->Begin(), S_OK);
    EXPECT_EQ(second->Begin(), E_FAIL);
    EXPECT_EQ(second->End(), S_OK);
    EXPECT_EQ(font->End(), E_FAIL);

    RECT r{0, 0, 100, 40};
    // Each "ab" drawn in a 40-high box takes two tiles, rows of 16 and 4. This draw and the second
    // font's draw together leave nextTexture at 4.
    font->DrawTextNarrow("ab", -1, &r, 0, 0xFFFFFFFF);
    // The first font's own count reaches 0, but the rasterizer stays alive because the second font
    // still holds a reference to it.
    EXPECT_EQ(font->Release(), 0u);
    font = nullptr;
    EXPECT_EQ(RasterizerCount(), 1);
    EXPECT_EQ(second->DrawTextNarrow("ab", -1, &r, 0, 0xFFFFFFFF), 20);
    EXPECT_EQ(rasterizer->nextTexture, 4u) << "the ring continues across fonts";
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_EQ(RasterizerCount(), 0);
}

TEST_F(TextFontTest, DescriptionDeviceAndInterfaces) {
    LOGFONTA read{};
    EXPECT_EQ(font->GetFontDescription(&read), S_OK);
    LOGFONTA expected = CourierNew20();
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof(read)), 0);
    EXPECT_EQ(font->GetFontDescription(nullptr), D3DERR_INVALIDCALL);

    // From a GDI font: the handle's description, the handle itself untouched.
    LOGFONTA italic = CourierNew20();
    italic.lfItalic = 1;
    // A negative height is kept exactly as given. The description read back must match byte for
    // byte.
    italic.lfHeight = -15;
    HFONT handle = CreateFontIndirectA(&italic);
    TextFont* copy = nullptr;
    ASSERT_EQ(CreateTextFont(device, handle, &copy), S_OK);
    EXPECT_EQ(copy->GetFontDescription(&read), S_OK);
    EXPECT_EQ(std::memcmp(&read, &italic, sizeof(read)), 0);
    copy->Release();
    // Creating and releasing the copy leaves the GDI handle valid. Once the handle is deleted,
    // creating from it is rejected.
    EXPECT_GT(GetObjectA(handle, sizeof(read), &read), 0);
    DeleteObject(handle);
    EXPECT_EQ(CreateTextFont(device, handle, &copy), D3DERR_INVALIDCALL);

    IDirect3DDevice8* same = nullptr;
    // GetDevice adds a reference to the device, which is why `same` is released.
    EXPECT_EQ(font->GetDevice(&same), S_OK);
    EXPECT_EQ(same, device);
    same->Release();
    EXPECT_EQ(font->GetDevice(nullptr), D3DERR_INVALIDCALL);

    void* object = nullptr;
    // Each successful query adds a reference, bringing the count to 3. The two Releases return 2
    // and 1, back to the single reference the fixture releases in TearDown.
    EXPECT_EQ(font->QueryInterface(IID_TextFont, &object), S_OK);
    EXPECT_EQ(object, font);
    EXPECT_EQ(font->QueryInterface(IID_IUnknown, &object), S_OK);
    EXPECT_EQ(font->Release(), 2u);
    EXPECT_EQ(font->Release(), 1u);
    EXPECT_EQ(font->QueryInterface(GUID{1, 2, 3, {4}}, &object), E_NOINTERFACE);

    EXPECT_EQ(CreateTextFontIndirect(nullptr, &italic, &copy), D3DERR_INVALIDCALL);
    EXPECT_EQ(CreateTextFontIndirect(device, nullptr, &copy), D3DERR_INVALIDCALL);
    EXPECT_EQ(CreateTextFontIndirect(device, &italic, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(TextFontTest, BeginEndPairing) {
    // End before any Begin fails, and so does a second Begin while a pair is already open.
    EXPECT_EQ(font->End(), E_FAIL);
    EXPECT_EQ(font->Begin(), S_OK);
    EXPECT_EQ(font->Begin(), E_FAIL);
    RECT r{0, 0, 100, 40};
    EXPECT_EQ(font->DrawTextNarrow("ab", -1, &r, 0, 0xFFFFFFFF), 20);
    EXPECT_TRUE(rasterizer->inBegin) << "a draw inside Begin/End keeps the pair open";
    EXPECT_EQ(font->End(), S_OK);
    EXPECT_EQ(font->End(), E_FAIL);
    // A null text pointer or a null rectangle makes the draw return 0.
    EXPECT_EQ(font->DrawTextNarrow(nullptr, -1, &r, 0, 0xFFFFFFFF), 0);
    EXPECT_EQ(font->DrawTextNarrow("ab", -1, nullptr, 0, 0xFFFFFFFF), 0);
}

TEST_F(TextFontTest, ZBufferStateIsRestoredAfterDrawing) {
    // Drawing may change the depth-test state, but afterwards D3DRS_ZENABLE must read back as the
    // TRUE set here.
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    RECT r{0, 0, 100, 40};
    font->DrawTextNarrow("ab", -1, &r, 0, 0xFFFFFFFF);
    DWORD value = 0;
    device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, (DWORD)TRUE);
}

// No font is created in SetUp, so a test can install a profile first and then create its own font.
class TextFontCreationTest : public TextDeviceTest {};

TEST_F(TextFontCreationTest, RingWithoutA8R8G8B8ConvertsThroughTheSurfaceCopy) {
    d3dtest::DeviceProfile profile = d3dtest::DefaultProfile();
    // With no A8R8G8B8 available, the ring must choose A4R4G4B4, the offered format with alpha,
    // over R5G6B5.
    profile.textureFormats = {D3DFMT_R5G6B5, D3DFMT_A4R4G4B4};
    d3dtest::InstallProfile(profile);
    LOGFONTA description = CourierNew20();
    TextFont* font = nullptr;
    ASSERT_EQ(CreateTextFontIndirect(device, &description, &font), S_OK);
    ASSERT_EQ(rasterizerList->textureFormat, D3DFMT_A4R4G4B4);

    const RECT box{5, 5, 200, 25};
    RECT r = box;
    EXPECT_EQ(font->DrawTextNarrow("MMMM", -1, &r, 0, 0xFFFFFFFF), 20);
    std::vector<uint32_t> pixels = Screen();
    // Glyph pixels must come out fully white, and nothing outside the box may be lit. The cell
    // around the glyphs is therefore drawn transparent.
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), 0xFFFFFFu), pixels.end()) << "opaque white glyph pixels";
    EXPECT_EQ(LitPixels(box, false), 0) << "the cell around the glyphs is transparent";
    font->Release();
}

TEST_F(TextFontCreationTest, FailuresAtCreationLeaveNothingBehind) {
    LOGFONTA description = CourierNew20();
    // Each fault is tried with skips of 0 and 7. A failure must return E_OUTOFMEMORY, leave the
    // out pointer at its sentinel, and leave rasterizerList empty. ClearFaults then disarms the
    // fault before the next case.
    for (d3dtest::Fault fault : {d3dtest::Fault::CreateTexture, d3dtest::Fault::GetSurfaceLevel}) {
        for (int skip : {0, 7}) {
            d3dtest::FailCall(fault, E_OUTOFMEMORY, skip);
            TextFont* font = reinterpret_cast<TextFont*>(1);
            EXPECT_EQ(CreateTextFontIndirect(device, &description, &font), E_OUTOFMEMORY);
            EXPECT_EQ(font, reinterpret_cast<TextFont*>(1));
            EXPECT_EQ(rasterizerList, nullptr);
            d3dtest::ClearFaults();
        }
    }
}

}  // namespace
