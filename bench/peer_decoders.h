// The peers' decoders, called the way a careful user would call them.
#pragma once
#include <cstdint>
#include <vector>

// Raw libpng into 4-byte B, G, R, A|0xFF pixels (our reader's layout); false on error.
bool PeerDecodePng(const std::vector<uint8_t>& file, std::vector<uint8_t>& pixels);
// Raw libjpeg-turbo into 4-byte B, G, R, X pixels.
bool PeerDecodeJpeg(const std::vector<uint8_t>& file, std::vector<uint8_t>& pixels);
