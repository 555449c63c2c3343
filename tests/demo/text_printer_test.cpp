// The text printer's font ownership.
#include <gtest/gtest.h>

#include "demo/text_printer.h"
#include "gfxlib/text/text_font.h"
#include "scene_fixture.h"

namespace {
ULONG DeviceReferences(IDirect3DDevice8* device) {
    device->AddRef();
    return device->Release();
}
}  // namespace

TEST(TextPrinter, WithoutAFontPrintsAndReleasesNothing) {
    TextPrinter printer(nullptr, "Courier New", 20, 0, 0, 0);  // the font object is refused
    EXPECT_EQ(printer.font, nullptr);
    printer.Print(1, 1, 0xFFFFFFFFu, "SCALE: %.3f", 0.06);
    printer.ReleaseFont();
    EXPECT_EQ(printer.font, nullptr);
}

TEST_F(SceneTest, PrinterHoldsOneFontThatReleaseGivesBack) {
    CreateExpecting("");
    IDirect3DDevice8* device = app->device;
    const ULONG withScene = DeviceReferences(device);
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
    printer.ReleaseFont();
    EXPECT_EQ(printer.font, nullptr);
    EXPECT_EQ(DeviceReferences(device), withScene);
}
