// Vectors, rotations and the defined float-to-int conversions.
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include "support/Probe.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace engine;
using testing_support::expectNear;

namespace {

// Compares by angle with a small tolerance, since the rotations come out of float arithmetic and
// seldom match the identity exactly.
bool isIdentity(const Quat& q) {
    return Quat::angle(q, Quat::identity()) < 0.01f;
}

}  // namespace

TEST(MathTest, VectorBasics) {
    Vec3 a{1, 2, 3}, b{4, 6, 3};
    EXPECT_EQ(b - a, (Vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ((b - a).length(), 5.0f);
    EXPECT_EQ(Vec3::lerp(a, b, 0.5f), (Vec3{2.5f, 4, 3}));
    // Factors outside 0 to 1 are clamped, so 2 stops at b and -1 at a. The zero vector has no
    // direction and normalizes to itself instead of dividing by its length.
    EXPECT_EQ(Vec3::lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vec3::lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vec3::zero().normalized(), Vec3::zero());
}

TEST(MathTest, LookRotation) {
    // A direction that is zero or holds a NaN gives the identity. Length does not matter: (0, 0,
    // 5) is plain forward.
    EXPECT_TRUE(isIdentity(Quat::lookRotation(Vec3::zero())));
    EXPECT_TRUE(isIdentity(Quat::lookRotation({NAN, 0, 1})));
    EXPECT_TRUE(isIdentity(Quat::lookRotation({0, 0, 5})));
    // Holds the awkward directions too: straight back, a half turn, and straight up and down,
    // where +y gives no hint of which way up should point.
    const Vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, -1},       {1, 1, 1},
                         {0, 1, 0}, {0, -1, 0}, {-0.3f, 0.1f, -2}};
    for (const Vec3& d : dirs) {
        Quat q = Quat::lookRotation(d);
        // The directions are not all of unit length, while a rotated forward is, hence the
        // comparison with the normalized one.
        expectNear(q * Vec3::forward(), d.normalized());
        EXPECT_NEAR(std::sqrt(Quat::dot(q, q)), 1.0f, 1e-5f);
        // Up stays as close to +y as the forward allows.
        if (std::fabs(d.normalized().y) < 0.99f) {
            EXPECT_GT((q * Vec3::up()).y, 0.0f);
        }
    }
    // +x seen from the road: a quarter turn about +y.
    EXPECT_NEAR(Quat::angle(Quat::lookRotation({1, 0, 0}), Quat::euler(0, 90, 0)), 0.0f, 0.01f);
}

TEST(MathTest, SlerpIsClampedAndTakesTheShortWay) {
    Quat a = Quat::identity(), b = Quat::euler(0, 90, 0);
    EXPECT_TRUE(isIdentity(Quat::slerp(a, b, -1)));
    EXPECT_NEAR(Quat::angle(Quat::slerp(a, b, 2), b), 0.0f, 0.01f);
    EXPECT_NEAR(Quat::angle(Quat::slerp(a, b, 0.5f), Quat::euler(0, 45, 0)), 0.0f, 0.01f);
    // The same rotation as b with all signs turned. Its dot product with the identity is about
    // -0.71, so a blend that ignored the sign would go the long way round instead of through 45
    // degrees.
    Quat negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quat::angle(Quat::slerp(a, negB, 0.5f), Quat::euler(0, 45, 0)), 0.0f, 0.01f);
}

TEST(MathTest, RotationByNothingGivesTheFormulasBits) {
    // The rotation formula written out: the short way for a rotation by nothing must give the
    // same bits, the sign of a zero and a NaN from an infinity included.
    auto formula = [](const Quat& q, const Vec3& v) {
        Vec3 u{q.x, q.y, q.z};
        Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * q.w + Vec3::cross(u, t);
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Rotations by nothing whose zeros differ in sign; the sign can carry through the products
    // into the result.
    const Quat nothings[] = {{0, 0, 0, 1}, {-0.0f, 0, -0.0f, 1}, {-0.0f, -0.0f, -0.0f, 1}};
    // Handing v back unchanged would not pass. In (-0, 3, 0) with the first rotation, x becomes -0
    // + 0, which is +0. In (inf, 1, 2), zero times infinity gives NaN in the first cross product,
    // and the second spreads it to all three components.
    const Vec3 vectors[] = {{1.5f, 0, -2.25f}, {-0.0f, 3, 0}, {0, -0.0f, -0.0f},  {inf, 1, 2},
                            {1, -inf, 0},      {NAN, 0, 1},   {-1e38f, 1e-40f, 7}};
    for (const Quat& q : nothings) {
        for (const Vec3& v : vectors) {
            Vec3 got = q * v, want = formula(q, v);
            for (int i = 0; i < 3; ++i) {
                // Walks the components by index, which relies on x, y and z lying next to each
                // other as floats.
                float g = (&got.x)[i], w = (&want.x)[i];
                // A NaN has many bit patterns, so being NaN is enough there. Other values are
                // compared as bits because == takes -0 and +0 as equal.
                if (std::isnan(w)) {
                    EXPECT_TRUE(std::isnan(g));
                } else {
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(g), std::bit_cast<std::uint32_t>(w))
                        << "component " << i << " of (" << v.x << ", " << v.y << ", " << v.z << ")";
                }
            }
        }
    }
    // A true rotation still turns.
    expectNear(Quat::euler(0, 90, 0) * Vec3{0, 0, 1}, {1, 0, 0});
}

