/*
 * Tests ReadDds on DDS files built by MakeDds: mip chains for uncompressed and DXT data, cube
 * maps, the choice of format from the pixel-format fields, and refusal of short or oversized
 * headers, followed by a run over the corpus. Each accepted level must point straight into the
 * caller's buffer without owning it, so the buffer has to outlive the record. ExpectChain walks
 * one face's NextLevel chain and returns the offset just past its data. Callers use that offset to
 * check that the data ends at the end of the file or where the next face begins.
 */
#include <climits>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "gfxlib/texture/decoded_image.h"
#include "tests/decode/dds_fixtures.h"
#include "tests/decode/jpeg_png_dds_corpus.h"

namespace {

// Expected size of one level and its row pitch; for DXT formats the pitch is the number of bytes
// in one row of 4x4 blocks.
struct Level {
    LONG width, height;
    UINT pitch;
};

// Checks one face's level chain: sizes, pitches and contiguous data from `offset`.
size_t ExpectChain(const DecodedImage* level, const std::vector<BYTE>& file, size_t offset,
                   const std::vector<Level>& expected, D3DFORMAT format) {
    for (const Level& want : expected) {
        EXPECT_NE(level, nullptr);
        // Stops at a missing level instead of dereferencing null, and returns the offset reached
        // so far.
        if (!level) return offset;
        EXPECT_EQ(level->Format, format);
        EXPECT_EQ(level->Rect.left, 0);
        EXPECT_EQ(level->Rect.top, 0);
        EXPECT_EQ(level->Rect.right, want.width);
        EXPECT_EQ(level->Rect.bottom, want.height);
        EXPECT_EQ(level->Pitch, want.pitch);
        EXPECT_EQ(level->Pixels, file.data() + offset);
        EXPECT_FALSE(level->OwnsPixels);
        EXPECT_EQ(level->Palette, nullptr);
        // DXT levels count rows of 4-pixel blocks, so heights 1 and 2 still take one block row; a
        // 2x2 DXT5 level with pitch 16 takes 16 bytes.
        bool dxt = format >= D3DFMT_DXT1 && format <= D3DFMT_DXT5;
        size_t blockRows = dxt ? (want.height + 3) / 4 : want.height;
        offset += want.pitch * blockRows;
        level = level->NextLevel;
    }
    // The chain must end right after the last expected level, with no extra level.
    EXPECT_EQ(level, nullptr);
    return offset;
}

TEST(DdsReader, LevelChainKeepsSidesOfOneAndPointsIntoTheFile) {
    // The mip count of 8 is one more than the halvings of 64 allow, so the last two levels are
    // both 1x1; a side that reaches 1 stays 1 (16 reaches 1 at 4x1, then 2x1).
    DdsHeader h = Header(64, 16, 8);
    std::vector<Level> levels = {{64, 16, 256}, {32, 8, 128}, {16, 4, 64}, {8, 2, 32},
                                 {4, 1, 16},    {2, 1, 8},    {1, 1, 4},   {1, 1, 4}};
    size_t bytes = 0;
    // The file holds exactly the sum of all levels, so a chain that ends at file.size() has used
    // every byte.
    for (const Level& l : levels) bytes += l.pitch * l.height;
    std::vector<BYTE> file = MakeDds(h, bytes);
    DecodedImage image;
    ASSERT_EQ(image.ReadDds(file.data(), (UINT)file.size()), S_OK);
    EXPECT_EQ(ExpectChain(&image, file, 128, levels, D3DFMT_X8R8G8B8), file.size());
    EXPECT_EQ(image.NextFace, nullptr);

    // The same file one byte short is refused.
    DecodedImage shortImage;
    // With the file one byte short, the last 1x1 level lacks a byte of its 4.
    EXPECT_EQ(shortImage.ReadDds(file.data(), (UINT)file.size() - 1), E_FAIL);
}

TEST(DdsReader, Dxt1ChainEndsInOneBlockOfEightBytes) {
    // 256 to 1 in nine halvings; blocks per side are (side + 3) / 4 at 8 bytes each, so sides 4, 2
    // and 1 each take one 8-byte block, and the total is 43704 bytes.
    DdsHeader h = Header(256, 256, 9, D3DFMT_DXT1);
    std::vector<Level> levels;
    size_t bytes = 0;
    for (LONG side = 256; side >= 1; side /= 2) {
        UINT blocks = (UINT)(side + 3) / 4;
        levels.push_back({side, side, blocks * 8});
        bytes += blocks * 8 * blocks;
    }
    std::vector<BYTE> file = MakeDds(h, bytes);
    DecodedImage image;
    ASSERT_EQ(image.ReadDds(file.data(), (UINT)file.size()), S_OK);
    EXPECT_EQ(ExpectChain(&image, file, 128, levels, D3DFMT_DXT1), file.size());
}

TEST(DdsReader, MipCountZeroReadsOneLevel) {
    // A mip count of 0 gives a single level, and the 100 spare bytes after it are allowed.
    DdsHeader h = Header(256, 128, 0);
    std::vector<BYTE> file = MakeDds(h, 256 * 128 * 4 + 100);
    DecodedImage image;
    ASSERT_EQ(image.ReadDds(file.data(), (UINT)file.size()), S_OK);
    ExpectChain(&image, file, 128, {{256, 128, 1024}}, D3DFMT_X8R8G8B8);
}

TEST(DdsReader, CubeMapHangsFiveFacesOnNextFace) {
    DdsHeader h = Header(8, 8, 3, D3DFMT_DXT5);
    h.caps2 = 0x200 | 0xFC00;  // DDSCAPS2_CUBEMAP and all six faces
    // 8x8 DXT5 has 2 blocks per row at 16 bytes, so pitch 32 and 64 bytes; 4x4 and 2x2 each take
    // one 16-byte block, 96 bytes per face.
    std::vector<Level> levels = {{8, 8, 32}, {4, 4, 16}, {2, 2, 16}};
    const size_t faceBytes = 64 + 16 + 16;
    std::vector<BYTE> file = MakeDds(h, 6 * faceBytes);
    DecodedImage image;
    ASSERT_EQ(image.ReadDds(file.data(), (UINT)file.size()), S_OK);
    const DecodedImage* face = &image;
    for (int f = 0; f < 6; ++f) {
        ASSERT_NE(face, nullptr);
        // Faces lie one after another, each with its whole chain, so face f starts at 128 + f *
        // 96.
        EXPECT_EQ(ExpectChain(face, file, 128 + f * faceBytes, levels, D3DFMT_DXT5), 128 + (f + 1) * faceBytes);
        face = face->NextFace;
    }
    EXPECT_EQ(face, nullptr);

    // Some but not all face bits.
    h.caps2 = 0x200 | 0x400;
    std::vector<BYTE> partial = MakeDds(h, 6 * faceBytes);
    DecodedImage refused;
    EXPECT_EQ(refused.ReadDds(partial.data(), (UINT)partial.size()), E_FAIL);
}

struct FormatCase {
    DWORD flags, fourCC, bitCount, greenMask, alphaMask;
    D3DFORMAT expected;  // D3DFMT_UNKNOWN: refused
};

TEST(DdsReader, ChoosesFormatsByTheTable) {
    // A FourCC picks the format whatever the flags say; otherwise bit count, green mask and the
    // alpha flag 0x1 decide, and the alpha mask is only used with that flag (0x40 with 0xFF000000
    // still gives X8R8G8B8).
    const FormatCase cases[] = {
        {0x4, D3DFMT_DXT1, 0, 0, 0, D3DFMT_DXT1},
        {0x0, D3DFMT_DXT2, 0, 0, 0, D3DFMT_DXT2},
        {0x40, D3DFMT_DXT3, 32, 0, 0, D3DFMT_DXT3},  // FourCC wins whatever the flags say
        {0x41, D3DFMT_DXT4, 16, 0x7E0, 0xF000, D3DFMT_DXT4},
        {0x4, D3DFMT_DXT5, 0, 0, 0, D3DFMT_DXT5},
        {0x41, 0, 32, 0xFF00, 0xFF000000, D3DFMT_A8R8G8B8},
        {0x40, 0, 32, 0x1234, 0xFF000000, D3DFMT_X8R8G8B8},
        {0x40, 0, 16, 0x7E0, 0, D3DFMT_R5G6B5},
        {0x40, 0, 16, 0x3E0, 0, D3DFMT_X1R5G5B5},
        {0x41, 0, 16, 0x3E0, 0x8000, D3DFMT_A1R5G5B5},
        {0x41, 0, 16, 0xF0, 0xF000, D3DFMT_A4R4G4B4},
        {0x40, 0, 24, 0xFF00, 0, D3DFMT_UNKNOWN},          // 24-bit RGB
        {0x41, 0, 32, 0xFF00, 0xFF, D3DFMT_UNKNOWN},       // alpha in the low byte
        {0x40, 0, 16, 0xF0, 0, D3DFMT_UNKNOWN},            // 16 bits, unknown green mask
        {0x44, D3DFMT_A8R8G8B8, 32, 0xFF00, 0, D3DFMT_UNKNOWN},  // flags not exactly 0x40
        {0x4, MAKEFOURCC('D', 'X', '1', '0'), 0, 0, 0, D3DFMT_UNKNOWN},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " fourCC " << c.fourCC << " bits " << c.bitCount);
        DdsHeader h = Header(5, 3, 1, c.fourCC);
        h.flags = c.flags;
        h.bitCount = c.bitCount;
        h.greenMask = c.greenMask;
        h.alphaMask = c.alphaMask;
        // 60 bytes covers each accepted case: 32-bit needs 5 * 3 * 4, and DXT needs one block row
        // of 16 or 32 bytes for a height of 3.
        std::vector<BYTE> file = MakeDds(h, 5 * 3 * 4);
        DecodedImage image;
        HRESULT hr = image.ReadDds(file.data(), (UINT)file.size());
        if (c.expected == D3DFMT_UNKNOWN) {
            EXPECT_EQ(hr, E_FAIL);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        EXPECT_EQ(image.Format, c.expected);
        // A width of 5 spans two blocks: 16 bytes per row for DXT1 and 32 for the other DXT
        // formats; uncompressed rows are 5 * bits / 8, e.g. 20 for 32-bit.
        UINT pitch = c.fourCC ? (c.fourCC == D3DFMT_DXT1 ? 16 : 32) : 5 * c.bitCount / 8;
        EXPECT_EQ(image.Pitch, pitch);
    }
}

TEST(DdsReader, RefusesShortOrHostileHeaders) {
    // The default header is 4x4 X8R8G8B8 and needs exactly 64 bytes of data.
    DdsHeader ok;
    std::vector<BYTE> file = MakeDds(ok, 64);
    DecodedImage image;
    ASSERT_EQ(image.ReadDds(file.data(), (UINT)file.size()), S_OK);
    // 127 bytes cuts into the 128-byte header; 3 bytes do not even hold the magic.
    EXPECT_EQ(DecodedImage().ReadDds(file.data(), 127), E_FAIL);
    EXPECT_EQ(DecodedImage().ReadDds(file.data(), 3), E_FAIL);
    std::vector<BYTE> badMagic = file;
    badMagic[3] = 'X';
    EXPECT_EQ(DecodedImage().ReadDds(badMagic.data(), (UINT)badMagic.size()), E_FAIL);

    struct SizeCase {
        UINT width, height, mipCount, bitCount;
        DWORD fourCC;
    };
    // Each case gets only 64 data bytes, so a size computed with wrap-around that fell to 64 or
    // below would pass; each must be refused.
    const SizeCase hostile[] = {
        {0, 4, 1, 32, 0},                        // empty picture
        {4, 0, 1, 32, 0},
        {0x40000000, 4, 1, 32, 0},               // pitch 2^32 would wrap to 0
        {0x80000000, 1, 1, 16, 0},               // side beyond the rectangle's range
        {0x7FFFFFFF, 0x7FFFFFFF, 1, 32, 0},      // level size beyond 32 bits
        {0xFFFFFFFF, 0xFFFFFFFF, 32, 0, D3DFMT_DXT5},
        {1, 1, 0xFFFFFFFF, 32, 0},               // endless chain of 1x1 levels
    };
    for (const SizeCase& c : hostile) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " levels " << c.mipCount);
        DdsHeader h = Header(c.width, c.height, c.mipCount, c.fourCC);
        h.bitCount = c.bitCount;
        // The green mask makes 16-bit cases R5G6B5 and the others X8R8G8B8, so the format is never
        // the reason for refusal.
        h.greenMask = c.bitCount == 16 ? 0x7E0 : 0xFF00;
        std::vector<BYTE> bytes = MakeDds(h, 64);
        DecodedImage refused;
        EXPECT_EQ(refused.ReadDds(bytes.data(), (UINT)bytes.size()), E_FAIL);
    }
}

}  // namespace

namespace {

TEST(DdsReader, CorpusFilesNeverCrash) {
    // The member-function pointer lets the shared corpus runner call ReadDds directly; no Pillow
    // modes are ignored.
    CorpusRun run = RunCorpus({".dds"}, &DecodedImage::ReadDds);
    if (run.files == 0) GTEST_SKIP() << "image corpus not found";
    // At least one corpus DDS must be accepted, not merely survive.
    EXPECT_GT(run.accepted, 0);
}

}  // namespace
