/*
 * Turns a texture request into one the device can create. FitTextureRequest reads the device caps
 * and display mode. FitSize then clips and rounds the size, and FitLevelCount caps the mip count
 * by that fitted size. ChooseFormat walks the pixel format table, asks the device which formats it
 * supports and scores substitutes with ScoreFormatMatch. Fitted values are written back only once
 * a format has been found, and CreateFittedTexture runs the same fitting on its own copies before
 * creating the texture.
 */
#include "gfxlib/texture/texture_fitting.h"

#include <cstdint>

namespace {

// Usage bits FitTextureRequest accepts; any other bit is refused with D3DERR_INVALIDCALL.
constexpr DWORD ALLOWED_USAGE = D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL;
constexpr UINT LARGEST_POWER_OF_TWO = 0x80000000u;

// Zero is excluded; x & (x - 1) clears the lowest set bit, so only a single-bit value gives 0.
bool IsPowerOfTwo(UINT value) { return value != 0 && (value & (value - 1)) == 0; }

UINT NextPowerOfTwo(UINT value) {
    // Above 2^31 the doubling loop would wrap to 0 and never stop, so such sizes get 2^31.
    // Otherwise 0 and 1 give 1, and 300 gives 512.
    if (value > LARGEST_POWER_OF_TWO) return LARGEST_POWER_OF_TWO;
    UINT power = 1;
    while (power < value) power <<= 1;
    return power;
}

// Counts halvings down to 1, so 1024 gives 10; other values round down.
UINT Log2(UINT powerOfTwo) {
    UINT log = 0;
    while (powerOfTwo > 1) {
        powerOfTwo >>= 1;
        ++log;
    }
    return log;
}

bool IsBlockCompressed(D3DFORMAT format) {
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
           format == D3DFMT_DXT5;
}

// Cost of one channel width: r requested, c offered.
DWORD ChannelCost(DWORD r, DWORD c) {
    // Surplus: a channel that was not asked for costs a flat 256, and extra bits of a requested
    // channel cost 1 each (8 asked, 10 offered: 2).
    if (r < c) return r == 0 ? 256 : c - r;
    // Shortfall: a channel the candidate lacks costs 0x1000000, as much as 256 missing bits,
    // otherwise 65536 per missing bit (8 asked, 5 offered: 196608).
    if (r > c) return c == 0 ? 0x1000000u : (r - c) * 65536;
    return 0;
}

// Sizes clipped to the device's maximum sizes and aspect ratio, then rounded as the
// device and the format require.
void FitSize(const D3DCAPS8& caps, D3DFORMAT format, UINT& width, UINT& height) {
    // USE_DEFAULT on one side copies the other side, so 512 by default becomes 512x512; both
    // default gives 256x256.
    if (width == USE_DEFAULT && height == USE_DEFAULT) {
        width = height = 256;
    } else if (width == USE_DEFAULT) {
        width = height;
    } else if (height == USE_DEFAULT) {
        height = width;
    }
    // Zero sizes become 1 so the aspect products and rounding below never work on an empty side.
    if (width == 0) width = 1;
    if (height == 0) height = 1;

    // A device reporting no maximum is taken to have none.
    if (caps.MaxTextureWidth != 0 && width > caps.MaxTextureWidth) width = caps.MaxTextureWidth;
    if (caps.MaxTextureHeight != 0 && height > caps.MaxTextureHeight) height = caps.MaxTextureHeight;

    // A square-only device counts as aspect 1. The limit is held in 64 bits so aspect * height
    // cannot wrap. Example: max width 2048, aspect 8, request 4000x100: width clips to 2048, then
    // to 800.
    const uint64_t aspect = (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) ? 1 : caps.MaxTextureAspectRatio;
    if (aspect != 0) {
        if (width > aspect * height) width = static_cast<UINT>(aspect * height);
        // Height is checked against the width already clipped above, so both sides end within the
        // ratio before rounding.
        if (height > aspect * width) height = static_cast<UINT>(aspect * width);
    }

    // Rounding up comes after clipping: the 800 above becomes 1024.
    if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) {
        width = NextPowerOfTwo(width);
        height = NextPowerOfTwo(height);
    }

    if (IsBlockCompressed(format)) {
        constexpr UINT LARGEST_BLOCK_MULTIPLE = 0xFFFFFFFCu;
        // DXT formats use 4x4 blocks, so each side rounds up to a multiple of 4 (5 becomes 8); the
        // topmost values are capped because adding 3 would wrap.
        width = width > LARGEST_BLOCK_MULTIPLE ? LARGEST_BLOCK_MULTIPLE : (width + 3) & ~3u;
        height = height > LARGEST_BLOCK_MULTIPLE ? LARGEST_BLOCK_MULTIPLE : (height + 3) & ~3u;
    }
}

UINT FitLevelCount(const D3DCAPS8& caps, UINT width, UINT height, UINT requested) {
    // A chain is built only for power-of-two sides on a device with mip support; otherwise there
    // is a single level.
    if (!(caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP) || !IsPowerOfTwo(width) || !IsPowerOfTwo(height)) return 1;
    // Levels run down to 1 on the longer side: 256x64 gives 1 + 8 = 9.
    const UINT fullChain = 1 + Log2(width > height ? width : height);
    if (requested == 0 || requested == USE_DEFAULT || requested > fullChain) return fullChain;
    return requested;
}

