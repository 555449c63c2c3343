// ConvertThroughTables: per-field lookup tables built with the codecs.
#include "gfxlib/pixel/table_conversion.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Below this many pixels filling the tables costs more than it saves.
constexpr uint64_t MIN_PIXELS = 8192;

constexpr DWORD PHASES = 4;        // rounding offsets repeat every 4 rows and 4 columns
constexpr DWORD VALUES = 256;      // one table entry per source byte
constexpr DWORD PROBE_WIDTH = VALUES * PHASES;  // probe pixel 4v + c holds byte v in every channel

struct DestLayout {
    D3DFORMAT format;
    DWORD unitBytes;
    uint32_t red, green, blue, alpha;  // field masks; bits outside them are written as the encoder writes them
};

const DestLayout DEST_LAYOUTS[] = {
    {D3DFMT_A8R8G8B8, 4, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {D3DFMT_X8R8G8B8, 4, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {D3DFMT_R5G6B5, 2, 0xF800, 0x07E0, 0x001F, 0},
    {D3DFMT_X1R5G5B5, 2, 0x7C00, 0x03E0, 0x001F, 0},
    {D3DFMT_A1R5G5B5, 2, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {D3DFMT_A4R4G4B4, 2, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {D3DFMT_X4R4G4B4, 2, 0x0F00, 0x00F0, 0x000F, 0},
    {D3DFMT_A8R3G3B2, 2, 0x00E0, 0x001C, 0x0003, 0xFF00},
    {D3DFMT_R3G3B2, 1, 0xE0, 0x1C, 0x03, 0},
    {D3DFMT_A8, 1, 0, 0, 0, 0xFF},
};

const DestLayout* FindDestLayout(D3DFORMAT format) {
    for (const DestLayout& layout : DEST_LAYOUTS)
        if (layout.format == format) return &layout;
    return nullptr;
}

DWORD SourceBytes(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_R8G8B8: return 3;
    default: return 0;
    }
}

// The tables of one destination format: for row phase y, column phase c and
// source byte v, the destination unit's bits of each field. One row phase is
// one block, so that every lookup of a row is a constant offset from one base.
template <typename Unit>
struct PhaseTables {
    Unit red[PHASES][VALUES];
    Unit green[PHASES][VALUES];
    Unit blue[PHASES][VALUES];
    Unit alpha[PHASES][VALUES];
};

template <typename Unit>
struct FieldTables {
    PhaseTables<Unit> rows[PHASES];
};

SurfaceView ProbeView(void* pixels, D3DFORMAT format, DWORD unitBytes, DWORD rows) {
    SurfaceView view = {};
    view.Pixels = pixels;
    view.Format = format;
    view.RowPitch = INT(PROBE_WIDTH * unitBytes);
    view.Bounds = {0, 0, PROBE_WIDTH, rows, 0, 1};
    view.Region = view.Bounds;
    return view;
}

// Runs the probe row through a source codec and a destination codec made like
// the copy's (same formats, same rounding offsets) and sorts the units into the tables.
template <typename Unit>
bool FillTables(D3DFORMAT srcFormat, DWORD srcBytes, const PixelCodec& dest, const DestLayout& layout,
                FieldTables<Unit>& tables) {
    std::unique_ptr<BYTE[]> probe(new (std::nothrow) BYTE[PROBE_WIDTH * srcBytes]);
    std::unique_ptr<ColorRGBA[]> colors(new (std::nothrow) ColorRGBA[PROBE_WIDTH]);
    std::unique_ptr<Unit[]> units(new (std::nothrow) Unit[PROBE_WIDTH * PHASES]);
    if (!probe || !colors || !units) return false;
    for (DWORD x = 0; x < PROBE_WIDTH; ++x) std::memset(&probe[x * srcBytes], int(x / PHASES), srcBytes);

    std::unique_ptr<PixelCodec> decoder(CreatePixelCodec(ProbeView(probe.get(), srcFormat, srcBytes, 1)));
    SurfaceView destView = ProbeView(units.get(), dest.format, sizeof(Unit), PHASES);
    destView.Dither = dest.ditherTable == DITHER_OFFSETS;
    std::unique_ptr<PixelCodec> encoder(CreatePixelCodec(destView));
    if (!decoder || !encoder) return false;
    decoder->DecodeRow(0, 0, colors.get());
    for (DWORD y = 0; y < PHASES; ++y) encoder->EncodeRow(y, 0, colors.get());
    encoder.reset();  // a codec's output is complete once it is gone

    const uint32_t fields = layout.red | layout.green | layout.blue | layout.alpha;
    for (DWORD y = 0; y < PHASES; ++y)
        for (DWORD c = 0; c < PHASES; ++c)
            for (DWORD v = 0; v < VALUES; ++v) {
                const uint32_t unit = units[y * PROBE_WIDTH + v * PHASES + c];
                // Bits that belong to no field are constant: they travel with red.
                PhaseTables<Unit>& row = tables.rows[y];
                row.red[c][v] = Unit(unit & (layout.red | ~fields));
                row.green[c][v] = Unit(unit & layout.green);
                row.blue[c][v] = Unit(unit & layout.blue);
                row.alpha[c][v] = Unit(unit & layout.alpha);
            }
    return true;
}

template <typename Unit, DWORD SRC_BYTES, bool ALPHA>
struct RowConverter {
    const PhaseTables<Unit>& t;

    template <DWORD C>
    Unit Lookup(const BYTE* src) const {
        const Unit rgb = Unit(t.blue[C][src[0]] | t.green[C][src[1]] | t.red[C][src[2]]);
        if (!ALPHA) return rgb;
        return Unit(rgb | t.alpha[C][SRC_BYTES == 4 ? src[3] : 0]);
    }

    void Run(const BYTE* src, BYTE* dst, DWORD width) const {
        DWORD x = 0;
        // Four pixels at a time: their column phases are 0 to 3.
        for (; x + 4 <= width; x += 4, src += 4 * SRC_BYTES, dst += 4 * sizeof(Unit)) {
            const Unit units[4] = {Lookup<0>(src), Lookup<1>(src + SRC_BYTES), Lookup<2>(src + 2 * SRC_BYTES),
                                   Lookup<3>(src + 3 * SRC_BYTES)};
            std::memcpy(dst, units, sizeof units);
        }
        Unit rest[3];
        const DWORD left = width - x;
        if (left > 0) rest[0] = Lookup<0>(src);
        if (left > 1) rest[1] = Lookup<1>(src + SRC_BYTES);
        if (left > 2) rest[2] = Lookup<2>(src + 2 * SRC_BYTES);
        std::memcpy(dst, rest, left * sizeof(Unit));
    }
};

template <typename Unit, DWORD SRC_BYTES, bool ALPHA>
HRESULT ConvertAll(const PixelCodec& source, const PixelCodec& dest, const DestLayout& layout) {
    std::unique_ptr<FieldTables<Unit>> tables(new (std::nothrow) FieldTables<Unit>);
    if (!tables || !FillTables(source.format, SRC_BYTES, dest, layout, *tables)) return E_OUTOFMEMORY;
    for (DWORD y = 0; y < dest.height; ++y)
        RowConverter<Unit, SRC_BYTES, ALPHA>{tables->rows[y & 3]}.Run(source.data + ptrdiff_t(y) * source.rowPitch,
                                                          dest.data + ptrdiff_t(y) * dest.rowPitch, dest.width);
    return S_OK;
}

// A destination without an alpha field skips its lookup.
template <typename Unit>
HRESULT ConvertFrom(const PixelCodec& source, const PixelCodec& dest, const DestLayout& layout) {
    const bool alpha = layout.alpha != 0;
    if (SourceBytes(source.format) == 4)
        return alpha ? ConvertAll<Unit, 4, true>(source, dest, layout) : ConvertAll<Unit, 4, false>(source, dest, layout);
    return alpha ? ConvertAll<Unit, 3, true>(source, dest, layout) : ConvertAll<Unit, 3, false>(source, dest, layout);
}

}  // namespace

HRESULT ConvertThroughTables(const PixelCodec& source, const PixelCodec& dest) {
    const DestLayout* layout = FindDestLayout(dest.format);
    if (!layout || !SourceBytes(source.format) || source.colorKeyEnabled) return E_NOTIMPL;
    if (source.depth != 1 || dest.depth != 1 || source.width != dest.width || source.height != dest.height)
        return E_NOTIMPL;
    if (uint64_t(dest.width) * dest.height < MIN_PIXELS) return E_NOTIMPL;

    switch (layout->unitBytes) {
    case 1: return ConvertFrom<uint8_t>(source, dest, *layout);
    case 2: return ConvertFrom<uint16_t>(source, dest, *layout);
    default: return ConvertFrom<uint32_t>(source, dest, *layout);
    }
}
