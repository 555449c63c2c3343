// Tap tables of the linear and triangle filters: which source samples feed each
// destination sample, and with what weight.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/d3d8/d3d8.h"

// The two source samples blended into one destination sample.
struct LinearTap {
    INT Index0;
    float Weight0;
    INT Index1;
    float Weight1;
};

// One tap per destination index: source position i x (src / dst) - 0.5 split
// between its two neighbours. Past an edge an index wraps to the opposite edge
// when `wrap` is set and is clamped to the edge otherwise. Null when memory
// fails or when there is no source sample to blend.
std::unique_ptr<LinearTap[]> BuildLinearTaps(DWORD dstCount, DWORD srcCount, DWORD wrap);

// One block of 32-bit words: word 0 is the size of the block in bytes, then one
// entry per source index, each a size in bytes (its own word included) followed
// by taps of two words: destination index (signed) and weight (float bits).
using TriangleTapList = std::unique_ptr<uint32_t[]>;

// Spreads a tent of height 1 and half-width dst/src, centred on each source
// pixel, over the destination axis; a tap holds the tent's integral over one
// destination pixel. Without `wrap` the tent is folded back at the edges, with
// it the parts beyond an edge land on the opposite edge. Taps of weight
// 0.00001 or less are dropped. Null when a count is 0, memory fails or the
// list would not fit 32-bit sizes.
TriangleTapList BuildTriangleTaps(DWORD srcCount, DWORD dstCount, DWORD wrap);

struct TriangleTap {
    INT index;
    float weight;
};

// A tap list unpacked for the filter loops: the taps of source index i are
// taps[first[i]] up to taps[first[i + 1]].
struct TriangleTaps {
    std::unique_ptr<TriangleTap[]> taps;
    std::unique_ptr<DWORD[]> first;
};

// Unpacks the list built for srcCount source indices. False when memory fails.
bool UnpackTriangleTaps(const uint32_t* list, DWORD srcCount, TriangleTaps& out);

// The same taps gathered by destination index: the taps of destination index
// d are out.taps[out.first[d]] up to out.taps[out.first[d + 1]], each naming a
// source index, in ascending source order (and list order within one source).
bool GatherTriangleTaps(const TriangleTaps& taps, DWORD srcCount, DWORD dstCount, TriangleTaps& out);
