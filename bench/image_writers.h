// Small in-memory writers for the benchmark's image files.
#pragma once
#include <cstdint>
#include <vector>

#include "picture.h"

std::vector<uint8_t> WritePng(const Picture& picture, bool withAlpha);     // libpng, default settings
std::vector<uint8_t> WriteJpeg(const Picture& picture, int quality);       // libjpeg, 4:2:0
std::vector<uint8_t> WriteBmp24(const Picture& picture);                   // 24-bit, bottom-up
std::vector<uint8_t> WriteTga32(const Picture& picture, bool runLength);   // 32-bit, bottom-up
std::vector<uint8_t> WriteDdsDxt1(int size);                               // one level, patterned blocks
