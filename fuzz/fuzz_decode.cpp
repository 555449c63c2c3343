// Every reader through the dispatcher: any input is decoded or refused, and
// nothing leaks either way.
#include <cstddef>
#include <cstdint>

#include "gfxlib/texture/decoded_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    static const uint8_t empty = 0;
    DecodedImage image;
    ImageInfo info{};
    image.Decode(size ? data : &empty, (UINT)size, &info);
    return 0;
}
