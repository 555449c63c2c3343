// A realised font: the FreeType face fontconfig chose for a LOGFONTA, sized
// the way GDI sizes fonts, with a cache of rendered glyphs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/win32/win32_types.h"

namespace gdi {

// A rendered glyph: 8-bit coverage, placed relative to the pen on the baseline.
struct Glyph {
    int left = 0;     // from the pen position to the first column
    int top = 0;      // from the baseline up to the first row
    int width = 0;
    int height = 0;
    int advance = 0;  // pen movement in whole pixels
    std::vector<uint8_t> coverage;  // width x height, row by row
};

class FontFace {
public:
    // The face for a description, shared by every font of the same realisation;
    // null when no usable font exists.
    static std::shared_ptr<FontFace> Realise(const LOGFONTA& logFont);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int Height() const { return ascent_ + descent_; }  // the cell height, one text line
    int AverageCharWidth() const { return aveCharWidth_; }
    int UnderlineOffset() const { return underlineOffset_; }  // below the baseline
    int UnderlineThickness() const { return underlineThickness_; }
    int StrikeoutOffset() const { return strikeoutOffset_; }  // above the baseline
    bool Underline() const { return underline_; }
    bool StrikeOut() const { return strikeOut_; }

    // Rendered on first use and kept for the face's lifetime.
    const Glyph& GetGlyph(char32_t codePoint);
    int Advance(char32_t codePoint) { return GetGlyph(codePoint).advance; }

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    void RenderGlyph(char32_t codePoint, Glyph& glyph);

    std::unique_ptr<Impl> impl_;
    int ascent_ = 0;
    int descent_ = 0;
    int aveCharWidth_ = 0;
    int underlineOffset_ = 0;
    int underlineThickness_ = 1;
    int strikeoutOffset_ = 0;
    bool underline_ = false;
    bool strikeOut_ = false;
    std::array<Glyph, 256> latin_;
    std::array<bool, 256> latinLoaded_{};
    std::unordered_map<char32_t, Glyph> others_;
};

}  // namespace gdi
