/*
 * Tests the pixel format table. FindPixelFormatInfo returns the listed row for a known format. For
 * any other format it returns the row just past the PIXEL_FORMAT_COUNT listed ones, which is
 * marked unknown, 32 bits per pixel and not substitutable.
 */
#include <gtest/gtest.h>

#include "gfxlib/pixel/pixel_format.h"

TEST(PixelFormatTable, LooksUpListedRowsAndFallsBackToTheDefaultRow) {
    const PixelFormatInfo* dxt1 = FindPixelFormatInfo(D3DFMT_DXT1);
    EXPECT_EQ(dxt1->format, (DWORD)D3DFMT_DXT1);
    EXPECT_EQ(dxt1->bitsPerPixel, 16u);
    EXPECT_EQ(dxt1->alphaBits, 1u);
    EXPECT_EQ(dxt1->substitutable, 0u);

    for (D3DFORMAT unlisted : {D3DFMT_UNKNOWN, D3DFMT_D16, (D3DFORMAT)12345}) {
        const PixelFormatInfo* row = FindPixelFormatInfo(unlisted);
        // The fallback row sits at index PIXEL_FORMAT_COUNT, one past the last listed row.
        EXPECT_EQ(row, PixelFormatTable() + PIXEL_FORMAT_COUNT);
        EXPECT_EQ(row->known, 0u);
        EXPECT_EQ(row->bitsPerPixel, 32u);
        EXPECT_EQ(row->substitutable, 0u);
    }
}

TEST(PixelFormatTable, OnlyR8G8B8YuvAndDxtRowsAreNotSubstitutable) {
    for (int i = 0; i < PIXEL_FORMAT_COUNT; ++i) {
        const PixelFormatInfo& row = PixelFormatTable()[i];
        // Row 0 and every row from 22 on are expected to be non-substitutable; failure messages
        // number the rows from 1.
        bool askedOnly = i == 0 || i >= 22;
        EXPECT_EQ(row.substitutable, askedOnly ? 0u : 1u) << "row " << i + 1;
        EXPECT_EQ(row.known, 1u);
    }
}
