// Views over small test images for the codec tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gfxlib/pixel/pixel_codec.h"

// Bounds spans the full width and height, with its last two fields 0 and 1, and Region copies it
// so a codec sees the whole image; the pixel pointer is stored as given.
inline SurfaceView ViewOf(void* pixels, D3DFORMAT format, INT rowPitch, DWORD width, DWORD height) {
    SurfaceView view{};
    view.Pixels = pixels;
    view.Format = format;
    view.RowPitch = rowPitch;
    view.Bounds = {0, 0, width, height, 0, 1};
    view.Region = view.Bounds;
    return view;
}

inline std::unique_ptr<PixelCodec> MakeCodec(const SurfaceView& view) {
    std::unique_ptr<PixelCodec> codec(CreatePixelCodec(view));
    // This is EXPECT rather than ASSERT, so a failed creation still returns null and the caller
    // must check before use.
    EXPECT_NE(codec, nullptr) << "format " << view.Format;
    return codec;
}

inline void ExpectColor(const ColorRGBA& actual, const ColorRGBA& expected) {
    // Each channel is compared on its own, so a failure names the channel that differs.
    EXPECT_EQ(actual.r, expected.r);
    EXPECT_EQ(actual.g, expected.g);
    EXPECT_EQ(actual.b, expected.b);
    EXPECT_EQ(actual.a, expected.a);
}
