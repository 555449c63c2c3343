/*
 * Codes rows of UYVY and YUY2, where each pixel pair shares two 16-bit words, each holding one
 * pixel's luma byte and a chroma byte, U in the first word and V in the second. One line of the
 * box, widened to whole pairs, is held decoded in lineBuffer. DecodeRow copies out of it, and
 * EncodeRow copies into it and marks it dirty. A dirty line reaches memory only when another line
 * is loaded or the codec is destroyed.
 */
#include "gfxlib/pixel/yuv_codec.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "gfxlib/pixel/codec_arithmetic.h"

namespace {

inline float Clamp01(float v) {
    if (v < 0.0f) return 0.0f;
    if (v > 1.0f) return 1.0f;
    return v;
}

inline uint32_t ClampByte(int32_t v) {
    return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

inline ColorRGBA YuvToColor(uint32_t luma, uint32_t u, uint32_t v) {
    // Luma 16 to 235 spans 0 to 1 (the factor is 1/219), and chroma is centred on 128, so luma 235
    // with u = v = 128 gives white (1, 1, 1, 1).
    const float y = static_cast<float>(static_cast<int32_t>(luma) - 16) * 0.00456620986f;
    const float cb = static_cast<float>(static_cast<int32_t>(u) - 128);
    const float cr = static_cast<float>(static_cast<int32_t>(v) - 128);
    return {Clamp01(y + cr * 0.00625893008f),
            Clamp01(y - cb * 0.00153631996f - cr * 0.00318810996f),
            Clamp01(y + cb * 0.00791070983f), 1.0f};
}

inline uint32_t LumaOf(const ColorRGBA& c) {
    // For white the weights sum to 219, and 219 + 16 = 235 is the luma YuvToColor maps back to 1;
    // the two difference functions give 128 for any grey.
    return ClampByte(TruncToInt(65.4810028f * c.r + 128.552994f * c.g + 24.9659996f * c.b + 0.5f) + 16);
}

inline uint32_t BlueDifferenceOf(const ColorRGBA& c) {
    return ClampByte(TruncToInt(112.0f * c.b - 74.2030029f * c.g - 37.7970009f * c.r + 0.5f) + 128);
}

inline uint32_t RedDifferenceOf(const ColorRGBA& c) {
    return ClampByte(TruncToInt(112.0f * c.r - 93.7860031f * c.g - 18.2140007f * c.b + 0.5f) + 128);
}

}  // namespace

YuvCodec::YuvCodec(const SurfaceView& view, DWORD bitsPerPixel, DWORD codecClass)
    : PixelCodec(view, bitsPerPixel, codecClass) {
    // Left rounds down and Right rounds up to even so the buffer holds whole pairs: a box from 3
    // to 6 gives a line from 2 to 6, width 4.
    lineLeft = box.Left & ~1u;
    lineRight = (box.Right + 1u) & ~1u;
    lineWidth = lineRight - lineLeft;
    lineTop = lineBottom = lineFront = lineBack = 0;
    dirty = 0;
    bufferValid = 1;
    if (format == D3DFMT_UYVY) {
        lumaShift = 8;
        chromaShift = 0;
    } else {
        lumaShift = 0;
        chromaShift = 8;
    }
    if (BoxInsideBounds(box, view.Bounds)) lineBuffer = new (std::nothrow) ColorRGBA[lineWidth];
    // A failed allocation leaves bufferValid 0, and LoadLine then returns E_OUTOFMEMORY, so no row
    // is read or written.
    if (lineBuffer == nullptr) bufferValid = 0;
}

YuvCodec::~YuvCodec() {
    // Writes out a line still pending before the buffer is freed.
    FlushLine();
    delete[] lineBuffer;
}

BYTE* YuvCodec::PairAddress(DWORD x, DWORD y, DWORD z) const {
    return data + static_cast<std::ptrdiff_t>(y) * rowPitch +
           static_cast<std::ptrdiff_t>(z) * slicePitch + static_cast<std::ptrdiff_t>(x) * 2;
}

HRESULT YuvCodec::LoadLine(DWORD y, DWORD z, bool read) {
    if (!bufferValid) return E_OUTOFMEMORY;
    // A row already held is reused as is; with read false, the buffer keeps its old contents for
    // the caller to overwrite.
    if (lineTop <= y && y < lineBottom && lineFront <= z && z < lineBack) return S_OK;
    if (y >= box.Bottom || z >= box.Back) return E_FAIL;  // never outside the image
    FlushLine();
    lineTop = y;
    lineBottom = y + 1;
    lineFront = z;
    lineBack = z + 1;
    if (read) {
        const BYTE* pair = PairAddress(lineLeft, y, z);
        ColorRGBA* out = lineBuffer;
        for (DWORD x = lineLeft; x < lineRight; x += 2, pair += 4, out += 2) {
            uint16_t w[2];
            std::memcpy(w, pair, 4);
            const uint32_t u = (w[0] >> chromaShift) & 255u;
            const uint32_t v = (w[1] >> chromaShift) & 255u;
            out[0] = YuvToColor((w[0] >> lumaShift) & 255u, u, v);
            out[1] = YuvToColor((w[1] >> lumaShift) & 255u, u, v);
        }
    }
    return S_OK;
}

HRESULT YuvCodec::FlushLine() {
    if (!dirty || !bufferValid) return S_OK;
    BYTE* pair = PairAddress(lineLeft, lineTop, lineFront);
    const ColorRGBA* in = lineBuffer;
    // Writes the whole widened line, including the pixels beside the box that were read in.
    for (DWORD x = lineLeft; x < lineRight; x += 2, pair += 4, in += 2) {
        // The pair's chroma comes from its left pixel.
        const uint16_t w[2] = {
            static_cast<uint16_t>((LumaOf(in[0]) << lumaShift) | (BlueDifferenceOf(in[0]) << chromaShift)),
            static_cast<uint16_t>((LumaOf(in[1]) << lumaShift) | (RedDifferenceOf(in[0]) << chromaShift)),
        };
        std::memcpy(pair, w, 4);
    }
    dirty = 0;
    return S_OK;
}

void YuvCodec::DecodeRow(DWORD y, DWORD z, ColorRGBA* out) {
    if (LoadLine(y + box.Top, z + box.Front, true) < 0) return;
    // box.Left - lineLeft is 0 or 1, skipping the left pixel of a pair the box starts inside.
    std::memcpy(out, lineBuffer + (box.Left - lineLeft), width * sizeof(ColorRGBA));
    if (colorKeyEnabled) ApplyColorKey(out);
}

void YuvCodec::EncodeRow(DWORD y, DWORD z, const ColorRGBA* in) {
    // A box edge inside a pair reads the row first so the other pixel keeps its colour.
    if (LoadLine(y + box.Top, z + box.Front, lineWidth != width) < 0) return;
    std::memcpy(lineBuffer + (box.Left - lineLeft), in, width * sizeof(ColorRGBA));
    dirty = 1;
}
