/*
 * Drives DecodedImage::ReadPng with PNGs built by EncodePng and checks the Direct3D layout it
 * produces. It covers the format chosen for each colour type, bit depth and transparency, the
 * bytes of every row without padding, the 256-entry palette, gamma handling and interlaced files.
 * Some files are patched after encoding, either by inserting a chunk or by rewriting the IHDR size
 * with a fresh CRC, to reach cases the encoder does not write. Broken or foreign input must give
 * E_FAIL, and a corpus run compares what is accepted with what Pillow reads.
 */
#include <cstring>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>
#include <gtest/gtest.h>

#include "gfxlib/texture/decoded_image.h"
#include "tests/decode/jpeg_png_dds_corpus.h"
#include "tests/decode/png_fixtures.h"

namespace {

// Adds a chunk right after the IHDR chunk.
void InsertChunkAfterHeader(std::vector<BYTE>& file, const char* type, const std::vector<BYTE>& data) {
    // Only the low byte of the big-endian length is set, so data must be shorter than 256 bytes.
    std::vector<BYTE> chunk = {0, 0, 0, (BYTE)data.size()};
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the type and the data, which is everything after the 4-byte length.
    uLong crc = crc32(0, chunk.data() + 4, (uInt)(chunk.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back((BYTE)(crc >> shift));
    // The 8 signature bytes plus the 25-byte IHDR chunk (4 length, 4 type, 13 data, 4 CRC) put the
    // insertion point at offset 33.
    file.insert(file.begin() + 8 + 25, chunk.begin(), chunk.end());
}

// Rewrites the size in the IHDR chunk, keeping its CRC right.
void SetHeaderSize(std::vector<BYTE>& file, png_uint_32 width, png_uint_32 height) {
    // The width sits at offset 16 and the height at 20, both big-endian, after the signature and
    // IHDR's length and type fields.
    for (int i = 0; i < 4; ++i) {
        file[16 + i] = (BYTE)(width >> (24 - 8 * i));
        file[20 + i] = (BYTE)(height >> (24 - 8 * i));
    }
    // The CRC covers IHDR's type and data, 4 + 13 bytes starting at offset 12, and is stored at
    // offset 29.
    uLong crc = crc32(0, file.data() + 12, 4 + 13);
    for (int i = 0; i < 4; ++i) file[29 + i] = (BYTE)(crc >> (24 - 8 * i));
}

// The picture's bytes row by row, without the pitch's padding.
std::vector<BYTE> PictureBytes(const DecodedImage& image, size_t bytesPerPixel) {
    std::vector<BYTE> bytes;
    for (LONG y = 0; y < image.Rect.bottom; ++y) {
        const BYTE* row = image.Pixels + y * image.Pitch;
        bytes.insert(bytes.end(), row, row + image.Rect.right * bytesPerPixel);
    }
    return bytes;
}

size_t BytesPerPixel(D3DFORMAT format) {
    // A8L8 takes two bytes, the two 32-bit formats take four, and L8 and P8 take one.
    return format == D3DFMT_A8L8 ? 2 : format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 ? 4 : 1;
}

TEST(PngReader, ColourTypesAndDepthsBecomeDirect3DLayouts) {
    const std::vector<png_color> twoColours = {{1, 2, 3}, {4, 5, 6}};
    const std::vector<png_color> threeColours = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    struct Case {
        const char* name;
        PngSpec spec;
        D3DFORMAT format;
        std::vector<BYTE> pixels;
    };
    // Expected bytes are in memory order: blue, green, red, alpha for the 32-bit formats, and
    // luminance then alpha for A8L8; X8R8G8B8 still carries 255. Sub-byte grey is scaled to
    // 0..255, so 2-bit 0x1B gives 0, 85, 170, 255. 16-bit samples keep only their high byte, but
    // tRNS compares all 16 bits. In RGB 16, only the pixel equal to 0x0102, 0x0304, 0x0506 becomes
    // transparent; its neighbour differs in one low byte and stays opaque.
    const Case cases[] = {
        {"RGB 8", {2, 1, 8, PNG_COLOR_TYPE_RGB, {10, 20, 30, 40, 50, 60}}, D3DFMT_X8R8G8B8,
         {30, 20, 10, 255, 60, 50, 40, 255}},
        {"RGB 8 with tRNS", {2, 1, 8, PNG_COLOR_TYPE_RGB, {10, 20, 30, 40, 50, 60}, {}, {}, -1, {40, 50, 60}},
         D3DFMT_A8R8G8B8, {30, 20, 10, 255, 60, 50, 40, 0}},
        {"RGB 16 with tRNS", {2, 1, 16, PNG_COLOR_TYPE_RGB, {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 7}, {}, {}, -1,
          {0x0102, 0x0304, 0x0506}}, D3DFMT_A8R8G8B8, {5, 3, 1, 0, 5, 3, 1, 255}},
        {"RGBA 8", {1, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {1, 2, 3, 4}}, D3DFMT_A8R8G8B8, {3, 2, 1, 4}},
        {"RGBA 16 keeps high bytes", {1, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA, {0x12, 0xAB, 0x34, 0xCD, 0x56, 0xEF, 0x78, 0x01}},
         D3DFMT_A8R8G8B8, {0x56, 0x34, 0x12, 0x78}},
        {"grey 1", {8, 1, 1, PNG_COLOR_TYPE_GRAY, {0xB0}}, D3DFMT_L8, {255, 0, 255, 255, 0, 0, 0, 0}},
        {"grey 2", {4, 1, 2, PNG_COLOR_TYPE_GRAY, {0x1B}}, D3DFMT_L8, {0, 85, 170, 255}},
        {"grey 4", {2, 1, 4, PNG_COLOR_TYPE_GRAY, {0x1F}}, D3DFMT_L8, {0x11, 0xFF}},
        {"grey 1 with tRNS", {2, 1, 1, PNG_COLOR_TYPE_GRAY, {0x40}, {}, {}, 1}, D3DFMT_A8L8, {0, 255, 255, 0}},
        {"grey 8 with tRNS", {2, 1, 8, PNG_COLOR_TYPE_GRAY, {7, 9}, {}, {}, 7}, D3DFMT_A8L8, {7, 0, 9, 255}},
        {"grey 16", {2, 1, 16, PNG_COLOR_TYPE_GRAY, {0x12, 0x34, 0xAB, 0xCD}}, D3DFMT_L8, {0x12, 0xAB}},
        {"grey 16 with tRNS", {2, 1, 16, PNG_COLOR_TYPE_GRAY, {0x12, 0x34, 0x12, 0x35}, {}, {}, 0x1234},
         D3DFMT_A8L8, {0x12, 0, 0x12, 255}},
        {"grey alpha 8", {2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {1, 2, 3, 4}}, D3DFMT_A8L8, {1, 2, 3, 4}},
        {"grey alpha 16", {1, 1, 16, PNG_COLOR_TYPE_GRAY_ALPHA, {0xAB, 1, 0xCD, 2}}, D3DFMT_A8L8, {0xAB, 0xCD}},
        {"palette 8", {2, 1, 8, PNG_COLOR_TYPE_PALETTE, {0, 2}, threeColours}, D3DFMT_P8, {0, 2}},
        {"palette 2", {3, 1, 2, PNG_COLOR_TYPE_PALETTE, {0x18}, threeColours}, D3DFMT_P8, {0, 1, 2}},
        {"palette 1 with tRNS", {9, 1, 1, PNG_COLOR_TYPE_PALETTE, {0x81, 0x80}, twoColours, {0}}, D3DFMT_P8,
         {1, 0, 0, 0, 0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> file = EncodePng(c.spec);
        DecodedImage image;
        ASSERT_EQ(image.ReadPng(file.data(), (UINT)file.size()), S_OK);
        EXPECT_EQ(image.Format, c.format);
        EXPECT_EQ(image.Rect.left, 0);
        EXPECT_EQ(image.Rect.top, 0);
        EXPECT_EQ(image.Rect.right, (LONG)c.spec.width);
        EXPECT_EQ(image.Rect.bottom, (LONG)c.spec.height);
        // The pitch is the width times bytes per pixel, with no rounding; the 2 x 1 RGB case gives
        // 8.
        EXPECT_EQ(image.Pitch, c.spec.width * BytesPerPixel(c.format));
        EXPECT_TRUE(image.OwnsPixels);
        EXPECT_EQ(PictureBytes(image, BytesPerPixel(c.format)), c.pixels);
        // Only P8 results carry a palette.
        EXPECT_EQ(image.Palette != nullptr, c.format == D3DFMT_P8);
    }
}

TEST(PngReader, PaletteTakesAlphasFromTrnsAndFillsTheRestWithWhite) {
    // This is a 4-bit palette picture: the bytes 0x01 and 0x2F hold the indexes 0, 1, 2 and 15.
    PngSpec spec = {4, 1, 4, PNG_COLOR_TYPE_PALETTE, {0x01, 0x2F}};
    for (int i = 0; i < 16; ++i) spec.palette.push_back({(BYTE)(i * 16), (BYTE)(i + 1), (BYTE)(255 - i)});
    spec.paletteAlphas = {0, 100, 200};
    std::vector<BYTE> file = EncodePng(spec);
    DecodedImage image;
    ASSERT_EQ(image.ReadPng(file.data(), (UINT)file.size()), S_OK);
    ASSERT_EQ(image.Format, D3DFMT_P8);
    EXPECT_EQ(PictureBytes(image, 1), std::vector<BYTE>({0, 1, 2, 15}));
    ASSERT_NE(image.Palette, nullptr);
    EXPECT_TRUE(image.OwnsPalette);
    // The palette always has 256 entries. The first 16 come from PLTE, with alpha taken from tRNS
    // for the first three and 255 for the rest.
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        const PALETTEENTRY& entry = image.Palette[i];
        if (i < 16) {
            EXPECT_EQ(entry.peRed, i * 16);
            EXPECT_EQ(entry.peGreen, i + 1);
            EXPECT_EQ(entry.peBlue, 255 - i);
            EXPECT_EQ(entry.peFlags, i < 3 ? spec.paletteAlphas[i] : 255);
        } else {
            // The AND of the four bytes is 0xFF only when each one is 255, which means opaque
            // white.
            EXPECT_EQ(entry.peRed & entry.peGreen & entry.peBlue & entry.peFlags, 0xFF);
        }
    }
}

// A file gamma of 0.5 against the screen's 2.2: exponent 1 / 1.1, applied once,
// to palette colours and pixels alike; an sRGB chunk asks for no correction.
TEST(PngReader, GammaCorrectsColoursExactlyOnce) {
    // Worked example with the exponent 1/1.1: 64/255 raised to it is about 0.285, and times 255
    // that gives 73. 128 gives 136, while 0 and 255 map to themselves.
    const std::vector<BYTE> corrected = {73, 136, 0, 255};
    const std::vector<BYTE> unchanged = {64, 128, 0, 255};
    struct Case {
        const char* name;
        int colourType;
        double gamma;
        bool srgb;
        const std::vector<BYTE>& expected;
    };
    const Case cases[] = {
        {"palette with gAMA", PNG_COLOR_TYPE_PALETTE, 0.5, false, corrected},
        {"palette with gAMA and sRGB", PNG_COLOR_TYPE_PALETTE, 0.5, true, unchanged},
        {"palette without gAMA", PNG_COLOR_TYPE_PALETTE, 0, false, unchanged},
        {"RGB with gAMA", PNG_COLOR_TYPE_RGB, 0.5, false, corrected},
        {"RGB with gAMA and sRGB", PNG_COLOR_TYPE_RGB, 0.5, true, unchanged},
        {"grey with gAMA", PNG_COLOR_TYPE_GRAY, 0.5, false, corrected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngSpec spec = {4, 1, 8, c.colourType, {}};
        if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
            spec.rows = {0, 1, 2, 3};
            // Palette pictures keep the grey levels in PLTE and index them 0..3, so the correction
            // must reach the palette, not the indexes.
            for (BYTE v : unchanged) spec.palette.push_back({v, v, v});
        } else {
            for (BYTE v : unchanged)
                spec.rows.insert(spec.rows.end(), c.colourType == PNG_COLOR_TYPE_RGB ? 3 : 1, v);
        }
        spec.gamma = c.gamma;
        std::vector<BYTE> file = EncodePng(spec);
        // The sRGB chunk is added after encoding because the spec has no sRGB field; its one data
        // byte is the rendering intent.
        if (c.srgb) InsertChunkAfterHeader(file, "sRGB", {0});
        DecodedImage image;
        ASSERT_EQ(image.ReadPng(file.data(), (UINT)file.size()), S_OK);
        std::vector<BYTE> values;
        for (int x = 0; x < 4; ++x) {
            // For P8, this reads red from the palette entry. Otherwise it reads the first byte of
            // the pixel, which is blue for the 32-bit formats; all channels are equal here anyway.
            if (image.Format == D3DFMT_P8)
                values.push_back(image.Palette[image.Pixels[x]].peRed);
            else
                values.push_back(image.Pixels[x * BytesPerPixel(image.Format)]);
        }
        EXPECT_EQ(values, c.expected);
    }
}

TEST(PngReader, InterlacedDecodesLikeItsTwin) {
    struct Case {
        int bitDepth, colourType, channels;
    };
    const Case cases[] = {{8, PNG_COLOR_TYPE_RGB_ALPHA, 4}, {16, PNG_COLOR_TYPE_RGB, 3}, {2, PNG_COLOR_TYPE_PALETTE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colourType);
        PngSpec spec = {13, 11, c.bitDepth, c.colourType, {}};
        // The packed row size is rounded up to whole bytes: RGBA 8 gives 52, RGB 16 gives 78, and
        // 2-bit palette gives (26 + 7) / 8 = 4.
        size_t rowBytes = (13 * c.channels * c.bitDepth + 7) / 8;
        for (size_t i = 0; i < rowBytes * 11; ++i) spec.rows.push_back((BYTE)(i * 37 + i / 7));
        // Four entries cover every 2-bit index the fill pattern can produce.
        if (c.colourType == PNG_COLOR_TYPE_PALETTE) spec.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
        std::vector<BYTE> plain = EncodePng(spec);
        spec.interlaced = true;
        // The spec and rows stay the same and only the Adam7 flag changes, so the decoded bytes
        // must match exactly.
        std::vector<BYTE> interlaced = EncodePng(spec);
        DecodedImage a, b;
        ASSERT_EQ(a.ReadPng(plain.data(), (UINT)plain.size()), S_OK);
        ASSERT_EQ(b.ReadPng(interlaced.data(), (UINT)interlaced.size()), S_OK);
        EXPECT_EQ(a.Format, b.Format);
        EXPECT_EQ(PictureBytes(a, BytesPerPixel(a.Format)), PictureBytes(b, BytesPerPixel(b.Format)));
    }
}

TEST(PngReader, RefusesBrokenOrForeignData) {
    PngSpec spec = {32, 32, 8, PNG_COLOR_TYPE_RGB, std::vector<BYTE>(32 * 32 * 3)};
    for (size_t i = 0; i < spec.rows.size(); ++i) spec.rows[i] = (BYTE)(i * 131 / 7);
    std::vector<BYTE> file = EncodePng(spec);
    std::vector<BYTE> badCrc = file;
    // Offset 29 is the first byte of IHDR's CRC; flipping one bit makes it disagree with the
    // header.
    badCrc[8 + 8 + 13] ^= 1;  // IHDR's CRC
    std::vector<BYTE> zeroWidth = file;
    SetHeaderSize(zeroWidth, 0, 32);
    std::vector<BYTE> huge = file;
    // 900000 x 900000 pixels at 3 bytes each is far beyond any 32-bit size.
    SetHeaderSize(huge, 900000, 900000);  // within libpng's limits, beyond 32-bit buffer sizes
    const BYTE jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
    struct Case {
        const char* name;
        const BYTE* data;
        size_t size;
    };
    // The last cut drops the 12-byte IEND chunk and two more bytes, so it stops inside the CRC of
    // the chunk before it.
    const Case cases[] = {
        {"JPEG data", jpeg, sizeof(jpeg)},
        {"empty", file.data(), 0},
        {"half a signature", file.data(), 4},
        {"signature only", file.data(), 8},
        {"cut inside the header", file.data(), 20},
        {"cut inside the image data", file.data(), file.size() / 2},
        {"cut inside the last image data CRC", file.data(), file.size() - 12 - 2},
        {"header CRC wrong", badCrc.data(), badCrc.size()},
        {"header with zero width", zeroWidth.data(), zeroWidth.size()},
        {"too large", huge.data(), huge.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image;
        EXPECT_EQ(image.ReadPng(c.data, (UINT)c.size), E_FAIL);
    }
}

TEST(PngReader, CorpusFilesNeverCrash) {
    // Only .png files are read, each one through ReadPng.
    CorpusRun run = RunCorpus({".png"}, &DecodedImage::ReadPng);
    if (run.files == 0) GTEST_SKIP() << "image corpus not found";
    // Pillow reads one file despite its bad image data CRC.
    EXPECT_EQ(run.refusedButPillowReads, std::vector<std::string>({"pngsuite/xcsn0g01.png"}));
    // Neither the end chunk nor text chunks are read: all pixels are there.
    EXPECT_EQ(run.acceptedButPillowRefuses,
              std::vector<std::string>({"pillow/png/png_decompression_dos.png", "pillow/png/truncated_end_chunk.png"}));
}

}  // namespace
