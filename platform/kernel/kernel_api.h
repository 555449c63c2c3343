// Files and read-only mappings, the last error, code pages, the system
// version and debug output (over POSIX).
#pragma once

#include "platform/win32/win32_types.h"

// Paths may use backslashes. Failures return INVALID_HANDLE_VALUE and set the last error, which is
// set on success too.
HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creation, DWORD flags, HANDLE templateFile);
// Returns the low 32 bits of the size, and writes the high bits when sizeHigh is non-null.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
// Only PAGE_READONLY, on a file opened for reading, and no larger than the file.
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD sizeHigh,
                          DWORD sizeLow, LPCSTR name);
// Only FILE_MAP_READ, at offsets that are multiples of 65536.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, size_t bytes);
BOOL UnmapViewOfFile(LPCVOID view);
// Accepts file and mapping handles alike.
BOOL CloseHandle(HANDLE object);

DWORD GetLastError();
void SetLastError(DWORD error);

BOOL GetVersionExA(OSVERSIONINFOA* info);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR narrow,
                        int narrowSize, LPCSTR defaultChar, BOOL* usedDefault);
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR narrow, int narrowCount, LPWSTR wide,
                        int wideSize);
void OutputDebugStringA(LPCSTR text);
