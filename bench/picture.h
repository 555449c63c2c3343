// The benchmarks' input: a generated photograph-like picture (smooth
// gradients, fine noise and sharp-edged shapes) and its files in memory.
#pragma once
#include <cstdint>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> bgra;  // A8R8G8B8 words (blue in the low byte)
    std::vector<uint8_t> rgba;   // the same pixels as R, G, B, A bytes
};

// The picture at size x size; withAlpha gives it a varying alpha channel
// (otherwise alpha is 255). Made once per size and kept.
const Picture& GetPicture(int size, bool withAlpha);

// Image files of the picture, written in memory.
enum class FileKind { PngRgb, PngRgba, Jpeg, Bmp24, TgaRaw, TgaRle, DdsDxt1 };
const std::vector<uint8_t>& GetImageFile(FileKind kind, int size);
