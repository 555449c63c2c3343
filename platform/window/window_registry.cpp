// The tables of classes and windows.
#include "platform/window/window_registry.h"

#include <SDL.h>
#include <strings.h>

#include <map>
#include <mutex>

namespace window_layer {
namespace {

struct ClassRecord {
    std::string name;
    HINSTANCE instance;
    WNDPROC procedure;
    WORD atom;
};

// The class name is kept so that RemoveClass can refuse while windows of the class remain.
struct WindowEntry {
    WindowRecord record;
    std::string className;
};

// One mutex guards both tables and both counters; every function below holds it for its whole
// body.
struct Registry {
    std::mutex lock;
    std::vector<ClassRecord> classes;
    std::map<HWND, WindowEntry> windows;
    WORD nextAtom = 0xC000;         // where Windows numbers registered classes
    // Steps of 4 give 0x10010, 0x10014 and so on. Because handles are never reused, a stale handle
    // misses every lookup instead of finding a newer window.
    uintptr_t nextHandle = 0x10010; // handles are never reused
};

Registry& TheRegistry() {
    // Allocated once and never deleted, so it stays usable from the destructors of other static
    // objects.
    static Registry* registry = new Registry;
    return *registry;
}

bool SameClass(const ClassRecord& record, const std::string& name, HINSTANCE instance) {
    // strcasecmp folds ASCII case only; the instance must match exactly.
    return record.instance == instance && strcasecmp(record.name.c_str(), name.c_str()) == 0;
}

}  // namespace

bool AddClass(const WNDCLASSA& windowClass, WORD* atom) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const std::string name = windowClass.lpszClassName;
    for (const ClassRecord& record : registry.classes)
        if (SameClass(record, name, windowClass.hInstance)) return false;
    *atom = registry.nextAtom++;
    registry.classes.push_back({name, windowClass.hInstance, windowClass.lpfnWndProc, *atom});
    return true;
}

bool RemoveClass(const std::string& name, HINSTANCE instance, DWORD* error) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (auto it = registry.classes.begin(); it != registry.classes.end(); ++it) {
        if (!SameClass(*it, name, instance)) continue;
        // Windows are matched on class name alone, so a live window of a same-named class
        // registered by another instance also blocks removal.
        for (const auto& window : registry.windows) {
            if (strcasecmp(window.second.className.c_str(), it->name.c_str()) == 0) {
                *error = ERROR_CLASS_HAS_WINDOWS;
                return false;
            }
        }
        // Returns at once, so the erased iterator is never advanced.
        registry.classes.erase(it);
        return true;
    }
    *error = ERROR_CLASS_DOES_NOT_EXIST;
    return false;
}

bool FindClassProcedure(const std::string& name, HINSTANCE instance, WNDPROC* procedure) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (const ClassRecord& record : registry.classes) {
        if (SameClass(record, name, instance)) {
            *procedure = record.procedure;
            return true;
        }
    }
    return false;
}

HWND AddWindow(WindowRecord record, const std::string& className) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // The handle comes from the counter; whatever handle the caller set in record is overwritten.
    record.handle = reinterpret_cast<HWND>(registry.nextHandle);
    registry.nextHandle += 4;
    registry.windows[record.handle] = WindowEntry{record, className};
    return record.handle;
}

bool LookUpWindow(HWND window, WindowRecord* copy) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto found = registry.windows.find(window);
    if (found == registry.windows.end()) return false;
    // A null copy turns this into a pure existence check, which is how IsWindow uses it. The copy
    // shares the queue and so keeps it alive.
    if (copy) *copy = found->second.record;
    return true;
}

bool MarkDestroying(HWND window) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto found = registry.windows.find(window);
    // The flag stays set until RemoveWindow, so a second DestroyWindow gets false, even one made
    // from inside WM_DESTROY.
    if (found == registry.windows.end() || found->second.record.destroying) return false;
    found->second.record.destroying = true;
    return true;
}

bool RemoveWindow(HWND window, WindowRecord* removed) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto found = registry.windows.find(window);
    if (found == registry.windows.end()) return false;
    *removed = found->second.record;
    registry.windows.erase(found);
    return true;
}

HWND WindowOfSdlId(uint32_t sdlId) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // A linear scan that asks SDL for each window's id while holding the lock. Records without an
    // SDL window are skipped, and no match gives null.
    for (const auto& window : registry.windows)
        if (window.second.record.sdlWindow && SDL_GetWindowID(window.second.record.sdlWindow) == sdlId)
            return window.first;
    return nullptr;
}

std::vector<HWND> AllWindows() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    std::vector<HWND> handles;
    // Returns a snapshot in handle order. Callers iterate without the lock, and a window created
    // afterwards is not in the snapshot.
    for (const auto& window : registry.windows) handles.push_back(window.first);
    return handles;
}

}  // namespace window_layer
