// Each reader alone, without the dispatcher's undo step: the record's own
// destruction must free whatever a refusing reader left behind.
#include <cstddef>
#include <cstdint>

#include "gfxlib/texture/decoded_image.h"

namespace {

using Reader = HRESULT (DecodedImage::*)(const void*, UINT);
const Reader READERS[] = {
    &DecodedImage::ReadBmpFile, &DecodedImage::ReadPpm, &DecodedImage::ReadDds, &DecodedImage::ReadJpeg,
    &DecodedImage::ReadPng,     &DecodedImage::ReadTga, &DecodedImage::ReadDib,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0xFFFFFFFFu) return 0;
    Reader reader = READERS[data[0] % (sizeof(READERS) / sizeof(READERS[0]))];
    static const uint8_t empty = 0;
    const uint8_t* body = size > 1 ? data + 1 : &empty;
    DecodedImage image;
    (image.*reader)(body, (UINT)(size - 1));
    return 0;
}
