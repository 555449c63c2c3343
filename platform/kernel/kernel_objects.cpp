// The handle registry and the table of mapped views.
#include "platform/kernel/kernel_objects.h"

#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/kernel/kernel_api.h"

namespace kernel_objects {
namespace {

// One lock guards both maps. objects owns each Object through its unique_ptr, and views keeps each
// mapped view's length by its start address.
struct Registry {
    std::mutex lock;
    std::map<HANDLE, std::unique_ptr<Object>> objects;
    std::map<const void*, size_t> views;
};

// Function-local: usable from static constructors of any file.
Registry& TheRegistry() {
    // Allocated once and never destroyed, so the registry also stays usable while static objects
    // are being destroyed.
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

HANDLE Register(const Object& contents) {
    Registry& registry = TheRegistry();
    std::unique_ptr<Object> object(new Object(contents));
    // The handle is the Object's own heap address. It is allocated before the lock is taken, so
    // the lock covers only the map insert.
    HANDLE handle = object.get();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.objects[handle] = std::move(object);
    return handle;
}

bool Find(HANDLE handle, Kind kind, Object* object) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto found = registry.objects.find(handle);
    // A handle of the wrong kind fails exactly like an unknown one.
    if (found == registry.objects.end() || found->second->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    *object = *found->second;
    return true;
}

bool Close(HANDLE handle) {
    Registry& registry = TheRegistry();
    std::unique_ptr<Object> object;
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        auto found = registry.objects.find(handle);
        if (found == registry.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        // The object is moved out under the lock and its descriptor is closed after the lock is
        // released. On success, no error is set.
        object = std::move(found->second);
        registry.objects.erase(found);
    }
    ::close(object->fd);
    return true;
}

void RememberView(const void* address, size_t length) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // Mapping the same address again replaces the stored length.
    registry.views[address] = length;
}

bool ForgetView(const void* address, size_t* length) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto found = registry.views.find(address);
    // Sets no last error. UnmapViewOfFile reports ERROR_INVALID_ADDRESS itself.
    if (found == registry.views.end()) return false;
    *length = found->second;
    registry.views.erase(found);
    return true;
}

}  // namespace kernel_objects
