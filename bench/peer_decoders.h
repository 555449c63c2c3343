// The peers' decoders, called the way a careful user would call them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// The pixels are allocated uninitialised, as the readers' are.
using PeerPixels = std::unique_ptr<uint8_t[]>;

// Raw libpng into 4-byte B, G, R, A|0xFF pixels (our reader's layout); false on error.
bool PeerDecodePng(const std::vector<uint8_t>& file, PeerPixels& pixels);
// Raw libjpeg-turbo into 4-byte B, G, R, X pixels.
bool PeerDecodeJpeg(const std::vector<uint8_t>& file, PeerPixels& pixels);
