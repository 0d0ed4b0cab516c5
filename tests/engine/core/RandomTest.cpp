// The shared random source: bounds, degenerate ranges and large spans.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "support/IsolatedTest.h"

using namespace engine;

namespace {
// The random source is shared, so tests that draw many values seed it first and do not depend on
// the order they run in.
class RandomTest : public testing_support::IsolatedTest {};
}  // namespace

TEST_F(RandomTest, IntegersExcludeTheUpperBound) {
    Random::seed(7);
    std::set<int> seen;
    // Five values are possible, so 2000 draws all but surely bring up each one, and the fixed seed
    // keeps the outcome the same from run to run.
    for (int i = 0; i < 2000; ++i) seen.insert(Random::range(-2, 3));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST_F(RandomTest, DegenerateRangesReturnTheLowerBound) {
    EXPECT_EQ(Random::range(5, 5), 5);
    // An upper bound below the lower one counts as an empty range, with no swap of the two. A NaN
    // bound also ends in the lower one, which is itself NaN in the case checked with isnan.
    EXPECT_EQ(Random::range(5, -3), 5);
    EXPECT_EQ(Random::range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(Random::range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(Random::range(3.0f, 1.0f), 3.0f);
    EXPECT_TRUE(std::isnan(Random::range(NAN, 1.0f)));
    EXPECT_EQ(Random::range(0.0f, NAN), 0.0f);
}

TEST_F(RandomTest, LargeSpansStayInRange) {
    Random::seed(11);
    bool negative = false, positive = false, negativeFloat = false, positiveFloat = false;
    for (int i = 0; i < 200; ++i) {
        // The span here is 2 to the 32nd minus 1, too large for an int to hold.
        int v = Random::range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
        // The span of 6e38 is beyond the largest float, so computing it in float would give
        // infinity.
        float f = Random::range(-3e38f, 3e38f);
        EXPECT_TRUE(f >= -3e38f && f <= 3e38f);
        negativeFloat |= f < 0;
        // Leaves out the upper end, so draws stuck at the limit would not count as positive ones.
        positiveFloat |= f > 0 && f < 3e38f;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_TRUE(negativeFloat && positiveFloat);
    EXPECT_EQ(Random::range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST_F(RandomTest, FloatsIncludeBothEnds) {
    Random::seed(3);
    // On a span of one step both ends must come up.
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        float v = Random::range(lo, hi);
        EXPECT_TRUE(v == lo || v == hi);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 2u);
    // Each starts at the opposite end, so the first draw already moves them.
    float mn = 1, mx = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::value();
        mn = std::min(mn, v);
        mx = std::max(mx, v);
    }
    EXPECT_GE(mn, 0.0f);
    EXPECT_LE(mx, 1.0f);
    EXPECT_LT(mn, 0.01f);
    EXPECT_GT(mx, 0.99f);
}

TEST_F(RandomTest, SeedRepeatsTheDraws) {
    Random::seed(42);
    int a = Random::range(0, 1000000);
    float b = Random::range(0.0f, 1.0f);
    Random::seed(42);
    // The draws are repeated in the same order, integer first, because each one advances the
    // shared source.
    EXPECT_EQ(Random::range(0, 1000000), a);
    EXPECT_EQ(Random::range(0.0f, 1.0f), b);
}
