/*
 * Keeps one TextRasterizer per device in the global rasterizerList; AcquireTextRasterizer creates
 * it, and it is destroyed when its count falls to zero. RenderText measures the text with GDI and
 * derives the drawn size and position from the DT_ flags. It then renders the text white on black
 * into the DIB section, growing the section when it is too small. DrawTiles cuts that region into
 * tiles of the texture size and uploads each one, with brightness as alpha, into the next ring
 * texture. The SpriteDrawer then draws each tile translated and modulated by the colour. Begin and
 * End wrap the sprite drawer's own pair with the Z-enable state.
 */
#include "gfxlib/text/text_rasterizer.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "gfxlib/pixel/surface_copy.h"
#include "gfxlib/text/sprite_drawer.h"
#include "gfxlib/texture/texture_fitting.h"

TextRasterizer* rasterizerList = nullptr;

namespace {

// Starting sizes only: FitTiles may change the tile size, and the DIB only ever grows from
// 256x256.
constexpr UINT kFirstTileWidth = 64;
constexpr UINT kFirstTileHeight = 16;
constexpr LONG kFirstBitmapSize = 256;

// A DIB pixel's brightness (its blue byte) as the alpha of white.
inline uint32_t BrightnessToAlpha(uint32_t pixel) { return (pixel << 24) | 0x00FFFFFFu; }

// Walking the link pointers means removing the head needs no special case; a rasterizer that is
// not in the list leaves the list unchanged.
void Unlink(TextRasterizer* rasterizer) {
    for (TextRasterizer** link = &rasterizerList; *link; link = &(*link)->next) {
        if (*link == rasterizer) {
            *link = rasterizer->next;
            return;
        }
    }
}

// The pointers are cleared so that a later CreateRing failure or a Destroy never releases a slot
// twice.
void ReleaseRing(TextRasterizer& r) {
    for (UINT slot = 0; slot < TEXT_RING_SIZE; ++slot) {
        if (r.surfaces[slot]) r.surfaces[slot]->Release();
        if (r.textures[slot]) r.textures[slot]->Release();
        r.surfaces[slot] = nullptr;
        r.textures[slot] = nullptr;
    }
}

// A failure stops partway and leaves the later slots null; RingComplete then refuses to draw, and
// ReleaseRing frees whatever was made.
HRESULT CreateRing(TextRasterizer& r) {
    for (UINT slot = 0; slot < TEXT_RING_SIZE; ++slot) {
        HRESULT hr = CreateFittedTexture(r.device, r.textureWidth, r.textureHeight, 1, 0, r.textureFormat,
                                         D3DPOOL_MANAGED, &r.textures[slot]);
        if (FAILED(hr)) return hr;
        hr = r.textures[slot]->GetSurfaceLevel(0, &r.surfaces[slot]);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// After a failed re-creation some slots are empty; such a ring draws nothing.
bool RingComplete(const TextRasterizer& r) {
    for (UINT slot = 0; slot < TEXT_RING_SIZE; ++slot)
        if (!r.surfaces[slot]) return false;
    return true;
}

// Asks for tiles of the given size in A8R8G8B8 and keeps what the device offers.
HRESULT FitTiles(TextRasterizer& r, UINT width, UINT height) {
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    HRESULT hr = FitTextureRequest(r.device, &width, &height, nullptr, 0, &format, D3DPOOL_MANAGED);
    if (FAILED(hr)) return hr;
    r.textureWidth = width;
    r.textureHeight = height;
    r.textureFormat = format;
    return S_OK;
}

// A top-down 32-bit DIB section of the bitmapInfo's size with a negated height.
HBITMAP CreateBitmap(TextRasterizer& r, LONG width, LONG height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader = r.bitmapInfo;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is the top row and BitmapRow indexes rows
    // from the start of bits.
    info.bmiHeader.biHeight = -height;
    return CreateDIBSection(r.dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// The rasterizer is linked into the list first so that Destroy's Unlink works whichever later step
// fails; each resource is stored in r as soon as it exists, so Destroy can free it.
HRESULT Initialize(TextRasterizer& r, IDirect3DDevice8* device) {
    r.next = rasterizerList;
    rasterizerList = &r;
    r.device = device;
    device->AddRef();

    D3DDEVICE_CREATION_PARAMETERS parameters;
    HRESULT hr = device->GetCreationParameters(&parameters);
    if (FAILED(hr)) return hr;
    hr = FitTiles(r, kFirstTileWidth, kFirstTileHeight);
    if (FAILED(hr)) return hr;
    hr = CreateRing(r);
    if (FAILED(hr)) return hr;

    // Both blocks record only D3DRS_ZENABLE. Begin's CaptureStateBlock replaces savedState's
    // value, while textState keeps FALSE.
    for (DWORD* block : {&r.savedState, &r.textState}) {
        device->BeginStateBlock();
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->EndStateBlock(block);
    }
    hr = CreateSpriteDrawer(device, &r.spriteDrawer);
    if (FAILED(hr)) return hr;

    r.bitmapInfo = BITMAPINFOHEADER{};
    r.bitmapInfo.biSize = sizeof(BITMAPINFOHEADER);
    r.bitmapInfo.biWidth = kFirstBitmapSize;
    r.bitmapInfo.biHeight = kFirstBitmapSize;
    r.bitmapInfo.biPlanes = 1;
    r.bitmapInfo.biBitCount = 32;
    r.bitmapInfo.biCompression = BI_RGB;
    // The surface copy reads the DIB's 32-bit pixels as A8R8G8B8; their top byte is zero.
    r.bitsFormat = D3DFMT_A8R8G8B8;

    r.dc = CreateCompatibleDC(nullptr);
    if (!r.dc) return E_OUTOFMEMORY;
    r.bitmap = CreateBitmap(r, r.bitmapInfo.biWidth, r.bitmapInfo.biHeight, &r.bits);
    if (!r.bitmap) return E_OUTOFMEMORY;
    // With an opaque black background and white text, each pixel's blue byte is the glyph
    // brightness at that point, and that byte becomes alpha.
    SetBkMode(r.dc, OPAQUE);
    SetBkColor(r.dc, RGB(0, 0, 0));
    SetTextColor(r.dc, RGB(255, 255, 255));
    SelectObject(r.dc, r.bitmap);
    return S_OK;
}

// Frees resources in reverse order of Initialize and copes with any step left undone, so it also
// cleans up after a failed Initialize.
void Destroy(TextRasterizer* r) {
    if (r->device) {
        if (r->savedState) r->device->DeleteStateBlock(r->savedState);
        if (r->textState) r->device->DeleteStateBlock(r->textState);
    }
    ReleaseRing(*r);
    if (r->spriteDrawer) r->spriteDrawer->Release();
    if (r->device) r->device->Release();
    if (r->bitmap) DeleteObject(r->bitmap);
    if (r->dc) DeleteDC(r->dc);
    Unlink(r);
    delete r;
}

// Next size: grows by halves from `current` until it holds `needed`; 0 when
// no DIB section of that size can exist.
LONG GrownSize(LONG current, UINT needed) {
    // Example: current 256 with needed 600 grows 256, 384, 576, 864 and returns 864; the 64-bit
    // size keeps the loop from wrapping.
    uint64_t size = (uint64_t)current;
    while (size < needed) size += size / 2;
    return size > INT32_MAX ? 0 : (LONG)size;
}

// Replaces the DIB by a larger one and the ring by textures of its size.
bool GrowBitmap(TextRasterizer& r, UINT drawW, UINT drawH) {
    LONG width = GrownSize(r.bitmapInfo.biWidth, drawW);
    LONG height = GrownSize(r.bitmapInfo.biHeight, drawH);
    if (width == 0 || height == 0) return false;
    void* bits = nullptr;
    HBITMAP bitmap = CreateBitmap(r, width, height, &bits);
    if (!bitmap) return false;
    // The new bitmap is selected before the old one is deleted, because GDI does not delete a
    // bitmap that is still selected into a DC.
    SelectObject(r.dc, bitmap);
    DeleteObject(r.bitmap);
    r.bitmap = bitmap;
    r.bits = bits;
    r.bitmapInfo.biWidth = width;
    r.bitmapInfo.biHeight = height;

    // Tiles are requested at the full DIB size so that text can often fit in one tile; the device
    // may grant less.
    if (FAILED(FitTiles(r, (UINT)width, (UINT)height))) return false;
    ReleaseRing(r);
    return SUCCEEDED(CreateRing(r));
}

uint32_t* BitmapRow(const TextRasterizer& r, UINT y) {
    return static_cast<uint32_t*>(r.bits) + (size_t)y * (size_t)r.bitmapInfo.biWidth;
}

HRESULT UploadTile(TextRasterizer& r, UINT slot, const RECT& tile) {
    const UINT tw = (UINT)(tile.right - tile.left);
    const UINT th = (UINT)(tile.bottom - tile.top);
    const RECT target{0, 0, (LONG)tw, (LONG)th};
    // Tile formats other than A8R8G8B8 go through the general surface copy, which reads the DIB's
    // tile rectangle as bitsFormat; RenderText has already turned brightness into alpha for this
    // case.
    if (r.textureFormat != D3DFMT_A8R8G8B8) {
        return CopyMemoryToSurface(r.surfaces[slot], nullptr, &target, r.bits, r.bitsFormat,
                                   r.bitmapInfo.biWidth * r.bitmapInfo.biBitCount / 8, nullptr, &tile, FILTER_POINT,
                                   0);
    }
    D3DLOCKED_RECT locked;
    // A8R8G8B8 tiles are filled directly, converting brightness to alpha while copying; this is
    // why RenderText skips its own conversion for that format.
    HRESULT hr = r.surfaces[slot]->LockRect(&locked, &target, 0);
    if (FAILED(hr)) return hr;
    for (UINT y = 0; y < th; ++y) {
        const uint32_t* source = BitmapRow(r, (UINT)tile.top + y) + tile.left;
        // Destination rows step by the locked pitch, which can be larger than four bytes times the
        // tile width.
        uint32_t* destination = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + (ptrdiff_t)y * locked.Pitch);
        for (UINT x = 0; x < tw; ++x) destination[x] = BrightnessToAlpha(source[x]);
    }
    r.surfaces[slot]->UnlockRect();
    return S_OK;
}

// Draws the drawW x drawH region of the DIB with its top-left corner at (x0, y0).
void DrawTiles(TextRasterizer& r, UINT drawW, UINT drawH, LONG x0, LONG y0, D3DCOLOR color) {
    // Example: with 64x16 tiles, a 100x20 region makes tiles (0,0)-(64,16), (64,0)-(100,16),
    // (0,16)-(64,20) and (64,16)-(100,20); edge tiles are clipped to the region.
    for (UINT tileY = 0; tileY < drawH; tileY += r.textureHeight) {
        for (UINT tileX = 0; tileX < drawW; tileX += r.textureWidth) {
            const RECT tile{(LONG)tileX, (LONG)tileY, (LONG)std::min<uint64_t>((uint64_t)tileX + r.textureWidth, drawW),
                            (LONG)std::min<uint64_t>((uint64_t)tileY + r.textureHeight, drawH)};
            // Successive tiles use successive slots, wrapping after TEXT_RING_SIZE; the slot
            // advances only when both the upload and the draw succeed.
            const UINT slot = r.nextTexture;
            if (FAILED(UploadTile(r, slot, tile))) return;
            // Each tile sits at its texture's top-left corner, so the source rectangle starts at
            // 0,0.
            const RECT source{0, 0, tile.right - tile.left, tile.bottom - tile.top};
            // Signed positions: text partly off the top-left is drawn clipped.
            const Vector2 translation{(float)((int64_t)x0 + tileX), (float)((int64_t)y0 + tileY)};
            if (FAILED(r.spriteDrawer->Draw(r.textures[slot], &source, nullptr, nullptr, 0.0f, &translation, color)))
                return;
            r.nextTexture = (slot + 1) % TEXT_RING_SIZE;
        }
    }
}

}  // namespace

// The lookup is by device pointer. A new rasterizer starts with one reference, and a failed
// Initialize is undone by Destroy, which also unlinks it.
HRESULT AcquireTextRasterizer(IDirect3DDevice8* device, TextRasterizer** out) {
    for (TextRasterizer* r = rasterizerList; r; r = r->next) {
        if (r->device == device) {
            r->AddRef();
            *out = r;
            return S_OK;
        }
    }
    TextRasterizer* created = new (std::nothrow) TextRasterizer();
    if (!created) return E_OUTOFMEMORY;
    created->refCount = 1;
    HRESULT hr = Initialize(*created, device);
    if (FAILED(hr)) {
        Destroy(created);
        return hr;
    }
    *out = created;
    return S_OK;
}

ULONG TextRasterizer::AddRef() { return ++refCount; }

ULONG TextRasterizer::Release() {
    ULONG count = --refCount;
    if (count == 0) Destroy(this);
    return count;
}

HRESULT TextRasterizer::Begin() {
    if (inBegin) return E_FAIL;
    // Order: capture the caller's Z state, let the sprite drawer save and set its states, then
    // turn Z off. End undoes these steps in reverse.
    device->CaptureStateBlock(savedState);
    spriteDrawer->Begin();
    device->ApplyStateBlock(textState);
    inBegin = TRUE;
    return S_OK;
}

HRESULT TextRasterizer::End() {
    if (!inBegin) return E_FAIL;
    spriteDrawer->End();
    device->ApplyStateBlock(savedState);
    inBegin = FALSE;
    return S_OK;
}

INT TextRasterizer::RenderText(HFONT font, const void* text, INT count, RECT* rect, DWORD format, D3DCOLOR color,
                               bool wide) {
    if (!text || !rect) return 0;
    // The subtraction is done on unsigned values to avoid signed overflow for extreme rectangles,
    // and the result is taken back as a LONG.
    const LONG boxW = (LONG)((uint32_t)rect->right - (uint32_t)rect->left);
    const LONG boxH = (LONG)((uint32_t)rect->bottom - (uint32_t)rect->top);

    // Systems that are not NT-based draw wide text as ANSI text.
    std::vector<char> converted;
    if (wide) {
        OSVERSIONINFOA version{};
        version.dwOSVersionInfoSize = sizeof(version);
        GetVersionExA(&version);
        if (version.dwPlatformId != VER_PLATFORM_WIN32_NT) {
            const LPCWSTR wideText = static_cast<LPCWSTR>(text);
            int bytes = WideCharToMultiByte(CP_ACP, 0, wideText, count, nullptr, 0, nullptr, nullptr);
            // The buffer size is rounded up to a multiple of 4 bytes, so 5 bytes becomes 8; a zero
            // or negative size leaves the buffer empty.
            converted.resize(((size_t)(bytes > 0 ? bytes : 0) + 3) & ~(size_t)3);
            WideCharToMultiByte(CP_ACP, 0, wideText, count, converted.data(), bytes, nullptr, nullptr);
            text = converted.data();
            count = bytes;
            wide = false;
        }
    }
    // A single lambda makes measuring and drawing use the same text, count and width choice set
    // above.
    auto drawText = [&](RECT* box, DWORD flags) {
        return wide ? DrawTextW(dc, static_cast<LPCWSTR>(text), count, box, flags)
                    : DrawTextA(dc, static_cast<LPCSTR>(text), count, box, flags);
    };

    SelectObject(dc, font);
    RECT box{0, 0, boxW, boxH};
    // DT_CALCRECT only measures, and box receives the text's extent. Example: single-line text in
    // a 300x40 box might give a box of 120x16, so textW is 120 and textH is 16.
    INT result = drawText(&box, format | DT_CALCRECT);
    const UINT textW = (UINT)(box.right - box.left);
    const UINT textH = (UINT)(box.bottom - box.top);
    box = RECT{0, 0, (LONG)textW, (LONG)textH};

    UINT drawW = textW;
    UINT drawH = textH;
    if (!(format & DT_CALCRECT)) {
        // Without DT_NOCLIP the drawn region is clipped to the box. Example: text of 120x16 in a
        // 100x40 box draws 100x16.
        if (!(format & DT_NOCLIP) && textW >= (UINT)boxW) box.right = (LONG)(drawW = (UINT)boxW);
        if (!(format & DT_NOCLIP) && textH >= (UINT)boxH) box.bottom = (LONG)(drawH = (UINT)boxH);
    }

    LONG x0 = rect->left;
    // The position is aligned within rect using the drawn size. Example: left 10, right 110 and
    // drawW 60 give x0 = 50 with DT_RIGHT and x0 = 30 with DT_CENTER.
    if (format & DT_RIGHT) x0 = (LONG)((uint32_t)rect->right - drawW);
    else if (format & DT_CENTER) x0 = (LONG)((uint32_t)rect->left + (uint32_t)rect->right - drawW) >> 1;
    LONG y0 = rect->top;
    if (format & DT_BOTTOM) y0 = (LONG)((uint32_t)rect->bottom - drawH);
    else if (format & DT_VCENTER) y0 = (LONG)((uint32_t)rect->top + (uint32_t)rect->bottom - drawH) >> 1;

    // When only measuring, rect becomes the aligned drawn region and GDI's measuring result is
    // returned.
    if (format & DT_CALCRECT) {
        *rect = RECT{x0, y0, (LONG)((uint32_t)x0 + drawW), (LONG)((uint32_t)y0 + drawH)};
        return result;
    }

    // The DIB must hold the whole drawn region, because one GDI call renders all of it.
    if (drawW > (UINT)bitmapInfo.biWidth || drawH > (UINT)bitmapInfo.biHeight) {
        if (!GrowBitmap(*this, drawW, drawH)) return 0;
    }
    if (!RingComplete(*this)) return 0;

    // The region is cleared to black so that pixels GDI leaves untouched come out with alpha 0.
    for (UINT y = 0; y < drawH; ++y) std::fill(BitmapRow(*this, y), BitmapRow(*this, y) + drawW, 0u);
    result = drawText(&box, format);
    // The conversion is done in place for formats that go through the surface copy; A8R8G8B8 is
    // converted during UploadTile instead.
    if (textureFormat != D3DFMT_A8R8G8B8) {
        for (UINT y = 0; y < drawH; ++y) {
            uint32_t* row = BitmapRow(*this, y);
            for (UINT x = 0; x < drawW; ++x) row[x] = BrightnessToAlpha(row[x]);
        }
    }

    // begun is true when this call opened Begin itself and must therefore call End.
    const bool begun = !inBegin;
    if (begun) Begin();
    DrawTiles(*this, drawW, drawH, x0, y0, color);
    if (begun) End();
    return result;
}
