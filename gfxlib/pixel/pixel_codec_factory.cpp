/*
 * Maps a D3DFORMAT to its row codec. CreatePixelCodec walks CODEC_TABLE in order and calls the
 * matching row's maker, which passes that row's bits per pixel and construction class to the
 * PixelCodec constructor. A bit count of 0 marks the YUV and DXT codecs, which are not addressed
 * per pixel. Allocation uses nothrow new, so both a missing format and a failed allocation give
 * null.
 */
#include <new>

#include "gfxlib/pixel/dxt_codec.h"
#include "gfxlib/pixel/palette_codecs.h"
#include "gfxlib/pixel/pixel_codec.h"
#include "gfxlib/pixel/row_codecs.h"
#include "gfxlib/pixel/yuv_codec.h"

namespace {

using CodecMaker = PixelCodec* (*)(const SurfaceView&, DWORD bitsPerPixel, DWORD codecClass);

template <typename Codec>
PixelCodec* Make(const SurfaceView& view, DWORD bitsPerPixel, DWORD codecClass) {
    // One instantiation per codec type lets the table hold plain function pointers.
    return new (std::nothrow) Codec(view, bitsPerPixel, codecClass);
}

struct CodecEntry {
    D3DFORMAT format;
    CodecMaker make;
    DWORD bitsPerPixel;
    DWORD codecClass;
};

constexpr DWORD U = CODEC_UNSIGNED;
constexpr DWORD P = CODEC_PALETTE;
constexpr DWORD S = CODEC_SIGNED;

// Each format appears in one row only, so the order of the rows does not change the result of a
// lookup.
const CodecEntry CODEC_TABLE[] = {
    {D3DFMT_R8G8B8, Make<R8G8B8Codec>, 24, U},
    {D3DFMT_A8R8G8B8, Make<A8R8G8B8Codec>, 32, U},
    {D3DFMT_X8R8G8B8, Make<X8R8G8B8Codec>, 32, U},
    {D3DFMT_R5G6B5, Make<R5G6B5Codec>, 16, U},
    {D3DFMT_X1R5G5B5, Make<X1R5G5B5Codec>, 16, U},
    {D3DFMT_A1R5G5B5, Make<A1R5G5B5Codec>, 16, U},
    {D3DFMT_A4R4G4B4, Make<A4R4G4B4Codec>, 16, U},
    {D3DFMT_A8R3G3B2, Make<A8R3G3B2Codec>, 16, U},
    {D3DFMT_X4R4G4B4, Make<X4R4G4B4Codec>, 16, U},
    {D3DFMT_R3G3B2, Make<R3G3B2Codec>, 8, U},
    {D3DFMT_A8, Make<A8Codec>, 8, U},
    {D3DFMT_A8P8, Make<A8P8Codec>, 16, P},
    {D3DFMT_P8, Make<P8Codec>, 8, P},
    {D3DFMT_L8, Make<L8Codec>, 8, U},
    {D3DFMT_A4L4, Make<A4L4Codec>, 8, U},
    {D3DFMT_A8L8, Make<A8L8Codec>, 16, U},
    {D3DFMT_V8U8, Make<V8U8Codec>, 16, S},
    {D3DFMT_L6V5U5, Make<L6V5U5Codec>, 16, S},
    {D3DFMT_X8L8V8U8, Make<X8L8V8U8Codec>, 32, S},
    {D3DFMT_Q8W8V8U8, Make<Q8W8V8U8Codec>, 32, S},
    {D3DFMT_V16U16, Make<V16U16Codec>, 32, S},
    {D3DFMT_W11V11U10, Make<W11V11U10Codec>, 32, S},
    {D3DFMT_UYVY, Make<UyvyCodec>, 0, U},
    {D3DFMT_YUY2, Make<Yuy2Codec>, 0, U},
    {D3DFMT_DXT1, Make<Dxt1Codec>, 0, U},
    {D3DFMT_DXT2, Make<Dxt2Codec>, 0, U},
    {D3DFMT_DXT3, Make<Dxt3Codec>, 0, U},
    {D3DFMT_DXT4, Make<Dxt4Codec>, 0, U},
    {D3DFMT_DXT5, Make<Dxt5Codec>, 0, U},
};

}  // namespace

// The caller owns the result and deletes it through PixelCodec's virtual destructor.
PixelCodec* CreatePixelCodec(const SurfaceView& view) {
    for (const CodecEntry& entry : CODEC_TABLE) {
        if (entry.format == view.Format) return entry.make(view, entry.bitsPerPixel, entry.codecClass);
    }
    return nullptr;
}
