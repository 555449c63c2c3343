// The triangle filter: every source row is decoded once and pushed into the
// destination rows (slices) its taps reach. A destination row is written as
// soon as its weights sum to 1; accumulators are recycled through a free list.
// It serves FILTER_TRIANGLE and every other unsigned copy no earlier case took.
#include <cstring>
#include <new>
#include <utility>

#include "gfxlib/common.h"
#include "gfxlib/pixel/color_math.h"
#include "gfxlib/pixel/pixel_copier.h"
#include "gfxlib/pixel/resample_taps.h"
#include "gfxlib/pixel/row_buffer.h"

namespace {

// A row or slice counts as complete once its summed weights come within this of 1, because float
// sums of tap weights can fall just short; 0.99999 plus this reaches 1.
constexpr float COMPLETE_EPSILON = 0.00001f;

// One destination row, or in the volume case one slice, being summed: data holds the weighted
// colours, weight the vertical or depth weight received so far, and next links it on the free list
// while unused.
struct RowAccumulator {
    std::unique_ptr<ColorRGBA[]> data;
    float weight = 0.0f;
    RowAccumulator* next = nullptr;
};

// The accumulators of one run, indexed by destination row (or slice), with a
// free list of those already written. Everything is released on destruction.
class AccumulatorTable {
public:
    // At least one slot is allocated so that ok() reflects memory alone; the trailing () starts
    // every slot null.
    AccumulatorTable(DWORD slotCount, size_t valuesPerSlot)
        : slots(new (std::nothrow) RowAccumulator*[slotCount ? slotCount : 1]()),
          count(slotCount),
          values(valuesPerSlot) {}
    // Each accumulator sits either in a slot or on the free list, never both, so each is deleted
    // exactly once.
    ~AccumulatorTable() {
        for (DWORD i = 0; slots && i < count; ++i) delete slots[i];
        while (freeList) delete std::exchange(freeList, freeList->next);
    }
    bool ok() const { return slots != nullptr; }

    // The accumulator of slot i, taken into use zeroed when the slot is empty.
    RowAccumulator* Take(DWORD i) {
        if (slots[i]) return slots[i];
        RowAccumulator* acc = freeList;
        if (acc) {
            freeList = acc->next;
        } else {
            acc = new (std::nothrow) RowAccumulator;
            if (!acc) return nullptr;
            acc->data.reset(new (std::nothrow) ColorRGBA[values ? values : 1]);
            if (!acc->data) {
                delete acc;
                return nullptr;
            }
        }
        // A recycled accumulator still holds the sums of a row already written, so every one taken
        // is zeroed.
        std::memset(acc->data.get(), 0, values * sizeof(ColorRGBA));
        acc->weight = 0.0f;
        acc->next = nullptr;
        slots[i] = acc;
        return acc;
    }
    RowAccumulator* At(DWORD i) const { return slots[i]; }
    // Slot i must be occupied. Its buffer goes to the free list for a later Take, so memory is
    // held only for the rows still being summed.
    void Release(DWORD i) {
        slots[i]->next = freeList;
        freeList = slots[i];
        slots[i] = nullptr;
    }

private:
    std::unique_ptr<RowAccumulator*[]> slots;
    DWORD count;
    size_t values;
    RowAccumulator* freeList = nullptr;
};

// A mirror flag disables wrapping on its axis.
DWORD Wrap(DWORD filter, DWORD mirrorFlag) { return (filter & mirrorFlag) ? 0 : 1; }

// BuildTriangleTaps, unpacked. False when the list cannot be had.
bool TriangleTapsFor(DWORD srcCount, DWORD dstCount, DWORD wrap, TriangleTaps& out) {
    // The packed list lives only for this call; out owns the unpacked copy.
    const TriangleTapList list = BuildTriangleTaps(srcCount, dstCount, wrap);
    return list && UnpackTriangleTaps(list.get(), srcCount, out);
}

// Tells whether a list of taps names any destination row twice, in time
// linear in the list: each row remembers the last list that named it.
class RepeatFinder {
public:
    // The zero fill, with list starting at 0 and incremented before use, means no entry matches
    // the first list.
    explicit RepeatFinder(DWORD rows) : seenIn(new (std::nothrow) DWORD[rows ? rows : 1]()) {}
    bool ok() const { return seenIn != nullptr; }

