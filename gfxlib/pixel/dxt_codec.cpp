/*
 * Keeps one block row of one slice decompressed as ColorRGBA values: four pixel rows, with the box
 * widened to whole 4x4 blocks. It compresses that row back when a row outside it is requested, and
 * again on destruction. DecodeRow and EncodeRow both go through LoadBlockRow, which flushes the
 * previous dirty block row before moving. Writes record their rows in writtenRows, and
 * LoadStoredPixels fills every unwritten pixel from memory before a read or a flush. DXT2 and DXT4
 * colours are stored premultiplied, so they are divided by alpha on decode and multiplied by it on
 * encode.
 */
#include "gfxlib/pixel/dxt_codec.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "gfxlib/pixel/codec_arithmetic.h"
#include "gfxlib/pixel/dxt_block.h"

namespace {

// 0 for a 1-pixel extent, 1 for 2 pixels, else 3: pixel i of a block repeats pixel i AND mask.
DWORD EdgeMask(DWORD extent) {
    return extent == 1 ? 0u : extent == 2 ? 1u : 3u;
}

inline ColorRGBA ColorFromBytes(DWORD c) {
    return {((c >> 16) & 255u) * INV_255, ((c >> 8) & 255u) * INV_255, (c & 255u) * INV_255,
            (c >> 24) * INV_255};
}

inline float Unpremultiply(float c, float a) {
    // A premultiplied channel at or above its alpha gives 1; for example, 0.2 with alpha 0.4 gives
    // 0.5.
    return c < a ? c / a : 1.0f;
}

}  // namespace

DxtCodec::DxtCodec(const SurfaceView& view, DWORD bitsPerPixel, DWORD codecClass)
    : PixelCodec(view, bitsPerPixel, codecClass) {
    // Box Left 5 and Right 10 give blockLeft 4, blockRight 12 and buffer rows of 8 pixels.
    blockLeft = box.Left & ~3u;
    blockRight = (box.Right + 3u) & ~3u;
    blockRowWidth = blockRight - blockLeft;
    // The empty row range makes the first LoadBlockRow miss and set up a block row.
    blockTop = blockBottom = blockFront = blockBack = 0;
    dirty = 0;
    bufferValid = 1;
    const DWORD imageWidth = view.Bounds.Right;
    const DWORD imageHeight = view.Bounds.Bottom;
    // The masks follow the image size in view.Bounds, not the box.
    replicateEdges = imageWidth <= 2 || imageHeight <= 2;
    columnMask = EdgeMask(imageWidth);
    rowMask = EdgeMask(imageHeight);
    writtenRows = 0;
    storedPixelsLoaded = 0;
    blockBytes = format == D3DFMT_DXT1 ? 8 : 16;

    // Without this allocation storage stays null, bufferValid becomes 0, and LoadBlockRow's
    // E_OUTOFMEMORY makes every row operation return early.
    if (BoxInsideBounds(view.Region, view.Bounds))
        storage = new (std::nothrow) ColorRGBA[static_cast<size_t>(blockRowWidth) * 4];
    if (storage == nullptr) {
        bufferValid = 0;
        return;
    }
    // Four row pointers into the single allocation, each blockRowWidth pixels apart.
    for (DWORD i = 0; i < 4; ++i) blockBuffers[i] = storage + static_cast<size_t>(i) * blockRowWidth;
}

DxtCodec::~DxtCodec() {
    // Pending writes reach memory here; the HRESULT is dropped.
    FlushBlockRow();
    delete[] storage;
}

bool DxtCodec::Premultiplied() const {
    return format == D3DFMT_DXT2 || format == D3DFMT_DXT4;
}

BYTE* DxtCodec::BlockAddress(DWORD x) const {
    // rowPitch is stepped once per four pixel rows, and x is an absolute pixel column.
    return data + static_cast<std::ptrdiff_t>(blockTop / 4) * rowPitch +
           static_cast<std::ptrdiff_t>(blockFront) * slicePitch +
           static_cast<std::ptrdiff_t>(x / 4) * blockBytes;
}

void DxtCodec::DecodeBlock(const BYTE* block, ColorRGBA colors[16]) const {
    DWORD packed[16];
    switch (format) {
        case D3DFMT_DXT1: DecompressDxt1Block(block, packed); break;
        case D3DFMT_DXT2:
        case D3DFMT_DXT3: DecompressDxt3Block(block, packed); break;
        // The default branch serves DXT4 and DXT5, and any other format as well.
        default: DecompressDxt5Block(block, packed); break;
    }
    if (!Premultiplied()) {
        for (unsigned k = 0; k < 16; k += 4)
            BgraBytesToColors4(reinterpret_cast<const BYTE*>(packed + k), colors + k, true, 0.0f);
        return;
    }
    for (unsigned k = 0; k < 16; ++k) {
        ColorRGBA c = ColorFromBytes(packed[k]);
        // Alpha 0 leaves no colour to recover, so the pixel becomes black; alpha 1 needs no
        // division.
        if (c.a == 0.0f) {
            c.r = c.g = c.b = 0.0f;
        } else if (c.a < 1.0f) {
            c.r = Unpremultiply(c.r, c.a);
            c.g = Unpremultiply(c.g, c.a);
            c.b = Unpremultiply(c.b, c.a);
        }
        colors[k] = c;
    }
}

