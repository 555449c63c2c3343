/*
 * Loads an image file into a texture. The decoder produces a chain of DecodedImage records, one
 * per stored level. The requested size, levels, format and filters are defaulted from the image,
 * fitted to the device through FitTextureRequest, and a texture is created. A colour key on a
 * palettized image is folded into a working palette before copying. Levels are filled record by
 * record, extra levels are built or copied from the smallest stored one, and a default-pool
 * texture is filled through a system-memory staging copy. A mapped file is closed early once no
 * record points into it.
 */
#include "gfxlib/texture/texture_loader.h"

#include <cstring>

#include "gfxlib/pixel/mip_chain.h"
#include "gfxlib/pixel/pixel_format.h"
#include "gfxlib/pixel/surface_copy.h"
#include "gfxlib/texture/mapped_file.h"
#include "gfxlib/texture/texture_fitting.h"

namespace {

constexpr int PALETTE_SIZE = 256;

// Holds one reference and releases it at the end of the scope unless handed over.
template <typename T>
class HeldReference {
public:
    HeldReference() = default;
    ~HeldReference() { Reset(); }
    // Not copyable, so one reference is never released twice.
    HeldReference(const HeldReference&) = delete;
    HeldReference& operator=(const HeldReference&) = delete;

    // Releases any reference already held before handing out the slot, so reusing a holder for a
    // second creation does not leak the first.
    T** Out() {
        Reset();
        return &object;
    }
    T* Get() const { return object; }
    // Gives up ownership without releasing; the holder then releases nothing.
    T* HandOver() {
        T* handed = object;
        object = nullptr;
        return handed;
    }
    void Reset() {
        if (object != nullptr) object->Release();
        object = nullptr;
    }

private:
    T* object = nullptr;
};

bool IsSigned(D3DFORMAT format) { return FindPixelFormatInfo(format)->kind == FORMATKIND_SIGNED; }

DWORD FilterType(DWORD filter) { return filter & 0xFF; }

D3DFORMAT DefaultFormat(D3DFORMAT image, D3DCOLOR colorKey) {
    // Without a key, 24-bit RGB becomes X8R8G8B8 and other formats are kept. With a key, formats
    // without alpha move to one with alpha so keyed pixels can be transparent: R5G6B5 to A8R8G8B8,
    // X1R5G5B5 to A1R5G5B5, L8 to A8L8.
    if (colorKey == 0) return image == D3DFMT_R8G8B8 ? D3DFMT_X8R8G8B8 : image;
    switch (image) {
        case D3DFMT_R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_R5G6B5:
            return D3DFMT_A8R8G8B8;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_R3G3B2:
        case D3DFMT_X4R4G4B4:
            return D3DFMT_A1R5G5B5;
        case D3DFMT_L8:
            return D3DFMT_A8L8;
        default:
            return image;
    }
}

bool MatchesKey(const PALETTEENTRY& entry, D3DCOLOR key) {
    // All four bytes must match, alpha included: key 0xFF00FF00 matches only red 0, green 255,
    // blue 0 with flags 255.
    return entry.peRed == ((key >> 16) & 0xFF) && entry.peGreen == ((key >> 8) & 0xFF) &&
           entry.peBlue == (key & 0xFF) && entry.peFlags == (key >> 24);
}

// The image's palette with entries equal to the colour key made transparent black;
// opaque white entries when the image has no palette.
void BuildWorkingPalette(const DecodedImage& image, D3DCOLOR colorKey, PALETTEENTRY* working) {
    if (image.Palette == nullptr) {
        // Filling every byte with 0xFF makes each entry opaque white.
        std::memset(working, 0xFF, PALETTE_SIZE * sizeof(PALETTEENTRY));
        return;
    }
    for (int i = 0; i < PALETTE_SIZE; ++i)
        working[i] = MatchesKey(image.Palette[i], colorKey) ? PALETTEENTRY{0, 0, 0, 0} : image.Palette[i];
}

bool HasTranslucentEntry(const PALETTEENTRY* palette) {
    // A missing palette counts as fully opaque.
    if (palette == nullptr) return false;
    for (int i = 0; i < PALETTE_SIZE; ++i)
        if (palette[i].peFlags != 0xFF) return true;
    return false;
}

HRESULT CopyRecordToLevel(IDirect3DTexture8* target, UINT level, const DecodedImage& record,
                          const PALETTEENTRY* destPalette, const PALETTEENTRY* srcPalette, DWORD filter,
                          D3DCOLOR colorKey) {
    // The surface is released when the holder leaves scope, whether the copy succeeds or not.
    HeldReference<IDirect3DSurface8> surface;
    HRESULT hr = target->GetSurfaceLevel(level, surface.Out());
    if (FAILED(hr)) return hr;
    return CopyMemoryToSurface(surface.Get(), destPalette, nullptr, record.Pixels, record.Format,
                               static_cast<INT>(record.Pitch), srcPalette, &record.Rect, filter, colorKey);
}

// Settings shared by every level FillLevels writes: destPalette is the caller's palette, possibly
// null, and workingPalette the keyed one used as the source palette.
struct FillRequest {
    UINT levels;
    const PALETTEENTRY* destPalette;
    const PALETTEENTRY* workingPalette;
    DWORD filter;
    DWORD mipFilter;
    bool generateMips;
    D3DCOLOR colorKey;
};

// Levels the file stores go in first; the rest are generated or copied from the
// smallest stored level.
HRESULT FillLevels(IDirect3DTexture8* target, const DecodedImage& image, UINT fileLevels, const FillRequest& fill) {
    const DecodedImage* record = &image;
    const DecodedImage* last = record;
    // The loop stops at whichever ends first, the texture's levels or the stored ones, so a null
    // NextLevel is never followed.
    for (UINT level = 0; level < fill.levels && level < fileLevels; ++level, record = record->NextLevel) {
        HRESULT hr = CopyRecordToLevel(target, level, *record, fill.destPalette, fill.workingPalette, fill.filter,
                                       fill.colorKey);
        if (FAILED(hr)) return hr;
        last = record;
    }
    // Nothing is left to fill when the texture has no more levels than the file.
    if (fill.levels <= fileLevels) return S_OK;
    // Generated levels start from the last stored level, index fileLevels - 1, using mipFilter.
    if (fill.generateMips) return BuildMipChain(target, fill.workingPalette, fileLevels - 1, fill.mipFilter);
    // Otherwise each remaining level receives the smallest stored record, copied with mipFilter.
    for (UINT level = fileLevels; level < fill.levels; ++level) {
        HRESULT hr = CopyRecordToLevel(target, level, *last, fill.destPalette, fill.workingPalette, fill.mipFilter,
                                       fill.colorKey);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// Whether the records the loader reads point into the input data.
bool ReferencesInput(const DecodedImage& image) {
    // A record that does not own its pixels, or has a palette it does not own, points into the
    // input, as the in-place TGA case does.
    for (const DecodedImage* record = &image; record != nullptr; record = record->NextLevel)
        if (!record->OwnsPixels || (record->Palette != nullptr && !record->OwnsPalette)) return true;
    return false;
}

// `file`, when given, holds `data`; it is closed as soon as nothing decoded
// points into it, so a large file does not stay in memory beside its pixels.
HRESULT LoadTexture(IDirect3DDevice8* device, const void* data, UINT size, UINT Width, UINT Height, UINT MipLevels,
                    DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                    ImageInfo* SrcInfo, PALETTEENTRY* Palette, IDirect3DTexture8** Texture, MappedFile* file) {
    DecodedImage image;
    if (device == nullptr || data == nullptr || Texture == nullptr || size == 0) return D3DERR_INVALIDCALL;

    HRESULT hr = image.Decode(data, size, SrcInfo);
    if (FAILED(hr)) return hr;
    // Closed early only when every record owns its memory.
    if (file != nullptr && !ReferencesInput(image)) file->Close();

    UINT fileLevels = 1;
    // Counts the NextLevel chain, the first record included.
    for (const DecodedImage* level = image.NextLevel; level != nullptr; level = level->NextLevel) ++fileLevels;

    // Zero or USE_DEFAULT take the picture's size from its rectangle.
    if (Width == 0 || Width == USE_DEFAULT) Width = static_cast<UINT>(image.Rect.right);
    if (Height == 0 || Height == USE_DEFAULT) Height = static_cast<UINT>(image.Rect.bottom);

    const D3DFORMAT imageFormat = image.Format;
    if (Format == D3DFMT_UNKNOWN) Format = DefaultFormat(imageFormat, ColorKey);
    // Signed formats default to point filtering; others to triangle filtering with dithering for
    // the image and box filtering for the levels.
    if (Filter == USE_DEFAULT)
        Filter = IsSigned(imageFormat) ? (FILTER_POINT | FILTER_DITHER) : (FILTER_TRIANGLE | FILTER_DITHER);
    if (MipFilter == USE_DEFAULT) MipFilter = IsSigned(imageFormat) ? FILTER_POINT : FILTER_BOX;
    // When true, levels beyond the stored ones come from BuildMipChain; otherwise the smallest
    // stored level is copied into each.
    const bool generateMips = FilterType(Filter) == FILTER_NONE || FilterType(MipFilter) == FILTER_POINT ||
                              FilterType(MipFilter) == FILTER_BOX;

    PALETTEENTRY working[PALETTE_SIZE];
    BuildWorkingPalette(image, ColorKey, working);
    // The key now lives in the palette.
    if (image.Palette != nullptr) ColorKey = 0;

    // A caller palette receives the working palette. Without one, palettized formats become true
    // colour: A8P8 to A8R8G8B8, P8 to A8R8G8B8 when the image's own palette has an entry that is
    // not fully opaque, else X8R8G8B8.
    if (Palette != nullptr) {
        std::memcpy(Palette, working, sizeof(working));
    } else if (Format == D3DFMT_A8P8) {
        Format = D3DFMT_A8R8G8B8;
    } else if (Format == D3DFMT_P8) {
        Format = HasTranslucentEntry(image.Palette) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }

    // May change every value, Format included; the texture is created with the fitted values.
    hr = FitTextureRequest(device, &Width, &Height, &MipLevels, Usage, &Format, Pool);
    if (FAILED(hr)) return hr;

    // Both holders release their textures on every early return; only a fully filled texture is
    // handed to *Texture.
    HeldReference<IDirect3DTexture8> texture;
    hr = device->CreateTexture(Width, Height, MipLevels, Usage, Format, Pool, texture.Out());
    if (FAILED(hr)) return hr;

    // A default-pool texture cannot be locked: fill a system-memory copy and upload it.
    HeldReference<IDirect3DTexture8> staging;
    if (Pool == D3DPOOL_DEFAULT) {
        // The staging copy has the same size, levels and format, but usage 0.
        hr = device->CreateTexture(Width, Height, MipLevels, 0, Format, D3DPOOL_SYSTEMMEM, staging.Out());
        if (FAILED(hr)) return hr;
    }
    // Levels go into the staging copy when there is one, otherwise straight into the texture.
    IDirect3DTexture8* target = staging.Get() ? staging.Get() : texture.Get();

    const FillRequest fill = {MipLevels, Palette, working, Filter, MipFilter, generateMips, ColorKey};
    hr = FillLevels(target, image, fileLevels, fill);
    if (FAILED(hr)) return hr;

    if (staging.Get()) {
        // Moves the filled system-memory levels into the default-pool texture.
        hr = device->UpdateTexture(staging.Get(), texture.Get());
        if (FAILED(hr)) return hr;
    }

    *Texture = texture.HandOver();
    return S_OK;
}

}  // namespace

HRESULT LoadTextureFromFile(IDirect3DDevice8* device, const char* fileName, IDirect3DTexture8** Texture) {
    // Usage 0, D3DFMT_UNKNOWN to follow the image, the managed pool and ColorKey 0; the rest take
    // their defaults.
    return LoadTextureFromFileEx(device, fileName, USE_DEFAULT, USE_DEFAULT, USE_DEFAULT, 0, D3DFMT_UNKNOWN,
                                 D3DPOOL_MANAGED, USE_DEFAULT, USE_DEFAULT, 0, nullptr, nullptr, Texture);
}

HRESULT LoadTextureFromFileEx(IDirect3DDevice8* device, const char* fileName, UINT Width, UINT Height,
                              UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                              DWORD MipFilter, D3DCOLOR ColorKey, ImageInfo* SrcInfo, PALETTEENTRY* Palette,
                              IDirect3DTexture8** Texture) {
    MappedFile file;
    HRESULT hr = file.Open(fileName);
    if (FAILED(hr)) return hr;
    // Decoded pixels may point into the mapping: unless decoding copied everything out,
    // it stays open until every level is filled.
    hr = LoadTexture(device, file.view, file.size, Width, Height, MipLevels, Usage, Format, Pool, Filter, MipFilter,
                     ColorKey, SrcInfo, Palette, Texture, &file);
    // Runs once loading has ended on every path, also when LoadTexture already closed the file
    // early.
    file.Close();
    return hr;
}

HRESULT LoadTextureFromData(IDirect3DDevice8* device, const void* data, UINT size, UINT Width, UINT Height,
                            UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                            DWORD MipFilter, D3DCOLOR ColorKey, ImageInfo* SrcInfo, PALETTEENTRY* Palette,
                            IDirect3DTexture8** Texture) {
    // No file is passed, so nothing is closed early and data must stay valid for the whole call.
    return LoadTexture(device, data, size, Width, Height, MipLevels, Usage, Format, Pool, Filter, MipFilter, ColorKey,
                       SrcInfo, Palette, Texture, nullptr);
}
