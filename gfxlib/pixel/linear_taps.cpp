// BuildLinearTaps: the tap table of the linear filter.
#include <cmath>
#include <cstdint>
#include <new>

#include "gfxlib/pixel/resample_taps.h"

std::unique_ptr<LinearTap[]> BuildLinearTaps(DWORD dstCount, DWORD srcCount, DWORD wrap) {
    if (srcCount == 0) return nullptr;
    std::unique_ptr<LinearTap[]> taps(new (std::nothrow) LinearTap[dstCount ? dstCount : 1]);
    if (!taps) return nullptr;

    const int64_t last = int64_t(srcCount) - 1;
    const float scale = float(srcCount) / float(dstCount);
    for (DWORD i = 0; i < dstCount; ++i) {
        const float p = float(i) * scale - 0.5f;
        const float f = std::floor(p);
        int64_t index0 = int64_t(f);
        int64_t index1 = index0 + 1;
        const float weight0 = 1.0f - (p - f);
        if (index0 < 0) index0 = wrap ? last : 0;
        if (index1 > last) index1 = wrap ? 0 : last;
        // Rounding of very uneven sizes must not lead outside the source.
        if (index0 > last) index0 = last;
        taps[i] = {INT(index0), weight0, INT(index1), 1.0f - weight0};
    }
    return taps;
}
