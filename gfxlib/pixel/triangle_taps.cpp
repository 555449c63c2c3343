// BuildTriangleTaps: the exact tent integrals of the triangle filter.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "gfxlib/pixel/resample_taps.h"

namespace {

// Summed weights not above this are dropped instead of being written as taps.
constexpr float MIN_WEIGHT = 0.00001f;

// Appends taps to a list whose room was reserved in advance.
class TapWriter {
public:
    // After word 0, each entry is a word holding its own size in bytes, followed by pairs of
    // words: a signed destination index and the bits of a float weight.
    TapWriter(uint32_t* words, size_t capacity) : words(words), capacity(capacity) {}

    bool BeginEntry() {
        if (used + 1 > capacity) return false;
        entryStart = used++;
        pendingIndex = -1;
        pendingWeight = 0.0f;
        return true;
    }
    // Consecutive weights for one index are summed into a single tap; false means the reserved
    // room ran out.
    bool Add(int64_t index, float weight) {
        if (index != pendingIndex) {
            if (!EmitPending()) return false;
            pendingIndex = index;
            pendingWeight = 0.0f;
        }
        pendingWeight += weight;
        return true;
    }
    bool EndEntry() {
        if (!EmitPending()) return false;
        words[entryStart] = uint32_t((used - entryStart) * 4);
        return true;
    }
    size_t Used() const { return used; }

private:
    bool EmitPending() {
        if (!(pendingWeight > MIN_WEIGHT)) return true;
        if (used + 2 > capacity) return false;
        words[used++] = uint32_t(int32_t(pendingIndex));
        std::memcpy(&words[used++], &pendingWeight, sizeof(float));
        pendingWeight = 0.0f;
        return true;
    }

    uint32_t* words;
    size_t capacity;
    size_t used = 1;  // word 0 holds the total size
    size_t entryStart = 0;
    int64_t pendingIndex = -1;
    float pendingWeight = 0.0f;
};

}  // namespace

// For each source pixel i, lists the destination pixels under its tent, which is 0 at i - 0.5, 1
// at i + 0.5 and 0 again at i + 1.5, and is built as two halves (k). Returns null on a zero size,
// a failed allocation, overflow of the room, or an index that one period of wrap cannot bring into
// range.
TriangleTapList BuildTriangleTaps(DWORD srcCount, DWORD dstCount, DWORD wrap) {
    if (srcCount == 0 || dstCount == 0) return nullptr;
    const float r = float(dstCount) / float(srcCount);  // destination pixels per source pixel
    const float h = 0.5f / r;
    const float dstEnd = float(dstCount);
    const float srcEnd = float(srcCount);

    const double tapsPerEntry = std::trunc(double(r + float(wrap ? 1 : 0) + 1.0f));
    const double bytes = 16.0 + double(srcCount) * (12.0 + 16.0 * tapsPerEntry);
    if (bytes > double(UINT32_MAX)) return nullptr;
    const size_t capacity = size_t(bytes) / 4;
    TriangleTapList list(new (std::nothrow) uint32_t[capacity]);
    if (!list) return nullptr;

    TapWriter writer(list.get(), capacity);
    for (DWORD i = 0; i < srcCount; ++i) {
        if (!writer.BeginEntry()) return nullptr;
        for (DWORD k = 0; k < 2; ++k) {
            const float u = float(i + k) - 0.5f;
            float a = u * r;
            float b = a + r;
            if (!wrap) {
                if (a < 0.0f) a = 0.0f;
                if (b > dstEnd) b = dstEnd;
            }
            for (int64_t j = int64_t(std::floor(a)); float(j) < b; ++j) {
                const float lo = std::max(float(j), a);
                const float hi = std::min(float(j + 1), b);
                const int64_t d = j < 0 ? j + dstCount : (j >= dstCount ? j - dstCount : j);
                if (d < 0 || d >= dstCount) return nullptr;

                // t places the overlap's midpoint within the half's source interval, 0 at u and 1
                // at u + 1, so (hi - lo) x t is the exact integral of the linear tent over the
                // overlap. Without wrap, the outer halves of the first and last pixels stay flat
                // at 1.
                float t;
                if (!wrap && u < 0.0f)
                    t = 1.0f;
                else if (!wrap && u + 1.0f >= srcEnd)
                    t = 0.0f;
                else
                    t = (hi + lo) * h - u;
                if (k == 1) t = 1.0f - t;
                // With srcCount 2 and dstCount 4 (r 2, h 0.25), pixel 0 gives destination 0 weight
                // 1 from its flat edge half. Then destination 1 gets 1 x (1 - 0.25) = 0.75 and
                // destination 2 gets 1 x (1 - 0.75) = 0.25.
                if (!writer.Add(d, (hi - lo) * t)) return nullptr;
            }
        }
        if (!writer.EndEntry()) return nullptr;
    }
    list[0] = uint32_t(writer.Used() * 4);
    return list;
}

// Turns a list built for the same srcCount into taps[first[i]] up to taps[first[i + 1]] for source
// i. An entry's pairs run from the word after its header up to at + header / 4.
bool UnpackTriangleTaps(const uint32_t* list, DWORD srcCount, TriangleTaps& out) {
    const size_t words = list[0] / 4;
    out.first.reset(new (std::nothrow) DWORD[size_t(srcCount) + 1]);
    out.taps.reset(new (std::nothrow) TriangleTap[words / 2 + 1]);
    if (!out.first || !out.taps) return false;

    size_t at = 1;
    DWORD count = 0;
    for (DWORD i = 0; i < srcCount; ++i) {
        out.first[i] = count;
        const size_t end = at + list[at] / 4;
        for (size_t w = at + 1; w + 1 < end; w += 2) {
            TriangleTap& tap = out.taps[count++];
            tap.index = INT(list[w]);
            std::memcpy(&tap.weight, &list[w + 1], sizeof(float));
        }
        at = end;
    }
    out.first[srcCount] = count;
    return true;
}

// Transposes to per-destination order by counting sort: counts land one slot ahead so the running
// sum turns them into start offsets. Sources scatter in increasing order, so each destination's
// taps are sorted by source, whose number becomes the tap's index.
bool GatherTriangleTaps(const TriangleTaps& taps, DWORD srcCount, DWORD dstCount, TriangleTaps& out) {
    const DWORD total = taps.first[srcCount];
    out.first.reset(new (std::nothrow) DWORD[size_t(dstCount) + 1]());
    out.taps.reset(new (std::nothrow) TriangleTap[total ? total : 1]);
    if (!out.first || !out.taps) return false;

    for (DWORD t = 0; t < total; ++t) ++out.first[taps.taps[t].index + 1];
    for (DWORD d = 0; d < dstCount; ++d) out.first[d + 1] += out.first[d];
    std::unique_ptr<DWORD[]> next(new (std::nothrow) DWORD[dstCount ? dstCount : 1]);
    if (!next) return false;
    std::memcpy(next.get(), out.first.get(), dstCount * sizeof(DWORD));
    for (DWORD s = 0; s < srcCount; ++s)
        for (DWORD t = taps.first[s]; t < taps.first[s + 1]; ++t)
            out.taps[next[taps.taps[t].index]++] = {INT(s), taps.taps[t].weight};
    return true;
}
