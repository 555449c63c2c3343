// Bounds-checked access to an image file held in memory. Every read states how
// many bytes it needs first, so a short or lying file can never make a reader
// look past its end.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/win32/win32_types.h"

// Little-endian loads from a position the caller has already checked.
inline WORD LoadLE16(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
inline DWORD LoadLE32(const BYTE* p) {
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

class ByteReader {
public:
    ByteReader(const void* data, UINT size) : data_((const BYTE*)data), size_(size), pos_(0) {}

    UINT Size() const { return size_; }
    UINT Position() const { return pos_; }
    UINT Remaining() const { return size_ - pos_; }
    bool Has(uint64_t count) const { return count <= Remaining(); }
    const BYTE* Current() const { return data_ + pos_; }

    // Moves on by `count` bytes; false (and no move) when fewer remain.
    bool Skip(uint64_t count) {
        if (!Has(count)) return false;
        pos_ += (UINT)count;
        return true;
    }
    // The next `count` bytes, or null (and no move) when fewer remain.
    const BYTE* Take(uint64_t count) {
        if (!Has(count)) return nullptr;
        const BYTE* p = data_ + pos_;
        pos_ += (UINT)count;
        return p;
    }
    bool PeekByte(BYTE* value) const {
        if (pos_ >= size_) return false;
        *value = data_[pos_];
        return true;
    }
    bool ReadByte(BYTE* value) {
        if (pos_ >= size_) return false;
        *value = data_[pos_++];
        return true;
    }
    bool ReadLE16(WORD* value) {
        const BYTE* p = Take(2);
        if (!p) return false;
        *value = LoadLE16(p);
        return true;
    }
    bool ReadLE32(DWORD* value) {
        const BYTE* p = Take(4);
        if (!p) return false;
        *value = LoadLE32(p);
        return true;
    }

private:
    const BYTE* data_;
    UINT size_;
    UINT pos_;
};