    // Indices must be below the row count. Example: indices 3, 4, 3 give true at the second 3,
    // whose entry already holds this list's number.
    bool Repeats(const TriangleTap* begin, const TriangleTap* end) {
        ++list;
        bool repeated = false;
        for (const TriangleTap* t = begin; t != end; ++t) {
            repeated |= seenIn[t->index] == list;
            seenIn[t->index] = list;
        }
        return repeated;
    }

private:
    std::unique_ptr<DWORD[]> seenIn;
    DWORD list = 0;
};

}  // namespace

HRESULT PixelCopier::ResampleTriangle() {
    if (source->range == CODEC_SIGNED || source->depth != 1 || dest->depth != 1) return E_FAIL;
    TriangleTaps across, down, gathered;
    // A missing tap table fails with E_FAIL rather than E_OUTOFMEMORY, since it can come from a
    // zero count or oversized lists as well as from memory.
    if (!TriangleTapsFor(source->width, dest->width, Wrap(filter, FILTER_MIRROR_U), across) ||
        !TriangleTapsFor(source->height, dest->height, Wrap(filter, FILTER_MIRROR_V), down))
        return E_FAIL;
    // The horizontal taps regrouped by destination column feed the register path below.
    if (!GatherTriangleTaps(across, source->width, dest->width, gathered)) return E_OUTOFMEMORY;
    AccumulatorTable rows(dest->height, dest->width);
    RepeatFinder repeats(dest->height);
    RowBuffer in(source->width);
    if (!rows.ok() || !repeats.ok() || !in.ok()) return E_OUTOFMEMORY;
    const ColorRGBA* src = in.get();

    for (DWORD sy = 0; sy < source->height; ++sy) {
        const TriangleTap* vBegin = &down.taps[down.first[sy]];
        const TriangleTap* vEnd = &down.taps[down.first[sy + 1]];
        // Every destination row this source row reaches is taken before any sums, so At() in the
        // add loops never returns null.
        for (const TriangleTap* v = vBegin; v != vEnd; ++v)
            if (!rows.Take(DWORD(v->index))) return E_OUTOFMEMORY;
        source->DecodeRow(sy, 0, in.get());

        // With a destination row named twice, the loop below interleaves its two taps per source
        // pixel while the register path would add one tap wholly before the other, so the sums
        // would round differently; the register path runs only when the order matches.
        if (!repeats.Repeats(vBegin, vEnd)) {
            // Each destination value receives this row's contributions in
            // ascending source order, as in the loop below, but they are summed
            // in a register rather than in memory.
            for (const TriangleTap* v = vBegin; v != vEnd; ++v) {
                ColorRGBA* acc = rows.At(DWORD(v->index))->data.get();
                const float wy = v->weight;
                for (DWORD dx = 0; dx < dest->width; ++dx) {
                    Color4 sum = Load(acc[dx]);
                    for (DWORD t = gathered.first[dx]; t < gathered.first[dx + 1]; ++t) {
                        const TriangleTap& h = gathered.taps[t];
                        sum = sum + (h.weight * wy) * Load(src[h.index]);
                    }
                    Store(acc[dx], sum);
                }
            }
        } else {
            // Source-major order: each source pixel is spread over every reached row and every
            // column its horizontal taps name.
            for (DWORD sx = 0; sx < source->width; ++sx) {
                const TriangleTap* hBegin = &across.taps[across.first[sx]];
                const TriangleTap* hEnd = &across.taps[across.first[sx + 1]];
                for (const TriangleTap* v = vBegin; v != vEnd; ++v) {
                    ColorRGBA* acc = rows.At(DWORD(v->index))->data.get();
                    for (const TriangleTap* h = hBegin; h != hEnd; ++h)
                        AddWeighted(acc[h->index], h->weight * v->weight, src[sx]);
                }
            }
        }

        // Once the row's colours are in, its vertical weights are added; a destination row whose
        // weights reach 1 has received all its sources and is encoded and recycled at once.
        for (const TriangleTap* v = vBegin; v != vEnd; ++v) {
            const DWORD dy = DWORD(v->index);
            RowAccumulator* acc = rows.At(dy);
            if (!acc) continue;  // written already by an earlier tap of this row
            acc->weight += v->weight;
            if (acc->weight + COMPLETE_EPSILON >= 1.0f) {
                dest->EncodeRow(dy, 0, acc->data.get());
                rows.Release(dy);
            }
        }
    }
    // Rows still open, such as those whose totals fell short because taps of tiny weight are
    // dropped, are written with what they gathered.
    for (DWORD dy = 0; dy < dest->height; ++dy)
        if (rows.At(dy)) {
            dest->EncodeRow(dy, 0, rows.At(dy)->data.get());
            rows.Release(dy);
        }
    return S_OK;
}

