/*
 * Converts rows of packed pixel units to and from ColorRGBA floats for the layouts instantiated at
 * the end, each described at compile time by its unit size and its fields (channel, shift, bit
 * count, signedness). DecodeRow finds the row through RowAddress and hands BGRA byte layouts to a
 * dedicated routine. Other layouts go through SSE2 groups of four pixels and then a scalar tail,
 * and the colour key is applied when both the layout and the codec enable it. EncodeRow packs
 * groups of four with SSE2 and the rest in scalar code, adding to each value an offset from the
 * row's table that repeats every four pixels. The vector and scalar field code perform the same
 * float operations, so where the split falls does not change the results.
 */
#include "gfxlib/pixel/row_codecs.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// One colour (ColorRGBA) or four (Channels4): the same accessors serve both.
template <FieldChannel CHANNEL, typename Colors>
inline auto ChannelOf(const Colors& c) {
    if constexpr (CHANNEL == FieldChannel::R) return c.r;
    if constexpr (CHANNEL == FieldChannel::G) return c.g;
    if constexpr (CHANNEL == FieldChannel::B) return c.b;
    if constexpr (CHANNEL == FieldChannel::A) return c.a;
    // For a luminance field, the value encoded is computed from r, g and b.
    if constexpr (CHANNEL == FieldChannel::LUM) return LuminanceOf(c);
}

template <FieldChannel CHANNEL, typename Colors, typename Value>
inline void SetChannel(Colors& c, Value value) {
    if constexpr (CHANNEL == FieldChannel::R) c.r = value;
    if constexpr (CHANNEL == FieldChannel::G) c.g = value;
    if constexpr (CHANNEL == FieldChannel::B) c.b = value;
    if constexpr (CHANNEL == FieldChannel::A) c.a = value;
    // Decoding a luminance field sets all three colour channels to it, giving grey.
    if constexpr (CHANNEL == FieldChannel::LUM) c.r = c.g = c.b = value;
}

// Fields I and up of the layout, unrolled at compile time.
template <const pixel_layout::PackedLayout& LAYOUT, unsigned I = 0>
inline void DecodeFields(uint32_t unit, ColorRGBA& c) {
    if constexpr (I < LAYOUT.fieldCount) {
        constexpr PackedField F = LAYOUT.fields[I];
        if constexpr (F.isSigned) {
            // Sign extension: the left shift puts the field's top bit at bit 31 and the arithmetic
            // right shift brings it back down, so an 8-bit field at shift 8 holding 0xFF gives -1.
            const int32_t s = static_cast<int32_t>(unit << (32u - F.shift - F.bits)) >> (32u - F.bits);
            SetChannel<F.channel>(c, static_cast<float>(s) * (1.0f / SignedFieldRange(F.bits)));
        } else {
            // Example: a 5-bit field at shift 11 in a unit of 0xF800 gives 31.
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
            // A negative result would set bits above the field, so the mask keeps only its width;
            // -1 in 8 bits becomes 0xFF.
            const int32_t s = TruncToInt(value * SignedFieldRange(F.bits) + offset);
            field = (static_cast<uint32_t>(s) & ((1u << F.bits) - 1u)) << F.shift;
        } else {
            // Unsigned inputs lie in [0, 1] and always fit: packed without a mask.
            field = static_cast<uint32_t>(TruncToInt(value * float((1u << F.bits) - 1u) + offset)) << F.shift;
        }
        // Each field is shifted into its own place and OR-ed with the fields after it to build the
        // unit.
        return field | EncodeFields<LAYOUT, I + 1>(c, offset);
    }
    return 0;
}


#if defined(__SSE2__)
// Four pixels at a time: the same single-precision operations in the same
// order as the scalar fields above, one pixel per lane, so results are equal
// bit for bit (truncation is cvttps, the instruction the scalar cast uses).

// The channels of four pixels, one vector per channel.
struct Channels4 {
    // One vector per channel, with lane j holding pixel j of the group.
    __m128 r, g, b, a;
};

template <unsigned BYTES>
inline __m128i LoadUnits4(const BYTE* p) {
    if constexpr (BYTES == 4) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    } else if constexpr (BYTES == 2) {
        // Eight bytes hold four 16-bit units; interleaving them with zero widens each into its own
        // 32-bit lane.
        return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    } else {
        // 1- and 3-byte units are loaded one unit per lane.
        return _mm_setr_epi32(int(LoadUnit<BYTES>(p)), int(LoadUnit<BYTES>(p + BYTES)),
                              int(LoadUnit<BYTES>(p + 2 * BYTES)), int(LoadUnit<BYTES>(p + 3 * BYTES)));
    }
}

