/*
 * Realises a LOGFONTA as a shared FontFace. Fontconfig picks a font file, and ComputeSize turns
 * GDI's two height conventions into an em size with pixel ascent and descent. FreeType then opens
 * and sizes the face. A process-wide map of weak pointers returns an existing FontFace when file,
 * index, size, metrics and style flags all match, so identical requests share one glyph cache.
 * Glyphs are rendered on first request into 8-bit coverage, kept in a 256-entry array for code
 * points below 256 and in a map for the rest.
 */
#include "platform/gdi/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace gdi {
namespace {

// A zero lfHeight is treated as a 16-pixel cell height.
constexpr int kDefaultCellHeight = 16;  // lfHeight 0
constexpr int kMaxPixelHeight = 4096;   // larger requests are clamped

// Initialised on the first call only; if initialisation fails, this and every later call return
// null.
FT_Library FreeTypeLibrary() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    return library;
}

// Fontconfig's current configuration, loaded once; released at exit so that
// leak checkers see only our own allocations.
bool FontconfigReady() {
    static bool ready = [] {
        if (!FcInit()) return false;
        std::atexit(FcFini);
        return true;
    }();
    return ready;
}

struct FontMatch {
    std::string file;
    int index = 0;
    bool embolden = false;
    bool oblique = false;
};

// The low two bits hold the pitch and the high nibble holds the family; 0x10 is the roman family.
const char* GenericFamily(BYTE pitchAndFamily) {
    if ((pitchAndFamily & 0x03) == FIXED_PITCH) return "monospace";
    switch (pitchAndFamily & 0xF0) {
    case 0x10: return "serif";      // FF_ROMAN
    case FF_MODERN: return "monospace";
    default: return "sans-serif";
    }
}

bool MatchFont(const LOGFONTA& lf, FontMatch& out) {
    if (!FontconfigReady()) return false;
    // A null configuration makes fontconfig use its current one.
    FcConfig* config = nullptr;  // the current configuration
    // The extra zero byte terminates the name even when all LF_FACESIZE bytes of lfFaceName are
    // used.
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
    // Zero or negative weights become FW_NORMAL, larger ones are capped at 1000, and the result is
    // converted from the OpenType scale to fontconfig's.
    int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<int>(lf.lfWeight, 1000);

    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    // The requested family comes first and the generic family follows as a fallback, so an unknown
    // or empty name still matches something.
    if (name[0]) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(GenericFamily(lf.lfPitchAndFamily)));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration substitution runs before default substitution, and both run before matching.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;

    FcChar8* file = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found) {
        out.file = reinterpret_cast<const char*>(file);
        // The face index within a font collection file; 0 when the match gives none.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
        FcBool embolden = FcFalse;
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        out.embolden = embolden != FcFalse;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // Slant is synthesised only when italic was asked for but the chosen font is upright.
        out.oblique = lf.lfItalic && slant == FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return found;
}

// Sizes in pixels derived from the description and the face's design metrics.
struct FaceSize {
    double emX = 0;
    double emY = 0;
    int ascent = 0;
    int descent = 0;
};

