// The child side of the peak-memory measurement.
#pragma once

constexpr const char* kLoadPeakFlag = "--load-peak";

// Loads the image file at path into a texture with its full chain and prints
// "<VmRSS before> <VmHWM after>" in KiB. Returns the process exit code.
int RunLoadPeak(const char* path);
