// Creation of textures and vertex buffers, and UpdateTexture.
#include <cstring>

#include "platform/d3d8/device.h"
#include "platform/d3d8/device_seams.h"
#include "platform/d3d8/texture.h"
#include "platform/d3d8/vertex_buffer.h"
#include "platform/d3d8/vertex_format.h"

namespace d3dsw {

namespace {

// Textures accept only the dynamic usage flag. Any other bit makes CreateTexture fail.
constexpr DWORD TEXTURE_USAGES = D3DUSAGE_DYNAMIC;
// These are the usage flags CreateVertexBuffer accepts. A single bit outside this mask makes the
// call fail with D3DERR_INVALIDCALL.
constexpr DWORD BUFFER_USAGES = D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING | D3DUSAGE_DONOTCLIP |
                                D3DUSAGE_POINTS | D3DUSAGE_RTPATCHES | D3DUSAGE_NPATCHES | D3DUSAGE_DYNAMIC;
// Lengths above this limit fail as out of memory, not as invalid calls. The error is chosen by
// pool.
constexpr UINT BUFFER_BYTE_LIMIT = 1u << 30;

bool IsPool(D3DPOOL pool) { return pool == D3DPOOL_DEFAULT || pool == D3DPOOL_MANAGED || pool == D3DPOOL_SYSTEMMEM; }

bool IsPowerOfTwo(UINT value) { return value != 0 && (value & (value - 1)) == 0; }

// Whether the profile's capabilities allow a texture of this size.
bool SizeAllowed(const D3DCAPS8& caps, UINT width, UINT height) {
    if (width > caps.MaxTextureWidth || height > caps.MaxTextureHeight) return false;
    if ((caps.TextureCaps & D3DPTEXTURECAPS_POW2) && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))) return false;
    if ((caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) && width != height) return false;
    // The sides are widened to 64 bits so that the ratio times the shorter side cannot overflow a
    // UINT.
    const uint64_t longer = width > height ? width : height, shorter = width > height ? height : width;
    if (caps.MaxTextureAspectRatio != 0 && longer > uint64_t(caps.MaxTextureAspectRatio) * shorter) return false;
    return true;
}

}  // namespace

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture8** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    HRESULT result;
    // An armed fault fires before the arguments are validated, so it also fires on calls that
    // would otherwise be rejected.
    if (TakeFault(d3dtest::Fault::CreateTexture, &result)) return result;
    FormatLayout layout;
    if (width == 0 || height == 0 || !IsPool(pool) || !FindFormatLayout(format, &layout)) return D3DERR_INVALIDCALL;
    // Dynamic textures may not live in the managed pool.
    if ((usage & ~TEXTURE_USAGES) || ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED))
        return D3DERR_INVALIDCALL;
    if (!SizeAllowed(caps_, width, height)) return D3DERR_INVALIDCALL;
    // Without the mipmap cap only a single level is allowed. A request for 0 levels then yields
    // one level, and any request above 1 fails.
    const UINT fullChain = (caps_.TextureCaps & D3DPTEXTURECAPS_MIPMAP) ? FullMipCount(width, height) : 1;
    // Zero levels means the whole chain down to the smallest level FullMipCount reports for this
    // size.
    if (levels == 0) levels = fullChain;
    if (levels > fullChain) return D3DERR_INVALIDCALL;
    Texture* created = Texture::Create(this, width, height, levels, usage, format, pool, &result);
    *texture = created;
    return result;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** buffer) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    HRESULT result;
    if (TakeFault(d3dtest::Fault::CreateVertexBuffer, &result)) return result;
    // Checks run in a fixed order. A bad length, pool or usage is reported as an invalid call
    // before the size limit can report memory exhaustion.
    if (length == 0 || !IsPool(pool) || (usage & ~BUFFER_USAGES)) return D3DERR_INVALIDCALL;
    if (fvf != 0) {
        VertexFormat format;
        // A nonzero FVF must parse, and the buffer must hold at least one vertex of its stride.
        if (!ParseVertexFormat(fvf, &format) || length < format.stride) return D3DERR_INVALIDCALL;
    }
    if (length > BUFFER_BYTE_LIMIT) return pool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY;
    *buffer = VertexBuffer::Create(this, length, usage, fvf, pool, &result);
    return result;
}

// Copies every level of a system-memory texture into a default-pool texture
// of the same format. The source may have extra larger levels: copying starts
// at the source level whose size matches the destination's top level.
HRESULT Device::UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* dest) {
    Texture* from = dynamic_cast<Texture*>(source);
    Texture* to = dynamic_cast<Texture*>(dest);
    // Both textures must be this layer's own, and they must be distinct objects.
    if (!from || !to || from == to) return D3DERR_INVALIDCALL;
    HRESULT result;
    if (TakeFault(d3dtest::Fault::UpdateTexture, &result)) return result;
    if (from->Pool() != D3DPOOL_SYSTEMMEM || to->Pool() != D3DPOOL_DEFAULT || from->Format() != to->Format())
        return D3DERR_INVALIDCALL;
    // Copying into or out of a level while it is locked would race with the lock holder's view, so
    // the call is refused.
    if (from->AnyLevelLocked() || to->AnyLevelLocked()) return D3DERR_INVALIDCALL;
    const LevelLayout& top = to->Level(0).level;
    // This finds the source level whose size equals the destination's top level. For example, a
    // 256x256 source with 9 levels and a 64x64 destination with 7 levels (assuming sizes halve per
    // level) gives first = 2. That leaves 9 - 2 = 7 levels, which is enough.
    UINT first = 0;
    while (first < from->GetLevelCount() &&
           (from->Level(first).level.width != top.width || from->Level(first).level.height != top.height))
        ++first;
    if (first >= from->GetLevelCount() || from->GetLevelCount() - first < to->GetLevelCount())
        return D3DERR_INVALIDCALL;
    for (UINT level = 0; level < to->GetLevelCount(); ++level) {
        const SurfaceMemory& src = from->Level(first + level);
        const SurfaceMemory& dst = to->Level(level);
        // The formats match and the dimensions match level by level, so the destination's byte
        // size is copied from each paired source level.
        std::memcpy(dst.bits, src.bits, size_t(dst.level.size));
    }
    // The destination is told its contents changed only after every level has been copied.
    to->ContentsChanged();
    return D3D_OK;
}

}  // namespace d3dsw
