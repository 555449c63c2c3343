// The per-frame vertex colour: alpha from the point's opacity, colour bytes kept.
#include <gtest/gtest.h>

#include <cmath>

#include "demo/vertex_color.h"

// The alpha byte is opacity x 255 + 0.5, truncated and held to 0..255, with NaN giving 0. For
// example, 0.05 gives 13.25, so 13, and 0.99 gives 252.95, so 252.
TEST(VertexColor, AlphaByteFollowsOpacity) {
    struct Case {
        float alpha;
        DWORD expectedByte;
    };
    const Case cases[] = {
        {0.5f, 128},         // 0.5 x 255 + 0.5 = 128.0
        {0.05f, 13},
        {0.0f, 0},
        {-0.00000016f, 0},   // twenty Page Down steps from 1.0
        {-1.0f, 0},
        {NAN, 0},
        {1.0f, 255},
        {1.00000012f, 255},
        {0.99f, 252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        EXPECT_EQ(VertexColorWithAlpha(0xFF123456u, c.alpha), c.expectedByte << 24 | 0x123456u);
    }
}

TEST(VertexColor, EveryColourByteSurvivesRepeatedFrames) {
    for (DWORD value = 0; value < 256; ++value) {
        // Red runs up from 0, green runs down from 255, and blue is value XOR 0x5A, so each byte
        // takes all 256 values. Then 0.25 x 255 + 0.5 = 64.25 gives alpha 64.
        const D3DCOLOR start = 0xFF000000u | value << 16 | (255 - value) << 8 | (value ^ 0x5A);
        D3DCOLOR color = start;
        for (int frame = 0; frame < 3; ++frame) color = VertexColorWithAlpha(color, 0.25f);
        EXPECT_EQ(color & 0x00FFFFFFu, start & 0x00FFFFFFu) << "byte " << value;
        EXPECT_EQ(color >> 24, 64u);
    }
}
