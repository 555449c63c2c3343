// Codec of the block-compressed formats DXT1 to DXT5: one row of 4x4 blocks is
// kept decompressed and compressed back when another block row is needed.
#pragma once

#include "gfxlib/pixel/pixel_codec.h"

class DxtCodec : public PixelCodec {
public:
    // The box must lie inside the view's Bounds, the image size (memory holds
    // whole blocks); otherwise, like after a failed allocation, every row
    // operation does nothing.
    DxtCodec(const SurfaceView& view, DWORD bitsPerPixel, DWORD codecClass);
    ~DxtCodec() override;
    void DecodeRow(DWORD y, DWORD z, ColorRGBA* out) override;
    void EncodeRow(DWORD y, DWORD z, const ColorRGBA* in) override;

    // Makes the block row holding absolute row y of slice z current; with read
    // set, its stored pixels are available in the buffers.
    HRESULT LoadBlockRow(DWORD y, DWORD z, bool read);
    // Compresses the current block row into memory when it is dirty.
    HRESULT FlushBlockRow();

    ColorRGBA* blockBuffers[4] = {};
    DWORD blockLeft;
    DWORD blockTop;
    DWORD blockRight;
    DWORD blockBottom;
    DWORD blockFront;
    DWORD blockBack;
    DWORD blockRowWidth;
    BOOL dirty;
    BOOL bufferValid;
    BOOL replicateEdges;
    DWORD columnMask;
    DWORD rowMask;
    // A block row is entered for writing without reading it; before it is
    // compressed or read, every pixel not written since (rows not in
    // writtenRows, columns outside the box) is filled from memory, so nothing
    // outside the written pixels changes but for the recompression.
    DWORD writtenRows;
    BOOL storedPixelsLoaded;

private:
    BYTE* BlockAddress(DWORD x) const;
    void DecodeBlock(const BYTE* block, ColorRGBA colors[16]) const;
    void EncodeBlock(DWORD x, BYTE* block) const;
    void LoadStoredPixels();
    bool Premultiplied() const;

    ColorRGBA* storage = nullptr;
    DWORD blockBytes;
};

class Dxt1Codec final : public DxtCodec {
public:
    using DxtCodec::DxtCodec;
};
class Dxt2Codec final : public DxtCodec {
public:
    using DxtCodec::DxtCodec;
};
class Dxt3Codec final : public DxtCodec {
public:
    using DxtCodec::DxtCodec;
};
class Dxt4Codec final : public DxtCodec {
public:
    using DxtCodec::DxtCodec;
};
class Dxt5Codec final : public DxtCodec {
public:
    using DxtCodec::DxtCodec;
};
