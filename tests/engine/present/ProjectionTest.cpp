/*
 * Checks the camera projection as a plain value built from a pose, a field of view, a near plane
 * and a screen size; no world is needed. One test gives it unusable settings and compares the
 * result with a projection built from the setting each should fall back to. The other goes from a
 * pixel to a ray, from points on the ray to camera space, and back to the same pixel.
 */
#include "engine/present/Projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Projection;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The camera is moved off the origin and turned about all three axes, so a mix-up in the order of
// rotation and translation shows; an identity pose would hide it.
Projection at(float fov, float nearClip = 0.3f, float width = 450, float height = 800) {
    return Projection::make({1, 7, -9}, Quat::euler(28, -12, 3), fov, nearClip, width, height);
}

TEST(ProjectionTest, OutOfRangeSettingsAreUsedAtTheirNearestSaneValue) {
    struct Case {
        const char* what;
        Projection got, same;
    };
    const Case cases[] = {
        {"fov not a number", at(kNaN), at(60)},
        {"fov infinite", at(kInf), at(60)},
        {"fov minus infinite", at(-kInf), at(60)},
        {"fov 0", at(0), at(1)},
        {"fov 500", at(500), at(179)},
        {"near not a number", at(60, kNaN), at(60, 1e-4f)},
        {"near 0", at(60, 0), at(60, 1e-4f)},
        {"near negative", at(60, -2), at(60, 1e-4f)},
        {"screen 0 x -3", at(60, 0.3f, 0, -3), at(60, 0.3f, 1, 1)},
        {"screen not a number", at(60, 0.3f, kNaN, kNaN), at(60, 0.3f, 1, 1)},
    };
    for (const Case& c : cases) {
        // Near, not equal: an optimiser may fold the tangent of a constant more exactly.
        EXPECT_FLOAT_EQ(c.got.focal, c.same.focal) << c.what;
        EXPECT_FLOAT_EQ(c.got.tanHalfFov, c.same.tanHalfFov) << c.what;
        EXPECT_EQ(c.got.nearClip, c.same.nearClip) << c.what;
        EXPECT_EQ(c.got.width, c.same.width) << c.what;
        EXPECT_EQ(c.got.height, c.same.height) << c.what;
        // The comparisons above would also pass if both sides were infinite or both negative, so
        // the focal length is checked on its own too.
        EXPECT_TRUE(std::isfinite(c.got.focal) && c.got.focal > 0) << c.what;
    }
}

TEST(ProjectionTest, TheRayThroughAPixelRunsThroughWhatProjectsOntoIt) {
    const Projection p = at(50);
    // Centre, corners and an off-centre pixel of a portrait screen.
    for (Vec2 pixel : {Vec2{225, 400}, Vec2{0, 0}, Vec2{450, 800}, Vec2{100, 650}}) {
        engine::Ray ray = p.rayThrough(pixel);
        EXPECT_NEAR(p.toCamera(ray.origin).z, p.nearClip, 1e-4f) << "starts on the near plane";
        for (float distance : {1.0f, 30.0f}) {
            Vec3 cam = p.toCamera(ray.pointAt(distance));
            ASSERT_GT(cam.z, p.nearClip);
            Vec2 back = p.toScreen(cam);
            EXPECT_NEAR(back.x, pixel.x, 0.02f);
            EXPECT_NEAR(back.y, pixel.y, 0.02f);
        }
    }
    // Up on the screen is up in the world; a thing of size 1 at depth 10 is focal / 10 pixels.
    EXPECT_GT(p.rayThrough({225, 800}).direction.y, p.rayThrough({225, 0}).direction.y);
    Vec3 ahead = p.rotation * Vec3{0, 0, 10} + p.position;
    Vec3 above = p.rotation * Vec3{0, 1, 10} + p.position;
    // Both points lie at depth 10 and differ by 1 along the camera's own up axis, so the screen
    // centre cancels in the subtraction and focal * 1 / 10 is left.
    EXPECT_NEAR(p.toScreen(p.toCamera(above)).y - p.toScreen(p.toCamera(ahead)).y, p.focal / 10, 1e-3f);
}

}  // namespace
