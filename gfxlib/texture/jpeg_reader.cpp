// JPEG pictures through libjpeg's decompression interface: grey becomes
// D3DFMT_L8, colour D3DFMT_X8R8G8B8 with a zero top byte. libjpeg reports errors
// by jumping back here, so the functions that call it hold only plain data: no
// local with a destructor may live between setjmp and the jump.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <jpeglib.h>
#include <jerror.h>

#include "gfxlib/texture/decoded_image.h"
#include "gfxlib/texture/image_memory.h"
#include "gfxlib/texture/owned_pixels.h"

#ifndef JCS_EXTENSIONS
#error "The JPEG reader decodes colour straight into BGRX rows and needs libjpeg-turbo's extended colour spaces"
#endif

namespace {

// Error manager: jumps back to the reader instead of ending the process.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void SilentOutputMessage(j_common_ptr) {}

void JumpBackOnError(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    longjmp(((JpegErrorManager*)cinfo->err)->jump, 1);
}

// Source manager over the memory block. The whole block is supplied at the
// first request; a second request means the data ended early, which is an
// error. (Supplying the block again would make libjpeg parse the start of the
// file as the rest of a cut marker segment, and for some cuts run in circles.)
struct JpegMemorySource {
    jpeg_source_mgr pub;
    const JOCTET* data;
    size_t size;
    boolean supplied;
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    JpegMemorySource* src = (JpegMemorySource*)cinfo->src;
    if (src->supplied || src->size == 0) ERREXIT(cinfo, src->supplied ? JERR_INPUT_EOF : JERR_INPUT_EMPTY);
    src->supplied = TRUE;
    src->pub.next_input_byte = src->data;
    src->pub.bytes_in_buffer = src->size;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    size_t skip = (size_t)count < src->bytes_in_buffer ? (size_t)count : src->bytes_in_buffer;
    src->next_input_byte += skip;
    src->bytes_in_buffer -= skip;
}

// Everything the decode touches after setjmp lives here, outside the frame
// that calls setjmp, so its values survive the jump.
struct JpegJob {
    JpegErrorManager error;
    jpeg_decompress_struct cinfo;
    DecodedImage* image;
    const void* data;
    UINT size;
};

constexpr int kRowsPerRead = 16;

// Clears the unused top byte of each X8R8G8B8 pixel, which libjpeg writes as
// 0xFF; four pixels at a time where SSE2 is there, else two.
void ClearUnusedBytes(BYTE* row, UINT width) {
    UINT x = 0;
#if defined(__SSE2__)
    const __m128i keep = _mm_set1_epi32(0x00FFFFFF);
    for (; x + 4 <= width; x += 4) {
        __m128i* four = (__m128i*)(row + 4 * x);
        _mm_storeu_si128(four, _mm_and_si128(_mm_loadu_si128(four), keep));
    }
#endif
    for (; x + 2 <= width; x += 2) {
        uint64_t pair;
        std::memcpy(&pair, row + 4 * x, sizeof(pair));
        pair &= 0x00FFFFFF00FFFFFFull;
        std::memcpy(row + 4 * x, &pair, sizeof(pair));
    }
    if (x < width) row[4 * x + 3] = 0;
}

// Runs the whole decode; returns E_FAIL when libjpeg jumps back.
HRESULT DecodeJpeg(JpegJob* job) {
    if (setjmp(job->error.jump)) return E_FAIL;

    j_decompress_ptr cinfo = &job->cinfo;
    jpeg_create_decompress(cinfo);
    JpegMemorySource* src = (JpegMemorySource*)(*cinfo->mem->alloc_small)(
        (j_common_ptr)cinfo, JPOOL_PERMANENT, sizeof(JpegMemorySource));
    src->pub.next_input_byte = nullptr;
    src->pub.bytes_in_buffer = 0;
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInputBuffer;
    src->pub.skip_input_data = SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    src->data = (const JOCTET*)job->data;
    src->size = job->size;
    src->supplied = FALSE;
    cinfo->src = &src->pub;

    jpeg_read_header(cinfo, TRUE);
    // Every block takes at least one bit of scan data, so a header that claims
    // more blocks than the data has bits belongs to a cut or forged file. It is
    // refused before libjpeg sets up buffers for the whole picture (for a
    // progressive file twice the picture's size, all cleared).
    uint64_t blocks = 0;
    for (int c = 0; c < cinfo->num_components; ++c)
        blocks += (uint64_t)cinfo->comp_info[c].width_in_blocks * cinfo->comp_info[c].height_in_blocks;
    if (blocks > 8ull * job->size) return E_FAIL;
    // Colour comes out as blue, green, red, unused: the memory order of
    // D3DFMT_X8R8G8B8, decoded straight into the final rows.
    bool colour = cinfo->out_color_space == JCS_RGB;
    if (colour) cinfo->out_color_space = JCS_EXT_BGRX;
    // A picture too large for 32-bit sizes is refused before libjpeg sets up
    // its own buffers for it.
    int components = colour ? 4 : 1;
    if ((uint64_t)cinfo->image_width * components * cinfo->image_height > MAX_IMAGE_BYTES) return E_FAIL;
    jpeg_start_decompress(cinfo);

    DecodedImage* image = job->image;
    if (cinfo->output_components != components) return E_FAIL;  // CMYK, YCCK
    image->Format = colour ? D3DFMT_X8R8G8B8 : D3DFMT_L8;
    image->Rect.left = 0;
    image->Rect.top = 0;
    image->Rect.right = (LONG)cinfo->output_width;
    image->Rect.bottom = (LONG)cinfo->output_height;
    HRESULT hr = AllocateOwnedPixels(image, (uint64_t)cinfo->output_width * components, cinfo->output_height);
    if (hr < 0) return hr;

    JSAMPROW rows[kRowsPerRead];
    while (cinfo->output_scanline < cinfo->output_height) {
        JDIMENSION first = cinfo->output_scanline;
        JDIMENSION count = cinfo->output_height - first;
        if (count > kRowsPerRead) count = kRowsPerRead;
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = image->Pixels + (size_t)(first + i) * image->Pitch;
        JDIMENSION read = jpeg_read_scanlines(cinfo, rows, count);
        if (colour)
            for (JDIMENSION i = 0; i < read; ++i) ClearUnusedBytes(rows[i], cinfo->output_width);
    }
    jpeg_finish_decompress(cinfo);
    return S_OK;
}

}  // namespace

HRESULT DecodedImage::ReadJpeg(const void* data, UINT size) {
    // An empty block could never be supplied again to libjpeg: nothing to decode.
    if (data == nullptr || size == 0) return E_FAIL;
    JpegJob job = {};
    job.image = this;
    job.data = data;
    job.size = size;
    job.cinfo.err = jpeg_std_error(&job.error.pub);
    job.error.pub.error_exit = JumpBackOnError;
    job.error.pub.output_message = SilentOutputMessage;
    HRESULT hr = DecodeJpeg(&job);
    // Also after a failed creation: the zeroed object then holds nothing to free.
    jpeg_destroy_decompress(&job.cinfo);
    return hr;
}
