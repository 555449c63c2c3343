// The text printer: its font, formatting and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/text_printer.h"
#include "gfxlib/text/text_font.h"
#include "scene_fixture.h"

namespace {
// AddRef then Release leaves the count as it was and returns it.
ULONG DeviceReferences(IDirect3DDevice8* device) {
    device->AddRef();
    return device->Release();
}
}  // namespace

TEST(TextPrinter, WithoutAFontPrintsAndReleasesNothing) {
    // With a null device the printer has no font, and Print and ReleaseFont then change nothing.
    TextPrinter printer(nullptr, "Courier New", 20, 0, 0, 0);  // the font object is refused
    EXPECT_EQ(printer.font, nullptr);
    printer.Print(1, 1, 0xFFFFFFFFu, "SCALE: %.3f", 0.06);
    printer.ReleaseFont();
    EXPECT_EQ(printer.font, nullptr);
}

TEST_F(SceneTest, PrinterHoldsOneFontThatReleaseGivesBack) {
    CreateExpecting("");
    IDirect3DDevice8* device = app->device;
    // This is the baseline count with the scene's own objects alive; the printer's font must hand
    // back any reference it takes.
    const ULONG withScene = DeviceReferences(device);
    // After the height of 20, the three flags show up in the font description as bold weight,
    // italic and underline.
    TextPrinter printer(device, "Courier New", 20, 1, 1, 1);
    ASSERT_NE(printer.font, nullptr);
    EXPECT_EQ(printer.device, device);
    LOGFONTA description{};
    ASSERT_EQ(printer.font->GetFontDescription(&description), D3D_OK);
    EXPECT_EQ(description.lfHeight, 20);
    EXPECT_EQ(description.lfWeight, FW_BOLD);
    EXPECT_TRUE(description.lfItalic);
    EXPECT_TRUE(description.lfUnderline);
    EXPECT_FALSE(description.lfStrikeOut);
    EXPECT_STREQ(description.lfFaceName, "Courier New");
    printer.ReleaseFont();
    // A second ReleaseFont finds the pointer already null and changes nothing.
    printer.ReleaseFont();
    EXPECT_EQ(printer.font, nullptr);
    EXPECT_EQ(DeviceReferences(device), withScene);
}

namespace {

// The back buffer's bytes after clearing it and printing with `print`.
template <typename PrintLine>
std::vector<BYTE> Printed(IDirect3DDevice8* device, PrintLine print) {
    // Clearing to opaque black first makes each capture depend only on what print draws.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    print();
    device->EndScene();
    IDirect3DSurface8* backBuffer = nullptr;
    std::vector<BYTE> bytes;
    if (device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer) != D3D_OK) return bytes;
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    backBuffer->GetDesc(&desc);
    if (backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        const BYTE* first = static_cast<const BYTE*>(locked.pBits);
        // Pitch times height bytes include any padding at the end of each row.
        bytes.assign(first, first + size_t(locked.Pitch) * desc.Height);
        backBuffer->UnlockRect();
    }
    backBuffer->Release();
    return bytes;
}

bool AnyLit(const std::vector<BYTE>& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](BYTE b) { return b != 0; });
}

}  // namespace

TEST_F(SceneTest, StatusLinePrintsAlphaJustBelowZeroWithItsSign) {
    CreateExpecting("");
    TextPrinter& printer = *app->textPrinter;
    const auto formatted = Printed(app->device, [&] {
        // printf-style %.3f keeps the sign of a negative value that rounds to zero, so the line
        // reads ALPHA: -0.000; the literal strings check that the printer passes this through.
        printer.Print(340, 430, 0xFFFFFFFFu, "SCALE: %.3f ALPHA: %.3f", double(0.06f), double(-0.00000016f));
    });
    const auto literal = Printed(app->device, [&] { printer.Print(340, 430, 0xFFFFFFFFu, "SCALE: 0.060 ALPHA: -0.000"); });
    const auto unsigned_ = Printed(app->device, [&] { printer.Print(340, 430, 0xFFFFFFFFu, "SCALE: 0.060 ALPHA: 0.000"); });
    EXPECT_TRUE(AnyLit(formatted));
    EXPECT_EQ(formatted, literal);
    EXPECT_NE(formatted, unsigned_);
}

TEST_F(SceneTest, LinesOfAHundredCharactersOrMoreAreCut) {
    CreateExpecting("");
    // A 6-pixel font keeps all 150 glyphs inside the back buffer, so any cut shows in the picture.
    TextPrinter small(app->device, "Courier New", 6, 0, 0, 0);  // narrow glyphs keep 150 on screen
    ASSERT_NE(small.font, nullptr);
    const std::string longLine(150, 'W');
    const auto cut = Printed(app->device, [&] { small.Print(0, 0, 0xFFFFFFFFu, "%s", longLine.c_str()); });
    const auto kept = Printed(app->device, [&] { small.Print(0, 0, 0xFFFFFFFFu, "%s", longLine.substr(0, 99).c_str()); });
    const auto shorter = Printed(app->device, [&] { small.Print(0, 0, 0xFFFFFFFFu, "%s", longLine.substr(0, 98).c_str()); });
    small.ReleaseFont();
    // The 150-character line draws like its first 99 and unlike its first 98, so the printer keeps
    // exactly 99 characters.
    EXPECT_EQ(cut, kept);
    EXPECT_NE(kept, shorter);
}