FaceSize ComputeSize(const LOGFONTA& lf, FT_Face face) {
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // A zero units_per_EM is taken as 2048, here and in Realise.
    double upem = face->units_per_EM ? face->units_per_EM : 2048;
    double designAscent = face->ascender;
    double designDescent = -face->descender;
    // The Windows ascent and descent from the OS/2 table take precedence over FreeType's ascender
    // and descender when their sum is positive.
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        designAscent = os2->usWinAscent;
        designDescent = os2->usWinDescent;
    }
    // With no usable design metrics, the em is split 80/20 between ascent and descent.
    if (designAscent + designDescent <= 0) {
        designAscent = upem * 0.8;
        designDescent = upem * 0.2;
    }

    FaceSize size;
    // A positive height is the cell height and a negative one is the em height. For lfHeight 20,
    // upem 2048, winAscent 1854 and winDescent 434: emY = 20*2048/2288 ≈ 17.90, ascent =
    // round(16.21) = 16, descent = 4.
    long long height = lf.lfHeight == 0 ? kDefaultCellHeight : lf.lfHeight;
    if (height > 0) {
        // Cell height: ascent + descent is exactly the request.
        int cell = (int)std::min<long long>(height, kMaxPixelHeight);
        size.emY = cell * upem / (designAscent + designDescent);
        size.ascent = (int)std::lround(designAscent * size.emY / upem);
        // Capping ascent at the cell keeps descent from going negative.
        size.ascent = std::min(size.ascent, cell);
        size.descent = cell - size.ascent;
    } else {
        // Character height: the em square.
        size.emY = (double)std::min<long long>(-height, kMaxPixelHeight);
        size.ascent = (int)std::lround(designAscent * size.emY / upem);
        size.descent = (int)std::lround(designDescent * size.emY / upem);
    }
    size.emX = size.emY;
    // The horizontal em is scaled so the design average width becomes lfWidth pixels. For width 8,
    // xAvgCharWidth 1000 and upem 2048, emX = 8*2048/1000 ≈ 16.38.
    if (lf.lfWidth != 0) {
        double average = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
        long long width = std::min<long long>(std::llabs((long long)lf.lfWidth), kMaxPixelHeight);
        size.emX = width * upem / average;
    }
    return size;
}

// Em sizes are in 26.6 fixed point, so requests that round to the same FreeType size share a key.
struct RealisationKey {
    std::string file;
    int index;
    long emX64, emY64;
    int ascent, descent;
    bool embolden, oblique, underline, strikeOut;
    bool operator<(const RealisationKey& o) const {
        return std::tie(file, index, emX64, emY64, ascent, descent, embolden, oblique, underline,
                        strikeOut) < std::tie(o.file, o.index, o.emX64, o.emY64, o.ascent, o.descent,
                                              o.embolden, o.oblique, o.underline, o.strikeOut);
    }
};

// Weak pointers let a face die with its last user; the cache never keeps one alive.
std::map<RealisationKey, std::weak_ptr<FontFace>>& Realisations() {
    static std::map<RealisationKey, std::weak_ptr<FontFace>> realisations;
    return realisations;
}

}  // namespace

