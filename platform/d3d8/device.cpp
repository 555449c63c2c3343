/*
 * Builds and runs the core of the software device. Create checks the adapter, device type, vertex
 * processing flags, back buffer count and size, allocates zeroed back buffer memory, and builds a
 * Device from the test profile's caps and display mode. Lifetime is split into two counts:
 * refCount_ for callers, whose end triggers Teardown, and coreRefs_ held by resources, which
 * decides when the memory is freed. Present converts the back buffer row by row to XRGB pixels for
 * the window. Clear fills the viewport, or the given rectangles clipped to it. Shared helpers
 * answer QueryInterface and GetDevice for the device's objects.
 */
#include "platform/d3d8/device.h"

#include <algorithm>
#include <new>

#include "platform/d3d8/device_seams.h"
#include "platform/d3d8/object_common.h"
#include "platform/d3d8/target_pixels.h"
#include "platform/d3d8/texture.h"
#include "platform/d3d8/vertex_buffer.h"
#include "platform/window/window_api.h"
#include "platform/window/window_present.h"

namespace d3dsw {

namespace {

constexpr UINT DEFAULT_BACK_BUFFER_WIDTH = 640;
constexpr UINT DEFAULT_BACK_BUFFER_HEIGHT = 480;
// Create rejects a back buffer side larger than this, in both windowed and full-screen mode.
constexpr UINT BACK_BUFFER_SIDE_LIMIT = 16384;
// Create rejects more back buffers than this and treats a count of 0 as 1.
constexpr UINT BACK_BUFFER_COUNT_LIMIT = 3;
// Exactly one of these three flags must be set in behaviorFlags, and Create rejects none or
// several.
constexpr DWORD VERTEX_PROCESSING_FLAGS =
    D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING;

// Windowed: the given size, else the window's client area, else 640x480.
void ChooseWindowedSize(HWND window, UINT* width, UINT* height) {
    RECT client{};
    // Only a zero side is filled from the client area, and only when the window reports a
    // non-empty rectangle. For an 800x600 client with width 1024 requested, the width stays 1024
    // and the height becomes 600.
    if ((*width == 0 || *height == 0) && window && GetClientRect(window, &client) && client.right > client.left &&
        client.bottom > client.top) {
        if (*width == 0) *width = UINT(client.right - client.left);
        if (*height == 0) *height = UINT(client.bottom - client.top);
    }
    // Any side still zero, for example with no window or an empty client area, falls back to
    // 640x480.
    if (*width == 0) *width = DEFAULT_BACK_BUFFER_WIDTH;
    if (*height == 0) *height = DEFAULT_BACK_BUFFER_HEIGHT;
}

}  // namespace

// Linear search, which returns false for an empty list.
bool IsListedFormat(const std::vector<D3DFORMAT>& formats, D3DFORMAT format) {
    for (D3DFORMAT listed : formats)
        if (listed == format) return true;
    return false;
}

bool IsBackBufferFormat(D3DFORMAT format) {
    // The formats a windowed back buffer may use: two 32-bit and two 16-bit RGB layouts.
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_R5G6B5 ||
           format == D3DFMT_X1R5G5B5;
}

// Answers only IID_IUnknown and adds a reference. Any other identifier clears *object and returns
// E_NOINTERFACE.
HRESULT QueryUnknown(IUnknown* self, REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown) {
        self->AddRef();
        *object = self;
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// *device is cleared first, so callers see null on failure. A device with no caller references is
// never handed out, even though its memory may still exist for its resources.
HRESULT GetOwnerDevice(Device* owner, IDirect3DDevice8** device) {
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (!owner->IsAlive()) return D3DERR_INVALIDCALL;
    owner->AddRef();
    *device = owner;
    return D3D_OK;
}

Device* Device::Create(IDirect3D8* d3d, UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters, HRESULT* result) {
    *result = D3DERR_INVALIDCALL;
    // Only the default adapter with a HAL or reference device type is accepted. Every early return
    // leaves *result as D3DERR_INVALIDCALL.
    if (!parameters || adapter != D3DADAPTER_DEFAULT) return nullptr;
    if (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) return nullptr;
    const DWORD processing = behaviorFlags & VERTEX_PROCESSING_FLAGS;
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING)
        return nullptr;
    if (parameters->BackBufferCount > BACK_BUFFER_COUNT_LIMIT ||
        parameters->MultiSampleType != D3DMULTISAMPLE_NONE)
        return nullptr;
    // The line after resets *result, so later rejections report D3DERR_INVALIDCALL whatever
    // TakeFault wrote.
    if (TakeFault(d3dtest::Fault::CreateDevice, result)) return nullptr;
    *result = D3DERR_INVALIDCALL;

    const d3dtest::DeviceProfile& profile = CurrentProfile();
    // The checks work on a copy, so the caller's parameters are written back only after the device
    // exists.
    D3DPRESENT_PARAMETERS present = *parameters;
    D3DDISPLAYMODE mode = profile.displayMode;
    const HWND window = present.hDeviceWindow ? present.hDeviceWindow : focusWindow;
    // Windowed devices fill a zero size from the window and an unknown format from the profile's
    // mode. Full-screen devices need an explicit size and a format the profile lists, and these
    // become the reported display mode.
    if (present.Windowed) {
        ChooseWindowedSize(window, &present.BackBufferWidth, &present.BackBufferHeight);
        if (present.BackBufferFormat == D3DFMT_UNKNOWN) present.BackBufferFormat = mode.Format;
        if (!IsBackBufferFormat(present.BackBufferFormat)) return nullptr;
    } else {
        if (present.BackBufferWidth == 0 || present.BackBufferHeight == 0) return nullptr;
        if (!IsListedFormat(profile.fullScreenFormats, present.BackBufferFormat)) return nullptr;
        mode.Width = present.BackBufferWidth;
        mode.Height = present.BackBufferHeight;
        mode.Format = present.BackBufferFormat;
        // A refresh rate of 0 keeps the profile's rate.
        if (present.FullScreen_RefreshRateInHz) mode.RefreshRate = present.FullScreen_RefreshRateInHz;
    }
    if (present.BackBufferWidth > BACK_BUFFER_SIDE_LIMIT || present.BackBufferHeight > BACK_BUFFER_SIDE_LIMIT)
        return nullptr;
    if (present.BackBufferCount == 0) present.BackBufferCount = 1;

    // The back buffer is laid out as one-pixel blocks of the format's pixel size, and level.size
    // from ComputeLevelLayout sizes the zero-filled allocation.
    const FormatLayout block{1, 1, TargetPixelBytes(present.BackBufferFormat)};
    const LevelLayout level = ComputeLevelLayout(block, present.BackBufferWidth, present.BackBufferHeight);
    std::unique_ptr<BYTE[]> bits(new (std::nothrow) BYTE[size_t(level.size)]());
    *result = E_OUTOFMEMORY;
    if (!bits) return nullptr;

    D3DCAPS8 caps = profile.caps;
    caps.DeviceType = type;
    caps.AdapterOrdinal = adapter;
    const D3DDEVICE_CREATION_PARAMETERS creation{adapter, type, focusWindow, behaviorFlags};
    const SurfaceMemory backBuffer{present.BackBufferFormat, block, level, bits.get()};
    // The device takes ownership of the back buffer bytes, and backBuffer_ points into them.
    Device* device = new (std::nothrow) Device(d3d, creation, present, caps, mode, backBuffer, std::move(bits));
    if (!device) return nullptr;
    // The caller learns the size and format the device chose.
    parameters->BackBufferWidth = present.BackBufferWidth;
    parameters->BackBufferHeight = present.BackBufferHeight;
    parameters->BackBufferFormat = present.BackBufferFormat;
    parameters->BackBufferCount = present.BackBufferCount;
    *result = D3D_OK;
    return device;
}

Device::Device(IDirect3D8* d3d, const D3DDEVICE_CREATION_PARAMETERS& creation, const D3DPRESENT_PARAMETERS& present,
               const D3DCAPS8& caps, const D3DDISPLAYMODE& mode, const SurfaceMemory& backBuffer,
               std::unique_ptr<BYTE[]> backBufferBits)
    : d3d_(d3d),
      creation_(creation),
      present_(present),
      caps_(caps),
      displayMode_(mode),
      backBufferBits_(std::move(backBufferBits)),
      backBuffer_(this, this, backBuffer, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET, true) {
    // The device keeps a reference on its Direct3D object until Teardown releases it.
    d3d_->AddRef();
    // Paired with ObjectDestroyed in Teardown.
    ObjectCreated();
    // A device without point sizes still draws points of one pixel.
    if (!(caps_.MaxPointSize >= 1.0f)) caps_.MaxPointSize = 1.0f;
    SetDefaultState(&state_, (creation.BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0,
                    caps_.MaxPointSize);
    // Depth testing starts enabled only when the device has an automatic depth buffer.
    state_.renderStates[D3DRS_ZENABLE] = present.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    // The viewport covers the whole back buffer with a depth range of 0 to 1.
    state_.viewport = D3DVIEWPORT8{0, 0, present.BackBufferWidth, present.BackBufferHeight, 0.0f, 1.0f};
    // Nothing is bound at first, so DrawPrimitive fails until a stream is set.
    for (Texture*& texture : state_.textures) texture = nullptr;
    state_.stream = nullptr;
    state_.streamStride = 0;
    state_.vertexShader = 0;
}

Device::~Device() = default;

HRESULT Device::QueryInterface(REFIID riid, void** object) { return QueryUnknown(this, riid, object); }

ULONG Device::AddRef() { return ++refCount_; }

ULONG Device::Release() {
    // An extra Release on a torn-down device returns 0 instead of wrapping the count.
    if (refCount_ == 0) return 0;
    if (--refCount_ > 0) return refCount_;
    Teardown();
    return 0;
}

// The last reference is gone: drop bindings, state blocks and the Direct3D
// object. The memory stays while resources still point at it.
void Device::Teardown() {
    // Holding a core reference across the steps below means no ReleaseCore reached during them can
    // delete the device. The matching ReleaseCore at the end deletes it unless a resource still
    // holds one.
    RetainCore();
    recording_.reset();
    blocks_.clear();
    for (DWORD stage = 0; stage < STAGE_LIMIT; ++stage) BindTexture(stage, nullptr);
    BindStream(nullptr, 0);
    ObjectDestroyed();
    d3d_->Release();
    d3d_ = nullptr;
    ReleaseCore();
}

void Device::ReleaseCore() {
    // Deletes only when both counts are zero, so a resource that outlives the device keeps its
    // memory, and a core release while callers still hold the device frees nothing.
    if (--coreRefs_ == 0 && refCount_ == 0) delete this;
}

HRESULT Device::GetDirect3D(IDirect3D8** d3d) {
    if (!d3d) return D3DERR_INVALIDCALL;
    // The caller receives its own reference and must release it.
    d3d_->AddRef();
    *d3d = d3d_;
    return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = caps_;
    return D3D_OK;
}

HRESULT Device::GetDisplayMode(D3DDISPLAYMODE* mode) {
    if (!mode) return D3DERR_INVALIDCALL;
    *mode = displayMode_;
    return D3D_OK;
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) {
    if (!parameters) return D3DERR_INVALIDCALL;
    *parameters = creation_;
    return D3D_OK;
}

// Rectangles and dirty regions are not supported: the whole back buffer is shown.
HRESULT Device::Present(const RECT* source, const RECT* dest, HWND destWindow, const void* dirtyRegion) {
    (void)source;
    (void)dest;
    (void)dirtyRegion;
    // The target window is the call's window, then the device window, then the focus window. With
    // none, the frame is dropped and the call still succeeds.
    HWND window = destWindow ? destWindow : present_.hDeviceWindow ? present_.hDeviceWindow : creation_.hFocusWindow;
    if (!window) return D3D_OK;
    const SurfaceMemory& memory = backBuffer_.Memory();
    const UINT width = memory.level.width, height = memory.level.height;
    // The buffer is kept between frames and sized to width*height 32-bit pixels, so 640x480 needs
    // 307200 entries.
    presentPixels_.resize(size_t(width) * height);
    // Rows are read at the surface pitch and written tightly packed at 4 bytes per pixel, matching
    // the stride passed below.
    for (UINT y = 0; y < height; ++y)
        TargetRowToXrgb(memory.format, memory.bits + size_t(y) * memory.level.pitch,
                        presentPixels_.data() + size_t(y) * width, width);
    // A window layer that cannot show the frame is not the device's failure.
    PresentWindowPixels(window, presentPixels_.data(), int(width), int(height), int(width * 4));
    return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // Every valid index returns the same single back buffer surface.
    if (index >= present_.BackBufferCount || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
    backBuffer_.AddRef();
    *surface = &backBuffer_;
    return D3D_OK;
}

HRESULT Device::BeginScene() {
    // Scenes do not nest, so a second BeginScene fails, and so does an EndScene without a matching
    // BeginScene.
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

// Clears the viewport, or the parts of the rectangles inside it.
HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    (void)z;
    (void)stencil;
    // Rejects a rectangle count without a pointer, empty flags, and unknown flag bits.
    if ((count > 0 && !rects) || flags == 0 || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return D3DERR_INVALIDCALL;
    // Depth or stencil clears need an automatic depth buffer. When one exists they are accepted,
    // but only the render target is written.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !present_.EnableAutoDepthStencil)
        return D3DERR_INVALIDCALL;
    if (!(flags & D3DCLEAR_TARGET)) return D3D_OK;
    const D3DVIEWPORT8& vp = state_.viewport;
    const D3DRECT whole{LONG(vp.X), LONG(vp.Y), LONG(vp.X + vp.Width), LONG(vp.Y + vp.Height)};
    const SurfaceMemory& memory = backBuffer_.Memory();
    const UINT bytes = TargetPixelBytes(memory.format);
    // A count of 0 means one pass over the whole viewport.
    const DWORD areas = count > 0 ? count : 1;
    // The color is packed once for the back buffer format and reused for every pixel.
    const uint32_t packed = PackTargetPixel(memory.format, color);
    for (DWORD i = 0; i < areas; ++i) {
        D3DRECT area = whole;
        if (count > 0) {
            // Each rectangle is intersected with the viewport. With a viewport of 0,0-640,480, the
            // rectangle -10,100-50,900 clears x 0..50 and y 100..480. An empty or inverted result
            // writes nothing, because the row loop and fill_n do nothing for non-positive spans.
            if (rects[i].x1 > area.x1) area.x1 = rects[i].x1;
            if (rects[i].y1 > area.y1) area.y1 = rects[i].y1;
            if (rects[i].x2 < area.x2) area.x2 = rects[i].x2;
            if (rects[i].y2 < area.y2) area.y2 = rects[i].y2;
        }
        for (LONG y = area.y1; y < area.y2; ++y) {
            BYTE* row = memory.bits + size_t(y) * memory.level.pitch;
            // 16-bit formats store the low half of the packed value, and all others fill 32-bit
            // pixels.
            if (bytes == 2)
                std::fill_n(reinterpret_cast<uint16_t*>(row) + area.x1, area.x2 - area.x1, uint16_t(packed));
            else
                std::fill_n(reinterpret_cast<uint32_t*>(row) + area.x1, area.x2 - area.x1, packed);
        }
    }
    return D3D_OK;
}

}  // namespace d3dsw
