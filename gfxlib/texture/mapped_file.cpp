/*
 * Maps a whole file read-only for the readers and turns the system's last error into a result
 * code. Open keeps every handle it obtained even on failure, so Close alone releases them.
 */
#include "gfxlib/texture/mapped_file.h"

#include "platform/kernel/kernel_api.h"

HRESULT LastErrorAsResult() {
    const HRESULT error = static_cast<HRESULT>(GetLastError());
    // The error number lands in the low 16 bits, e.g. 2 becomes 0x80070002; a negative value
    // passes through unchanged.
    if (error > 0) return MAKE_HRESULT_VALUE(0x80070000u + (static_cast<DWORD>(error) & 0xFFFF));
    // A failure that left no error number must not read as success.
    if (error == 0) return E_FAIL;
    return error;
}

HRESULT MappedFile::Open(const char* fileName) {
    if (fileName == nullptr) return D3DERR_INVALIDCALL;
    Close();  // a second Open must not leak the first file
    file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                       nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastErrorAsResult();
    mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr) return LastErrorAsResult();
    view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    if (view == nullptr) return LastErrorAsResult();
    // Only the low 32 bits of the size are read, since no high-part pointer is passed.
    size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE) {
        size = 0;
        return LastErrorAsResult();
    }
    return S_OK;
}

void MappedFile::Close() {
    // Open creates the mapping and view only after the file opened, so with no file there is
    // nothing to release.
    if (file == INVALID_HANDLE_VALUE) return;
    if (view != nullptr) UnmapViewOfFile(view);
    view = nullptr;
    size = 0;
    if (mapping != nullptr && mapping != INVALID_HANDLE_VALUE) CloseHandle(mapping);
    CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    mapping = INVALID_HANDLE_VALUE;
}
