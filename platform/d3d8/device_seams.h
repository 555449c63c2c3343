// What the device layer's objects share with the test seams: the installed
// profile, armed faults and the count of live objects.
#pragma once

#include "platform/d3d8/device_testing.h"

namespace d3dsw {

const d3dtest::DeviceProfile& CurrentProfile();

// True when an armed fault of this kind fires now; *result receives its code.
bool TakeFault(d3dtest::Fault fault, HRESULT* result);

void ObjectCreated();
void ObjectDestroyed();

}  // namespace d3dsw
