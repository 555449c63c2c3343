// Small JPEG files compressed in code by libjpeg.
#pragma once

#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "gfxlib/common.h"

struct JpegSpec {
    int width;
    int height;
    J_COLOR_SPACE space;  // JCS_GRAYSCALE, JCS_RGB or JCS_CMYK
    bool progressive;
    bool flat = false;  // one grey level everywhere: the smallest data per block
};

inline int Components(J_COLOR_SPACE space) { return space == JCS_GRAYSCALE ? 1 : space == JCS_RGB ? 3 : 4; }

// A picture with gradients and edges in every channel, compressed by libjpeg.
inline std::vector<BYTE> EncodeJpeg(const JpegSpec& spec) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = spec.width;
    cinfo.image_height = spec.height;
    cinfo.input_components = Components(spec.space);
    cinfo.in_color_space = spec.space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (spec.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(spec.width * cinfo.input_components);
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = cinfo.next_scanline;
        for (int x = 0; x < spec.width; ++x)
            for (int c = 0; c < cinfo.input_components; ++c)
                row[x * cinfo.input_components + c] =
                    spec.flat ? 128 : (JSAMPLE)((x * 7 + y * 3 + c * 80 + ((x / 8 + y / 8) % 2) * 60) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<BYTE> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}
