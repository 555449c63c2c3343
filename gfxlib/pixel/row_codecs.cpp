#include "gfxlib/pixel/row_codecs.h"

#include <cstring>

#include "gfxlib/pixel/codec_arithmetic.h"

namespace {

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

inline float DecodeField(uint32_t unit, const PackedField& f) {
    if (f.isSigned) {
        const int32_t s = static_cast<int32_t>(unit << (32u - f.shift - f.bits)) >> (32u - f.bits);
        return static_cast<float>(s) * (1.0f / SignedFieldRange(f.bits));
    }
    const uint32_t u = (unit >> f.shift) & ((1u << f.bits) - 1u);
    return static_cast<float>(u) * UnsignedFieldScale(f.bits);
}

inline uint32_t EncodeField(float value, float offset, const PackedField& f) {
    if (f.isSigned) {
        const int32_t s = TruncToInt(value * SignedFieldRange(f.bits) + offset);
        return (static_cast<uint32_t>(s) & ((1u << f.bits) - 1u)) << f.shift;
    }
    // Unsigned inputs lie in [0, 1] and always fit: packed without a mask.
    const int32_t u = TruncToInt(value * float((1u << f.bits) - 1u) + offset);
    return static_cast<uint32_t>(u) << f.shift;
}

inline float ChannelOf(const ColorRGBA& c, FieldChannel channel) {
    switch (channel) {
        case FieldChannel::R: return c.r;
        case FieldChannel::G: return c.g;
        case FieldChannel::B: return c.b;
        case FieldChannel::A: return c.a;
        case FieldChannel::LUM: return LuminanceOf(c);
    }
    return 0.0f;
}

inline void SetChannel(ColorRGBA& c, FieldChannel channel, float value) {
    switch (channel) {
        case FieldChannel::R: c.r = value; break;
        case FieldChannel::G: c.g = value; break;
        case FieldChannel::B: c.b = value; break;
        case FieldChannel::A: c.a = value; break;
        case FieldChannel::LUM: c.r = c.g = c.b = value; break;
    }
}

}  // namespace

template <const PackedLayout& LAYOUT>
void PackedRowCodec<LAYOUT>::DecodeRow(DWORD y, DWORD z, ColorRGBA* out) {
    constexpr unsigned UNIT = LAYOUT.unitBytes;
    const BYTE* p = RowAddress(*this, y, z);
    for (DWORD x = 0; x < width; ++x, p += UNIT) {
        const uint32_t unit = LoadUnit<UNIT>(p);
        ColorRGBA c = LAYOUT.missing;
        for (unsigned i = 0; i < LAYOUT.fieldCount; ++i)
            SetChannel(c, LAYOUT.fields[i].channel, DecodeField(unit, LAYOUT.fields[i]));
        out[x] = c;
    }
    if (LAYOUT.keyed && colorKeyEnabled) ApplyColorKey(out);
}

template <const PackedLayout& LAYOUT>
void PackedRowCodec<LAYOUT>::EncodeRow(DWORD y, DWORD z, const ColorRGBA* in) {
    constexpr unsigned UNIT = LAYOUT.unitBytes;
    BYTE* p = RowAddress(*this, y, z);
    const float* offsets = RowOffsets(ditherTable, y, z);
    for (DWORD x = 0; x < width; ++x, p += UNIT) {
        const float offset = offsets[x & 3u];
        uint32_t unit = 0;
        for (unsigned i = 0; i < LAYOUT.fieldCount; ++i)
            unit |= EncodeField(ChannelOf(in[x], LAYOUT.fields[i].channel), offset, LAYOUT.fields[i]);
        StoreUnit<UNIT>(p, unit);
    }
}

template class PackedRowCodec<R8G8B8_LAYOUT>;
template class PackedRowCodec<A8R8G8B8_LAYOUT>;
template class PackedRowCodec<X8R8G8B8_LAYOUT>;
template class PackedRowCodec<R5G6B5_LAYOUT>;
template class PackedRowCodec<X1R5G5B5_LAYOUT>;
template class PackedRowCodec<A1R5G5B5_LAYOUT>;
template class PackedRowCodec<A4R4G4B4_LAYOUT>;
template class PackedRowCodec<X4R4G4B4_LAYOUT>;
template class PackedRowCodec<R3G3B2_LAYOUT>;
template class PackedRowCodec<A8_LAYOUT>;
template class PackedRowCodec<A8R3G3B2_LAYOUT>;
template class PackedRowCodec<L8_LAYOUT>;
template class PackedRowCodec<A8L8_LAYOUT>;
template class PackedRowCodec<A4L4_LAYOUT>;
template class PackedRowCodec<V8U8_LAYOUT>;
template class PackedRowCodec<L6V5U5_LAYOUT>;
template class PackedRowCodec<X8L8V8U8_LAYOUT>;
template class PackedRowCodec<Q8W8V8U8_LAYOUT>;
template class PackedRowCodec<V16U16_LAYOUT>;
template class PackedRowCodec<W11V11U10_LAYOUT>;
