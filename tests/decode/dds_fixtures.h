// Small DDS files built in code.
#pragma once

#include <cstring>
#include <vector>

#include "gfxlib/common.h"

// The defaults describe a 4x4 picture with flags 0x40 (DDPF_RGB) and 32 bits; with the red and
// blue masks MakeDds writes, this is X8R8G8B8.
struct DdsHeader {
    UINT width = 4;
    UINT height = 4;
    UINT mipCount = 0;
    DWORD flags = 0x40;
    DWORD fourCC = 0;
    DWORD bitCount = 32;
    DWORD greenMask = 0xFF00;
    DWORD alphaMask = 0;
    DWORD caps2 = 0;
};

// Sets only size, mip count and FourCC; the rest keeps the defaults.
inline DdsHeader Header(UINT width, UINT height, UINT mipCount, DWORD fourCC = 0) {
    DdsHeader h;
    h.width = width;
    h.height = height;
    h.mipCount = mipCount;
    h.fourCC = fourCC;
    return h;
}

// Writes a little-endian value; offset + 3 must lie inside the file.
inline void Store(std::vector<BYTE>& file, size_t offset, DWORD value) {
    for (int i = 0; i < 4; ++i) file[offset + i] = (BYTE)(value >> (8 * i));
}

// A DDS file with the given header followed by `dataBytes` bytes numbered 0, 1, 2...
inline std::vector<BYTE> MakeDds(const DdsHeader& h, size_t dataBytes) {
    // 128 is the 4-byte magic plus the 124-byte header; pixel data starts there.
    std::vector<BYTE> file(128 + dataBytes, 0);
    std::memcpy(file.data(), "DDS ", 4);
    Store(file, 4, 124);
    Store(file, 4 + 8, h.height);
    Store(file, 4 + 12, h.width);
    Store(file, 4 + 24, h.mipCount);
    // Each offset is 4 plus the field's place in the header; the pixel format starts at 72 with
    // its own size of 32. The red and blue masks are fixed.
    Store(file, 4 + 72, 32);
    Store(file, 4 + 76, h.flags);
    Store(file, 4 + 80, h.fourCC);
    Store(file, 4 + 84, h.bitCount);
    Store(file, 4 + 88, 0xFF0000);
    Store(file, 4 + 92, h.greenMask);
    Store(file, 4 + 96, 0xFF);
    Store(file, 4 + 100, h.alphaMask);
    Store(file, 4 + 108, h.caps2);
    // The numbering wraps at 256, so the data bytes are only filler.
    for (size_t i = 0; i < dataBytes; ++i) file[128 + i] = (BYTE)i;
    return file;
}
