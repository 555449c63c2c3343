// The allocator of everything a DecodedImage owns. Pixel buffers and palettes
// come from malloc and go back with free; level and face records are created
// with a non-throwing new and deleted by the record that links to them.
#pragma once

#include <cstdint>

#include "gfxlib/texture/decoded_image.h"

// Largest buffer a reader may allocate: what a 32-bit size can address.
constexpr uint64_t MAX_IMAGE_BYTES = 0xFFFFFFFFu;

// Null when `size` is 0, above MAX_IMAGE_BYTES, or the allocation fails.
BYTE* AllocateImageBytes(uint64_t size);
// As AllocateImageBytes, with every byte 0.
BYTE* AllocateClearedImageBytes(uint64_t size);
// 256 entries with all four bytes 0xFF (opaque white), or null.
PALETTEENTRY* AllocateWhitePalette();
void FreeImageMemory(void* memory);
// A freshly constructed record for NextLevel / NextFace, or null.
DecodedImage* NewImageRecord();
