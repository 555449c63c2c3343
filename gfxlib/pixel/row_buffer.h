// Working rows of ColorRGBA for the copy cases: allocated once per copy, never
// per row, and released with the case whatever its outcome.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "gfxlib/pixel/color_rgba.h"

class RowBuffer {
public:
    // `count` colours (at least one is reserved so that an empty row is still a
    // valid pointer); zeroed when asked. ok() tells whether the memory was had.
    explicit RowBuffer(size_t count, bool zeroed = false) {
        const size_t n = count ? count : 1;
        if (n > SIZE_MAX / sizeof(ColorRGBA)) return;
        colors.reset(new (std::nothrow) ColorRGBA[n]);
        if (colors && zeroed) std::memset(colors.get(), 0, n * sizeof(ColorRGBA));
    }
    bool ok() const { return colors != nullptr; }
    ColorRGBA* get() const { return colors.get(); }

private:
    std::unique_ptr<ColorRGBA[]> colors;
};
