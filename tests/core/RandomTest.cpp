/*
 * Checks the seeded generator for bounds, equal sequences from equal seeds, and shuffles that lose
 * nothing and reach all orders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"

namespace Engine {
namespace {

TEST(RandomTest, RangesStayInBoundsAndSeedsRepeat) {
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        float f = a.Range(-0.1f, 0.1f);
        EXPECT_GE(f, -0.1f);
        EXPECT_LE(f, 0.1f);
        int n = a.Range(0, 3);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3);
        // b repeats each call of a, so both generators stand at the same point for the comparison
        // after the loop.
        b.Range(-0.1f, 0.1f);
        b.Range(0, 3);
    }
    EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range yields its start";
}

TEST(RandomTest, ShuffleIsAPermutationAndCoversAllOrders) {
    Random r(1);
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 200; ++i) {
        std::vector<int> v{0, 1, 2};
        r.Shuffle(v);
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
        seen.insert(v);
    }
    // Three distinct values have 3 * 2 * 1 = 6 orders.
    EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
}  // namespace Engine