template <unsigned BYTES>
inline void StoreUnits4(BYTE* p, __m128i units) {
    if constexpr (BYTES == 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), units);
    } else if constexpr (BYTES == 2) {
        // The low halves of the four lanes, packed into 8 bytes.
        const __m128i low = _mm_shufflehi_epi16(_mm_shufflelo_epi16(units, 0x08), 0x08);
        // Shuffle 0x08 moves words 0 and 2 of each half to its front, then the dword shuffle joins
        // dwords 0 and 2, leaving words 0, 2, 4 and 6 in the low 8 bytes.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_shuffle_epi32(low, 0x08));
    } else {
        // Other unit sizes go through memory and StoreUnit one lane at a time.
        alignas(16) uint32_t u[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(u), units);
        for (unsigned j = 0; j < 4; ++j) StoreUnit<BYTES>(p + j * BYTES, u[j]);
    }
}

// BT.709 luma of four colours, in the order LuminanceOf sums.
inline __m128 LuminanceOf(const Channels4& c) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(0.212500006f), c.r), _mm_mul_ps(_mm_set1_ps(0.715399981f), c.g)),
                      _mm_mul_ps(_mm_set1_ps(0.0720999986f), c.b));
}

template <const pixel_layout::PackedLayout& LAYOUT, unsigned I = 0>
inline void DecodeFields4(__m128i units, Channels4& c) {
    if constexpr (I < LAYOUT.fieldCount) {
        constexpr PackedField F = LAYOUT.fields[I];
        __m128 value;
        if constexpr (F.isSigned) {
            // The same sign extension as the scalar field, on four lanes at once.
            const __m128i s = _mm_srai_epi32(_mm_slli_epi32(units, 32 - F.shift - F.bits), 32 - F.bits);
            value = _mm_mul_ps(_mm_cvtepi32_ps(s), _mm_set1_ps(1.0f / SignedFieldRange(F.bits)));
        } else {
            const __m128i u = _mm_and_si128(_mm_srli_epi32(units, F.shift), _mm_set1_epi32(int((1u << F.bits) - 1u)));
            value = _mm_mul_ps(_mm_cvtepi32_ps(u), _mm_set1_ps(UnsignedFieldScale(F.bits)));
        }
        SetChannel<F.channel>(c, value);
        DecodeFields4<LAYOUT, I + 1>(units, c);
    }
}

template <const pixel_layout::PackedLayout& LAYOUT, unsigned I = 0>
inline __m128i EncodeFields4(const Channels4& c, __m128 offsets) {
    if constexpr (I < LAYOUT.fieldCount) {
        constexpr PackedField F = LAYOUT.fields[I];
        const __m128 value = ChannelOf<F.channel>(c);
        __m128i field;
        if constexpr (F.isSigned) {
            const __m128i s =
                _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(value, _mm_set1_ps(SignedFieldRange(F.bits))), offsets));
            // Masked before shifting, so negative lanes stay within the field.
            field = _mm_slli_epi32(_mm_and_si128(s, _mm_set1_epi32(int((1u << F.bits) - 1u))), F.shift);
        } else {
            const __m128 scale = _mm_set1_ps(float((1u << F.bits) - 1u));
            // As in the scalar field, unsigned lanes are packed without a mask.
            field = _mm_slli_epi32(_mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(value, scale), offsets)), F.shift);
        }
        return _mm_or_si128(field, EncodeFields4<LAYOUT, I + 1>(c, offsets));
    }
    return _mm_setzero_si128();
}

// Blue, green, red (and alpha) bytes of a 4-byte unit: A8R8G8B8 and X8R8G8B8.
constexpr bool IsBgraBytes(const pixel_layout::PackedLayout& layout) {
    // Matches only 4-byte units of three or four unsigned 8-bit fields at shifts 0, 8, 16 and 24,
    // in blue, green, red, alpha order.
    if (layout.unitBytes != 4 || layout.fieldCount < 3) return false;
    const FieldChannel order[4] = {FieldChannel::B, FieldChannel::G, FieldChannel::R, FieldChannel::A};
    for (unsigned i = 0; i < layout.fieldCount; ++i) {
        const PackedField& f = layout.fields[i];
        if (f.isSigned || f.bits != 8 || f.shift != 8 * i || f.channel != order[i]) return false;
    }
    return true;
}

