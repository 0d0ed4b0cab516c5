/*
 * Checks which camera is picked as the main one, that screen rays and projection undo each other,
 * and how the follow camera places and turns itself. The follow tests step the world and compare
 * the camera with the target's position plus the offsets. Zero damping lets two of them compare
 * directly, while the third keeps the default damping to watch the approach. Viewport size and
 * time scale are set through static calls, so they are not tied to one camera or world.
 */
#include "engine/present/Camera.h"

#include <gtest/gtest.h>

#include "engine/present/FollowCamera.h"
#include "engine/present/Viewport.h"
#include "support/WorldFixture.h"

namespace {

using engine::Camera;
using engine::FollowCamera;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using engine::Viewport;

class CameraTest : public testing_support::WorldFixture {
  protected:
    // Turns the camera along the direction from at to lookAt, so the two points must differ.
    Camera& makeCamera(const char* name, Vec3 at, Vec3 lookAt) {
        auto& o = world.createObject(name);
        o.setPosition(at);
        o.setRotation(Quat::lookRotation(lookAt - at));
        return o.addComponent<Camera>();
    }
};

TEST_F(CameraTest, MainCameraPrefersTheTaggedOneAndSkipsInactive) {
    Camera& first = makeCamera("First", {0, 1, 0}, {0, 0, 5});
    Camera& tagged = makeCamera("Tagged", {0, 2, 0}, {0, 0, 5});
    EXPECT_EQ(Camera::findMain(), &first);
    tagged.object().setTag("MainCamera");
    EXPECT_EQ(Camera::findMain(), &tagged);
    // One camera is ruled out through its object, the other through its component, and with both
    // out the result is null.
    tagged.object().setActive(false);
    first.setEnabled(false);
    EXPECT_EQ(Camera::findMain(), nullptr);
}

TEST_F(CameraTest, ScreenRaysMeetTheGroundWhereTheProjectionPutsIt) {
    Viewport::setSize(1080, 1920);
    Camera& cam = makeCamera("Cam", {0, 10, -10}, {0, 0, 0});
    engine::Plane ground(Vec3::up(), Vec3::zero());
    // The screen centre looks at the target; other pixels round-trip through the ground.
    for (Vec2 pixel : {Vec2{540, 960}, Vec2{0, 0}, Vec2{1080, 700}, Vec2{300, 1500}}) {
        // The ray meets the ground at a point whose projection must land on the same pixel, so an
        // error in either direction of the mapping shows.
        engine::Ray ray = cam.rayThroughScreenPoint(pixel);
        float d = 0;
        ASSERT_TRUE(ground.intersect(ray, d));
        Vec3 onGround = ray.pointAt(d);
        Vec3 back = cam.worldToScreen(onGround);
        EXPECT_NEAR(back.x, pixel.x, 0.05f);
        EXPECT_NEAR(back.y, pixel.y, 0.05f);
        EXPECT_GT(back.z, cam.nearClip);
    }
    engine::Ray centre = cam.rayThroughScreenPoint({540, 960});
    float d = 0;
    ASSERT_TRUE(ground.intersect(centre, d));
    EXPECT_NEAR(centre.pointAt(d).z, 0, 1e-4);
    // Bottom of the screen is nearer the camera than the top.
    EXPECT_LT(cam.worldToScreen({0, 0, -3}).y, cam.worldToScreen({0, 0, 3}).y);
    // This point is behind the camera: its offset (0, 10, -10) against a view along (0, -1, 1)
    // gives a negative depth.
    EXPECT_LE(cam.worldToScreen({0, 20, -20}).z, 0);
}

class Mover : public engine::Component {
  public:
    Vec3 velocity{0, 0, 10};

  protected:
    void onFrame() override { object().translateWorld(velocity * engine::Time::deltaTime()); }
};

TEST_F(CameraTest, FollowCameraTracksAfterTheTargetMovedThisFrame) {
    // The camera is created before its target, and still sees the target's move of the frame.
    auto& camObj = world.createObject("Camera");
    auto& follow = camObj.addComponent<FollowCamera>();
    auto& target = world.createObject("Player");
    target.addComponent<Mover>();
    follow.followTarget = &target;
    follow.lookAtTarget = &target;
    follow.followDamping = 0;
    follow.lookDamping = 0;
    // A camera placed before the Mover ran would trail its target by one frame of travel and miss
    // the tolerance below.
    step(3);
    EXPECT_NEAR(camObj.position().z, target.position().z + follow.offset.z, 1e-4);
    EXPECT_NEAR(camObj.position().y, follow.offset.y, 1e-4);
    Vec3 toTarget = (target.position() - camObj.position()).normalized();
    EXPECT_NEAR(Vec3::dot(camObj.forward(), toTarget), 1, 1e-4);
}

TEST_F(CameraTest, FollowCameraHeldSidewaysAimsAheadOfItsTargetWithoutTurning) {
    auto& camObj = world.createObject("Camera");
    auto& follow = camObj.addComponent<FollowCamera>();
    auto& target = world.createObject("Player");
    target.addComponent<Mover>().velocity = {3, 0, 10};
    follow.followTarget = &target;
    follow.lookAtTarget = &target;
    follow.offset = {0.5f, 4, -5};
    follow.lookOffset = {0, 0, 3};
    follow.followSideways = false;
    follow.followDamping = 0;
    follow.lookDamping = 0;
    step(3);
    // Without real sideways travel the checks on x below would hold for a camera that follows
    // sideways too.
    ASSERT_GT(target.position().x, 0.1f);
    // x is held at the offset's, z and y follow; the view turns only up and down.
    EXPECT_FLOAT_EQ(camObj.position().x, 0.5f);
    EXPECT_NEAR(camObj.position().z, target.position().z + follow.offset.z, 1e-4);
    EXPECT_NEAR(camObj.forward().x, 0, 1e-6);
    Vec3 aim = target.position() + follow.lookOffset;
    // Taking the camera's own x removes the sideways part, leaving the pure up and down aim to
    // compare with.
    aim.x = camObj.position().x;
    EXPECT_NEAR(Vec3::dot(camObj.forward(), (aim - camObj.position()).normalized()), 1, 1e-5);
}

TEST_F(CameraTest, FollowCameraApproachesSmoothlyAndStandsStillWithoutTime) {
    auto& camObj = world.createObject("Camera");
    auto& follow = camObj.addComponent<FollowCamera>();
    auto& target = world.createObject("Player");
    target.setPosition({0, 0, 20});
    follow.followTarget = &target;
    step();
    float afterOne = camObj.position().z;
    EXPECT_GT(afterOne, 0);
    EXPECT_LT(afterOne, 10);
    engine::Time::setTimeScale(0);
    // With time scale 0 the steps pass no game time, so the camera must stay put although it is
    // still short of its goal at z 10.
    step(5);
    EXPECT_FLOAT_EQ(camObj.position().z, afterOne);
    engine::Time::setTimeScale(1);
    stepSeconds(5);
    EXPECT_NEAR(camObj.position().z, 10, 1e-3);
    // A destroyed target leaves the camera where it is.
    world.destroy(target);
    step(2);
    EXPECT_NEAR(camObj.position().z, 10, 1e-3);
}

}  // namespace
