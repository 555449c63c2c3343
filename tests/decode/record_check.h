// Checks that a decoded record is whole: every level and face readable to its
// last byte, data kept in place lying inside the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfxlib/pixel/pixel_format.h"
#include "gfxlib/texture/decoded_image.h"

// Reads every byte of every level and face so that the sanitizer sees any
// pointer or pitch that reaches past its buffer.
inline void CheckRecord(const DecodedImage* record, const std::vector<BYTE>& file, const std::string& name) {
    for (const DecodedImage* face = record; face; face = face->NextFace) {
        for (const DecodedImage* level = face; level; level = level->NextLevel) {
            SCOPED_TRACE(name);
            ASSERT_EQ(level->Rect.left, 0);
            ASSERT_EQ(level->Rect.top, 0);
            ASSERT_GT(level->Rect.right, 0);
            ASSERT_GT(level->Rect.bottom, 0);
            ASSERT_NE(level->Pixels, nullptr);
            const PixelFormatInfo* format = FindPixelFormatInfo(level->Format);
            ASSERT_TRUE(format->known) << level->Format;
            bool dxt = level->Format >= D3DFMT_DXT1 && level->Format <= D3DFMT_DXT5;
            uint64_t rows = dxt ? (level->Rect.bottom + 3) / 4 : level->Rect.bottom;
            uint64_t rowBytes = dxt ? (uint64_t)(level->Rect.right + 3) / 4 * (level->Format == D3DFMT_DXT1 ? 8 : 16)
                                    : ((uint64_t)level->Rect.right * format->bitsPerPixel + 7) / 8;
            ASSERT_GE(level->Pitch, rowBytes);
            // An owned buffer holds Pitch bytes for every row; data used in
            // place may end right after the last row's pixels.
            uint64_t span = level->OwnsPixels ? rows * level->Pitch : (rows - 1) * level->Pitch + rowBytes;
            if (!level->OwnsPixels) {
                ASSERT_GE(level->Pixels, file.data());
                ASSERT_LE(level->Pixels + span, file.data() + file.size());
            }
            unsigned sum = 0;
            for (uint64_t i = 0; i < span; ++i) sum += level->Pixels[i];
            if (level->Format == D3DFMT_P8) {
                ASSERT_NE(level->Palette, nullptr);
                for (int i = 0; i < 256; ++i) sum += level->Palette[i].peFlags;
            }
            (void)sum;
        }
    }
}
