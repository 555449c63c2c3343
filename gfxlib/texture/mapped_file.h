// A read-only view of a whole file.
#pragma once

#include "gfxlib/common.h"

struct MappedFile {
    HANDLE file = INVALID_HANDLE_VALUE;
    HANDLE mapping = INVALID_HANDLE_VALUE;  // a null handle also counts as none
    const void* view = nullptr;
    UINT size = 0;

    MappedFile() = default;
    ~MappedFile() { Close(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps fileName (narrow, ANSI code page). A failure keeps what was obtained
    // for Close and returns the system's last error as a result code.
    HRESULT Open(const char* fileName);
    // Releases what Open obtained; safe after a failed Open and when called twice.
    void Close();
};

// The system's last error as a result code: e > 0 becomes 0x8007xxxx.
HRESULT LastErrorAsResult();
