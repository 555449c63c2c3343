// Kernel objects behind HANDLEs: open files and file mappings. Handles are
// checked against a registry, so a stale or foreign handle fails cleanly.
#pragma once

#include <cstdint>

#include "platform/win32/win32_types.h"

namespace kernel_objects {

enum class Kind { File, Mapping };

struct Object {
    Kind kind;
    int fd;          // owned descriptor
    bool readable;   // files: opened with GENERIC_READ
    uint64_t size;   // mappings: the bytes a view may cover
};

HANDLE Register(const Object& object);
// A copy of the object, or false (last error ERROR_INVALID_HANDLE) when `handle`
// is not a live object of that kind.
bool Find(HANDLE handle, Kind kind, Object* object);
// Removes the object and closes its descriptor.
bool Close(HANDLE handle);

// Views handed out by MapViewOfFile.
void RememberView(const void* address, size_t length);
bool ForgetView(const void* address, size_t* length);

}  // namespace kernel_objects
