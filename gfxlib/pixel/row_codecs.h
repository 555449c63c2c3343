// Row codecs of the uncompressed formats whose pixels are bit fields of one
// little-endian unit: one layout per format, one class template for all.
#pragma once

#include <cstdint>

#include "gfxlib/pixel/pixel_codec.h"

// The storage layouts of the bit-field formats.
namespace pixel_layout {

// Where a field's value goes on decode and comes from on encode. LUM decodes
// into r, g and b and encodes LuminanceOf(r, g, b).
enum class FieldChannel : uint8_t { R, G, B, A, LUM };

struct PackedField {
    FieldChannel channel;
    uint8_t shift;     // lowest bit of the field in the unit
    uint8_t bits;
    bool isSigned;     // two's complement, scale 2^(bits-1), masked on encode
};

struct PackedLayout {
    uint8_t unitBytes;         // 1, 2, 3 or 4
    uint8_t fieldCount;
    PackedField fields[4];
    ColorRGBA missing;         // decoded value of the channels no field fills
    bool keyed;                // the colour key applies (not for signed formats)
};

constexpr FieldChannel F_R = FieldChannel::R;
constexpr FieldChannel F_G = FieldChannel::G;
constexpr FieldChannel F_B = FieldChannel::B;
constexpr FieldChannel F_A = FieldChannel::A;
constexpr FieldChannel F_L = FieldChannel::LUM;
constexpr ColorRGBA MISSING_RGB_A1 = {0, 0, 0, 1};
constexpr ColorRGBA MISSING_RGB = {0, 0, 0, 0};
constexpr ColorRGBA MISSING_WHITE = {1, 1, 1, 0};

// Storage layouts, fields from the least significant bit of the unit.
// clang-format off
inline constexpr PackedLayout R8G8B8_LAYOUT    {3, 3, {{F_B, 0, 8, false}, {F_G, 8, 8, false}, {F_R, 16, 8, false}}, MISSING_RGB_A1, true};
inline constexpr PackedLayout A8R8G8B8_LAYOUT  {4, 4, {{F_B, 0, 8, false}, {F_G, 8, 8, false}, {F_R, 16, 8, false}, {F_A, 24, 8, false}}, MISSING_RGB, true};
inline constexpr PackedLayout X8R8G8B8_LAYOUT  {4, 3, {{F_B, 0, 8, false}, {F_G, 8, 8, false}, {F_R, 16, 8, false}}, MISSING_RGB_A1, true};
inline constexpr PackedLayout R5G6B5_LAYOUT    {2, 3, {{F_B, 0, 5, false}, {F_G, 5, 6, false}, {F_R, 11, 5, false}}, MISSING_RGB_A1, true};
inline constexpr PackedLayout X1R5G5B5_LAYOUT  {2, 3, {{F_B, 0, 5, false}, {F_G, 5, 5, false}, {F_R, 10, 5, false}}, MISSING_RGB_A1, true};
inline constexpr PackedLayout A1R5G5B5_LAYOUT  {2, 4, {{F_B, 0, 5, false}, {F_G, 5, 5, false}, {F_R, 10, 5, false}, {F_A, 15, 1, false}}, MISSING_RGB, true};
inline constexpr PackedLayout A4R4G4B4_LAYOUT  {2, 4, {{F_B, 0, 4, false}, {F_G, 4, 4, false}, {F_R, 8, 4, false}, {F_A, 12, 4, false}}, MISSING_RGB, true};
inline constexpr PackedLayout X4R4G4B4_LAYOUT  {2, 3, {{F_B, 0, 4, false}, {F_G, 4, 4, false}, {F_R, 8, 4, false}}, MISSING_RGB_A1, true};
inline constexpr PackedLayout R3G3B2_LAYOUT    {1, 3, {{F_B, 0, 2, false}, {F_G, 2, 3, false}, {F_R, 5, 3, false}}, MISSING_RGB_A1, true};
inline constexpr PackedLayout A8_LAYOUT        {1, 1, {{F_A, 0, 8, false}}, MISSING_WHITE, true};
inline constexpr PackedLayout A8R3G3B2_LAYOUT  {2, 4, {{F_B, 0, 2, false}, {F_G, 2, 3, false}, {F_R, 5, 3, false}, {F_A, 8, 8, false}}, MISSING_RGB, true};
inline constexpr PackedLayout L8_LAYOUT        {1, 1, {{F_L, 0, 8, false}}, MISSING_RGB_A1, true};
inline constexpr PackedLayout A8L8_LAYOUT      {2, 2, {{F_L, 0, 8, false}, {F_A, 8, 8, false}}, MISSING_RGB, true};
inline constexpr PackedLayout A4L4_LAYOUT      {1, 2, {{F_L, 0, 4, false}, {F_A, 4, 4, false}}, MISSING_RGB, true};
// Signed formats: U in r, V in g, W in b, Q in a; an unsigned luminance travels in alpha.
inline constexpr PackedLayout V8U8_LAYOUT      {2, 2, {{F_R, 0, 8, true}, {F_G, 8, 8, true}}, MISSING_RGB_A1, false};
inline constexpr PackedLayout L6V5U5_LAYOUT    {2, 3, {{F_R, 0, 5, true}, {F_G, 5, 5, true}, {F_A, 10, 6, false}}, MISSING_RGB, false};
inline constexpr PackedLayout X8L8V8U8_LAYOUT  {4, 3, {{F_R, 0, 8, true}, {F_G, 8, 8, true}, {F_A, 16, 8, false}}, MISSING_RGB, false};
inline constexpr PackedLayout Q8W8V8U8_LAYOUT  {4, 4, {{F_R, 0, 8, true}, {F_G, 8, 8, true}, {F_B, 16, 8, true}, {F_A, 24, 8, true}}, MISSING_RGB, false};
inline constexpr PackedLayout V16U16_LAYOUT    {4, 2, {{F_R, 0, 16, true}, {F_G, 16, 16, true}}, MISSING_RGB_A1, false};
inline constexpr PackedLayout W11V11U10_LAYOUT {4, 3, {{F_R, 0, 10, true}, {F_G, 10, 11, true}, {F_B, 21, 11, true}}, MISSING_RGB_A1, false};
// clang-format on

}  // namespace pixel_layout

