// The parts every object of the device layer shares.
#pragma once

#include <vector>

#include "platform/d3d8/d3d8.h"

namespace d3dsw {

class Device;

// QueryInterface of objects that answer only IID_IUnknown.
HRESULT QueryUnknown(IUnknown* self, REFIID riid, void** object);

// GetDevice of a resource: a new reference, or failure once the device is gone.
HRESULT GetOwnerDevice(Device* owner, IDirect3DDevice8** device);

bool IsListedFormat(const std::vector<D3DFORMAT>& formats, D3DFORMAT format);

// The formats a back buffer can have.
bool IsBackBufferFormat(D3DFORMAT format);

}  // namespace d3dsw
