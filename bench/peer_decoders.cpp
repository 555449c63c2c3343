/*
 * Decodes PNG and JPEG bytes held in memory by calling libpng and libjpeg directly, writing
 * four-byte B, G, R pixels into a newly allocated buffer. Both functions set a setjmp target, so a
 * library error unwinds to a false return after the library state is destroyed. The PNG reader
 * pulls its bytes from the vector through ReadPngBytes; the JPEG reader uses jpeg_mem_src.
 */
#include "peer_decoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace {

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Refuses a read past the end instead of copying; png_error longjmps back into PeerDecodePng.
    // The test is written as size - at so no sum can overflow.
    if (length > src->size - src->at) png_error(png, "truncated");
    std::memcpy(out, src->data + src->at, length);
    src->at += length;
}

struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// Replaces libjpeg's exit on error: it jumps to the jmp_buf beside the manager, reached by casting
// err, which works because manager is JpegError's first member.
void JpegExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }

}  // namespace

bool PeerDecodePng(const std::vector<uint8_t>& file, PeerPixels& pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngSource source = {file.data(), file.size(), 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadPngBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    // png_set_bgr and the filler turn RGB rows into B, G, R, 0xFF and RGBA rows into B, G, R, A;
    // png_read_update_info makes these take effect before any row is read.
    png_set_bgr(png);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    pixels.reset(new uint8_t[size_t(width) * height * 4]);
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, &pixels[size_t(y) * width * 4], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool PeerDecodeJpeg(const std::vector<uint8_t>& file, PeerPixels& pixels) {
    jpeg_decompress_struct cinfo;
    JpegError error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegExit;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    jpeg_read_header(&cinfo, TRUE);
    // The output colour space can only change between reading the header and starting
    // decompression.
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    const size_t pitch = size_t(cinfo.output_width) * 4;
    pixels.reset(new uint8_t[pitch * cinfo.output_height]);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &pixels[pitch * cinfo.output_scanline];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}
