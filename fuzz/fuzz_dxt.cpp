// The DXT block coders: any block decompresses; any 16 colours compress; a
// single colour comes back as its 5:6:5 end point, and alpha keeps the
// precision its format stores.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gfxlib/pixel/dxt_block.h"

namespace {

int Channel(DWORD c, int shift) { return (int)((c >> shift) & 0xFF); }

// What the decoder shows for a colour stored as one 5:6:5 end point.
DWORD Through565(DWORD c) { return ExpandRgb565(PackRgb565(c)) & 0x00FFFFFFu; }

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

    // Any colours compress through DXT1; sixteen equal opaque ones come back
    // exactly as their end point.
    DWORD work[16];
    std::memcpy(work, colors, sizeof(work));
    CompressDxt1Block(work, block);
    DecompressDxt1Block(block, out);
    DWORD single[16];
    for (DWORD& c : single) c = colors[0] | 0xFF000000u;
    std::memcpy(work, single, sizeof(work));
    CompressDxt1Block(work, block);
    DecompressDxt1Block(block, out);
    for (int i = 0; i < 16; ++i)
        if ((out[i] & 0x00FFFFFFu) != Through565(single[i])) std::abort();

    // DXT3 keeps the top four bits of alpha.
    CompressDxt3Block(colors, block);
    DecompressDxt3Block(block, out);
    for (int i = 0; i < 16; ++i)
        if (std::abs(Channel(out[i], 24) - Channel(colors[i], 24)) > 15) std::abort();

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
    return 0;
}
