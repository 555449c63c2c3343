/*
 * Keeps every mip level of a 2D texture back to back in one zero-filled allocation, with a Surface
 * per level pointing into it and naming the texture as its container. Create works out each
 * level's layout, refuses totals above 2^31 bytes, and then builds the surfaces. Every surface
 * lock increments the single shared version_. SampleLevel compares that counter with each level's
 * decodedVersion_ to decide whether the cached decoded copy must be rebuilt. The texture holds a
 * core reference on its device from construction to destruction.
 */
#include "platform/d3d8/texture.h"

#include <cstdint>
#include <new>

#include "platform/d3d8/device.h"
#include "platform/d3d8/device_seams.h"
#include "platform/d3d8/object_common.h"
#include "platform/d3d8/texel_decode.h"

namespace d3dsw {

namespace {

// Larger allocations are refused rather than attempted.
constexpr uint64_t TEXTURE_BYTE_LIMIT = uint64_t(1) << 31;

}  // namespace

Texture::Texture(Device* device, D3DFORMAT format, D3DPOOL pool) : device_(device), format_(format), pool_(pool) {
    device_->RetainCore();
    ObjectCreated();
}

Texture::~Texture() {
    ObjectDestroyed();
    device_->ReleaseCore();
}

Texture* Texture::Create(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                         D3DPOOL pool, HRESULT* result) {
    // Default-pool failures report video memory and other pools report system memory, both for
    // oversized requests and for failed allocations.
    const HRESULT noMemory = pool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY;
    FormatLayout block;
    if (!FindFormatLayout(format, &block)) {
        *result = D3DERR_INVALIDCALL;
        return nullptr;
    }
    std::vector<LevelLayout> layouts;
    uint64_t total = 0;
    for (UINT i = 0; i < levels; ++i) {
        // Each level halves the size and never drops below 1: for 256x64, level 7 is 2 x 1.
        const UINT w = width >> i ? width >> i : 1;
        const UINT h = height >> i ? height >> i : 1;
        layouts.push_back(ComputeLevelLayout(block, w, h));
        total += layouts.back().size;
        // The running total is checked after every level, so a request stops at the first level
        // that passes the limit.
        if (total > TEXTURE_BYTE_LIMIT) {
            *result = noMemory;
            return nullptr;
        }
    }
    std::unique_ptr<Texture> texture(new (std::nothrow) Texture(device, format, pool));
    // If either allocation fails the same error is returned. The unique_ptr then deletes a
    // half-built texture, and its destructor undoes the constructor's device retain.
    BYTE* bits = texture ? new (std::nothrow) BYTE[size_t(total)]() : nullptr;
    if (!bits) {
        *result = noMemory;
        return nullptr;
    }
    texture->memory_.reset(bits);
    // Default-pool memory belongs to the device: only dynamic textures lock.
    const bool lockable = pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC) != 0;
    for (const LevelLayout& layout : layouts) {
        texture->levels_.emplace_back(
            new Surface(device, texture.get(), SurfaceMemory{format, block, layout, bits}, pool, usage, lockable));
        // All levels share one counter, so a lock on any level invalidates the decoded copies of
        // every level.
        texture->levels_.back()->TrackChanges(&texture->version_);
        bits += layout.size;
    }
    texture->decoded_.resize(levels);
    // version_ starts at 1 and these start at 0, so the first SampleLevel of each level always
    // decodes.
    texture->decodedVersion_.assign(levels, 0);
    *result = D3D_OK;
    return texture.release();
}

HRESULT Texture::QueryInterface(REFIID riid, void** object) { return QueryUnknown(this, riid, object); }

ULONG Texture::AddRef() { return ++refCount_; }

ULONG Texture::Release() {
    if (refCount_ == 0) return 0;
    if (--refCount_ > 0) return refCount_;
    // Deleting the texture destroys its surfaces and the level memory together.
    delete this;
    return 0;
}

HRESULT Texture::GetDevice(IDirect3DDevice8** device) { return GetOwnerDevice(device_, device); }

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (!desc || level >= levels_.size()) return D3DERR_INVALIDCALL;
    HRESULT result = levels_[level]->GetDesc(desc);
    desc->Type = D3DRTYPE_TEXTURE;
    return result;
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    HRESULT fault;
    if (TakeFault(d3dtest::Fault::GetSurfaceLevel, &fault)) return fault;
    // Going from 0 to 1 references, the surface also references this texture, so the memory
    // outlives the surface pointer handed out.
    levels_[level]->AddRef();
    *surface = levels_[level].get();
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    return levels_[level]->LockRect(locked, rect, flags);
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    return levels_[level]->UnlockRect();
}

bool Texture::AnyLevelLocked() const {
    for (const std::unique_ptr<Surface>& level : levels_)
        if (level->IsLocked()) return true;
    return false;
}

}  // namespace d3dsw

namespace d3dsw {

const uint32_t* Texture::SampleLevel(UINT level) {
    // A8R8G8B8 memory already is what the sampler reads: no decoded copy to
    // keep current (the text tiles are rewritten every frame).
    const SurfaceMemory& stored = Level(level);
    // Only tightly packed, 4-byte-aligned A8R8G8B8 memory can be read in place. Every other case
    // goes through the cached copy.
    if (stored.format == D3DFMT_A8R8G8B8 && stored.level.pitch == size_t(stored.level.width) * 4 &&
        reinterpret_cast<uintptr_t>(stored.bits) % alignof(uint32_t) == 0)
        return reinterpret_cast<const uint32_t*>(stored.bits);
    std::vector<uint32_t>& texels = decoded_[level];
    if (decodedVersion_[level] != version_) {
        const SurfaceMemory& memory = Level(level);
        texels.resize(size_t(memory.level.width) * memory.level.height);
        // The result is ignored: a format that cannot be decoded samples as opaque white.
        DecodeLevelToArgb(memory, texels.data());
        decodedVersion_[level] = version_;
    }
    return texels.data();
}

}  // namespace d3dsw
