// Builds small image files byte by byte, so each test shows the bytes it feeds in.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Appends values in little-endian order; each builder returns *this so calls chain.
class FixtureBytes {
public:
    FixtureBytes& U8(uint32_t v) {
        bytes_.push_back((uint8_t)v);
        return *this;
    }
    // Low byte first: U16(0x1234) gives 0x34 then 0x12, and U32 is two U16 writes the same way.
    FixtureBytes& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    FixtureBytes& U32(uint32_t v) { return U16(v).U16(v >> 16); }
    FixtureBytes& Bytes(std::initializer_list<uint8_t> list) {
        bytes_.insert(bytes_.end(), list.begin(), list.end());
        return *this;
    }
    FixtureBytes& Text(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    FixtureBytes& Fill(size_t count, uint8_t value) {
        bytes_.insert(bytes_.end(), count, value);
        return *this;
    }
    FixtureBytes& Append(const FixtureBytes& other) {
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
        return *this;
    }
    // Overwrites a little-endian 32-bit value already written.
    FixtureBytes& PatchU32(size_t offset, uint32_t v) {
        // No bounds check: offset + 3 must be below Size().
        for (int i = 0; i < 4; i++) bytes_[offset + i] = (uint8_t)(v >> (8 * i));
        return *this;
    }
    FixtureBytes& Truncate(size_t size) {
        // Can grow as well as shrink; growing pads with zeros.
        bytes_.resize(size);
        return *this;
    }

    const uint8_t* Data() const { return bytes_.data(); }
    // Narrowed to 32 bits for readers that take a UINT size.
    uint32_t Size() const { return (uint32_t)bytes_.size(); }
    const std::vector<uint8_t>& Vector() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};
