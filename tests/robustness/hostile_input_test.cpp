// Small hostile files the fuzzers found, each refused or decoded without
// crashing, reading past the data, or spending time and memory out of all
// proportion to the file.
#include <vector>

#include <gtest/gtest.h>

#include "gfxlib/texture/decoded_image.h"
#include "tests/decode/fixture_bytes.h"
#include "tests/decode/jpeg_fixtures.h"

namespace {

// A progressive grey JPEG header claiming 60173 x 65500 pixels with a scan of
// a few bytes. libjpeg would clear an 8 GB coefficient buffer before reading
// the scan.
std::vector<BYTE> ForgedHugeProgressiveJpeg() {
    FixtureBytes f;
    f.Bytes({0xFF, 0xD8});                                                 // SOI
    f.Bytes({0xFF, 0xDB, 0x00, 0x43, 0x00}).Fill(64, 0x10);               // DQT, table 0
    f.Bytes({0xFF, 0xC2, 0x00, 0x0B, 0x08, 0xFF, 0xDC, 0xEB, 0x0D, 0x01,  // SOF2, 65500 rows of 60173
             0x01, 0x11, 0x00});                                          // one component
    f.Bytes({0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01}).Fill(15, 0).U8(0x08);   // DHT: DC table 0, one code
    f.Bytes({0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01,  // SOS: first DC scan
             0x00, 0xFF, 0xFF, 0x54, 0xD9});                              // a few bits, then EOI
    return f.Vector();
}

TEST(HostileInput, JpegClaimingMoreBlocksThanItsDataHasBitsIsRefused) {
    std::vector<BYTE> forged = ForgedHugeProgressiveJpeg();
    DecodedImage image;
    EXPECT_EQ(image.ReadJpeg(forged.data(), (UINT)forged.size()), E_FAIL);
    EXPECT_EQ(image.Pixels, nullptr);

    // Real files sit far from the limit, even a flat picture that compresses
    // to the fewest bits per block.
    for (bool progressive : {false, true}) {
        std::vector<BYTE> flat = EncodeJpeg({512, 512, JCS_GRAYSCALE, progressive, true});
        DecodedImage decoded;
        EXPECT_EQ(decoded.ReadJpeg(flat.data(), (UINT)flat.size()), S_OK) << "progressive " << progressive;
        EXPECT_EQ(decoded.Rect.right, 512);
    }
}

}  // namespace
