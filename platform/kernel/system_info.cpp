// The system version and debug output.
#include <cstdio>
#include <cstring>

#include "platform/kernel/kernel_api.h"

// Fails with ERROR_INVALID_PARAMETER for a null record or one whose size field is not
// sizeof(OSVERSIONINFOA). Otherwise it reports fixed numbers (5.1, build 2600, NT platform) and an
// empty service-pack string.
BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // An NT-based system: wide text is handled natively.
    info->dwMajorVersion = 5;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 2600;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}

// Adds a newline unless the text already ends in one, so an empty string prints a blank line. The
// flush makes each message appear at once.
void OutputDebugStringA(LPCSTR text) {
    if (!text) return;
    std::fputs(text, stderr);
    const size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
}
