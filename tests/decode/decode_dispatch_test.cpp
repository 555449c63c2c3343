/*
 * Tests Decode as the dispatcher over the individual readers. A new record holds nothing, and data
 * no reader accepts returns GFXERR_INVALIDDATA with the record empty and info unwritten. An
 * accepting reader fills info, and a bare DIB decodes like its file form. Buffers a failing reader
 * allocated are freed by Decode. Reset must drop owned buffers and linked records while keeping
 * Format, Pitch and Rect.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gfxlib/texture/decoded_image.h"
#include "tests/decode/bmp_fixtures.h"
#include "tests/decode/tga_fixtures.h"

namespace {

void ExpectHoldsNothing(const DecodedImage& image) {
    EXPECT_EQ(image.Pixels, nullptr);
    EXPECT_EQ(image.Palette, nullptr);
    EXPECT_FALSE(image.OwnsPixels);
    EXPECT_FALSE(image.OwnsPalette);
    EXPECT_EQ(image.NextLevel, nullptr);
    EXPECT_EQ(image.NextFace, nullptr);
}

TEST(DecodeDispatch, NewRecordIsEmpty) {
    DecodedImage image;
    EXPECT_EQ(image.Format, D3DFMT_UNKNOWN);
    ExpectHoldsNothing(image);
}

TEST(DecodeDispatch, DataNoReaderAcceptsLeavesInfoUntouched) {
    const FixtureBytes broken[] = {
        FixtureBytes().Text("Just some words in a text file.\n"),
        // "BM" with a file size above the data: the file reader refuses and nothing else fits.
        FixtureBytes().Text("BM").U32(1000).Fill(60, 0),
    };
    for (const FixtureBytes& data : broken) {
        ImageInfo info;
        // Filling info with 0xAB makes any write by a refusing decode visible.
        std::memset(&info, 0xAB, sizeof(info));
        DecodedImage image;
        EXPECT_EQ(image.Decode(data.Data(), data.Size(), &info), GFXERR_INVALIDDATA);
        for (size_t i = 0; i < sizeof(info); i++) ASSERT_EQ(((const uint8_t*)&info)[i], 0xAB);
        ExpectHoldsNothing(image);
    }
}

TEST(DecodeDispatch, FillsInfoFromTheAcceptingReader) {
    const FixtureBytes file = BmpFile(InfoHeader(3, 2, 24, BI_RGB).Fill(24, 1));
    ImageInfo info;
    std::memset(&info, 0xAB, sizeof(info));
    DecodedImage image;
    ASSERT_EQ(image.Decode(file.Data(), file.Size(), &info), S_OK);
    EXPECT_EQ(info.Width, 3u);
    EXPECT_EQ(info.Height, 2u);
    EXPECT_EQ(info.Depth, 1u);
    EXPECT_EQ(info.MipLevels, 1u);
    EXPECT_EQ(info.Format, D3DFMT_R8G8B8);

    DecodedImage withoutInfo;
    EXPECT_EQ(withoutInfo.Decode(file.Data(), file.Size(), nullptr), S_OK);
}

TEST(DecodeDispatch, BareDibIsTriedLastAndGivesTheSamePicture) {
    // 2x2 at 8 bits with 2 colours; each row is padded to 4 bytes, so 8 pixel bytes.
    const FixtureBytes dib = InfoHeader(2, 2, 8, BI_RGB, 2).Append(ColourTable(2)).Bytes({0, 1, 0, 0, 1, 0, 0, 0});
    const FixtureBytes file = BmpFile(dib);
    DecodedImage fromFile, fromDib;
    ASSERT_EQ(fromFile.Decode(file.Data(), file.Size(), nullptr), S_OK);
    ASSERT_EQ(fromDib.Decode(dib.Data(), dib.Size(), nullptr), S_OK);
    EXPECT_EQ(fromDib.Format, D3DFMT_P8);
    EXPECT_EQ(0, std::memcmp(fromFile.Pixels, fromDib.Pixels, 8));
    // All 256 entries are compared, so the unused ones must match as well.
    EXPECT_EQ(0, std::memcmp(fromFile.Palette, fromDib.Palette, 256 * sizeof(PALETTEENTRY)));
}

TEST(DecodeDispatch, RefusingReaderAfterAllocatingLeavesNothingBehind) {
    // Colour-mapped run-length TGA whose last packet lacks its pixel: palette and
    // pixel buffer were allocated before the refusal.
    FixtureBytes tga = TgaHeader(9, 2, 1, 8, 0, 1, 24, 2).Bytes({1, 2, 3, 4, 5, 6});
    tga.Bytes({0x80, 1});  // the first pixel
    tga.Bytes({0x80});     // header of the second, no pixel
    DecodedImage direct;
    EXPECT_EQ(direct.ReadTga(tga.Data(), tga.Size()), E_FAIL);
    // ReadTga alone still owns its buffer after refusing; only Decode cleans up.
    EXPECT_TRUE(direct.OwnsPixels);  // the reader itself leaves the cleanup to Decode

    DecodedImage image;
    EXPECT_EQ(image.Decode(tga.Data(), tga.Size(), nullptr), GFXERR_INVALIDDATA);
    ExpectHoldsNothing(image);
}

TEST(DecodeDispatch, UndoKeepsFormatPitchAndRectButDropsLinkedRecords) {
    DecodedImage image;
    image.Format = D3DFMT_DXT1;
    image.Pitch = 8;
    image.Rect = RECT{0, 0, 4, 4};
    image.NextLevel = new DecodedImage();
    image.NextLevel->NextLevel = new DecodedImage();
    image.NextFace = new DecodedImage();
    // Deleting NextLevel also frees its own NextLevel through the destructor.
    image.Reset();
    ExpectHoldsNothing(image);
    EXPECT_EQ(image.Format, D3DFMT_DXT1);
    EXPECT_EQ(image.Pitch, 8u);
    EXPECT_EQ(image.Rect.right, 4);
}

}  // namespace
