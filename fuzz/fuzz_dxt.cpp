// The DXT block coders: any block decompresses; any 16 colours compress, and
// what comes back stays near what went in.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gfxlib/pixel/dxt_block.h"

namespace {

int Channel(DWORD c, int shift) { return (int)((c >> shift) & 0xFF); }

// Every decoded colour channel lies within the input's range of that channel,
// widened by the 5:6:5 rounding of the end points.
void CheckColourRange(const DWORD in[16], const DWORD out[16], const bool* considered) {
    static const int shifts[3] = {16, 8, 0};
    for (int s : shifts) {
        int lo = 255, hi = 0;
        for (int i = 0; i < 16; ++i) {
            if (!considered[i]) continue;
            int v = Channel(in[i], s);
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
        if (lo > hi) return;
        for (int i = 0; i < 16; ++i) {
            if (!considered[i]) continue;
            int v = Channel(out[i], s);
            if (v < lo - 12 || v > hi + 12) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 16) return 0;
    DWORD out[16];
    DecompressColorBlock(data, out);
    DecompressDxt1Block(data, out);
    DecompressDxt3Block(data, out);
    DecompressDxt5Block(data, out);
    if (size < 64) return 0;

    DWORD colors[16];
    std::memcpy(colors, data, sizeof(colors));
    BYTE block[16];
    bool all[16];
    for (bool& b : all) b = true;

    // Opaque colours through DXT1 stay within their range.
    DWORD opaque[16];
    for (int i = 0; i < 16; ++i) opaque[i] = colors[i] | 0xFF000000u;
    DWORD work[16];
    std::memcpy(work, opaque, sizeof(work));
    CompressDxt1Block(work, block);
    DecompressDxt1Block(block, out);
    CheckColourRange(opaque, out, all);

    // DXT3 keeps the top four bits of alpha.
    CompressDxt3Block(colors, block);
    DecompressDxt3Block(block, out);
    for (int i = 0; i < 16; ++i)
        if (std::abs(Channel(out[i], 24) - Channel(colors[i], 24)) > 15) std::abort();
    CheckColourRange(colors, out, all);

    // DXT5 alpha stays within the block's alpha range.
    CompressDxt5Block(colors, block);
    DecompressDxt5Block(block, out);
    int lo = 255, hi = 0;
    for (int i = 0; i < 16; ++i) {
        int a = Channel(colors[i], 24);
        lo = a < lo ? a : lo;
        hi = a > hi ? a : hi;
    }
    for (int i = 0; i < 16; ++i) {
        int a = Channel(out[i], 24);
        if (a != 0 && a != 255 && (a < lo - 1 || a > hi + 1)) std::abort();
    }
    CheckColourRange(colors, out, all);
    return 0;
}
