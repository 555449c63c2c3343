// Codec of the packed YUV formats (UYVY, YUY2): BT.601 studio range, one row
// of whole pixel pairs buffered and written back when another row is needed.
#pragma once

#include "gfxlib/pixel/pixel_codec.h"

class YuvCodec : public PixelCodec {
public:
    // The box must lie inside the view's Bounds (rows stored in whole pairs);
    // otherwise, like after a failed allocation, every row operation does nothing.
    YuvCodec(const SurfaceView& view, DWORD bitsPerPixel, DWORD codecClass);
    ~YuvCodec() override;
    void DecodeRow(DWORD y, DWORD z, ColorRGBA* out) override;
    void EncodeRow(DWORD y, DWORD z, const ColorRGBA* in) override;

    // Makes absolute row y of slice z the buffered one, decoding it when read is set.
    HRESULT LoadLine(DWORD y, DWORD z, bool read);
    // Encodes the buffered row back into memory when it is dirty.
    HRESULT FlushLine();

    ColorRGBA* lineBuffer = nullptr;
    DWORD lineLeft;
    DWORD lineTop;
    DWORD lineRight;
    DWORD lineBottom;
    DWORD lineFront;
    DWORD lineBack;
    DWORD lineWidth;
    BOOL dirty;
    BOOL bufferValid;
    DWORD lumaShift;
    DWORD chromaShift;

private:
    BYTE* PairAddress(DWORD x, DWORD y, DWORD z) const;
};

class UyvyCodec final : public YuvCodec {
public:
    using YuvCodec::YuvCodec;
};

class Yuy2Codec final : public YuvCodec {
public:
    using YuvCodec::YuvCodec;
};
