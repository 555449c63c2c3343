/*
 * Tests DecodedImage::ReadPpm on plain (P3) and binary (P6) pixmaps built with FixtureBytes. Each
 * accepted file must decode to X8R8G8B8 with a pitch of four bytes a pixel and samples scaled from
 * maxval to 0..255. Each malformed, unsupported or oversized file must give E_FAIL.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfxlib/texture/decoded_image.h"
#include "tests/decode/fixture_bytes.h"

namespace {

// The decoded pixels as 32-bit values 0xAARRGGBB.
std::vector<uint32_t> Pixels(const DecodedImage& image) {
    std::vector<uint32_t> out;
    for (LONG y = 0; y < image.Rect.bottom; y++) {
        const BYTE* row = image.Pixels + (size_t)y * image.Pitch;
        for (LONG x = 0; x < image.Rect.right; x++) {
            const BYTE* p = row + 4 * x;
            // The bytes are blue, green, red, then the fourth byte. The reader puts 255 there, so
            // every expected value starts with 0xFF.
            out.push_back(p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24));
        }
    }
    return out;
}

struct Accepted {
    const char* name;
    FixtureBytes file;
    LONG width, height;
    std::vector<uint32_t> pixels;
};

TEST(PpmReader, DecodesAndScalesSamples) {
    // Scaling worked through: with maxval 65535, 32768 gives 127 and 65535 gives 255; with maxval
    // 100, 50 gives 127, and 200 is clamped to 255. In P6, a CR LF after maxval counts as one
    // separator, so the data starts at 1. A lone line feed is the separator by itself, so the
    // space after it is read as sample 0x20.
    const Accepted cases[] = {
        {"P3, maxval 1", FixtureBytes().Text("P3\n2 1\n1\n1 0 1  0 1 0\n"), 2, 1, {0xFFFF00FF, 0xFF00FF00}},
        {"P3, maxval 65535", FixtureBytes().Text("P3 1 1 65535 32768 65535 0"), 1, 1, {0xFF7FFF00}},
        {"P3, surplus samples ignored, comment between height and maxval",
         FixtureBytes().Text("P3 1 2\n# made by hand\n255\n1 2 3\n4 5 6 7 8 x"), 1, 2, {0xFF010203, 0xFF040506}},
        {"P3, comment among the samples", FixtureBytes().Text("P3 1 1 255 10 #note\n20 30"), 1, 1, {0xFF0A141E}},
        {"P3, sample above maxval is clamped", FixtureBytes().Text("P3 1 1 100 200 50 0"), 1, 1, {0xFFFF7F00}},
        {"P6, CR LF after maxval", FixtureBytes().Text("P6 2 1 255\r\n").Bytes({1, 2, 3, 0x0D, 0x0A, 6}), 2, 1,
         {0xFF010203, 0xFF0D0A06}},
        {"P6, one separator byte which may be white space-like data",
         FixtureBytes().Text("P6\n1 1\n255\n").Bytes({' ', 10, 0}), 1, 1, {0xFF200A00}},
        {"P6, maxval 100", FixtureBytes().Text("P6 1 1 100\n").Bytes({50, 100, 0}), 1, 1, {0xFF7FFF00}},
    };
    for (const Accepted& c : cases) {
        DecodedImage image;
        ASSERT_EQ(image.ReadPpm(c.file.Data(), c.file.Size()), S_OK) << c.name;
        EXPECT_EQ(image.Format, D3DFMT_X8R8G8B8) << c.name;
        EXPECT_EQ(image.Pitch, (UINT)c.width * 4) << c.name;
        EXPECT_TRUE(image.OwnsPixels) << c.name;
        EXPECT_EQ(image.Rect.right, c.width) << c.name;
        EXPECT_EQ(image.Rect.bottom, c.height) << c.name;
        EXPECT_EQ(Pixels(image), c.pixels) << c.name;
    }
}

TEST(PpmReader, Refusals) {
    // Only P3 and P6 are read. Grey formats are refused, as are signed or non-digit tokens, a zero
    // width, height or maxval, a P6 maxval over 255, and data shorter than the header promises. A
    // 65536 x 65536 picture at four bytes a pixel needs more than 32 bits.
    const std::pair<const char*, std::string> cases[] = {
        {"only the magic", "P6"},
        {"greymap", "P5 1 1 255\n\x01"},
        {"plain greymap", "P2 1 1 255 1"},
        {"sign in a token", "P3 +1 1 255 1 2 3"},
        {"letter in a token", "P3 1 1 25x 1 2 3"},
        {"comment glued to a token", "P3 1 1 255# c\n1 2 3"},
        {"width 0", "P3 0 1 255 1 2 3"},
        {"height 0", "P3 1 0 255 1 2 3"},
        {"maxval 0", "P3 1 1 0 1 2 3"},
        {"P6 maxval above 255", "P6 1 1 256\n\x01\x02\x03\x04\x05\x06"},
        {"comment to the end without a line feed", "P3 1 1 # no end"},
        {"header cut short", "P3 1 1"},
        {"text samples cut short", "P3 2 1 255 1 2 3 4 5"},
        {"P6 pixel cut short", "P6 2 1 255\n\x01\x02\x03\x04\x05"},
        {"picture larger than 32 bits can address", "P6 65536 65536 255\n\x01\x02\x03"},
    };
    for (const auto& c : cases) {
        DecodedImage image;
        EXPECT_EQ(image.ReadPpm(c.second.data(), (UINT)c.second.size()), E_FAIL) << c.first;
    }
}

}  // namespace
