/*
 * Holds the memory helpers, the lifetime of DecodedImage records, and Decode, which offers one
 * block of data to each reader in turn. A record frees only what its Owns flags mark, then deletes
 * its NextLevel and NextFace records, which free their own chains. Decode resets the record
 * between readers, so a refused reader's partial output never reaches the next.
 */
#include "gfxlib/texture/decoded_image.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "gfxlib/texture/image_memory.h"

BYTE* AllocateImageBytes(uint64_t size) {
    // Zero is refused along with oversize, so null always means no buffer; at most
    // MAX_IMAGE_BYTES, the size_t cast keeps the whole size.
    if (size == 0 || size > MAX_IMAGE_BYTES) return nullptr;
    return (BYTE*)std::malloc((size_t)size);
}

BYTE* AllocateClearedImageBytes(uint64_t size) {
    if (size == 0 || size > MAX_IMAGE_BYTES) return nullptr;
    return (BYTE*)std::calloc(1, (size_t)size);
}

PALETTEENTRY* AllocateWhitePalette() {
    PALETTEENTRY* palette = (PALETTEENTRY*)std::malloc(256 * sizeof(PALETTEENTRY));
    if (palette) std::memset(palette, 0xFF, 256 * sizeof(PALETTEENTRY));
    return palette;
}

void FreeImageMemory(void* memory) { std::free(memory); }

DecodedImage* NewImageRecord() { return new (std::nothrow) DecodedImage(); }

DecodedImage::DecodedImage()
    : Format(D3DFMT_UNKNOWN),
      Pixels(nullptr),
      Pitch(0),
      Rect{0, 0, 0, 0},
      Palette(nullptr),
      OwnsPixels(FALSE),
      OwnsPalette(FALSE),
      NextLevel(nullptr),
      NextFace(nullptr) {}

namespace {

// Frees in this order: pixels, palette, then the level and face chains.
void FreeOwnedParts(DecodedImage& image) {
    if (image.OwnsPixels) FreeImageMemory(image.Pixels);
    if (image.OwnsPalette) FreeImageMemory(image.Palette);
    // Each deleted record runs this same destructor, so a whole level chain and every further face
    // go with their head.
    delete image.NextLevel;
    delete image.NextFace;
}

}  // namespace

DecodedImage::~DecodedImage() { FreeOwnedParts(*this); }

void DecodedImage::Reset() {
    FreeOwnedParts(*this);
    Pixels = nullptr;
    Palette = nullptr;
    OwnsPixels = FALSE;
    OwnsPalette = FALSE;
    NextLevel = nullptr;
    NextFace = nullptr;
}

namespace {

typedef HRESULT (DecodedImage::*ImageReader)(const void* data, UINT size);

// Files carry no reliable type, so the readers are tried in this order; the
// bare DIB comes last because almost any data could start with its header.
const ImageReader kReaders[] = {
    &DecodedImage::ReadBmpFile, &DecodedImage::ReadPpm, &DecodedImage::ReadDds,
    &DecodedImage::ReadJpeg,    &DecodedImage::ReadPng, &DecodedImage::ReadTga,
    &DecodedImage::ReadDib,
};

}  // namespace

HRESULT DecodedImage::Decode(const void* data, UINT size, ImageInfo* info) {
    bool accepted = false;
    for (ImageReader reader : kReaders) {
        if (SUCCEEDED((this->*reader)(data, size))) {
            accepted = true;
            break;
        }
        // A refusing reader may already have linked records or set pixels, as ReadDds does before
        // a size check fails, so each attempt starts from a fresh chain.
        Reset();
    }
    if (!accepted) return GFXERR_INVALIDDATA;

    if (info) {
        std::memset(info, 0, sizeof(*info));
        info->Width = (UINT)Rect.right;
        info->Height = (UINT)Rect.bottom;
        info->Depth = 1;
        info->MipLevels = 1;
        // A head with two NextLevel records, as a DDS storing three levels gives, ends with
        // MipLevels 3.
        for (const DecodedImage* level = NextLevel; level; level = level->NextLevel) info->MipLevels++;
        info->Format = Format;
    }
    return S_OK;
}
