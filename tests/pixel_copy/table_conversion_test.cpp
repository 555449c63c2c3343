// The table shortcut of row conversion gives what the codecs give.
#include <gtest/gtest.h>

#include <memory>

#include "copy_fixtures.h"
#include "gfxlib/pixel/table_conversion.h"

using namespace testing_memory;

namespace {

// A pixel format together with its size in bytes per pixel.
struct Format {
    D3DFORMAT format;
    UINT bytes;
};

TEST(TableConversion, EqualsDecodeAndEncodeForEveryByteAndPhase) {
    const Format sources[] = {{D3DFMT_A8R8G8B8, 4}, {D3DFMT_X8R8G8B8, 4}, {D3DFMT_R8G8B8, 3}};
    const Format dests[] = {{D3DFMT_A8R8G8B8, 4}, {D3DFMT_X8R8G8B8, 4}, {D3DFMT_R5G6B5, 2}, {D3DFMT_X1R5G5B5, 2},
                            {D3DFMT_A1R5G5B5, 2}, {D3DFMT_A4R4G4B4, 2}, {D3DFMT_X4R4G4B4, 2}, {D3DFMT_A8R3G3B2, 2},
                            {D3DFMT_R3G3B2, 1},   {D3DFMT_A8, 1}};
    // Every row holds every byte value at every column phase, in each channel,
    // and ends with three pixels past the last group of four.
    const UINT w = 1027, h = 8;
    for (const Format& s : sources) {
        std::vector<BYTE> src(w * h * s.bytes);
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x)
                for (UINT c = 0; c < s.bytes; ++c) src[(y * w + x) * s.bytes + c] = BYTE(x / 4 + y * 37 + c * 71);
        // Rows are stored tightly: the pitch is width times bytes per pixel.
        const SurfaceView srcView = MemoryView(src.data(), s.format, INT(w * s.bytes), w, h);
        for (const Format& d : dests)
            for (DWORD dither : {0u, 1u}) {
                SCOPED_TRACE(testing::Message() << s.format << " -> " << d.format << " dither " << dither);
                std::vector<BYTE> viaTables(w * h * d.bytes), viaCodecs(viaTables.size());
                SurfaceView tableView = MemoryView(viaTables.data(), d.format, INT(w * d.bytes), w, h);
                SurfaceView codecView = MemoryView(viaCodecs.data(), d.format, INT(w * d.bytes), w, h);
                // Both destinations get the same dither setting, so the table path and the codec
                // path are compared under equal conditions.
                tableView.Dither = codecView.Dither = dither;
                std::unique_ptr<PixelCodec> source(CreatePixelCodec(srcView));
                std::unique_ptr<PixelCodec> tables(CreatePixelCodec(tableView));
                std::unique_ptr<PixelCodec> codecs(CreatePixelCodec(codecView));
                ASSERT_TRUE(source && tables && codecs);
                // The table path fills viaTables in one call; the loop below fills viaCodecs by
                // decoding and re-encoding every row.
                ASSERT_EQ(S_OK, ConvertThroughTables(*source, *tables));
                std::vector<ColorRGBA> row(w);
                for (UINT y = 0; y < h; ++y) {
                    source->DecodeRow(y, 0, row.data());
                    codecs->EncodeRow(y, 0, row.data());
                }
                codecs.reset();
                EXPECT_EQ(viaCodecs, viaTables);
            }
    }
}

TEST(TableConversion, LeavesOtherRequestsToTheCodecs) {
    std::vector<uint32_t> a(128 * 128), b(128 * 128);
    // The pitch is always w * 4, and the optional key is set on the view before the codec is made.
    auto codec = [](std::vector<uint32_t>& pixels, D3DFORMAT format, UINT w, UINT h, D3DCOLOR key = 0) {
        SurfaceView view = MemoryView(pixels.data(), format, INT(w * 4), w, h);
        view.ColorKey = key;
        return std::unique_ptr<PixelCodec>(CreatePixelCodec(view));
    };
    // The first refusal has a colour key on the source.
    EXPECT_EQ(E_NOTIMPL, ConvertThroughTables(*codec(a, D3DFMT_A8R8G8B8, 128, 128, 0xFF000000),
                                              *codec(b, D3DFMT_X8R8G8B8, 128, 128)));  // keyed
    // The same formats with no key are refused at 8x8, while 128x128 is used for the other cases.
    EXPECT_EQ(E_NOTIMPL, ConvertThroughTables(*codec(a, D3DFMT_A8R8G8B8, 8, 8), *codec(b, D3DFMT_X8R8G8B8, 8, 8)));
    // A signed source is refused, and so is an A8L8 destination.
    EXPECT_EQ(E_NOTIMPL, ConvertThroughTables(*codec(a, D3DFMT_Q8W8V8U8, 128, 128), *codec(b, D3DFMT_A8R8G8B8, 128, 128)));
    EXPECT_EQ(E_NOTIMPL, ConvertThroughTables(*codec(a, D3DFMT_A8R8G8B8, 128, 128), *codec(b, D3DFMT_A8L8, 128, 128)));
}

}  // namespace
