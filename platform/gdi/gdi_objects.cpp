/*
 * Keeps one process-wide table that maps numeric handles to shared GDI objects, and each object
 * back to its handle. RegisterObject takes a handle from a counter and records both directions.
 * LookupObject and HandleOf read the two maps. UnregisterObject drops both entries, so after that
 * the object lives only as long as other shared owners, such as a device context, still hold it.
 * The two destructors free a bitmap's pixel buffer and clear a bitmap's link back to the context
 * that is being destroyed.
 */
#include "platform/gdi/gdi_objects.h"

#include <cstdlib>
#include <unordered_map>

namespace gdi {
namespace {

struct ObjectTable {
    std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>> byHandle;
    std::unordered_map<const GdiObject*, uintptr_t> handleOf;
    uintptr_t nextHandle = 0x10000;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

// The buffer is released with std::free, so bits must come from the malloc family or be null.
BitmapObject::~BitmapObject() { std::free(bits); }

// The link is cleared only while it still names this context, so a bitmap already selected
// elsewhere keeps its link.
DeviceContext::~DeviceContext() {
    if (bitmap && bitmap->selectedInto == this) bitmap->selectedInto = nullptr;
}

void* RegisterObject(std::shared_ptr<GdiObject> object) {
    ObjectTable& table = Table();
    uintptr_t handle = table.nextHandle;
    // The counter only grows, in steps of 8, so a handle is never given out twice. For example,
    // the first three handles are 0x10000, 0x10008 and 0x10010.
    table.nextHandle += 8;
    table.handleOf[object.get()] = handle;
    table.byHandle.emplace(handle, std::move(object));
    return reinterpret_cast<void*>(handle);
}

std::shared_ptr<GdiObject> LookupObject(const void* handle) {
    ObjectTable& table = Table();
    auto it = table.byHandle.find(reinterpret_cast<uintptr_t>(handle));
    return it == table.byHandle.end() ? nullptr : it->second;
}

bool UnregisterObject(const void* handle) {
    ObjectTable& table = Table();
    auto it = table.byHandle.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.byHandle.end()) return false;
    table.handleOf.erase(it->second.get());
    table.byHandle.erase(it);
    return true;
}

void* HandleOf(const GdiObject* object) {
    ObjectTable& table = Table();
    auto it = table.handleOf.find(object);
    return it == table.handleOf.end() ? nullptr : reinterpret_cast<void*>(it->second);
}

}  // namespace gdi
