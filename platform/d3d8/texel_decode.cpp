/*
 * Converts the stored bytes of one texture level into 0xAARRGGBB texels, width x height with no
 * row padding. Packed formats are described by a table row giving each channel's shift and width;
 * per-channel lookup tables are built from that row, and each pixel is then read and spread into
 * the four channels. Levels with 4-wide blocks are decoded as DXT: each 4x4 block builds a colour
 * palette, and alpha comes from explicit nibbles or from an interpolated alpha palette.
 * DecodeLevelToArgb tries the packed table first, then the block path, and otherwise fills the
 * output with white and returns false.
 */
#include "platform/d3d8/texel_decode.h"

#include <algorithm>
#include <cstring>

namespace d3dsw {

namespace {

// An n-bit channel at `shift` scaled to 0..255 with rounding.
struct Channel {
    uint8_t shift;
    uint8_t bits;
};

struct PackedFormat {
    D3DFORMAT format;
    UINT bytes;
    Channel a, r, g, b;  // bits 0: absent (alpha 255; colour 255 for A8, 0 otherwise)
    bool luminance;      // r carries L, copied into g and b
};

const PackedFormat PACKED_FORMATS[] = {
    {D3DFMT_R8G8B8, 3, {0, 0}, {16, 8}, {8, 8}, {0, 8}, false},
    {D3DFMT_A8R8G8B8, 4, {24, 8}, {16, 8}, {8, 8}, {0, 8}, false},
    {D3DFMT_X8R8G8B8, 4, {0, 0}, {16, 8}, {8, 8}, {0, 8}, false},
    {D3DFMT_R5G6B5, 2, {0, 0}, {11, 5}, {5, 6}, {0, 5}, false},
    {D3DFMT_X1R5G5B5, 2, {0, 0}, {10, 5}, {5, 5}, {0, 5}, false},
    {D3DFMT_A1R5G5B5, 2, {15, 1}, {10, 5}, {5, 5}, {0, 5}, false},
    {D3DFMT_A4R4G4B4, 2, {12, 4}, {8, 4}, {4, 4}, {0, 4}, false},
    {D3DFMT_X4R4G4B4, 2, {0, 0}, {8, 4}, {4, 4}, {0, 4}, false},
    {D3DFMT_R3G3B2, 1, {0, 0}, {5, 3}, {2, 3}, {0, 2}, false},
    {D3DFMT_A8, 1, {0, 8}, {0, 0}, {0, 0}, {0, 0}, false},
    {D3DFMT_A8R3G3B2, 2, {8, 8}, {5, 3}, {2, 3}, {0, 2}, false},
    {D3DFMT_L8, 1, {0, 0}, {0, 8}, {0, 0}, {0, 0}, true},
    {D3DFMT_A8L8, 2, {8, 8}, {0, 8}, {0, 0}, {0, 0}, true},
    {D3DFMT_A4L4, 1, {4, 4}, {0, 4}, {0, 0}, {0, 0}, true},
};

// Lookup of every value of one channel, so decoding is a table read per channel.
struct ChannelTable {
    uint32_t mask;
    uint8_t shift;
    uint8_t scaled[256];
    uint8_t absent;

