// The tap tables of the linear and triangle filters.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "copy_fixtures.h"
#include "gfxlib/pixel/resample_taps.h"

using namespace testing_memory;

namespace {

// destination index -> summed weight, per source index.
std::vector<std::map<int, float>> Unpacked(const TriangleTapList& list, DWORD srcCount) {
    // The list's first word must equal its word count times 4.
    EXPECT_EQ(TapListWords(list, srcCount) * 4, list[0]);
    std::vector<std::map<int, float>> entries(srcCount);
    const auto taps = TapEntries(list, srcCount);
    for (DWORD i = 0; i < srcCount; ++i)
        for (const auto& [d, w] : taps[i]) entries[i][d] += w;
    return entries;
}

TEST(TriangleTaps, HandComputedWeights) {
    // Weights for the 3-to-2 row: the middle source splits a third to each destination, and each
    // outer source gives two thirds to its own destination.
    const float third = 1.0f / 3.0f;
    const struct {
        DWORD src, dst;
        std::vector<std::map<int, float>> expected;
    } rows[] = {
        {3, 2, {{{0, 2 * third}}, {{0, third}, {1, third}}, {{1, 2 * third}}}},
        {2, 3, {{{0, 0.75f + 0.25f * 11 / 12}, {1, 0.5f}, {2, 0.25f / 12}},
                {{0, 0.25f / 12}, {1, 0.5f}, {2, 0.75f + 0.25f * 11 / 12}}}},
        // Wrapped, the outer halves land on the opposite edge.
        {2, 2, {{{0, 0.75f}, {1, 0.25f}}, {{0, 0.25f}, {1, 0.75f}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.src << " -> " << row.dst);
        // Wrapping is on only for the equal-size row (2 to 2); the other rows clamp at the edges.
        const DWORD wrap = row.src == row.dst ? 1 : 0;
        const TriangleTapList list = BuildTriangleTaps(row.src, row.dst, wrap);
        ASSERT_TRUE(list);
        const auto entries = Unpacked(list, row.src);
        for (DWORD i = 0; i < row.src; ++i) {
            // Each source must reach exactly the expected set of destinations, with no extra
            // entries.
            ASSERT_EQ(row.expected[i].size(), entries[i].size()) << "source " << i;
            for (const auto& [d, w] : row.expected[i]) EXPECT_NEAR(w, entries[i].at(d), 1e-6f) << i << "->" << d;
        }
    }
}

TEST(TriangleTaps, WeightsOfEachDestinationSumToOne) {
    // The cases shrink and grow each axis, include size 1 on either side, and include a large
    // reduction (1000 to 3).
    const DWORD sizes[][2] = {{3, 2}, {2, 3}, {64, 48}, {48, 64}, {1, 5}, {5, 1}, {7, 7}, {1000, 3}};
    for (const auto& s : sizes)
        for (DWORD wrap : {0u, 1u}) {
            const TriangleTapList list = BuildTriangleTaps(s[0], s[1], wrap);
            ASSERT_TRUE(list);
            std::vector<double> sums(s[1], 0.0);
            for (const auto& entry : Unpacked(list, s[0]))
                for (const auto& [d, w] : entry) {
                    // Every destination index lies in [0, dst).
                    ASSERT_GE(d, 0);
                    ASSERT_LT(d, int(s[1]));
                    sums[d] += w;
                }
            // Whatever the sizes and edge mode, the weights reaching each destination total 1,
            // within 1e-4.
            for (DWORD d = 0; d < s[1]; ++d)
                EXPECT_NEAR(1.0, sums[d], 1e-4) << s[0] << "->" << s[1] << " wrap " << wrap << " at " << d;
        }
}

TEST(TriangleTaps, RefusesEmptyAndOversizedAxes) {
    // Either axis empty is refused.
    EXPECT_FALSE(BuildTriangleTaps(0, 4, 1));
    EXPECT_FALSE(BuildTriangleTaps(4, 0, 1));
    EXPECT_FALSE(BuildTriangleTaps(0xFFFFFFFF, 0xFFFFFFFF, 1));  // the list would pass 4 GB
}

TEST(LinearTaps, EdgesWrapOrClamp) {
    const struct {
        // BuildLinearTaps takes the destination size first, unlike BuildTriangleTaps.
        DWORD dst, src, wrap;
        // Rows with only two destinations leave the third entry zeroed and unread.
        LinearTap expected[3];
    } rows[] = {
        {2, 4, 1, {{3, 0.5f, 0, 0.5f}, {1, 0.5f, 2, 0.5f}}},
        {2, 4, 0, {{0, 0.5f, 0, 0.5f}, {1, 0.5f, 2, 0.5f}}},
        {3, 2, 1, {{1, 0.5f, 0, 0.5f}, {0, 0.8333333f, 1, 0.1666667f}, {0, 0.1666667f, 1, 0.8333333f}}},
        {3, 2, 0, {{0, 0.5f, 0, 0.5f}, {0, 0.8333333f, 1, 0.1666667f}, {0, 0.1666667f, 1, 0.8333333f}}},
    };
    // The expected rows fit a sample position of i * src / dst - 0.5. For 4 to 2, tap 0 sits at
    // -0.5, which blends -1 and 0 by halves: -1 wraps to 3, or clamps to 0. For 2 to 3, tap 1 sits
    // at 0.1667, giving indices 0 and 1 with weights 0.8333 and 0.1667.
    for (const auto& row : rows) {
        const auto taps = BuildLinearTaps(row.dst, row.src, row.wrap);
        ASSERT_TRUE(taps);
        for (DWORD i = 0; i < row.dst; ++i) {
            SCOPED_TRACE(testing::Message() << row.src << "->" << row.dst << " wrap " << row.wrap << " tap " << i);
            EXPECT_EQ(row.expected[i].Index0, taps[i].Index0);
            EXPECT_EQ(row.expected[i].Index1, taps[i].Index1);
            EXPECT_NEAR(row.expected[i].Weight0, taps[i].Weight0, 1e-6f);
            // Weight1 must be exactly 1 - Weight0, not just close to it.
            EXPECT_EQ(1.0f - taps[i].Weight0, taps[i].Weight1);
        }
    }
    // An empty source axis is refused.
    EXPECT_FALSE(BuildLinearTaps(4, 0, 1));  // nothing to blend
}

}  // namespace
