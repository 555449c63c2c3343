// Every prefix of a valid file of each format and variant is either decoded
// into a whole record or refused cleanly: no read past the prefix, nothing left
// allocated, ImageInfo untouched on refusal.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfxlib/texture/decoded_image.h"
#include "tests/decode/record_check.h"
#include "tests/robustness/format_fixtures.h"

namespace {

// Decodes the first `size` bytes from a buffer of exactly that size, so that
// the sanitizer sees any read past the prefix.
void DecodePrefix(const FormatFixture& fixture, size_t size) {
    static const BYTE empty = 0;
    std::vector<BYTE> prefix(fixture.bytes.begin(), fixture.bytes.begin() + size);
    std::string name = fixture.name + ", first " + std::to_string(size) + " bytes";
    DecodedImage image;
    const ImageInfo untouched = {11, 22, 33, 44, (D3DFORMAT)55};
    ImageInfo info = untouched;
    HRESULT hr = image.Decode(size ? prefix.data() : &empty, (UINT)size, &info);
    if (hr == S_OK) {
        CheckRecord(&image, prefix, name);
        EXPECT_EQ(info.Width, (UINT)image.Rect.right) << name;
        EXPECT_EQ(info.Height, (UINT)image.Rect.bottom) << name;
        EXPECT_EQ(info.Format, image.Format) << name;
        return;
    }
    EXPECT_EQ(hr, GFXERR_INVALIDDATA) << name;
    EXPECT_EQ(0, std::memcmp(&info, &untouched, sizeof(info))) << name;
    EXPECT_EQ(image.Pixels, nullptr) << name;
    EXPECT_EQ(image.Palette, nullptr) << name;
    EXPECT_EQ(image.NextLevel, nullptr) << name;
    EXPECT_EQ(image.NextFace, nullptr) << name;
}

// Every prefix of a small file; for larger ones the headers byte by byte,
// then a stride through the body, and the last bytes one by one again.
void CheckEveryPrefix(const std::vector<FormatFixture>& fixtures) {
    for (const FormatFixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        size_t size = fixture.bytes.size();
        ASSERT_LT(size, 8192u) << "keep fixtures small";
        {
            DecodedImage whole;
            ASSERT_EQ(whole.Decode(fixture.bytes.data(), (UINT)size, nullptr), S_OK);
            EXPECT_EQ(whole.Format, fixture.format);
        }
        size_t stride = size / 512 + 1;
        for (size_t n = 0; n <= size; ++n)
            if (n < 400 || n + 24 > size || n % stride == 0) DecodePrefix(fixture, n);
    }
}

TEST(Truncation, BmpAndDibPrefixesDecodeOrRefuseCleanly) { CheckEveryPrefix(BmpFixtures()); }
TEST(Truncation, TgaPrefixesDecodeOrRefuseCleanly) { CheckEveryPrefix(TgaFixtures()); }
TEST(Truncation, PpmPrefixesDecodeOrRefuseCleanly) { CheckEveryPrefix(PpmFixtures()); }
TEST(Truncation, DdsPrefixesDecodeOrRefuseCleanly) { CheckEveryPrefix(DdsFixtures()); }
TEST(Truncation, JpegPrefixesDecodeOrRefuseCleanly) { CheckEveryPrefix(JpegFixtures()); }
TEST(Truncation, PngPrefixesDecodeOrRefuseCleanly) { CheckEveryPrefix(PngFixtures()); }

}  // namespace
