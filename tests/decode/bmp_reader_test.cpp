/*
 * Runs DecodedImage's ReadBmpFile and ReadDib over BMP files and bare DIBs built in code by the
 * bmp_fixtures helpers. Each test checks the returned HRESULT and, on success, the chosen D3D
 * format, the Pitch, the row order and whether the image owns or borrows its pixels and palette.
 * The refusal table patches one field of a valid header at a time. The success tests cover palette
 * filling, flipping of bottom-up rows, in-place use of top-down data, unpacking of 1- and 4-bit
 * pixels, bit-field masks and RLE8/RLE4 streams. Row and FullRow read output rows by stepping
 * Pixels by Pitch, top row first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfxlib/texture/decoded_image.h"
#include "tests/decode/bmp_fixtures.h"

namespace {

// Copies the first `bytes` bytes of output row y, counted from the top, by stepping Pitch bytes
// per row from Pixels.
std::vector<uint8_t> Row(const DecodedImage& image, int y, size_t bytes) {
    const BYTE* row = image.Pixels + (size_t)y * image.Pitch;
    return std::vector<uint8_t>(row, row + bytes);
}

// Bytes of an output row across the whole pitch, padding included.
std::vector<uint8_t> FullRow(const DecodedImage& image, int y) { return Row(image, y, image.Pitch); }

// One malformed input and the HRESULT the reader must return for it; isFile picks ReadBmpFile
// rather than ReadDib.
struct Refusal {
    const char* name;
    FixtureBytes file;  // a BMP file when isFile, else a bare DIB
    bool isFile;
    HRESULT expected;
};

// valid24 is a 40-byte header plus one 24-bit pixel padded to 4 bytes. Each variant below patches
// one field of it.
TEST(BmpReader, RefusesBrokenHeaders) {
    const FixtureBytes valid24 = InfoHeader(1, 1, 24, BI_RGB).Fill(4, 7);
    FixtureBytes bigFileSize = BmpFile(valid24);
    // bfSize, at offset 2 of the file header, is set one byte past the real file length.
    bigFileSize.PatchU32(2, bigFileSize.Size() + 1);
    FixtureBytes smallHeaderSize = valid24;
    smallHeaderSize.PatchU32(0, 39);
    FixtureBytes planes2 = valid24;
    // A 32-bit write at offset 12 spans biPlanes and biBitCount, so one little-endian patch sets
    // both.
    planes2.PatchU32(12, 0x00180002);  // planes 2, 24 bits
    FixtureBytes width0 = valid24;
    width0.PatchU32(4, 0);
    FixtureBytes negativeWidth = valid24;
    // The all-ones width reads as -1 as a signed 32-bit value.
    negativeWidth.PatchU32(4, 0xFFFFFFFF);

    // BI_JPEG and BI_PNG give E_NOTIMPL and every other refusal gives E_FAIL. For example, 2 rows
    // of a 2-wide 24-bit picture need 2×8 = 16 bytes but get 13, and the top-down 32-bit case gets
    // 15 bytes of 16. The short file has 13 bytes against a 14-byte header, and the short DIB has
    // 39 bytes.
    const Refusal cases[] = {
        {"file shorter than its header", FixtureBytes().Text("BM").Fill(11, 0), true, E_FAIL},
        {"no BM", FixtureBytes().Text("BA").U32(14 + valid24.Size()).Fill(8, 0).Append(valid24), true,
         E_FAIL},
        {"bfSize above the data", bigFileSize, true, E_FAIL},
        {"DIB below 40 bytes", FixtureBytes().U32(40).Fill(35, 0), false, E_FAIL},
        {"biSize below 40", smallHeaderSize, false, E_FAIL},
        {"colour table longer than the data", InfoHeader(1, 1, 8, BI_RGB, 2).Append(ColourTable(1)), false,
         E_FAIL},
        {"planes not 1", planes2, false, E_FAIL},
        {"top-down RLE8", InfoHeader(1, -1, 8, BI_RLE8, 1).Append(ColourTable(1)).Bytes({0, 1}), false,
         E_FAIL},
        {"BI_JPEG", InfoHeader(1, 1, 0, BI_JPEG).Fill(8, 0), false, E_NOTIMPL},
        {"BI_PNG", InfoHeader(1, 1, 0, BI_PNG).Fill(8, 0), false, E_NOTIMPL},
        {"2 bits per pixel", InfoHeader(1, 1, 2, BI_RGB).Append(ColourTable(4)).Fill(4, 0), false, E_FAIL},
        {"bit fields with a 40-byte header", InfoHeader(1, 1, 16, BI_BITFIELDS).U32(0xF800).U32(0x7E0).U32(0x1F).Fill(4, 0),
         false, E_FAIL},
        {"bit fields not in the table",
         InfoHeader(1, 1, 16, BI_BITFIELDS, 0, 108, {0x7C00, 0x3E0, 0x1F, 0x4000}).Fill(4, 0), false, E_FAIL},
        {"bit fields with 8 bits",
         InfoHeader(1, 1, 8, BI_BITFIELDS, 1, 108, {0xE0, 0x1C, 3, 0}).Append(ColourTable(1)).Fill(4, 0),
         false, E_FAIL},
        {"width 0", width0, false, E_FAIL},
        {"negative width", negativeWidth, false, E_FAIL},
        {"height 0", InfoHeader(1, 0, 24, BI_RGB), false, E_FAIL},
        {"rows past the data", InfoHeader(2, 2, 24, BI_RGB).Fill(8 + 5, 0), false, E_FAIL},
        {"top-down rows past the data", InfoHeader(2, -2, 32, BI_RGB).Fill(15, 0), false, E_FAIL},
        {"more than 32 bits of pixels", InfoHeader(0x40000000, 2, 32, BI_RLE8).Bytes({0, 1}), false, E_FAIL},
        {"most negative height", InfoHeader(1, INT32_MIN, 8, BI_RGB, 1).Append(ColourTable(1)).Fill(8, 0), false,
         E_FAIL},
    };
    for (const Refusal& c : cases) {
        DecodedImage image;
        const HRESULT hr = c.isFile ? image.ReadBmpFile(c.file.Data(), c.file.Size())
                                    : image.ReadDib(c.file.Data(), c.file.Size());
        EXPECT_EQ(hr, c.expected) << c.name;
    }
}

// The file table stores blue, green, red and a reserved byte. The reader returns red 3i, green 2i
// and blue i with flags 0xFF, so the reserved 0x55 is not copied; entry 5, for example, reads 15,
// 10, 5, 0xFF. Pixel 15 still decodes with bfOffBits at 9999, so here the pixels are found right
// after the table.
TEST(BmpReader, PaletteTakesFileColoursAndFillsTheRestWithOpaqueWhite) {
    // 8 bits, biClrUsed 16, one pixel of index 15; bfOffBits points nowhere useful.
    const FixtureBytes file = BmpFile(InfoHeader(1, 1, 8, BI_RGB, 16).Append(ColourTable(16)).Bytes({15, 0, 0, 0}), 9999);
    DecodedImage image;
    ASSERT_EQ(image.ReadBmpFile(file.Data(), file.Size()), S_OK);
    EXPECT_EQ(image.Format, D3DFMT_P8);
    ASSERT_TRUE(image.Palette);
    EXPECT_TRUE(image.OwnsPalette);
    for (int i = 0; i < 256; i++) {
        const PALETTEENTRY& e = image.Palette[i];
        const std::vector<int> got = {e.peRed, e.peGreen, e.peBlue, e.peFlags};
        const std::vector<int> want = i < 16 ? std::vector<int>{3 * i, 2 * i, i, 0xFF} : std::vector<int>{255, 255, 255, 255};
        ASSERT_EQ(got, want) << "entry " << i;
    }
    EXPECT_EQ(image.Pixels[0], 15);
}

// biClrUsed 300 makes the reader skip 300×4 table bytes to reach the pixels while keeping only 256
// entries. Entry 255 still holds the file's blue value 255 with flags 0xFF.
TEST(BmpReader, OversizeColourTableKeeps256EntriesAndFindsThePixelsAfterIt) {
    const FixtureBytes dib = InfoHeader(2, 1, 8, BI_RGB, 300).Append(ColourTable(300)).Bytes({1, 255, 0, 0});
    DecodedImage image;
    ASSERT_EQ(image.ReadDib(dib.Data(), dib.Size()), S_OK);
    EXPECT_EQ(Row(image, 0, 2), (std::vector<uint8_t>{1, 255}));
    EXPECT_EQ(image.Palette[255].peBlue, 255);
    EXPECT_EQ(image.Palette[255].peFlags, 0xFF);
}

// 3 pixels × 3 bytes = 9, padded to 12 in both file and output. The output is owned and top row
// first, and the 0xEE padding comes out as 0, so padding is zeroed rather than copied.
TEST(BmpReader, BottomUp24BitsIsFlippedIntoPaddedRows) {
    // Width 3: file stride 12 = pitch. File rows are bottom first.
    FixtureBytes dib = InfoHeader(3, 2, 24, BI_RGB);
    dib.Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE});         // bottom row
    dib.Bytes({11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE, 0xEE});  // top row
    DecodedImage image;
    ASSERT_EQ(image.ReadDib(dib.Data(), dib.Size()), S_OK);
    EXPECT_EQ(image.Format, D3DFMT_R8G8B8);
    EXPECT_EQ(image.Pitch, 12u);
    EXPECT_TRUE(image.OwnsPixels);
    EXPECT_EQ(image.Rect.right, 3);
    EXPECT_EQ(image.Rect.bottom, 2);
    EXPECT_EQ(FullRow(image, 0), (std::vector<uint8_t>{11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0}));
    EXPECT_EQ(FullRow(image, 1), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
}

// With a negative height, 8-, 16- and 32-bit pictures keep Pixels pointing into the caller's
// buffer at the pixel data, so the buffer must outlive the image. Two pixels give a pitch of 4 at
// 8 and 16 bits and 8 at 32 bits. A 16-bit BI_RGB picture maps to X1R5G5B5.
TEST(BmpReader, TopDownPicturesOf8BitsOrMoreAreUsedInPlace) {
    struct Case {
        uint16_t bits;
        D3DFORMAT format;
        UINT pitch;
    };
    for (const Case& c : {Case{8, D3DFMT_P8, 4}, Case{16, D3DFMT_X1R5G5B5, 4}, Case{32, D3DFMT_X8R8G8B8, 8}}) {
        FixtureBytes dib = InfoHeader(2, -2, c.bits, BI_RGB, c.bits == 8 ? 1 : 0);
        if (c.bits == 8) dib.Append(ColourTable(1));
        // Pixel data starts right after the header and, for 8 bits, the one-entry table.
        const uint32_t offset = dib.Size();
        dib.Fill(2 * c.pitch, 0x5A);
        DecodedImage image;
        ASSERT_EQ(image.ReadDib(dib.Data(), dib.Size()), S_OK) << c.bits;
        EXPECT_EQ(image.Format, c.format);
        EXPECT_EQ(image.Pitch, c.pitch);
        EXPECT_FALSE(image.OwnsPixels);
        EXPECT_EQ(image.Pixels, dib.Data() + offset);
        EXPECT_EQ(image.Rect.bottom, 2);
    }
}

// File rows are padded to 4 bytes: 10 one-bit pixels take 2 bytes and pad to 4, and 9 four-bit
// pixels take 5 bytes and pad to 8. The output pitch is the width rounded up to 4, so 10 and 9
// give 12. 0xA5 0x40 unpacks high bit first to 1,0,1,0,0,1,0,1 then 0,1. The first file row of a
// bottom-up picture becomes the last output row.
TEST(BmpReader, LowBitCountsAreUnpackedOneIndexPerByte) {
    struct Case {
        const char* name;
        int32_t width, height;
        uint16_t bits;
        std::vector<uint8_t> fileRows;  // in file order
        UINT pitch;
        std::vector<std::vector<uint8_t>> rows;  // output, top first, `width` bytes each
    };
    const Case cases[] = {
        {"1 bit, width 1: stride 4", 1, 2, 1, {0x80, 9, 9, 9, 0x00, 9, 9, 9}, 4, {{0}, {1}}},
        {"1 bit, width 10, most significant bit first", 10, 1, 1, {0xA5, 0x40, 0, 0}, 12,
         {{1, 0, 1, 0, 0, 1, 0, 1, 0, 1}}},
        {"4 bits, width 9: stride 8", 9, 2, 4, {0x12, 0x34, 0x56, 0x78, 0x9A, 9, 9, 9, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 9, 9, 9},
         12, {{15, 14, 13, 12, 11, 10, 9, 8, 7}, {1, 2, 3, 4, 5, 6, 7, 8, 9}}},
        {"4 bits top-down keeps row order", 2, -2, 4, {0x12, 0, 0, 0, 0x34, 0, 0, 0}, 4, {{1, 2}, {3, 4}}},
    };
    for (const Case& c : cases) {
        // The table has 2^bits entries, so every index in the rows is in range.
        FixtureBytes dib = InfoHeader(c.width, c.height, c.bits, BI_RGB).Append(ColourTable(1u << c.bits));
        for (uint8_t b : c.fileRows) dib.U8(b);
        DecodedImage image;
        ASSERT_EQ(image.ReadDib(dib.Data(), dib.Size()), S_OK) << c.name;
        EXPECT_EQ(image.Format, D3DFMT_P8) << c.name;
        EXPECT_EQ(image.Pitch, c.pitch) << c.name;
        EXPECT_TRUE(image.OwnsPixels) << c.name;
        for (size_t y = 0; y < c.rows.size(); y++) EXPECT_EQ(Row(image, (int)y, c.width), c.rows[y]) << c.name;
    }
}

// The masks in a 108-byte header choose the format. A 1-pixel row is 4 bytes at 16, 24 and 32
// bits, so file row 0 starts at 108 and row 1 at 112. Because the picture is bottom-up, output row
// 0 comes from offset 112.
TEST(BmpReader, BitFieldMasksChooseTheFormat) {
    struct Case {
        uint16_t bits;
        std::array<uint32_t, 4> masks;
        D3DFORMAT format;
    };
    const Case cases[] = {
        {32, {0xFF0000, 0xFF00, 0xFF, 0}, D3DFMT_X8R8G8B8},
        {32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, D3DFMT_A8R8G8B8},
        {24, {0xFF0000, 0xFF00, 0xFF, 0}, D3DFMT_R8G8B8},
        {16, {0xFF, 0xFF, 0xFF, 0xFF00}, D3DFMT_A8L8},
        {16, {0xF800, 0x7E0, 0x1F, 0}, D3DFMT_R5G6B5},
        {16, {0x7C00, 0x3E0, 0x1F, 0}, D3DFMT_X1R5G5B5},
        {16, {0x7C00, 0x3E0, 0x1F, 0x8000}, D3DFMT_A1R5G5B5},
        {16, {0xF00, 0xF0, 0xF, 0xF000}, D3DFMT_A4R4G4B4},
        {16, {0xE0, 0x1C, 3, 0xFF00}, D3DFMT_A8R3G3B2},
    };
    for (const Case& c : cases) {
        // Bottom-up, two rows: copied and flipped unchanged.
        FixtureBytes dib = InfoHeader(1, 2, c.bits, BI_BITFIELDS, 0, 108, c.masks);
        dib.Bytes({1, 2, 3, 4}).Bytes({5, 6, 7, 8});
        DecodedImage image;
        ASSERT_EQ(image.ReadDib(dib.Data(), dib.Size()), S_OK) << c.format;
        EXPECT_EQ(image.Format, c.format);
        const size_t bytes = c.bits / 8;
        EXPECT_EQ(Row(image, 0, bytes), std::vector<uint8_t>(dib.Data() + 112, dib.Data() + 112 + bytes));
        EXPECT_EQ(Row(image, 1, bytes), std::vector<uint8_t>(dib.Data() + 108, dib.Data() + 108 + bytes));
    }
}

// Run-length pictures: 4 wide and 3 high, index 0 where the stream writes nothing.
struct RleCase {
    const char* name;
    uint32_t compression;
    // Bytes written straight after the colour table as the compressed pixel data.
    std::vector<uint8_t> stream;
    std::vector<std::vector<uint8_t>> rows;  // top first
};

// RLE pictures decode bottom-up, so the stream's first row is output row 2. In the first case, 3,7
// writes three 7s, 0,0 moves to the next row up, 2,8 writes two 8s and 0,1 ends. A delta 0,2,dx,dy
// moves right dx and up dy. Clipping also drops the run 1,4 that follows, since it starts past the
// row end. An end of line or a delta above the top row stops decoding but still returns S_OK.
TEST(BmpReader, RunLengthCommands) {
    const RleCase cases[] = {
        {"RLE8 encoded runs and end of line", BI_RLE8, {3, 7, 0, 0, 2, 8, 0, 1},
         {{0, 0, 0, 0}, {8, 8, 0, 0}, {7, 7, 7, 0}}},
        {"RLE8 absolute run of 3 is padded to 4 bytes", BI_RLE8, {0, 3, 1, 2, 3, 0xCC, 1, 9, 0, 1},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 3, 9}}},
        {"RLE8 delta moves right and up", BI_RLE8, {1, 5, 0, 2, 2, 1, 1, 6, 0, 1},
         {{0, 0, 0, 0}, {0, 0, 0, 6}, {5, 0, 0, 0}}},
        {"delta with dy 1 then end of line lands two rows up", BI_RLE8, {0, 2, 1, 1, 0, 0, 1, 4, 0, 1},
         {{4, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"RLE8 run longer than the row is clipped", BI_RLE8, {9, 3, 1, 4, 0, 0, 1, 5, 0, 1},
         {{0, 0, 0, 0}, {5, 0, 0, 0}, {3, 3, 3, 3}}},
        {"RLE4 encoded run alternates nibbles", BI_RLE4, {3, 0x12, 0, 1}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 1, 0}}},
        {"RLE4 absolute run of 3 takes 2 bytes", BI_RLE4, {0, 3, 0x12, 0x3F, 1, 0x99, 0, 1},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 3, 9}}},
        {"RLE4 absolute run of 5 takes 4 bytes", BI_RLE4, {0, 5, 0x12, 0x34, 0x5F, 0xEE, 0, 0, 1, 0x77, 0, 1},
         {{0, 0, 0, 0}, {7, 0, 0, 0}, {1, 2, 3, 4}}},
        {"stream cut short keeps what was decoded", BI_RLE8, {2, 4, 0, 3, 1, 2}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {4, 4, 1, 2}}},
        {"end of line above the top row ends decoding", BI_RLE8, {0, 0, 0, 0, 1, 1, 0, 0, 1, 2},
         {{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"delta beyond the top ends decoding", BI_RLE8, {0, 2, 200, 200, 1, 1}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    for (const RleCase& c : cases) {
        // RLE8 pictures are 8-bit with 256 table entries; RLE4 pictures are 4-bit with 16.
        FixtureBytes dib = InfoHeader(4, 3, c.compression == BI_RLE8 ? 8 : 4, c.compression).Append(
            ColourTable(c.compression == BI_RLE8 ? 256 : 16));
        for (uint8_t b : c.stream) dib.U8(b);
        DecodedImage image;
        // Every case must succeed, including the streams that are cut short or stopped early.
        ASSERT_EQ(image.ReadDib(dib.Data(), dib.Size()), S_OK) << c.name;
        EXPECT_EQ(image.Format, D3DFMT_P8) << c.name;
        EXPECT_EQ(image.Pitch, 4u) << c.name;
        for (int y = 0; y < 3; y++) EXPECT_EQ(Row(image, y, 4), c.rows[y]) << c.name << " row " << y;
    }
}

}  // namespace