void DxtCodec::EncodeBlock(DWORD x, BYTE* block) const {
    DWORD packed[16];
    const DWORD column = x - blockLeft;
    const bool premultiplied = Premultiplied();
    for (unsigned k = 0; k < 16; ++k) {
        const ColorRGBA& c = blockBuffers[k / 4][column + k % 4];
        const float scale = premultiplied ? c.a : 1.0f;
        // Channels are scaled to bytes and rounded by adding 0.5; the premultiplied formats
        // multiply by alpha first.
        const DWORD r = TruncToByte(premultiplied ? c.r * scale * 255.0f + 0.5f : c.r * 255.0f + 0.5f);
        const DWORD g = TruncToByte(premultiplied ? c.g * scale * 255.0f + 0.5f : c.g * 255.0f + 0.5f);
        const DWORD b = TruncToByte(premultiplied ? c.b * scale * 255.0f + 0.5f : c.b * 255.0f + 0.5f);
        const DWORD a = TruncToByte(c.a * 255.0f + 0.5f);
        packed[k] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    // A 1- or 2-pixel surface repeats its real pixels so the fit sees only them.
    if (replicateEdges) {
        // Copying in place works because every source index maps to itself; for example, width 1
        // and height 2 give masks 0 and 1, so pixel 14 (row 3, column 2) takes pixel 4.
        for (unsigned k = 0; k < 16; ++k) packed[k] = packed[((k / 4) & rowMask) * 4 + ((k % 4) & columnMask)];
    }
    switch (format) {
        // packed is local, so CompressDxt1Block's rewriting of transparent pixels goes no further.
        case D3DFMT_DXT1: CompressDxt1Block(packed, block); break;
        case D3DFMT_DXT2:
        case D3DFMT_DXT3: CompressDxt3Block(packed, block); break;
        default: CompressDxt5Block(packed, block); break;
    }
}

void DxtCodec::LoadStoredPixels() {
    // A value of 15 means all four rows were written, so blocks lying wholly within the box need
    // no decoding.
    const bool allRowsWritten = writtenRows == 15u;
    for (DWORD x = blockLeft; x < blockRight; x += 4) {
        if (allRowsWritten && x >= box.Left && x + 4 <= box.Right) continue;
        ColorRGBA stored[16];
        DecodeBlock(BlockAddress(x), stored);
        if (writtenRows == 0) {  // reading: the whole block goes to the buffer
            // sizeof stored / 4 is one row of four pixels of the block.
            for (DWORD i = 0; i < 4; ++i) std::memcpy(&blockBuffers[i][x - blockLeft], &stored[i * 4], sizeof stored / 4);
            continue;
        }
        for (DWORD i = 0; i < 4; ++i) {
            const bool rowWritten = (writtenRows >> i) & 1u;
            for (DWORD j = 0; j < 4; ++j) {
                const DWORD px = x + j;
                // Written pixels keep their new values; all others come from memory.
                if (rowWritten && px >= box.Left && px < box.Right) continue;
                blockBuffers[i][px - blockLeft] = stored[i * 4 + j];
            }
        }
    }
    storedPixelsLoaded = 1;
}

HRESULT DxtCodec::LoadBlockRow(DWORD y, DWORD z, bool read) {
    if (!bufferValid) return E_OUTOFMEMORY;
    // Same block row and slice: a row entered for writing only loads its stored pixels once it is
    // read.
    if (blockTop <= y && y < blockBottom && blockFront <= z && z < blockBack) {
        if (read && !storedPixelsLoaded) LoadStoredPixels();
        return S_OK;
    }
    if (y >= box.Bottom || z >= box.Back) return E_FAIL;  // never outside the image
    FlushBlockRow();
    // Row 6 gives blockTop 4 and blockBottom 8; each block row covers one slice.
    blockTop = y & ~3u;
    blockBottom = blockTop + 4;
    blockFront = z;
    blockBack = z + 1;
    writtenRows = 0;
    storedPixelsLoaded = 0;
    if (read) LoadStoredPixels();
    return S_OK;
}

HRESULT DxtCodec::FlushBlockRow() {
    if (!dirty || !bufferValid) return S_OK;
    // Unwritten pixels must come from memory first, or they would be compressed from whatever the
    // buffers held.
    if (!storedPixelsLoaded) LoadStoredPixels();
    for (DWORD x = blockLeft; x < blockRight; x += 4) EncodeBlock(x, BlockAddress(x));
    dirty = 0;
    return S_OK;
}

void DxtCodec::DecodeRow(DWORD y, DWORD z, ColorRGBA* out) {
    // y and z are relative to the box; a failed load leaves out unchanged.
    if (LoadBlockRow(y + box.Top, z + box.Front, true) < 0) return;
    const DWORD row = y + box.Top - blockTop;
    // Copies width pixels, starting at the box's offset within the block-aligned row.
    std::memcpy(out, blockBuffers[row] + (box.Left - blockLeft), width * sizeof(ColorRGBA));
    if (colorKeyEnabled) ApplyColorKey(out);
}

void DxtCodec::EncodeRow(DWORD y, DWORD z, const ColorRGBA* in) {
    if (LoadBlockRow(y + box.Top, z + box.Front, false) < 0) return;
    const DWORD row = y + box.Top - blockTop;
    std::memcpy(blockBuffers[row] + (box.Left - blockLeft), in, width * sizeof(ColorRGBA));
    // Marks the row as written, so LoadStoredPixels keeps its pixels inside the box.
    writtenRows |= 1u << row;
    dirty = 1;
}