// Owns the FreeType face and closes it on destruction.
struct FontFace::Impl {
    FT_Face face = nullptr;
    bool embolden = false;
    bool oblique = false;
    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::Realise(const LOGFONTA& lf) {
    FT_Library library = FreeTypeLibrary();
    FontMatch match;
    if (!library || !MatchFont(lf, match)) return nullptr;

    auto impl = std::make_unique<Impl>();
    // The face is opened before the cache lookup because ComputeSize needs its metrics; on a cache
    // hit, impl closes it again.
    if (FT_New_Face(library, match.file.c_str(), match.index, &impl->face) != 0) return nullptr;
    FT_Face face = impl->face;
    FaceSize size = ComputeSize(lf, face);
    // 26.6 fixed point with a floor of one unit; emY 17.90 gives 1146.
    long emX64 = std::max(1L, std::lround(size.emX * 64));
    long emY64 = std::max(1L, std::lround(size.emY * 64));

    RealisationKey key{match.file, match.index, emX64, emY64, size.ascent, size.descent,
                       match.embolden, match.oblique, lf.lfUnderline != 0, lf.lfStrikeOut != 0};
    auto& realisations = Realisations();
    auto existing = realisations.find(key);
    if (existing != realisations.end()) {
        // An expired entry falls through and is overwritten below by the new realisation.
        if (std::shared_ptr<FontFace> shared = existing->second.lock()) return shared;
    }

    if (FT_IS_SCALABLE(face)) {
        // At 72 dpi the 26.6 char size equals pixels.
        if (FT_Set_Char_Size(face, emX64, emY64, 72, 72) != 0) return nullptr;
    } else if (face->num_fixed_sizes > 0) {
        // Non-scalable fonts use their first fixed strike.
        FT_Select_Size(face, 0);
    }
    impl->embolden = match.embolden;
    impl->oblique = match.oblique;

    std::shared_ptr<FontFace> result(new FontFace(std::move(impl)));
    result->ascent_ = size.ascent;
    result->descent_ = size.descent;
    result->underline_ = lf.lfUnderline != 0;
    result->strikeOut_ = lf.lfStrikeOut != 0;

    // Converts design units to pixels using the vertical em.
    double scale = size.emY / (face->units_per_EM ? face->units_per_EM : 2048);
    result->underlineThickness_ = std::max(1, (int)std::lround(face->underline_thickness * scale));
    result->underlineOffset_ = std::max(1, (int)std::lround(-face->underline_position * scale));
    // An underline that would extend below the descent is moved up to end at the cell bottom.
    if (result->underlineOffset_ + result->underlineThickness_ > size.descent)
        result->underlineOffset_ = std::max(0, size.descent - result->underlineThickness_);
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    result->strikeoutOffset_ = os2 && os2->yStrikeoutPosition > 0
                                   ? (int)std::lround(os2->yStrikeoutPosition * scale)
                                   : size.ascent / 3;
    if (FT_IS_FIXED_WIDTH(face)) {
        // Fixed-width faces measure the digit zero, which also renders and caches that glyph.
        result->aveCharWidth_ = result->Advance(U'0');
    } else if (os2 && os2->xAvgCharWidth > 0) {
        result->aveCharWidth_ = (int)std::lround(os2->xAvgCharWidth * size.emX /
                                                 (face->units_per_EM ? face->units_per_EM : 2048));
    } else {
        result->aveCharWidth_ = result->Advance(U'x');
    }
    // Expired realisations are pruned on each new realisation, so the map grows only with live
    // faces.
    for (auto it = realisations.begin(); it != realisations.end();)
        it = it->second.expired() ? realisations.erase(it) : std::next(it);
    realisations[key] = result;
    return result;
}

const Glyph& FontFace::GetGlyph(char32_t codePoint) {
    // Code points below 256 use the array and its loaded flags; all others use the map.
    if (codePoint < 256) {
        if (!latinLoaded_[codePoint]) {
            RenderGlyph(codePoint, latin_[codePoint]);
            latinLoaded_[codePoint] = true;
        }
        return latin_[codePoint];
    }
    auto it = others_.find(codePoint);
    if (it != others_.end()) return it->second;
    // operator[] inserts an empty glyph before rendering, and the reference stays valid because
    // unordered_map does not move elements on rehash.
    Glyph& glyph = others_[codePoint];
    RenderGlyph(codePoint, glyph);
    return glyph;
}

void FontFace::RenderGlyph(char32_t codePoint, Glyph& glyph) {
    // The reset leaves an empty glyph with zero advance on every early return.
    glyph = Glyph{};
    // Control characters take no room and show nothing.
    if (codePoint < 0x20 || codePoint == 0x7F) return;
    FT_Face face = impl_->face;
    FT_UInt index = FT_Get_Char_Index(face, codePoint);  // 0: the font's missing-glyph box
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    // Synthesis is applied before the advance is read, so any advance change it makes is included.
    if (impl_->oblique) FT_GlyphSlot_Oblique(slot);
    if (impl_->embolden) FT_GlyphSlot_Embolden(slot);
    // 26.6 advance rounded to whole pixels: 600 (9.375 px) becomes (600+32)>>6 = 9.
    glyph.advance = (int)((slot->advance.x + 32) >> 6);
    // If rendering fails, the glyph keeps its advance but has no bitmap.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;

    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = (int)bitmap.width;
    glyph.height = (int)bitmap.rows;
    glyph.coverage.resize((size_t)glyph.width * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
        // FreeType pitch may be negative, so the row offset is signed.
        const uint8_t* source = bitmap.buffer + (ptrdiff_t)y * bitmap.pitch;
        uint8_t* target = glyph.coverage.data() + (size_t)y * glyph.width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // Grey levels are stretched to 0..255; with 16 levels a source of 15 becomes 255.
            int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
            for (int x = 0; x < glyph.width; ++x)
                target[x] = levels == 255 ? source[x] : (uint8_t)(source[x] * 255 / levels);
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < glyph.width; ++x)
                target[x] = (source[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else {
            // Other pixel modes drop the bitmap but keep the advance.
            glyph.width = glyph.height = 0;
            glyph.coverage.clear();
            return;
        }
    }
}

}  // namespace gdi