TEST(MathTest, EulerRoundTripAndAngleAxis) {
    const Vec3 angles[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 0, 0}, {300, 120, 15}, {0, 0, 180}};
    for (const Vec3& e : angles) {
        Quat q = Quat::euler(e);
        Vec3 back = q.eulerAngles();
        // Compares the rotations and not the angles, because different triples can describe the
        // same rotation.
        EXPECT_NEAR(Quat::angle(Quat::euler(back), q), 0.0f, 0.05f) << e.x << " " << e.y << " " << e.z;
        // Each angle comes back in the half-open range from 0 to 360.
        for (float v : {back.x, back.y, back.z}) EXPECT_TRUE(v >= 0 && v < 360);
    }
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    // A positive turn about +x tips forward down towards -y. An axis of zero length names no
    // rotation and gives the identity.
    expectNear(Quat::angleAxis(90, Vec3::right()) * Vec3::forward(), {0, -1, 0});
    EXPECT_TRUE(isIdentity(Quat::angleAxis(90, Vec3::zero())));
}

TEST(MathTest, ZeroOrNonFiniteQuaternionBecomesIdentity) {
    // None of these can be scaled to unit length: the first has length zero, the others a NaN or
    // infinite one. The inverse falls back to the identity in the same way.
    for (const Quat& q : {Quat{0, 0, 0, 0}, Quat{NAN, 0, 0, 1}, Quat{INFINITY, 0, 0, 1}}) {
        EXPECT_EQ(q.normalized(), Quat::identity());
        EXPECT_EQ(q.inverse(), Quat::identity());
    }
    Quat n = Quat{0, 0, 0, 2}.normalized();
    EXPECT_EQ(n, Quat::identity());
}

TEST(MathTest, FloatToIntIsDefinedForEveryInput) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in;
        int truncated, rounded;
    };
    // NaN becomes 0 and values beyond int stop at its ends, where a plain cast would be undefined.
    // Rounding sends ties to the even neighbour: 2.5 gives 2, 3.5 gives 4, 60.5 gives 60 and 61.5
    // gives 62. 2147483647.9 truncates to INT_MAX, but rounds to one more and has to be held back.
    const Case cases[] = {
        {NAN, 0, 0},
        {inf, INT_MAX, INT_MAX},
        {-inf, INT_MIN, INT_MIN},
        {1e20, INT_MAX, INT_MAX},
        {-1e20, INT_MIN, INT_MIN},
        {2147483647.9, INT_MAX, INT_MAX},
        {-3.7, -3, -4},
        {3.5, 3, 4},
        {-2.5, -2, -2},
        {0.5, 0, 0},
        {2.5, 2, 2},
        {60.5, 60, 60},
        {61.5, 61, 62},
        {0.49, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saturatingToInt(c.in), c.truncated) << c.in;
        EXPECT_EQ(roundToInt(c.in), c.rounded) << c.in;
    }
}

TEST(MathTest, IntArithmeticStopsAtTheEndsOfTheRange) {
    struct Case {
        int a, b, sum, difference, product;
    };
    // The rows sit on and just past the limits. INT_MIN * -1 is one more than INT_MAX and stops
    // there, while -1 - INT_MAX is exactly INT_MIN and must pass unchanged. 65536 * 65536 is 2 to
    // the 32nd, which would wrap to 0 in 32 bits, so a wrapped product shows up at once.
    const Case cases[] = {
        {2, 3, 5, -1, 6},
        {INT_MAX, 1, INT_MAX, INT_MAX - 1, INT_MAX},
        {INT_MIN, -1, INT_MIN, INT_MIN + 1, INT_MAX},
        {INT_MIN, 1, INT_MIN + 1, INT_MIN, INT_MIN},
        {0, INT_MIN, INT_MIN, INT_MAX, 0},
        {-1, INT_MAX, INT_MAX - 1, INT_MIN, -INT_MAX},
        {65536, 65536, 131072, 0, INT_MAX},
        {-65536, 65536, 0, -131072, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(saturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(saturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

// The log's vectors use this routine: it must print what fmt's "{:.2f}" prints, for every
// float, ties and signed zeros included.
TEST(MathTest, TwoDecimalsAsFmtPrintsThem) {
    auto check = [](float v) {
        char text[kFixed2Chars];
        // formatFixed2 returns the number of characters written, and the string is built from that
        // count, so no terminator is needed.
        std::string got(text, formatFixed2(v, text));
        // An ASSERT in a lambda leaves just the lambda, so the loops below go on with the next
        // value. The bits are printed because two neighbouring floats can look alike in decimal.
        ASSERT_EQ(got, fmt::format("{:.2f}", v)) << "bits " << std::hex << std::bit_cast<std::uint32_t>(v);
    };
    // 0.125 and 0.375 are exact in binary and so true ties, which go to the even digit: 0.12 and
    // 0.38. 2.675f only looks like one: it is stored slightly below and gives 2.67.
    const float special[] = {0.0f,
                             -0.0f,
                             0.125f,
                             -0.125f,
                             0.375f,
                             2.675f,
                             0.005f,
                             -0.005f,
                             0.015f,
                             99.995f,
                             1e-45f,
                             1e-30f,
                             16777216.0f,
                             1e12f,
                             1099511627775.0f,
                             1e20f,
                             3.4e38f,
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    for (float v : special) check(v);
    // Every float near each half-hundredth boundary up to 200, where rounding decides.
    for (int k = -40000; k <= 40000; ++k) {
        // For k = 12 this is 0.125, the border between 0.12 and 0.13. Most other borders have no
        // exact float, so this is the nearest one.
        float boundary = static_cast<float>((k + 0.5) / 100.0);
        float v = boundary;
        // Steps back three floats so that the seven checks below run from three under the boundary
        // to three over it.
        for (int i = 0; i < 3; ++i) v = std::nextafter(v, -INFINITY);
        for (int i = 0; i < 7; ++i, v = std::nextafter(v, INFINITY)) check(v);
    }
    // And a sweep over the whole range of bit patterns.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65537)
        check(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
}
