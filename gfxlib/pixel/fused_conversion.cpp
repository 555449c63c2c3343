/*
 * Converts whole images from A8R8G8B8 or X8R8G8B8 into one of seven packed 16- or 32-bit RGB
 * formats, straight between memory rows. It handles eight pixels per AVX2 step and the rest with a
 * scalar tail. ConvertFused looks the format pair up in PAIRS. It then passes each row of each
 * destination slice to the pair's row function, together with the offsets RowOffsets gives for
 * that row. It returns E_NOTIMPL, touching no memory, when AVX2 is absent, the source uses a
 * colour key, the sizes differ, or the pair is not listed.
 */
#include "gfxlib/pixel/fused_conversion.h"

#include <cstring>

#include "gfxlib/pixel/codec_arithmetic.h"
#include "gfxlib/pixel/row_codecs.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Elsewhere the macro stays undefined, so the #if tests below read it as 0 and no AVX2 code is
// compiled.
#define VELMORA_HAVE_AVX2_PATH 1
#endif

namespace {

using pixel_layout::FieldChannel;
using pixel_layout::PackedField;
using pixel_layout::PackedLayout;

// Destination layouts served: unsigned red, green, blue (alpha) fields only.
constexpr bool IsServedDest(const PackedLayout& layout) {
    // A signed or luminance field rejects the layout, as does a unit other than 2 or 4 bytes.
    for (unsigned i = 0; i < layout.fieldCount; ++i)
        if (layout.fields[i].isSigned || layout.fields[i].channel == FieldChannel::LUM) return false;
    return layout.unitBytes == 2 || layout.unitBytes == 4;
}

// Scalar pixels at the end of a row: DecodeRow's and EncodeRow's arithmetic.
template <const PackedLayout& SRC, const PackedLayout& DEST>
void ConvertPixel(const BYTE* src, BYTE* dst, float offset) {
    // Source byte 0 is blue, 1 green, 2 red and 3 alpha; a three-field source takes the layout's
    // missing alpha instead.
    const float channels[4] = {src[2] * INV_255, src[1] * INV_255, src[0] * INV_255,
                               SRC.fieldCount == 4 ? src[3] * INV_255 : SRC.missing.a};
    uint32_t unit = 0;
    for (unsigned i = 0; i < DEST.fieldCount; ++i) {
        const PackedField& f = DEST.fields[i];
        const float value = channels[unsigned(f.channel)];
        // For example, a 5-bit field with value 0.5 and offset 0.5 gives 15.5 + 0.5 = 16.
        unit |= uint32_t(TruncToInt(value * float((1u << f.bits) - 1u) + offset)) << f.shift;
    }
    std::memcpy(dst, &unit, DEST.unitBytes);  // little-endian: the low bytes
}

#if VELMORA_HAVE_AVX2_PATH
template <const PackedLayout& DEST, unsigned I = 0>
__attribute__((target("avx2"))) inline __m256i EncodeFields8(const __m256 channels[4], __m256 offsets) {
    // Fields recurse at compile time; past the last field, the zero vector ends the OR chain.
    if constexpr (I < DEST.fieldCount) {
        constexpr PackedField F = DEST.fields[I];
        const __m256 scaled = _mm256_mul_ps(channels[unsigned(F.channel)], _mm256_set1_ps(float((1u << F.bits) - 1u)));
        const __m256i field = _mm256_slli_epi32(_mm256_cvttps_epi32(_mm256_add_ps(scaled, offsets)), F.shift);
        return _mm256_or_si256(field, EncodeFields8<DEST, I + 1>(channels, offsets));
    }
    return _mm256_setzero_si256();
}

template <const PackedLayout& SRC, const PackedLayout& DEST>
__attribute__((target("avx2"))) void ConvertRow(const BYTE* src, BYTE* dst, DWORD width, const float* offsets) {
    const __m256i byteMask = _mm256_set1_epi32(255);
    const __m256 scale = _mm256_set1_ps(INV_255);
    // Lane i takes offsets[i & 3]; since x advances by 8, pixel x + i uses the same offset as the
    // tail's offsets[x & 3].
    const __m256 groupOffsets = _mm256_setr_ps(offsets[0], offsets[1], offsets[2], offsets[3], offsets[0],
                                               offsets[1], offsets[2], offsets[3]);
    DWORD x = 0;
    for (; x + 8 <= width; x += 8) {
        // Loads eight 4-byte source pixels per step; fewer than eight are left for the scalar
        // tail.
        const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * x));
        __m256 channels[4];  // indexed by FieldChannel: r, g, b, a
        channels[2] = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(units, byteMask)), scale);
        channels[1] = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(units, 8), byteMask)), scale);
        channels[0] = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(units, 16), byteMask)), scale);
        // A three-field source ignores the top byte.
        channels[3] = SRC.fieldCount == 4 ? _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(units, 24)), scale)
                                          : _mm256_set1_ps(SRC.missing.a);
        const __m256i out = EncodeFields8<DEST>(channels, groupOffsets);
        if constexpr (DEST.unitBytes == 4) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * x), out);
        } else {
            // Every unit fits 16 bits (inputs in [0, 1], offsets below 1): pack without saturating.
            const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(out, out), 0x08);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * x), _mm256_castsi256_si128(packed));
        }
    }
    for (; x < width; ++x) ConvertPixel<SRC, DEST>(src + 4 * x, dst + DEST.unitBytes * x, offsets[x & 3u]);
}
#endif