// The first table row the device supports that equals the request, else the
// supported row nearest to it; null when there is none.
const PixelFormatInfo* ChooseFormat(IDirect3D8* d3d, const D3DCAPS8& caps, const D3DDISPLAYMODE& mode, DWORD usage,
                                    D3DFORMAT requested) {
    const PixelFormatInfo* wanted = FindPixelFormatInfo(requested);
    const PixelFormatInfo* table = PixelFormatTable();
    const PixelFormatInfo* best = nullptr;
    DWORD bestScore = FORMAT_MATCH_REJECTED;
    for (int i = 0; i < PIXEL_FORMAT_COUNT; ++i) {
        const PixelFormatInfo* row = &table[i];
        // Rows not marked known are never offered.
        if (!row->known) continue;
        const D3DFORMAT format = static_cast<D3DFORMAT>(row->format);
        // Asks the device whether a texture of this format can be made for the current display
        // mode and usage; unsupported rows are skipped before scoring.
        if (FAILED(d3d->CheckDeviceFormat(caps.AdapterOrdinal, caps.DeviceType, mode.Format, usage, D3DRTYPE_TEXTURE,
                                          format)))
            continue;
        // An exact, supported match ends the search at once, ahead of any substitute.
        if (format == requested) return row;
        if (!row->substitutable) continue;
        const DWORD score = ScoreFormatMatch(wanted, row);
        if (score == FORMAT_MATCH_REJECTED) continue;
        // The lower score wins; on a tie the row with fewer bits per pixel is kept, and the
        // earlier row wins a full tie.
        if (best == nullptr || score < bestScore || (score == bestScore && row->bitsPerPixel < best->bitsPerPixel)) {
            best = row;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

DWORD ScoreFormatMatch(const PixelFormatInfo* requested, const PixelFormatInfo* candidate) {
    if (!candidate->substitutable) return FORMAT_MATCH_REJECTED;
    // A candidate of another kind may stand in only if it is plain RGB and the request is not
    // signed.
    if (requested->kind != candidate->kind) {
        if (candidate->kind != FORMATKIND_RGB) return FORMAT_MATCH_REJECTED;
        if (requested->kind == FORMATKIND_SIGNED) return FORMAT_MATCH_REJECTED;
    }
    // Example: A8R8G8B8 asked, X8R8G8B8 offered: the unrequested extra channel costs 256 and the
    // missing alpha 0x1000000.
    return ChannelCost(requested->extraBits, candidate->extraBits) +
           ChannelCost(requested->alphaBits, candidate->alphaBits) +
           ChannelCost(requested->redBits, candidate->redBits) +
           ChannelCost(requested->greenBits, candidate->greenBits) +
           ChannelCost(requested->blueBits, candidate->blueBits);
}

HRESULT FitTextureRequest(IDirect3DDevice8* device, UINT* Width, UINT* Height, UINT* MipLevels, DWORD Usage,
                          D3DFORMAT* Format, D3DPOOL Pool) {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    // USE_DEFAULT usage means no usage bits.
    if (Usage == USE_DEFAULT) Usage = 0;
    if (Usage & ~ALLOWED_USAGE) return D3DERR_INVALIDCALL;
    if (Pool != D3DPOOL_DEFAULT && Pool != D3DPOOL_MANAGED && Pool != D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;

    IDirect3D8* d3d = nullptr;
    // From here d3d is held and released on every later path, including a caps or display-mode
    // failure.
    HRESULT hr = device->GetDirect3D(&d3d);
    if (FAILED(hr)) return hr;
    D3DCAPS8 caps = {};
    D3DDISPLAYMODE mode = {};
    hr = device->GetDeviceCaps(&caps);
    if (SUCCEEDED(hr)) hr = device->GetDisplayMode(&mode);
    if (FAILED(hr)) {
        d3d->Release();
        return hr;
    }

    // Null pointers read as defaults, which FitSize and FitLevelCount turn into concrete values.
    const D3DFORMAT requested = Format ? *Format : D3DFMT_UNKNOWN;
    UINT width = Width ? *Width : USE_DEFAULT;
    UINT height = Height ? *Height : USE_DEFAULT;
    FitSize(caps, requested, width, height);
    // The level count uses the fitted size, since the power-of-two check and chain length depend
    // on it.
    const UINT levels = FitLevelCount(caps, width, height, MipLevels ? *MipLevels : USE_DEFAULT);
    const PixelFormatInfo* chosen = ChooseFormat(d3d, caps, mode, Usage, requested);
    d3d->Release();
    if (chosen == nullptr) return D3DERR_NOTAVAILABLE;

    // Outputs are written only after a format was found, so a failing call leaves them as they
    // were.
    if (Width) *Width = width;
    if (Height) *Height = height;
    if (MipLevels) *MipLevels = levels;
    if (Format) *Format = static_cast<D3DFORMAT>(chosen->format);
    return S_OK;
}

HRESULT CreateFittedTexture(IDirect3DDevice8* device, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                            D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture8** Texture) {
    if (device == nullptr || Texture == nullptr) return D3DERR_INVALIDCALL;
    // USE_DEFAULT is cleared here too because Usage goes on to CreateTexture, not only to the
    // fitting.
    if (Usage == USE_DEFAULT) Usage = 0;
    HRESULT hr = FitTextureRequest(device, &Width, &Height, &MipLevels, Usage, &Format, Pool);
    if (FAILED(hr)) return hr;
    IDirect3DTexture8* texture = nullptr;
    // The fitted copies are used only for this call; the caller's arguments are never changed.
    hr = device->CreateTexture(Width, Height, MipLevels, Usage, Format, Pool, &texture);
    if (FAILED(hr)) return hr;
    *Texture = texture;
    return S_OK;
}
