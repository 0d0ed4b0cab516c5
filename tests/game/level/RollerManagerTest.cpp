#include "game/level/RollerManager.h"

#include "support/WorldFixture.h"

using engine::Quat;
using engine::Vec3;

namespace {

class RollerManagerTest : public testing_support::WorldFixture {
  protected:
    // A roller whose moving part starts turned 90 degrees about the world up axis, so that its
    // own forward axis is the world's x axis.
    void makeRoller() {
        engine::SceneObject& root = world.createObject("Obstacle Roller");
        part = &world.createObject("Roller", &root);
        part->setLocalRotation(Quat::euler(0, 90, 0));
        start = part->rotation();
        root.addComponent<game::RollerManager>();
    }
    ~RollerManagerTest() override { engine::Time::setTimeScale(1); }

    engine::SceneObject* part = nullptr;
    Quat start;
};

TEST_F(RollerManagerTest, TurnsThreeDegreesPerFrameAboutItsOwnForwardAxis) {
    makeRoller();
    step(1);
    EXPECT_NEAR(Quat::angle(start, part->rotation()), 3.0f, 1e-3f);
    step(9);
    EXPECT_NEAR(Quat::angle(start, part->rotation()), 30.0f, 1e-3f);
    // Its own forward axis (world x) stays put; a turn about the world's z axis would move it.
    Vec3 f = part->forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
}

TEST_F(RollerManagerTest, StandsStillAtTimeScaleZeroAndTurnsOnFromThere) {
    makeRoller();
    step(2);
    engine::Time::setTimeScale(0);
    step(10);
    EXPECT_NEAR(Quat::angle(start, part->rotation()), 6.0f, 1e-3f);
    engine::Time::setTimeScale(1);
    step(1);
    EXPECT_NEAR(Quat::angle(start, part->rotation()), 9.0f, 1e-3f);
}

TEST_F(RollerManagerTest, RollerWithoutChildDoesNothing) {
    world.createObject("Obstacle Roller").addComponent<game::RollerManager>();
    step(3);
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
}

}  // namespace
