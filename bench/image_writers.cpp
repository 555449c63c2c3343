/*
 * Encodes a Picture into PNG, JPEG, BMP and TGA file bytes held in memory, and builds a DXT1 DDS
 * file from a size alone. The PNG and JPEG writers hand rows of the picture's rgba bytes to libpng
 * and libjpeg. The BMP and TGA writers walk its bgra words from the bottom row up and append
 * little-endian fields through Put16 and Put32. Each writer returns a new vector; WritePng returns
 * an empty one when libpng reports an error.
 */
#include "image_writers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace {

// Little-endian, low byte first: Put16(out, 0x1234) appends 0x34 then 0x12, and bits above 16 are
// dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// libpng's write callback: the io pointer is the output vector handed over in WritePng, and each
// chunk of encoded bytes is appended to its end.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

}  // namespace

std::vector<uint8_t> WritePng(const Picture& picture, bool withAlpha) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng longjmps here on an error; the partial output is dropped and an empty vector is
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToVector, nullptr);
    png_set_IHDR(png, info, picture.width, picture.height, 8, withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drop the alpha byte of each RGBA pixel
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&picture.rgba[size_t(y) * picture.width * 4]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> WriteJpeg(const Picture& picture, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = picture.width;
    cinfo.image_height = picture.height;
    // The rgba bytes go in unchanged as four components; JCS_EXT_RGBX tells libjpeg-turbo to
    // ignore the fourth, so alpha never reaches the file.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBX;
    // jpeg_set_defaults picks its settings from in_color_space, so it has to come after that field
    // is set.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&picture.rgba[size_t(cinfo.next_scanline) * picture.width * 4]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // jpeg_mem_dest filled buffer and size; the bytes are copied out before the library's buffer
    // is freed.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

std::vector<uint8_t> WriteBmp24(const Picture& picture) {
    // Rows are padded to a multiple of four bytes: width 5 gives 15 bytes of pixels, rounded up to
    // a pitch of 16.
    const uint32_t pitch = (uint32_t(picture.width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = pitch * picture.height;
    std::vector<uint8_t> out;
    // 54 bytes of headers: the 14-byte file header (signature, file size, reserved, pixel offset)
    // and the 40-byte info header after it.
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);  // BITMAPINFOHEADER
    Put32(out, picture.width);
    Put32(out, picture.height);  // positive: bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The bottom row is written first; each pixel gives its blue, green and red bytes and drops
    // alpha, then zeros pad the row to the pitch.
    for (int y = picture.height - 1; y >= 0; --y) {
        const uint32_t* row = &picture.bgra[size_t(y) * picture.width];
        for (int x = 0; x < picture.width; ++x) {
            out.push_back(uint8_t(row[x]));
            out.push_back(uint8_t(row[x] >> 8));
            out.push_back(uint8_t(row[x] >> 16));
        }
        for (uint32_t pad = picture.width * 3; pad < pitch; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> WriteTga32(const Picture& picture, bool runLength) {
    // An 18-byte header: byte 2 is the image type, 10 for run-length or 2 for uncompressed; the
    // colour-map and origin fields stay zero; then come width, height, 32 bits per pixel and the
    // descriptor byte.
    std::vector<uint8_t> out = {0, 0, uint8_t(runLength ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(out, picture.width);
    Put16(out, picture.height);
    out.push_back(32);
    out.push_back(8);  // 8 alpha bits, bottom-up
    // Each pixel is its bgra word written little-endian, so the bytes are B, G, R, A.
    auto putPixel = [&out](uint32_t p) { Put32(out, p); };
    for (int y = picture.height - 1; y >= 0; --y) {
        const uint32_t* row = &picture.bgra[size_t(y) * picture.width];
        if (!runLength) {
            for (int x = 0; x < picture.width; ++x) putPixel(row[x]);
            continue;
        }
        // Packets stay within a row; runs of two or more equal pixels become run packets.
        int x = 0;
        while (x < picture.width) {
            int run = 1;
            while (x + run < picture.width && run < 128 && row[x + run] == row[x]) ++run;
            // A run packet's header is count - 1 with the top bit set: a run of 5 gives 0x84,
            // followed by the pixel once.
            if (run >= 2) {
                out.push_back(uint8_t(0x80 | (run - 1)));
                putPixel(row[x]);
                x += run;
                continue;
            }
            // A literal packet grows until the next two pixels are equal, so a run can start
            // there, or until 128 pixels or the row's end; its header is count - 1 with the top
            // bit clear.
            int literal = 1;
            while (x + literal < picture.width && literal < 128 &&
                   !(x + literal + 1 < picture.width && row[x + literal] == row[x + literal + 1]))
                ++literal;
            out.push_back(uint8_t(literal - 1));
            for (int i = 0; i < literal; ++i) putPixel(row[x + i]);
            x += literal;
        }
    }
    return out;
}

std::vector<uint8_t> WriteDdsDxt1(int size) {
    // DXT1 stores each 4x4 block in 8 bytes and rounds sizes up to whole blocks: size 64 gives 16
    // x 16 = 256 blocks, which is 2048 bytes after the 128-byte header.
    const uint32_t blocks = uint32_t((size + 3) / 4) * uint32_t((size + 3) / 4);
    std::vector<uint8_t> out(128 + size_t(blocks) * 8);
    auto set32 = [&out](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
    std::memcpy(&out[0], "DDS ", 4);
    set32(4, 124);
    set32(8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000);  // caps, height, width, pixel format, linear size
    set32(12, size);
    set32(16, size);
    set32(20, blocks * 8);
    set32(76, 32);
    set32(80, 0x4);  // four-character code
    std::memcpy(&out[84], "DXT1", 4);
    set32(108, 0x1000);  // texture
    // The block bytes are a fixed pattern computed from each byte's offset, not taken from any
    // picture.
    for (size_t i = 128; i < out.size(); ++i) out[i] = uint8_t(i * 131 >> 3);
    return out;
}
