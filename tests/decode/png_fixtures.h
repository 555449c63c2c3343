// Small PNG files written in code by libpng.
#pragma once

#include <vector>

#include <png.h>

#include "gfxlib/common.h"

// Describes one PNG for EncodePng. Each optional chunk is written only when its field differs from
// its default.
struct PngSpec {
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colourType;
    std::vector<BYTE> rows;  // raw PNG rows: packed samples, 16-bit ones big-endian
    std::vector<png_color> palette = {};
    std::vector<BYTE> paletteAlphas = {};
    int transparentGrey = -1;                  // tRNS for grey pictures
    std::vector<png_uint_16> transparentRgb = {};  // tRNS for RGB pictures
    double gamma = 0;                          // gAMA when positive
    bool interlaced = false;
};

// This is the libpng write callback. The io pointer is the output vector that EncodePng registers,
// so the bytes of each chunk are appended in order.
inline void AppendBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = (std::vector<BYTE>*)png_get_io_ptr(png);
    out->insert(out->end(), data, data + length);
}
// The output stays in memory, so there is nothing to flush.
inline void NoFlush(png_structp) {}

inline std::vector<BYTE> EncodePng(const PngSpec& spec) {
    std::vector<BYTE> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &file, AppendBytes, NoFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), (int)spec.palette.size());
    png_color_16 colour = {};
    if (spec.transparentGrey >= 0) colour.gray = (png_uint_16)spec.transparentGrey;
    if (!spec.transparentRgb.empty()) {
        colour.red = spec.transparentRgb[0];
        colour.green = spec.transparentRgb[1];
        colour.blue = spec.transparentRgb[2];
    }
    // Palette alphas take priority. Otherwise a single grey or RGB key colour is written, and in
    // that case transparentRgb must hold at least three values, since indexes 0 to 2 are read.
    if (!spec.paletteAlphas.empty())
        png_set_tRNS(png, info, spec.paletteAlphas.data(), (int)spec.paletteAlphas.size(), nullptr);
    else if (spec.transparentGrey >= 0 || !spec.transparentRgb.empty())
        png_set_tRNS(png, info, nullptr, 1, &colour);
    if (spec.gamma > 0) png_set_gAMA(png, info, spec.gamma);
    png_write_info(png, info);
    // rows must hold height rows of equal length. For example, a 2 x 1 RGB 8-bit spec has 6 bytes,
    // so each row is 6 bytes; any remainder after division is ignored.
    size_t rowBytes = spec.rows.size() / spec.height;
    std::vector<png_bytep> rows;
    for (png_uint_32 y = 0; y < spec.height; ++y) rows.push_back((png_bytep)spec.rows.data() + y * rowBytes);
    // png_write_image runs the Adam7 passes itself when interlacing is set, so the rows are always
    // handed over in plain order.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}