    // bits 0 gives mask 0, so Of returns `absent` and the scaled table is never filled or read.
    // For a 5-bit channel, value 16 becomes (16 * 255 + 15) / 31 = 132.
    ChannelTable(Channel c, uint8_t valueWhenAbsent) : mask((1u << c.bits) - 1), shift(c.shift), absent(valueWhenAbsent) {
        if (c.bits == 0) return;
        for (uint32_t v = 0; v <= mask; ++v) scaled[v] = uint8_t((v * 255 + mask / 2) / mask);
    }
    uint32_t Of(uint32_t pixel) const { return mask ? scaled[(pixel >> shift) & mask] : absent; }
};

void DecodePacked(const PackedFormat& f, const SurfaceMemory& level, uint32_t* out) {
    // A8 has no colour, so its texels read as white carrying the stored alpha; a missing colour
    // channel in any other format reads as 0.
    const bool alphaOnly = f.format == D3DFMT_A8;
    const ChannelTable a(f.a, 255), r(f.r, alphaOnly ? 255 : 0), g(f.g, alphaOnly ? 255 : 0),
        b(f.b, alphaOnly ? 255 : 0);
    for (UINT y = 0; y < level.level.height; ++y) {
        const BYTE* row = level.bits + size_t(y) * level.level.pitch;
        uint32_t* dst = out + size_t(y) * level.level.width;
        for (UINT x = 0; x < level.level.width; ++x) {
            uint32_t pixel = 0;
            // Only f.bytes bytes are copied into a zeroed word, so the 3-byte R8G8B8 pixel leaves
            // the top byte 0 and nothing past the pixel is read.
            std::memcpy(&pixel, row + x * f.bytes, f.bytes);
            const uint32_t red = r.Of(pixel);
            // Luminance formats store L in the r channel; green and blue repeat it, so L8 value
            // 128 becomes 0xFF808080.
            const uint32_t green = f.luminance ? red : g.Of(pixel);
            const uint32_t blue = f.luminance ? red : b.Of(pixel);
            dst[x] = (a.Of(pixel) << 24) | (red << 16) | (green << 8) | blue;
        }
    }
}

uint32_t Rgb565ToArgb(uint16_t c) {
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// A weighted average of each colour channel with rounding, with alpha forced to 255. With channels
// 255 and 0 and weights 2:1 the result is (510 + 1) / 3 = 170.
uint32_t MixArgb(uint32_t p, uint32_t q, uint32_t wp, uint32_t wq) {
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t v = (((p >> shift) & 0xFF) * wp + ((q >> shift) & 0xFF) * wq + (wp + wq) / 2) / (wp + wq);
        result |= v << shift;
    }
    return result;
}

// Colours of a DXT colour block; DXT1 may select the three-colour mode.
void BlockPalette(const BYTE* block, bool allowThreeColour, uint32_t palette[4]) {
    const uint16_t c0 = uint16_t(block[0] | (block[1] << 8));
    const uint16_t c1 = uint16_t(block[2] | (block[3] << 8));
    palette[0] = Rgb565ToArgb(c0);
    palette[1] = Rgb565ToArgb(c1);
    // DXT2 to DXT5 always use four colours. DXT1 switches to three colours plus transparent black
    // when c0 <= c1.
    if (c0 > c1 || !allowThreeColour) {
        palette[2] = MixArgb(palette[0], palette[1], 2, 1);
        palette[3] = MixArgb(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = MixArgb(palette[0], palette[1], 1, 1);
        palette[3] = 0;  // transparent black
    }
}

void AlphaPalette(const BYTE* block, uint8_t alpha[8]) {
    const uint32_t a0 = block[0], a1 = block[1];
    alpha[0] = uint8_t(a0);
    alpha[1] = uint8_t(a1);
    // With a0 > a1 there are six interpolated alphas at sevenths. With a0 = 255 and a1 = 0,
    // alpha[2] = (6 * 255 + 3) / 7 = 219. Otherwise there are four values at fifths, plus the
    // fixed values 0 and 255.
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i) alpha[i + 1] = uint8_t(((7 - i) * a0 + i * a1 + 3) / 7);
    } else {
        for (uint32_t i = 1; i < 5; ++i) alpha[i + 1] = uint8_t(((5 - i) * a0 + i * a1 + 2) / 5);
        alpha[6] = 0;
        alpha[7] = 255;
    }
}

void DecodeBlocks(const SurfaceMemory& level, uint32_t* out) {
    const D3DFORMAT format = level.format;
    const UINT width = level.level.width, height = level.level.height;
    const UINT blockBytes = level.block.blockBytes;
    for (UINT by = 0; by < height; by += 4) {
        // The pitch is the byte length of one row of blocks, so pixel row `by` lives in block row
        // by / 4.
        const BYTE* blockRow = level.bits + size_t(by / 4) * level.level.pitch;
        for (UINT bx = 0; bx < width; bx += 4) {
            const BYTE* block = blockRow + size_t(bx / 4) * blockBytes;
            // In DXT2 to DXT5 the first 8 bytes of each 16-byte block hold alpha, and the colour
            // half follows them.
            const BYTE* colourBlock = format == D3DFMT_DXT1 ? block : block + 8;
            uint32_t palette[4];
            BlockPalette(colourBlock, format == D3DFMT_DXT1, palette);
            uint8_t alphas[8];
            uint64_t alphaIndices = 0;
            if (format == D3DFMT_DXT4 || format == D3DFMT_DXT5) {
                AlphaPalette(block, alphas);
                // Bytes 2 to 7 form a 48-bit value in which texel t takes bits 3t to 3t+2.
                for (int i = 0; i < 6; ++i) alphaIndices |= uint64_t(block[2 + i]) << (8 * i);
            }
            // Levels smaller than a block, such as a 2x2 mip, write only the texels that fall
            // inside the level.
            for (UINT py = 0; py < 4 && by + py < height; ++py) {
                for (UINT px = 0; px < 4 && bx + px < width; ++px) {
                    const UINT texel = py * 4 + px;
                    // Row py of the block has its own byte, with 2 bits per texel, the lowest bits
                    // belonging to px = 0.
                    const UINT index = (colourBlock[4 + py] >> (2 * px)) & 3;
                    uint32_t argb = palette[index];
                    if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) {
                        // 4 bits per texel, low nibble first; multiplying by 17 maps 15 to 255 and
                        // 8 to 136.
                        const uint32_t nibble = (block[texel / 2] >> (4 * (texel & 1))) & 15;
                        argb = (argb & 0x00FFFFFFu) | ((nibble * 17) << 24);
                    } else if (format == D3DFMT_DXT4 || format == D3DFMT_DXT5) {
                        argb = (argb & 0x00FFFFFFu) | (uint32_t(alphas[(alphaIndices >> (3 * texel)) & 7]) << 24);
                    }
                    out[size_t(by + py) * width + bx + px] = argb;
                }
            }
        }
    }
}

}  // namespace

bool DecodeLevelToArgb(const SurfaceMemory& level, uint32_t* out) {
    for (const PackedFormat& f : PACKED_FORMATS) {
        if (f.format == level.format) {
            DecodePacked(f, level, out);
            return true;
        }
    }
    // Any format missing from the packed table whose blocks are 4 wide is read with the DXT path.
    if (level.block.blockWidth == 4) {
        DecodeBlocks(level, out);
        return true;
    }
    std::fill(out, out + size_t(level.level.width) * level.level.height, 0xFFFFFFFFu);
    return false;
}

}  // namespace d3dsw
