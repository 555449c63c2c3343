// Texture creation from any file content on the software device, under a few
// device profiles and request parameters. Every path must release everything.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_device.h"
#include "fuzz/fuzz_input.h"
#include "gfxlib/pixel/pixel_format.h"
#include "gfxlib/texture/decoded_image.h"
#include "gfxlib/texture/texture_loader.h"
#include "platform/d3d8/device_testing.h"

namespace {

void InstallProfile(uint32_t choice) {
    d3dtest::DeviceProfile profile = d3dtest::DefaultProfile();
    switch (choice) {
        case 1:
            profile.caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
            profile.caps.MaxTextureAspectRatio = 2;
            break;
        case 2:
            profile.caps.TextureCaps |= D3DPTEXTURECAPS_SQUAREONLY;
            profile.caps.MaxTextureWidth = 64;
            profile.caps.MaxTextureHeight = 64;
            break;
        case 3:
            profile.textureFormats = {D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8, D3DFMT_DXT1, D3DFMT_P8};
            break;
        default:
            break;
    }
    d3dtest::InstallProfile(profile);
}


// Keeps requested sizes small so one input never asks for gigabytes.
UINT SmallSize(FuzzInput& in) {
    uint32_t v = in.Pick(8);
    return v == 0 ? USE_DEFAULT : v == 1 ? 0 : 1u << in.Pick(9);
}

// Converting a picture costs time in proportion to its size, and a few bytes
// of run-length BMP can describe hundreds of megapixels that are valid. Such
// pictures are left out, so that a timeout points at a real hang rather than
// at honest work the sanitizers slow down.
constexpr uint64_t MAX_PICTURE_PIXELS = 1u << 22;

bool TooLargeToConvertQuickly(const uint8_t* file, size_t size) {
    if (size == 0) return false;
    DecodedImage image;
    ImageInfo info{};
    return image.Decode(file, (UINT)size, &info) == S_OK && (uint64_t)info.Width * info.Height > MAX_PICTURE_PIXELS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    d3dtest::ResetAll();
    InstallProfile(in.Pick(4));
    UINT width = SmallSize(in);
    UINT height = SmallSize(in);
    UINT levels = in.Pick(2) ? USE_DEFAULT : in.Pick(12);
    uint32_t formatChoice = in.Pick(PIXEL_FORMAT_COUNT + 4);
    D3DFORMAT format = formatChoice < PIXEL_FORMAT_COUNT ? (D3DFORMAT)PixelFormatTable()[formatChoice].format
                                                          : D3DFMT_UNKNOWN;
    D3DPOOL pool = (D3DPOOL)in.Pick(3);
    DWORD filter = in.Pick(2) ? USE_DEFAULT : in.Take<uint32_t>();
    DWORD mipFilter = in.Pick(2) ? USE_DEFAULT : in.Take<uint32_t>();
    D3DCOLOR colorKey = in.Pick(2) ? 0 : in.Take<uint32_t>();
    if (TooLargeToConvertQuickly(in.Rest(), in.RestSize())) return 0;

    long liveBefore = d3dtest::LiveObjects();
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    IDirect3DDevice8* device = d3d ? CreateFuzzDevice(d3d, 64) : nullptr;
    if (device) {
        static const uint8_t empty = 0;
        ImageInfo info{};
        PALETTEENTRY palette[256];
        IDirect3DTexture8* texture = nullptr;
        const void* file = in.RestSize() ? in.Rest() : &empty;
        LoadTextureFromData(device, file, (UINT)in.RestSize(), width, height, levels, 0, format, pool, filter,
                            mipFilter, colorKey, &info, palette, &texture);
        if (texture) texture->Release();
        device->Release();
    }
    if (d3d) d3d->Release();
    if (d3dtest::LiveObjects() != liveBefore) std::abort();  // a leaked reference
    d3dtest::ResetAll();
    return 0;
}
