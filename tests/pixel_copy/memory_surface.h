// Test-only Direct3D surfaces and textures over plain memory: enough of
// IDirect3DSurface8 and IDirect3DTexture8 for the surface copy, with a record
// of every lock and a switch to make locks fail.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "gfxlib/pixel/pixel_format.h"
#include "platform/d3d8/d3d8.h"

namespace testing_memory {

// DXT1 to DXT5 are stored in 4 x 4 blocks.
inline bool IsBlockFormat(D3DFORMAT f) {
    return f == D3DFMT_DXT1 || f == D3DFMT_DXT2 || f == D3DFMT_DXT3 || f == D3DFMT_DXT4 || f == D3DFMT_DXT5;
}

// Bytes per row (per row of 4x4 blocks for DXT) before padding.
inline UINT PackedRowBytes(D3DFORMAT format, UINT width) {
    // Widths round up to whole blocks of 8 bytes for DXT1 and 16 for the others: width 5 gives 16
    // or 32 bytes.
    if (IsBlockFormat(format)) return ((width + 3) / 4) * (format == D3DFMT_DXT1 ? 8 : 16);
    // YUY2 and UYVY round the width up to even at 2 bytes per pixel: width 5 gives 12 bytes.
    if (format == D3DFMT_YUY2 || format == D3DFMT_UYVY) return ((width + 1) & ~1u) * 2;
    // Every other format is taken as a whole number of bytes per pixel.
    return width * (FindPixelFormatInfo(format)->bitsPerPixel / 8);
}

// Storage is the padded pitch times the height, counted in block rows for DXT, and starts filled
// with 0xCD so bytes never written stand out.
class MemorySurface final : public IDirect3DSurface8 {
public:
    // Rows are padded by `padding` bytes so that a pitch mistaken for a row size shows.
    MemorySurface(D3DFORMAT format, UINT width, UINT height, UINT padding = 8)
        : format(format), width(width), height(height),
          pitch(INT(PackedRowBytes(format, width) + padding)),
          bytes(size_t(pitch) * (IsBlockFormat(format) ? (height + 3) / 4 : height), 0xCD) {}

    // No other interface is offered.
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are only kept for inspection; nothing is freed when they reach zero.
    ULONG AddRef() override { return ULONG(++refs); }
    ULONG Release() override { return ULONG(--refs); }  // the test owns the object
    HRESULT GetDevice(IDirect3DDevice8**) override { return E_NOTIMPL; }
    // Size counts the padded bytes, not just the pixels.
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override {
        *desc = {};
        desc->Format = format;
        desc->Type = D3DRTYPE_SURFACE;
        desc->Pool = D3DPOOL_MANAGED;
        desc->Size = UINT(bytes.size());
        desc->Width = width;
        desc->Height = height;
        return S_OK;
    }
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override {
        // The call, its flags and its rectangle are recorded before any failure check, so failed
        // locks are counted too.
        ++lockCalls;
        lastFlags = flags;
        lastRectGiven = rect != nullptr;
        if (rect) lastRect = *rect;
        // A forced failure takes precedence over the check for a lock that is already held.
        if (FAILED(lockResult)) return lockResult;
        // A second lock without an unlock in between fails.
        if (isLocked) return D3DERR_INVALIDCALL;
        isLocked = true;
        locked->Pitch = pitch;
        // pBits points at the rectangle's top-left byte, while Pitch stays the full padded pitch.
        locked->pBits = bytes.data() + (rect ? Offset(rect->left, rect->top) : 0);
        return S_OK;
    }
    HRESULT UnlockRect() override {
        // Unlock calls are counted even when they fail.
        ++unlockCalls;
        if (!isLocked) return D3DERR_INVALIDCALL;
        isLocked = false;
        return S_OK;
    }

    size_t Offset(UINT x, UINT y) const {
        // DXT coordinates fall to their block: x 5, y 6 in DXT1 is one pitch plus 8 bytes.
        if (IsBlockFormat(format)) return size_t(y / 4) * pitch + (x / 4) * (format == D3DFMT_DXT1 ? 8 : 16);
        // Bytes per pixel come from the row size of two pixels, so YUY2 and UYVY give 2 bytes per
        // pixel.
        return size_t(y) * pitch + size_t(x) * (PackedRowBytes(format, 2) / 2);
    }
    BYTE* At(UINT x, UINT y) { return bytes.data() + Offset(x, y); }
    // Get and Set use memcpy, so unaligned offsets work for any T.
    template <typename T>
    T Get(UINT x, UINT y) {
        T v;
        std::memcpy(&v, At(x, y), sizeof v);
        return v;
    }
    template <typename T>
    void Set(UINT x, UINT y, T v) {
        std::memcpy(At(x, y), &v, sizeof v);
    }

    D3DFORMAT format;
    UINT width;
    UINT height;
    INT pitch;
    std::vector<BYTE> bytes;
    long refs = 1;
    int lockCalls = 0;
    int unlockCalls = 0;
    bool isLocked = false;
    DWORD lastFlags = 0;
    bool lastRectGiven = false;
    RECT lastRect = {};
    HRESULT lockResult = S_OK;  // a failure here makes every lock fail
};

// A texture whose levels are MemorySurfaces, each half the size of the one above.
class MemoryTexture final : public IDirect3DTexture8 {
public:
    // Each level is half the one above and stops at 1: 5 x 3 with four levels gives 5 x 3, 2 x 1,
    // 1 x 1, 1 x 1, each with the default row padding.
    MemoryTexture(D3DFORMAT format, UINT width, UINT height, UINT levelCount) {
        for (UINT i = 0; i < levelCount; ++i) {
            levels.push_back(std::make_unique<MemorySurface>(format, width, height));
            width = width > 1 ? width / 2 : 1;
            height = height > 1 ? height / 2 : 1;
        }
    }
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The texture keeps no count; its levels keep their own.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetDevice(IDirect3DDevice8**) override { return E_NOTIMPL; }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return DWORD(levels.size()); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override {
        if (level >= levels.size()) return D3DERR_INVALIDCALL;
        return levels[level]->GetDesc(desc);
    }
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override {
        // The countdown is checked before the level range, so an out-of-range request also uses up
        // a call: at 2, the first two calls go on and the third fails.
        if (surfaceCallsBeforeFailure == 0) return D3DERR_INVALIDCALL;
        if (surfaceCallsBeforeFailure > 0) --surfaceCallsBeforeFailure;
        if (level >= levels.size()) return D3DERR_INVALIDCALL;
        // The level's count is raised for the surface handed out.
        levels[level]->AddRef();
        *surface = levels[level].get();
        return S_OK;
    }
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override {
        return levels[level]->LockRect(locked, rect, flags);
    }
    HRESULT UnlockRect(UINT level) override { return levels[level]->UnlockRect(); }

    MemorySurface& Level(UINT i) { return *levels[i]; }

    std::vector<std::unique_ptr<MemorySurface>> levels;
    int surfaceCallsBeforeFailure = -1;  // >= 0: GetSurfaceLevel fails after this many calls
};

}  // namespace testing_memory
