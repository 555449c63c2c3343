// Read-only file mappings and their views (mmap).
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/kernel/kernel_api.h"
#include "platform/kernel/kernel_objects.h"

namespace {

// Views start on multiples of the allocation granularity, as on Windows.
constexpr uint64_t kAllocationGranularity = 65536;

}  // namespace

// Checks, in order: the handle, the protection, read access, fstat, then the size. The first
// failure sets the last error and returns null.
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD sizeHigh, DWORD sizeLow,
                          LPCSTR) {
    kernel_objects::Object fileObject;
    if (!kernel_objects::Find(file, kernel_objects::Kind::File, &fileObject)) return nullptr;
    if (protect != PAGE_READONLY) {  // only read-only mappings are provided
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!fileObject.readable) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    struct stat info;
    if (::fstat(fileObject.fd, &info) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const uint64_t fileSize = uint64_t(info.st_size);
    // The requested size is built from its two halves. A size of 0 means the whole current file.
    const uint64_t requested = (uint64_t(sizeHigh) << 32) | sizeLow;
    // An empty file cannot be mapped, and a read-only mapping cannot grow the file.
    if (requested == 0 && fileSize == 0) {
        SetLastError(ERROR_FILE_INVALID);
        return nullptr;
    }
    // For example, asking for 200 bytes of a 100-byte file fails.
    if (requested > fileSize) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The mapping keeps the file open on its own, so the file handle may close first.
    const int fd = ::dup(fileObject.fd);
    if (fd < 0) {
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return nullptr;
    }
    const uint64_t size = requested == 0 ? fileSize : requested;
    return kernel_objects::Register({kernel_objects::Kind::Mapping, fd, true, size});
}

// Views are read-only. A bytes value of 0 maps from the offset up to the mapping's size.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, size_t bytes) {
    kernel_objects::Object object;
    if (!kernel_objects::Find(mapping, kernel_objects::Kind::Mapping, &object)) return nullptr;
    if (access != FILE_MAP_READ) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const uint64_t offset = (uint64_t(offsetHigh) << 32) | offsetLow;
    // For example, an offset of 65536 is accepted, but 4096 is refused.
    if (offset % kAllocationGranularity != 0) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    // The view must lie inside the mapping's size. The subtraction comes only after offset is
    // known not to exceed the size, so it cannot wrap. With a size of 100000, offset 65536 and
    // bytes 0 give a 34464-byte view. At offset == size there would be nothing to map.
    if (offset > object.size || bytes > object.size - offset || (bytes == 0 && offset == object.size)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const size_t length = bytes == 0 ? size_t(object.size - offset) : bytes;
    // MAP_PRIVATE with PROT_READ means the view can never write back to the file.
    void* view = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, object.fd, off_t(offset));
    if (view == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The length is kept so UnmapViewOfFile can release exactly what was mapped.
    kernel_objects::RememberView(view, length);
    return view;
}

BOOL UnmapViewOfFile(LPCVOID view) {
    size_t length;
    // Only a start address returned by MapViewOfFile is accepted. A pointer into the middle of a
    // view, or a view already unmapped, fails.
    if (!kernel_objects::ForgetView(view, &length)) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    ::munmap(const_cast<void*>(view), length);
    return TRUE;
}
