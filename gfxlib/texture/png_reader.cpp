// PNG pictures through libpng's read interface. libpng is asked for 8-bit
// samples in the byte order of a Direct3D format and decodes straight into the
// record's rows. libpng reports errors by jumping back here, so the functions
// that call it hold only plain data: no local with a destructor may live
// between setjmp and the jump.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <png.h>

#include "gfxlib/texture/decoded_image.h"
#include "gfxlib/texture/image_memory.h"
#include "gfxlib/texture/owned_pixels.h"

namespace {

constexpr double kScreenGamma = 2.2;
constexpr double kSmallestGamma = 0.000001;

struct PngMemoryReader {
    const BYTE* next;
    size_t left;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
    PngMemoryReader* reader = (PngMemoryReader*)png_get_io_ptr(png);
    if (count > reader->left) png_error(png, "read error");
    std::memcpy(out, reader->next, count);
    reader->next += count;
    reader->left -= count;
}

void JumpBackOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// Everything the decode touches after setjmp lives here, outside the frame
// that calls setjmp, so its values survive the jump.
struct PngJob {
    png_structp png;
    png_infop info;
    png_bytep* rows;
    PngMemoryReader reader;
    DecodedImage* image;
};

struct ColourTypeRow {
    int colourType;
    D3DFORMAT format;  // before the transformations
};

constexpr ColourTypeRow kStartFormats[] = {
    {PNG_COLOR_TYPE_GRAY, D3DFMT_L8},
    {PNG_COLOR_TYPE_RGB, D3DFMT_R8G8B8},
    {PNG_COLOR_TYPE_PALETTE, D3DFMT_P8},
    {PNG_COLOR_TYPE_GRAY_ALPHA, D3DFMT_A8L8},
    {PNG_COLOR_TYPE_RGB_ALPHA, D3DFMT_A8R8G8B8},
};

D3DFORMAT StartFormat(int colourType) {
    for (const ColourTypeRow& row : kStartFormats)
        if (row.colourType == colourType) return row.format;
    return D3DFMT_UNKNOWN;
}

// Channels libpng must deliver per pixel for the final format.
png_byte RequiredChannels(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8L8: return 2;
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8: return 4;
    default: return 1;  // D3DFMT_L8, D3DFMT_P8
    }
}

// Gamma table for palette colours; identity when no correction applies.
void BuildGammaTable(double fileGamma, BYTE table[256]) {
    bool correct = fileGamma > kSmallestGamma && kScreenGamma > kSmallestGamma;
    for (int i = 0; i < 256; ++i) {
        table[i] = correct ? (BYTE)(std::pow(i / 255.0, 1.0 / (fileGamma * kScreenGamma)) * 255.0 + 0.5)
                           : (BYTE)i;
    }
}

// PLTE colours through the gamma table with the tRNS alphas; entries the file
// does not define are opaque white.
HRESULT BuildPalette(PngJob* job, double paletteGamma) {
    png_colorp colours = nullptr;
    int coloursCount = 0;
    png_bytep alphas = nullptr;
    int alphasCount = 0;
    if (png_get_valid(job->png, job->info, PNG_INFO_PLTE))
        png_get_PLTE(job->png, job->info, &colours, &coloursCount);
    if (png_get_valid(job->png, job->info, PNG_INFO_tRNS))
        png_get_tRNS(job->png, job->info, &alphas, &alphasCount, nullptr);
    BYTE gamma[256];
    BuildGammaTable(paletteGamma, gamma);

    PALETTEENTRY* palette = AllocateWhitePalette();
    if (!palette) return E_OUTOFMEMORY;
    job->image->Palette = palette;
    job->image->OwnsPalette = TRUE;
    for (int i = 0; i < coloursCount && i < 256; ++i) {
        palette[i].peRed = gamma[colours[i].red];
        palette[i].peGreen = gamma[colours[i].green];
        palette[i].peBlue = gamma[colours[i].blue];
        if (i < alphasCount) palette[i].peFlags = alphas[i];
    }
    return S_OK;
}

// Runs the whole decode; returns E_FAIL when libpng jumps back.
HRESULT DecodePng(PngJob* job) {
    png_structp png = job->png;
    png_infop info = job->info;
    if (setjmp(png_jmpbuf(png))) return E_FAIL;

    png_set_read_fn(png, &job->reader, ReadFromMemory);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    D3DFORMAT format = StartFormat(colourType);
    if (format == D3DFMT_UNKNOWN) return E_FAIL;

    if (bitDepth == 16) png_set_strip_16(png);
    if (bitDepth < 8) {
        png_set_packing(png);
        if (colourType == PNG_COLOR_TYPE_GRAY) png_set_expand(png);
    }

    // An sRGB chunk asks for no correction. Palette colours are corrected by our
    // own table only: libpng would correct the palette itself as well.
    double paletteGamma = 0.0;
    int intent = 0;
    double fileGamma = 0.0;
    if (!png_get_sRGB(png, info, &intent) && png_get_gAMA(png, info, &fileGamma)) {
        if (format == D3DFMT_P8)
            paletteGamma = fileGamma;
        else
            png_set_gamma(png, kScreenGamma, fileGamma);
    }

    if (format != D3DFMT_P8 && png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_expand(png);
        if (format == D3DFMT_R8G8B8) format = D3DFMT_A8R8G8B8;
        if (format == D3DFMT_L8) format = D3DFMT_A8L8;
    }
    if (format == D3DFMT_R8G8B8 || format == D3DFMT_A8R8G8B8) png_set_bgr(png);
    if (format == D3DFMT_R8G8B8) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        format = D3DFMT_X8R8G8B8;
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_channels(png, info) != RequiredChannels(format)) return E_FAIL;

    DecodedImage* image = job->image;
    image->Format = format;
    image->Rect.left = 0;
    image->Rect.top = 0;
    image->Rect.right = (LONG)width;
    image->Rect.bottom = (LONG)height;
    HRESULT hr = AllocateOwnedPixels(image, png_get_rowbytes(png, info), height);
    if (hr < 0) return hr;
    job->rows = (png_bytep*)std::malloc(sizeof(png_bytep) * height);
    if (!job->rows) return E_OUTOFMEMORY;
    for (png_uint_32 y = 0; y < height; ++y) job->rows[y] = image->Pixels + (size_t)y * image->Pitch;
    png_read_image(png, job->rows);

    if (format == D3DFMT_P8) return BuildPalette(job, paletteGamma);
    return S_OK;
}

}  // namespace

HRESULT DecodedImage::ReadPng(const void* data, UINT size) {
    if (png_sig_cmp((png_const_bytep)data, 0, size) != 0) return E_FAIL;

    PngJob job = {};
    job.image = this;
    job.reader.next = (const BYTE*)data;
    job.reader.left = size;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpBackOnError, IgnoreWarning);
    if (job.png) job.info = png_create_info_struct(job.png);
    HRESULT hr = job.info ? DecodePng(&job) : E_OUTOFMEMORY;
    if (job.png) png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    std::free(job.rows);
    return hr;
}