#endif  // __SSE2__

}  // namespace

template <const pixel_layout::PackedLayout& LAYOUT>
void PackedRowCodec<LAYOUT>::DecodeRow(DWORD y, DWORD z, ColorRGBA* out) {
    constexpr unsigned UNIT = LAYOUT.unitBytes;
    const BYTE* row = RowAddress(*this, y, z);
    const size_t count = width;
    size_t x = 0;
#if defined(__SSE2__)
    // Channels a layout lacks keep the layout's missing value, which is filled in before the
    // fields overwrite the others.
    const ColorRGBA m = LAYOUT.missing;
    for (; IsBgraBytes(LAYOUT) && x + 4 <= count; x += 4)
        BgraBytesToColors4(row + x * UNIT, &out[x], LAYOUT.fieldCount == 4, LAYOUT.missing.a);
    for (; x + 4 <= count; x += 4) {
        Channels4 c = {_mm_set1_ps(m.r), _mm_set1_ps(m.g), _mm_set1_ps(m.b), _mm_set1_ps(m.a)};
        DecodeFields4<LAYOUT>(LoadUnits4<UNIT>(row + x * UNIT), c);
        // The transpose turns one vector per channel into one vector per pixel, so each store
        // writes one ColorRGBA, taken here as four consecutive floats r, g, b, a.
        _MM_TRANSPOSE4_PS(c.r, c.g, c.b, c.a);
        float* to = &out[x].r;
        _mm_storeu_ps(to, c.r);
        _mm_storeu_ps(to + 4, c.g);
        _mm_storeu_ps(to + 8, c.b);
        _mm_storeu_ps(to + 12, c.a);
    }
#endif
    // The remaining pixels, or every pixel when SSE2 is absent.
    for (; x < count; ++x) {
        const uint32_t unit = LoadUnit<UNIT>(row + x * UNIT);
        ColorRGBA c = LAYOUT.missing;
        DecodeFields<LAYOUT>(unit, c);
        out[x] = c;
    }
    // The key runs over the fully decoded row, so it sees pixels from every path.
    if (LAYOUT.keyed && colorKeyEnabled) ApplyColorKey(out);
}

template <const pixel_layout::PackedLayout& LAYOUT>
void PackedRowCodec<LAYOUT>::EncodeRow(DWORD y, DWORD z, const ColorRGBA* in) {
    constexpr unsigned UNIT = LAYOUT.unitBytes;
    BYTE* row = RowAddress(*this, y, z);
    // The table gives four offsets for the row; pixel x uses offsets[x mod 4].
    const float* offsets = RowOffsets(ditherTable, y, z);
    const size_t count = width;
    // The offsets repeat every four pixels: whole groups of four use them in order.
    size_t x = 0;
#if defined(__SSE2__)
    // Groups start at multiples of 4, so lane j of every group takes offsets[j].
    const __m128 groupOffsets = _mm_loadu_ps(offsets);
    for (; x + 4 <= count; x += 4) {
        const float* from = &in[x].r;
        Channels4 c = {_mm_loadu_ps(from), _mm_loadu_ps(from + 4), _mm_loadu_ps(from + 8), _mm_loadu_ps(from + 12)};
        _MM_TRANSPOSE4_PS(c.r, c.g, c.b, c.a);
        StoreUnits4<UNIT>(row + x * UNIT, EncodeFields4<LAYOUT>(c, groupOffsets));
    }
#endif
    // Runs only without SSE2, since the vector loop leaves no whole group behind.
    for (; x + 4 <= count; x += 4) {
        for (unsigned j = 0; j < 4; ++j)
            StoreUnit<UNIT>(row + (x + j) * UNIT, EncodeFields<LAYOUT>(in[x + j], offsets[j]));
    }
    // x & 3 picks the same offset as the grouped loops; with an offset of 0.5, a value of 0.5 in a
    // 5-bit field becomes trunc(15.5 + 0.5) = 16.
    for (; x < count; ++x) StoreUnit<UNIT>(row + x * UNIT, EncodeFields<LAYOUT>(in[x], offsets[x & 3u]));
}

// The member templates are defined in this file, so only these layouts can be used from other
// files; any other layout would fail to link.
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
