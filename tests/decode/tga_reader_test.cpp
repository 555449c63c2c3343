/*
 * Tests DecodedImage::ReadTga on files built by TgaHeader. It covers refusals of malformed headers
 * and short data, which raw pictures are used in place and which are copied, the four row and
 * column orders for raw and run-length data, repeat packets, and colour maps expanded into a
 * 256-entry palette. Rows here include any pitch padding, so each expected row must be exactly one
 * pitch long.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfxlib/texture/decoded_image.h"
#include "tests/decode/tga_fixtures.h"

namespace {

// Output rows, top first, `Pitch` bytes each.
std::vector<std::vector<uint8_t>> Rows(const DecodedImage& image) {
    std::vector<std::vector<uint8_t>> rows;
    for (LONG y = 0; y < image.Rect.bottom; y++) {
        const BYTE* row = image.Pixels + (size_t)y * image.Pitch;
        rows.emplace_back(row, row + image.Pitch);
    }
    return rows;
}

TEST(TgaReader, Refusals) {
    // Each case puts one defect into an otherwise valid file. Examples are a colour map whose
    // first index 255 plus a length of 2 reaches index 256, and 2 x 1 32-bit pixels given 7 of
    // their 8 bytes.
    const std::pair<const char*, FixtureBytes> cases[] = {
        {"17 bytes", TgaHeader(3, 1, 1, 8).Truncate(17)},
        {"colour map type 2", TgaHeader(3, 1, 1, 8, 0, 2).U8(0)},
        {"image type with another bit", TgaHeader(0x12, 1, 1, 24).Fill(3, 0)},
        {"image type 0", TgaHeader(0, 1, 1, 8).U8(0)},
        {"image type 8", TgaHeader(8, 1, 1, 8).U8(0)},
        {"width 0", TgaHeader(3, 0, 1, 8).U8(0)},
        {"height 0", TgaHeader(3, 1, 0, 8).U8(0)},
        {"colour map entry of 8 bits", TgaHeader(1, 1, 1, 8, 0, 1, 8, 1).Fill(2, 0)},
        {"colour-mapped without a colour map", TgaHeader(1, 1, 1, 8).U8(0)},
        {"colour-mapped of 16 bits", TgaHeader(1, 1, 1, 16, 0, 1, 24, 1).Fill(5, 0)},
        {"grey of 16 bits", TgaHeader(3, 1, 1, 16).Fill(2, 0)},
        {"true colour of 8 bits", TgaHeader(2, 1, 1, 8).U8(0)},
        {"ID field longer than the data", TgaHeader(3, 1, 1, 8, 0, 0, 0, 0, 0, 5).Fill(4, 0)},
        {"colour map longer than the data", TgaHeader(1, 1, 1, 8, 0, 1, 24, 2).Fill(6, 0)},
        {"colour map beyond index 255", TgaHeader(1, 1, 1, 8, 0, 1, 24, 2, 255).Fill(7, 0)},
        {"raw in-place pixels cut short", TgaHeader(2, 2, 1, 32, 0x20).Fill(7, 0)},
        {"raw flipped pixels cut short", TgaHeader(2, 2, 1, 32).Fill(7, 0)},
        {"repeat packet without its pixel", TgaHeader(10, 2, 1, 24).Bytes({0x81, 1, 2})},
        {"raw packet cut short", TgaHeader(11, 3, 1, 8).Bytes({0x02, 1, 2})},
        {"packet header missing", TgaHeader(11, 3, 1, 8).Bytes({0x81, 1})},
    };
    for (const auto& c : cases) {
        DecodedImage image;
        EXPECT_EQ(image.ReadTga(c.second.Data(), c.second.Size()), E_FAIL) << c.first;
    }
}

TEST(TgaReader, RawTopLeftPictureIsUsedInPlaceAndOthersAreCopied) {
    // In descriptor 0x28, 0x20 makes the rows run top to bottom and the low bits give 8 alpha
    // bits. The 3-byte ID field pushes the pixels to offset 18 + 3 = 21.
    FixtureBytes inPlace = TgaHeader(2, 2, 2, 32, 0x28, 0, 0, 0, 0, 3).Text("id!");
    const uint32_t pixelOffset = inPlace.Size();
    inPlace.Fill(16, 0x11);
    DecodedImage image;
    ASSERT_EQ(image.ReadTga(inPlace.Data(), inPlace.Size()), S_OK);
    EXPECT_EQ(image.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(image.Pitch, 8u);
    // A raw top-left picture needs no reordering, so Pixels points into the file, and the file's
    // buffer must outlive the image.
    EXPECT_FALSE(image.OwnsPixels);
    EXPECT_EQ(image.Pixels, inPlace.Data() + pixelOffset);

    // Width 3 at 24 bits: pitch 9, no rounding; bottom-up rows are flipped.
    const FixtureBytes flipped = TgaHeader(2, 3, 2, 24).Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}).Bytes({11, 12, 13, 14, 15, 16, 17, 18, 19});
    DecodedImage copied;
    ASSERT_EQ(copied.ReadTga(flipped.Data(), flipped.Size()), S_OK);
    EXPECT_EQ(copied.Format, D3DFMT_R8G8B8);
    EXPECT_EQ(copied.Pitch, 9u);
    EXPECT_TRUE(copied.OwnsPixels);
    // Descriptor 0 means bottom-up, so the second stored row becomes the top one.
    EXPECT_EQ(Rows(copied), (std::vector<std::vector<uint8_t>>{{11, 12, 13, 14, 15, 16, 17, 18, 19}, {1, 2, 3, 4, 5, 6, 7, 8, 9}}));
}

TEST(TgaReader, AllFourOrdersRawAndRunLength) {
    struct Order {
        uint8_t descriptor;
        std::vector<std::vector<uint8_t>> rows;  // stored pixels 1..6 of a 3x2 grey picture
    };
    // Bit 0x10 reverses each row (right to left), and bit 0x20 makes the first stored row the top
    // one. With neither bit set, the stored pixels 1..3 land in the bottom row.
    const Order orders[] = {
        {0x00, {{4, 5, 6}, {1, 2, 3}}},
        {0x10, {{6, 5, 4}, {3, 2, 1}}},
        {0x20, {{1, 2, 3}, {4, 5, 6}}},
        {0x30, {{3, 2, 1}, {6, 5, 4}}},
    };
    for (const Order& o : orders) {
        // The run-length form has a raw packet that crosses the row end, then one of two.
        const FixtureBytes raw = TgaHeader(3, 3, 2, 8, o.descriptor).Bytes({1, 2, 3, 4, 5, 6});
        // Raw packet headers store the count minus one. 0x03 carries four pixels, 1..4, crossing
        // from the first stored row into the second, and 0x01 carries 5 and 6.
        const FixtureBytes rle = TgaHeader(11, 3, 2, 8, o.descriptor).Bytes({0x03, 1, 2, 3, 4, 0x01, 5, 6});
        for (const FixtureBytes* file : {&raw, &rle}) {
            DecodedImage image;
            ASSERT_EQ(image.ReadTga(file->Data(), file->Size()), S_OK) << int(o.descriptor);
            EXPECT_EQ(image.Format, D3DFMT_L8);
            EXPECT_EQ(Rows(image), o.rows) << "descriptor " << int(o.descriptor) << (file == &rle ? " rle" : " raw");
        }
    }
}

TEST(TgaReader, RepeatPacketsOfWidePixels) {
    // 16-bit pixels, right to left, bottom-up; a repeat packet of 3 crosses
    // into the next row and the final packet overshoots the picture.
    const FixtureBytes file = TgaHeader(10, 2, 2, 16, 0x10).Bytes({0x82, 0x34, 0x12, 0x81, 0xCD, 0xAB});
    DecodedImage image;
    ASSERT_EQ(image.ReadTga(file.Data(), file.Size()), S_OK);
    // 16-bit pixels become A1R5G5B5; 2 pixels x 2 bytes give a pitch of 4.
    EXPECT_EQ(image.Format, D3DFMT_A1R5G5B5);
    EXPECT_EQ(image.Pitch, 4u);
    EXPECT_EQ(Rows(image), (std::vector<std::vector<uint8_t>>{{0xCD, 0xAB, 0x34, 0x12}, {0x34, 0x12, 0x34, 0x12}}));
}

TEST(TgaReader, ColourMapFillsItsRangeAndLeavesTheRestWhite) {
    struct Case {
        const char* name;
        uint8_t entryBits;
        std::vector<uint8_t> entries;  // two entries stored at index 16
        std::vector<PALETTEENTRY> expected;
    };
    // 15-bit entries: 0x7FFF has every field at 31, giving 255, and 0x0421 has every field at 1,
    // giving 8, both with alpha 255. At 16 bits the top bit sets alpha, so 0x7FFF is transparent
    // and 0x8000 is opaque black. 24- and 32-bit entries are stored blue, green, red (then alpha)
    // and come out red first.
    const Case cases[] = {
        {"15 bits", 15, {0xFF, 0x7F, 0x21, 0x04}, {{255, 255, 255, 255}, {8, 8, 8, 255}}},
        {"16 bits: the top bit is alpha", 16, {0xFF, 0x7F, 0x00, 0x80}, {{255, 255, 255, 0}, {0, 0, 0, 255}}},
        {"24 bits", 24, {1, 2, 3, 4, 5, 6}, {{3, 2, 1, 255}, {6, 5, 4, 255}}},
        {"32 bits", 32, {1, 2, 3, 4, 5, 6, 7, 8}, {{3, 2, 1, 4}, {7, 6, 5, 8}}},
    };
    for (const Case& c : cases) {
        // The picture is 1 x 1 and top-down, its map has two entries starting at index 16, and its
        // single pixel uses index 17.
        FixtureBytes file = TgaHeader(1, 1, 1, 8, 0x20, 1, c.entryBits, 2, 16);
        for (uint8_t b : c.entries) file.U8(b);
        file.U8(17);
        DecodedImage image;
        ASSERT_EQ(image.ReadTga(file.Data(), file.Size()), S_OK) << c.name;
        EXPECT_EQ(image.Format, D3DFMT_P8);
        EXPECT_TRUE(image.OwnsPalette);
        EXPECT_EQ(image.Pixels[0], 17);
        for (int i = 0; i < 256; i++) {
            // Every entry outside 16 and 17 must be opaque white.
            const PALETTEENTRY want = i == 16 ? c.expected[0] : i == 17 ? c.expected[1] : PALETTEENTRY{255, 255, 255, 255};
            const PALETTEENTRY& got = image.Palette[i];
            ASSERT_EQ(std::vector<int>({got.peRed, got.peGreen, got.peBlue, got.peFlags}),
                      std::vector<int>({want.peRed, want.peGreen, want.peBlue, want.peFlags}))
                << c.name << " index " << i;
        }
    }
}

}  // namespace