using RowFunction = void (*)(const BYTE*, BYTE*, DWORD, const float*);

struct Pair {
    D3DFORMAT source;
    D3DFORMAT dest;
    RowFunction convert;
};

template <const PackedLayout& SRC, const PackedLayout& DEST>
constexpr Pair MakePair(D3DFORMAT source, D3DFORMAT dest) {
    // An unserved destination layout stops compilation.
    static_assert(IsServedDest(DEST), "destination with unsigned RGB(A) fields only");
#if VELMORA_HAVE_AVX2_PATH
    return {source, dest, &ConvertRow<SRC, DEST>};
#else
    // A null function makes ConvertFused return E_NOTIMPL for this pair.
    return {source, dest, nullptr};
#endif
}

// Seven destinations per source format, giving fourteen entries in PAIRS.
#define VELMORA_PAIRS_FROM(SRC_FORMAT, SRC)                                                         \
    MakePair<pixel_layout::SRC, pixel_layout::A8R8G8B8_LAYOUT>(SRC_FORMAT, D3DFMT_A8R8G8B8),      \
        MakePair<pixel_layout::SRC, pixel_layout::X8R8G8B8_LAYOUT>(SRC_FORMAT, D3DFMT_X8R8G8B8),  \
        MakePair<pixel_layout::SRC, pixel_layout::R5G6B5_LAYOUT>(SRC_FORMAT, D3DFMT_R5G6B5),      \
        MakePair<pixel_layout::SRC, pixel_layout::X1R5G5B5_LAYOUT>(SRC_FORMAT, D3DFMT_X1R5G5B5),  \
        MakePair<pixel_layout::SRC, pixel_layout::A1R5G5B5_LAYOUT>(SRC_FORMAT, D3DFMT_A1R5G5B5),  \
        MakePair<pixel_layout::SRC, pixel_layout::A4R4G4B4_LAYOUT>(SRC_FORMAT, D3DFMT_A4R4G4B4),  \
        MakePair<pixel_layout::SRC, pixel_layout::X4R4G4B4_LAYOUT>(SRC_FORMAT, D3DFMT_X4R4G4B4)

const Pair PAIRS[] = {VELMORA_PAIRS_FROM(D3DFMT_A8R8G8B8, A8R8G8B8_LAYOUT),
                      VELMORA_PAIRS_FROM(D3DFMT_X8R8G8B8, X8R8G8B8_LAYOUT)};
#undef VELMORA_PAIRS_FROM

bool HaveAvx2() {
#if VELMORA_HAVE_AVX2_PATH
    // The CPU is queried once, on the first call.
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
#else
    return false;
#endif
}

}  // namespace

HRESULT ConvertFused(const PixelCodec& source, const PixelCodec& dest) {
    if (!HaveAvx2() || source.colorKeyEnabled) return E_NOTIMPL;
    if (source.width != dest.width || source.height != dest.height || source.depth != dest.depth) return E_NOTIMPL;
    RowFunction convert = nullptr;
    for (const Pair& pair : PAIRS)
        if (pair.source == source.format && pair.dest == dest.format) convert = pair.convert;
    if (!convert) return E_NOTIMPL;
    for (DWORD z = 0; z < dest.depth; ++z)
        for (DWORD y = 0; y < dest.height; ++y)
            convert(RowAddress(source, y, z), RowAddress(dest, y, z), dest.width, RowOffsets(dest.ditherTable, y, z));
    return S_OK;
}
