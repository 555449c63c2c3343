// Replaces a counted reference held in `slot` by one on `value` (either may be null).
#pragma once

namespace d3dsw {

template <class T>
void HoldReference(T*& slot, T* value) {
    if (value) value->AddRef();
    T* old = slot;
    slot = value;
    if (old) old->Release();
}

}  // namespace d3dsw
