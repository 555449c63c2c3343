/*
 * Checks the JPEG reader of DecodedImage against libjpeg itself. Each file made by EncodeJpeg is
 * decoded twice, once by ReadJpeg and once by a plain libjpeg pass, and the samples must match
 * byte for byte once the Direct3D layout is unpacked. Colour pictures must come out as X8R8G8B8
 * with a zero fourth byte, and grey ones as L8 with an unrounded pitch. Progressive files must
 * equal their baseline twins, and damaged, foreign, CMYK or oversized input must give E_FAIL. An
 * optional corpus run compares what is accepted with what Pillow reads.
 */
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <gtest/gtest.h>

#include "gfxlib/texture/decoded_image.h"
#include "tests/decode/jpeg_fixtures.h"
#include "tests/decode/jpeg_png_dds_corpus.h"

namespace {

// libjpeg's own decode with its defaults: grey or red, green, blue samples.
std::vector<BYTE> ReferenceDecode(const std::vector<BYTE>& file) {
    // This runs only on files EncodeJpeg has just written, so the default error manager is kept
    // and no decode failure is expected.
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    // Rows are packed with no padding: a 100-wide RGB picture gives 300 bytes a row, and a 33-wide
    // grey one gives 33.
    size_t rowBytes = cinfo.output_width * cinfo.output_components;
    std::vector<BYTE> samples(rowBytes * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each call reads one scanline into the row libjpeg reports as next, so the buffer fills
        // from top to bottom.
        JSAMPROW rows[1] = {samples.data() + cinfo.output_scanline * rowBytes};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return samples;
}

// The decoded record as grey or red, green, blue samples, checking the unused byte.
std::vector<BYTE> Samples(const DecodedImage& image) {
    std::vector<BYTE> samples;
    for (LONG y = 0; y < image.Rect.bottom; ++y) {
        const BYTE* row = image.Pixels + y * image.Pitch;
        for (LONG x = 0; x < image.Rect.right; ++x) {
            // Grey pictures give one byte a pixel. Any other format is read as four bytes stored
            // blue, green, red, then an unused byte, and is reordered to libjpeg's red, green,
            // blue.
            if (image.Format == D3DFMT_L8) {
                samples.push_back(row[x]);
                continue;
            }
            const BYTE* bgrx = row + 4 * x;
            samples.insert(samples.end(), {bgrx[2], bgrx[1], bgrx[0]});
            // ADD_FAILURE is used instead of an assertion, so the loop still returns the samples
            // and the comparison still runs.
            if (bgrx[3] != 0) ADD_FAILURE() << "top byte " << int(bgrx[3]) << " at " << x << "," << y;
        }
    }
    return samples;
}

TEST(JpegReader, DecodesLikeLibjpegIntoTheDirect3DLayout) {
    struct Case {
        JpegSpec spec;
        D3DFORMAT format;
        UINT pitch;
    };
    // Colour pitches are four bytes a pixel, so 100 x 4 = 400 and 37 x 4 = 148. Grey pitches equal
    // the width exactly.
    const Case cases[] = {
        {{100, 75, JCS_RGB, false}, D3DFMT_X8R8G8B8, 400},
        {{33, 7, JCS_GRAYSCALE, false}, D3DFMT_L8, 33},  // no rounding of the pitch
        {{1, 1, JCS_RGB, false}, D3DFMT_X8R8G8B8, 4},
        {{37, 41, JCS_RGB, true}, D3DFMT_X8R8G8B8, 148},
        {{37, 41, JCS_GRAYSCALE, true}, D3DFMT_L8, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spec.width << "x" << c.spec.height << " format " << c.format
                                        << (c.spec.progressive ? " progressive" : ""));
        std::vector<BYTE> file = EncodeJpeg(c.spec);
        DecodedImage image;
        ASSERT_EQ(image.ReadJpeg(file.data(), (UINT)file.size()), S_OK);
        EXPECT_EQ(image.Format, c.format);
        EXPECT_EQ(image.Pitch, c.pitch);
        EXPECT_EQ(image.Rect.left, 0);
        EXPECT_EQ(image.Rect.top, 0);
        EXPECT_EQ(image.Rect.right, c.spec.width);
        EXPECT_EQ(image.Rect.bottom, c.spec.height);
        EXPECT_TRUE(image.OwnsPixels);
        EXPECT_EQ(image.Palette, nullptr);
        // Both sides decode the same file, so any difference lies in the reader's decoding or
        // repacking, not in the encoder.
        EXPECT_EQ(Samples(image), ReferenceDecode(file));
    }
}

TEST(JpegReader, ProgressiveDecodesLikeBaseline) {
    std::vector<BYTE> baseline = EncodeJpeg({64, 48, JCS_RGB, false});
    std::vector<BYTE> progressive = EncodeJpeg({64, 48, JCS_RGB, true});
    // This makes sure the progressive flag really changed the file; otherwise the comparison would
    // prove nothing.
    ASSERT_NE(baseline, progressive);
    DecodedImage a, b;
    ASSERT_EQ(a.ReadJpeg(baseline.data(), (UINT)baseline.size()), S_OK);
    ASSERT_EQ(b.ReadJpeg(progressive.data(), (UINT)progressive.size()), S_OK);
    EXPECT_EQ(Samples(a), Samples(b));
}

TEST(JpegReader, RefusesWhatLibjpegCannotDeliverAsGreyOrColour) {
    std::vector<BYTE> colour = EncodeJpeg({40, 30, JCS_RGB, false});
    std::vector<BYTE> progressive = EncodeJpeg({40, 30, JCS_RGB, true});
    std::vector<BYTE> cmyk = EncodeJpeg({16, 16, JCS_CMYK, false});
    // 65000 x 65000 in the frame header: beyond 32-bit buffer sizes.
    std::vector<BYTE> huge = progressive;
    // 0xFF 0xC2 is the progressive start-of-frame marker. After the marker, two length bytes and
    // one precision byte, the big-endian height sits at i+5 and the width at i+7. The i + 9 bound
    // keeps those writes inside the file.
    for (size_t i = 0; i + 9 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC2) {
            huge[i + 5] = huge[i + 7] = 65000 >> 8;
            huge[i + 6] = huge[i + 8] = 65000 & 0xFF;
            break;
        }
    }
    const BYTE png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    struct Case {
        const char* name;
        const BYTE* data;
        size_t size;
    };
    const Case cases[] = {
        {"CMYK", cmyk.data(), cmyk.size()},
        {"PNG signature", png, sizeof(png)},
        {"empty", colour.data(), 0},
        {"start-of-image only", colour.data(), 2},
        {"cut inside the headers", colour.data(), 100},
        {"cut inside the scan", colour.data(), colour.size() / 2},
        {"no end-of-image marker", colour.data(), colour.size() - 2},
        {"too large", huge.data(), huge.size()},
        {"progressive cut between scans", progressive.data(), progressive.size() * 2 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image;
        EXPECT_EQ(image.ReadJpeg(c.data, (UINT)c.size), E_FAIL);
    }
}

TEST(JpegReader, CorpusFilesNeverCrash) {
    // The extensions pick the corpus files, and the member pointer is the reader run on each one.
    CorpusRun run = RunCorpus({".jpg", ".jpeg"}, &DecodedImage::ReadJpeg, {"CMYK"});
    if (run.files == 0) GTEST_SKIP() << "image corpus not found";
    // Every colour and grey file Pillow reads is read here too.
    EXPECT_EQ(run.refusedButPillowReads, std::vector<std::string>({}));
}

}  // namespace
