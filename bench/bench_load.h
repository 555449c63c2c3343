// The child side of the peak-memory measurement.
#pragma once

constexpr const char* kLoadPeakFlag = "--load-peak";

// Loads the image file at path into a texture with its full chain (mode
// "data": read into memory first and LoadTextureFromData; "file":
// LoadTextureFromFile) and prints "<VmRSS before> <VmHWM after>" in KiB.
// Returns the process exit code.
int RunLoadPeak(const char* mode, const char* path);