HRESULT PixelCopier::ResampleTriangleVolume() {
    if (source->range == CODEC_SIGNED) return E_FAIL;
    TriangleTaps across, down, deep;
    if (!TriangleTapsFor(source->width, dest->width, Wrap(filter, FILTER_MIRROR_U), across) ||
        !TriangleTapsFor(source->height, dest->height, Wrap(filter, FILTER_MIRROR_V), down) ||
        !TriangleTapsFor(source->depth, dest->depth, Wrap(filter, FILTER_MIRROR_W), deep))
        return E_FAIL;
    // The product is taken in size_t so that width times height cannot overflow a DWORD.
    const size_t sliceValues = size_t(dest->width) * dest->height;
    // One accumulator per destination slice holds the whole slice, so only slices still being
    // summed occupy memory.
    AccumulatorTable slices(dest->depth, sliceValues);
    RowBuffer in(source->width);
    if (!slices.ok() || !in.ok()) return E_OUTOFMEMORY;
    const ColorRGBA* src = in.get();

    for (DWORD sz = 0; sz < source->depth; ++sz) {
        const TriangleTap* dBegin = &deep.taps[deep.first[sz]];
        const TriangleTap* dEnd = &deep.taps[deep.first[sz + 1]];
        // All slices this source slice reaches are taken first, so At() below is never null.
        for (const TriangleTap* d = dBegin; d != dEnd; ++d)
            if (!slices.Take(DWORD(d->index))) return E_OUTOFMEMORY;

        for (DWORD sy = 0; sy < source->height; ++sy) {
            const TriangleTap* vBegin = &down.taps[down.first[sy]];
            const TriangleTap* vEnd = &down.taps[down.first[sy + 1]];
            // Each source row is decoded once and spread over the depth, vertical and horizontal
            // taps, with their weights multiplied in a fixed order.
            source->DecodeRow(sy, sz, in.get());
            for (DWORD sx = 0; sx < source->width; ++sx) {
                const TriangleTap* hBegin = &across.taps[across.first[sx]];
                const TriangleTap* hEnd = &across.taps[across.first[sx + 1]];
                for (const TriangleTap* d = dBegin; d != dEnd; ++d) {
                    ColorRGBA* slice = slices.At(DWORD(d->index))->data.get();
                    for (const TriangleTap* v = vBegin; v != vEnd; ++v) {
                        ColorRGBA* row = slice + size_t(v->index) * dest->width;
                        for (const TriangleTap* h = hBegin; h != hEnd; ++h)
                            AddWeighted(row[h->index], (h->weight * d->weight) * v->weight, src[sx]);
                    }
                }
            }
        }

        // A slice completes when its depth weights reach 1; it is then encoded row by row and
        // recycled.
        for (const TriangleTap* d = dBegin; d != dEnd; ++d) {
            const DWORD dz = DWORD(d->index);
            RowAccumulator* acc = slices.At(dz);
            if (!acc) continue;
            acc->weight += d->weight;
            if (acc->weight + COMPLETE_EPSILON >= 1.0f) {
                for (DWORD y = 0; y < dest->height; ++y) dest->EncodeRow(y, dz, acc->data.get() + size_t(y) * dest->width);
                slices.Release(dz);
            }
        }
    }
    // Slices still open at the end are written with what they gathered.
    for (DWORD dz = 0; dz < dest->depth; ++dz)
        if (RowAccumulator* acc = slices.At(dz)) {
            for (DWORD y = 0; y < dest->height; ++y) dest->EncodeRow(y, dz, acc->data.get() + size_t(y) * dest->width);
            slices.Release(dz);
        }
    return S_OK;
}
