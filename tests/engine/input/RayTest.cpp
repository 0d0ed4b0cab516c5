/*
 * Checks Plane::intersect on a ground plane through the origin and on a raised one, together with
 * Ray::pointAt. A miss returns false but still writes the distance, so the table gives that value
 * for each miss. Distances are in world units whatever the length of the direction passed to Ray.
 */
#include "engine/input/Ray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Plane;
using engine::Ray;
using engine::Vec3;

const Plane kGround(Vec3::up(), Vec3::zero());

struct MissCase {
    const char* name;
    Ray ray;
    float distance;  // reported along with the miss
};

TEST(GroundPlane, MissesWhenParallelBehindOrOnTheStart) {
    float nan = std::numeric_limits<float>::quiet_NaN();
    // A denormal dot product counts as parallel; a slightly larger one does not, but its
    // distance overflows, which is no point either.
    MissCase cases[] = {
        {"parallel", Ray({0, 5, 0}, {1, 0, 0}), 0},
        {"denormal dot product", Ray({0, 1e-38f, 0}, {1, -1e-44f, 0}), 0},
        {"overflowing distance", Ray({0, 5, 0}, {1, -1e-43f, 0}), 0},
        {"plane behind", Ray({0, 10, 0}, {0, 1, 0}), -10},
        {"start on the plane", Ray({3, 0, 3}, {0, -1, 0}), 0},
        {"zero direction", Ray({0, 5, 0}, {0, 0, 0}), 0},
        {"not finite", Ray({0, 5, 0}, {nan, -1, 0}), 0},
    };
    for (const MissCase& c : cases) {
        // A start value that no case expects, so a miss that leaves d unwritten fails.
        float d = 123;
        EXPECT_FALSE(kGround.intersect(c.ray, d)) << c.name;
        EXPECT_FLOAT_EQ(d, c.distance) << c.name;
    }
}

TEST(GroundPlane, HitGivesDistanceAndThePointOneUnitBeyond) {
    Ray down({2, 10, 3}, {0, -4, 0});
    float d = 0;
    ASSERT_TRUE(kGround.intersect(down, d));
    // The direction was given with length 4, yet the distance is 10 and not 2.5.
    EXPECT_FLOAT_EQ(d, 10);
    EXPECT_EQ(down.pointAt(d + 1), (Vec3{2, -1, 3}));

    Ray slanted({0, 10, -10}, {0, -1, 1});
    ASSERT_TRUE(kGround.intersect(slanted, d));
    // Dropping 10 also moves 10 along z, so the way is about 14.14 long.
    EXPECT_NEAR(d, 10 * std::sqrt(2.0f), 1e-4);
    Vec3 beyond = slanted.pointAt(d + 1);
    float h = 1 / std::sqrt(2.0f);
    EXPECT_NEAR(beyond.x, 0, 1e-5);
    EXPECT_NEAR(beyond.y, -h, 1e-5);
    EXPECT_NEAR(beyond.z, h, 1e-4);
}

TEST(GroundPlane, OffsetPlaneUsesItsDistance) {
    Plane raised(Vec3::up(), {0, 2, 0});
    float d = 0;
    ASSERT_TRUE(raised.intersect(Ray({0, 10, 0}, {0, -1, 0}), d));
    // The start is 10 high and the plane 2, which leaves 8.
    EXPECT_FLOAT_EQ(d, 8);
}

}  // namespace
