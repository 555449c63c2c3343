#include "gfxlib/pixel/row_codecs.h"

#include <cstring>

#include "gfxlib/pixel/codec_arithmetic.h"

namespace {

using pixel_layout::FieldChannel;
using pixel_layout::PackedField;

// Units are little-endian, like the machines this library runs on.
template <unsigned BYTES>
inline uint32_t LoadUnit(const BYTE* p) {
    if constexpr (BYTES == 1) {
        return p[0];
    } else if constexpr (BYTES == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else if constexpr (BYTES == 3) {
        return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    } else {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

template <unsigned BYTES>
inline void StoreUnit(BYTE* p, uint32_t v) {
    if constexpr (BYTES == 1) {
        p[0] = static_cast<BYTE>(v);
    } else if constexpr (BYTES == 2) {
        const uint16_t u = static_cast<uint16_t>(v);
        std::memcpy(p, &u, 2);
    } else if constexpr (BYTES == 3) {
        p[0] = static_cast<BYTE>(v);
        p[1] = static_cast<BYTE>(v >> 8);
        p[2] = static_cast<BYTE>(v >> 16);
    } else {
        std::memcpy(p, &v, 4);
    }
}

template <FieldChannel CHANNEL>
inline float ChannelOf(const ColorRGBA& c) {
    if constexpr (CHANNEL == FieldChannel::R) return c.r;
    if constexpr (CHANNEL == FieldChannel::G) return c.g;
    if constexpr (CHANNEL == FieldChannel::B) return c.b;
    if constexpr (CHANNEL == FieldChannel::A) return c.a;
    if constexpr (CHANNEL == FieldChannel::LUM) return LuminanceOf(c);
}

template <FieldChannel CHANNEL>
inline void SetChannel(ColorRGBA& c, float value) {
    if constexpr (CHANNEL == FieldChannel::R) c.r = value;
    if constexpr (CHANNEL == FieldChannel::G) c.g = value;
    if constexpr (CHANNEL == FieldChannel::B) c.b = value;
    if constexpr (CHANNEL == FieldChannel::A) c.a = value;
    if constexpr (CHANNEL == FieldChannel::LUM) c.r = c.g = c.b = value;
}

// Fields I and up of the layout, unrolled at compile time.
template <const pixel_layout::PackedLayout& LAYOUT, unsigned I = 0>
inline void DecodeFields(uint32_t unit, ColorRGBA& c) {
    if constexpr (I < LAYOUT.fieldCount) {
        constexpr PackedField F = LAYOUT.fields[I];
        if constexpr (F.isSigned) {
            const int32_t s = static_cast<int32_t>(unit << (32u - F.shift - F.bits)) >> (32u - F.bits);
            SetChannel<F.channel>(c, static_cast<float>(s) * (1.0f / SignedFieldRange(F.bits)));
        } else {
            const uint32_t u = (unit >> F.shift) & ((1u << F.bits) - 1u);
            SetChannel<F.channel>(c, static_cast<float>(u) * UnsignedFieldScale(F.bits));
        }
        DecodeFields<LAYOUT, I + 1>(unit, c);
    }
}

template <const pixel_layout::PackedLayout& LAYOUT, unsigned I = 0>
inline uint32_t EncodeFields(const ColorRGBA& c, float offset) {
    if constexpr (I < LAYOUT.fieldCount) {
        constexpr PackedField F = LAYOUT.fields[I];
        const float value = ChannelOf<F.channel>(c);
        uint32_t field;
        if constexpr (F.isSigned) {
            const int32_t s = TruncToInt(value * SignedFieldRange(F.bits) + offset);
            field = (static_cast<uint32_t>(s) & ((1u << F.bits) - 1u)) << F.shift;
        } else {
            // Unsigned inputs lie in [0, 1] and always fit: packed without a mask.
            field = static_cast<uint32_t>(TruncToInt(value * float((1u << F.bits) - 1u) + offset)) << F.shift;
        }
        return field | EncodeFields<LAYOUT, I + 1>(c, offset);
    }
    return 0;
}

}  // namespace

template <const pixel_layout::PackedLayout& LAYOUT>
void PackedRowCodec<LAYOUT>::DecodeRow(DWORD y, DWORD z, ColorRGBA* out) {
    constexpr unsigned UNIT = LAYOUT.unitBytes;
    const BYTE* row = RowAddress(*this, y, z);
    const size_t count = width;
    for (size_t x = 0; x < count; ++x) {
        const uint32_t unit = LoadUnit<UNIT>(row + x * UNIT);
        ColorRGBA c = LAYOUT.missing;
        DecodeFields<LAYOUT>(unit, c);
        out[x] = c;
    }
    if (LAYOUT.keyed && colorKeyEnabled) ApplyColorKey(out);
}

template <const pixel_layout::PackedLayout& LAYOUT>
void PackedRowCodec<LAYOUT>::EncodeRow(DWORD y, DWORD z, const ColorRGBA* in) {
    constexpr unsigned UNIT = LAYOUT.unitBytes;
    BYTE* row = RowAddress(*this, y, z);
    const float* offsets = RowOffsets(ditherTable, y, z);
    const size_t count = width;
    // The offsets repeat every four pixels: whole groups of four use them in order.
    size_t x = 0;
    for (; x + 4 <= count; x += 4) {
        for (unsigned j = 0; j < 4; ++j)
            StoreUnit<UNIT>(row + (x + j) * UNIT, EncodeFields<LAYOUT>(in[x + j], offsets[j]));
    }
    for (; x < count; ++x) StoreUnit<UNIT>(row + x * UNIT, EncodeFields<LAYOUT>(in[x], offsets[x & 3u]));
}

template class PackedRowCodec<pixel_layout::R8G8B8_LAYOUT>;
template class PackedRowCodec<pixel_layout::A8R8G8B8_LAYOUT>;
template class PackedRowCodec<pixel_layout::X8R8G8B8_LAYOUT>;
template class PackedRowCodec<pixel_layout::R5G6B5_LAYOUT>;
template class PackedRowCodec<pixel_layout::X1R5G5B5_LAYOUT>;
template class PackedRowCodec<pixel_layout::A1R5G5B5_LAYOUT>;
template class PackedRowCodec<pixel_layout::A4R4G4B4_LAYOUT>;
template class PackedRowCodec<pixel_layout::X4R4G4B4_LAYOUT>;
template class PackedRowCodec<pixel_layout::R3G3B2_LAYOUT>;
template class PackedRowCodec<pixel_layout::A8_LAYOUT>;
template class PackedRowCodec<pixel_layout::A8R3G3B2_LAYOUT>;
template class PackedRowCodec<pixel_layout::L8_LAYOUT>;
template class PackedRowCodec<pixel_layout::A8L8_LAYOUT>;
template class PackedRowCodec<pixel_layout::A4L4_LAYOUT>;
template class PackedRowCodec<pixel_layout::V8U8_LAYOUT>;
template class PackedRowCodec<pixel_layout::L6V5U5_LAYOUT>;
template class PackedRowCodec<pixel_layout::X8L8V8U8_LAYOUT>;
template class PackedRowCodec<pixel_layout::Q8W8V8U8_LAYOUT>;
template class PackedRowCodec<pixel_layout::V16U16_LAYOUT>;
template class PackedRowCodec<pixel_layout::W11V11U10_LAYOUT>;