// Decodes each field times its single-precision reciprocal scale; encodes
// trunc(value x scale + offset), signed fields masked to their width.
template <const pixel_layout::PackedLayout& LAYOUT>
class PackedRowCodec final : public PixelCodec {
public:
    using PixelCodec::PixelCodec;
    void DecodeRow(DWORD y, DWORD z, ColorRGBA* out) override;
    void EncodeRow(DWORD y, DWORD z, const ColorRGBA* in) override;
};

using R8G8B8Codec = PackedRowCodec<pixel_layout::R8G8B8_LAYOUT>;
using A8R8G8B8Codec = PackedRowCodec<pixel_layout::A8R8G8B8_LAYOUT>;
using X8R8G8B8Codec = PackedRowCodec<pixel_layout::X8R8G8B8_LAYOUT>;
using R5G6B5Codec = PackedRowCodec<pixel_layout::R5G6B5_LAYOUT>;
using X1R5G5B5Codec = PackedRowCodec<pixel_layout::X1R5G5B5_LAYOUT>;
using A1R5G5B5Codec = PackedRowCodec<pixel_layout::A1R5G5B5_LAYOUT>;
using A4R4G4B4Codec = PackedRowCodec<pixel_layout::A4R4G4B4_LAYOUT>;
using X4R4G4B4Codec = PackedRowCodec<pixel_layout::X4R4G4B4_LAYOUT>;
using R3G3B2Codec = PackedRowCodec<pixel_layout::R3G3B2_LAYOUT>;
using A8Codec = PackedRowCodec<pixel_layout::A8_LAYOUT>;
using A8R3G3B2Codec = PackedRowCodec<pixel_layout::A8R3G3B2_LAYOUT>;
using L8Codec = PackedRowCodec<pixel_layout::L8_LAYOUT>;
using A8L8Codec = PackedRowCodec<pixel_layout::A8L8_LAYOUT>;
using A4L4Codec = PackedRowCodec<pixel_layout::A4L4_LAYOUT>;
using V8U8Codec = PackedRowCodec<pixel_layout::V8U8_LAYOUT>;
using L6V5U5Codec = PackedRowCodec<pixel_layout::L6V5U5_LAYOUT>;
using X8L8V8U8Codec = PackedRowCodec<pixel_layout::X8L8V8U8_LAYOUT>;
using Q8W8V8U8Codec = PackedRowCodec<pixel_layout::Q8W8V8U8_LAYOUT>;
using V16U16Codec = PackedRowCodec<pixel_layout::V16U16_LAYOUT>;
using W11V11U10Codec = PackedRowCodec<pixel_layout::W11V11U10_LAYOUT>;
