/*
 * Checks the screen size that a world keeps and what is derived from it. Without a world, reads
 * give 1080 x 1920 and writes are dropped. With one, the camera and the canvas answer for a new
 * size at their next query, with no frame stepped in between.
 */
#include "engine/present/Viewport.h"

#include <gtest/gtest.h>

#include "engine/present/Camera.h"
#include "engine/ui/Canvas.h"
#include "support/WorldFixture.h"

namespace {

using engine::Viewport;

class ViewportTest : public testing_support::WorldFixture {};

TEST(ViewportWithoutWorld, ReadsTheDefaultAndIgnoresSizes) {
    ASSERT_EQ(engine::World::current(), nullptr);
    Viewport::setSize(10, 10);
    EXPECT_EQ(Viewport::width(), 1080);
    EXPECT_EQ(Viewport::height(), 1920);
}

TEST_F(ViewportTest, SizesBelowAPixelAreOneAndEachWorldHasItsOwn) {
    Viewport::setSize(0, -5);
    EXPECT_EQ(Viewport::width(), 1);
    EXPECT_EQ(Viewport::height(), 1);
    Viewport::setSize(450, 800);
    {
        // The new world becomes the current one and starts from the default size; once it leaves
        // scope, the fixture's world is current again with its own 450 x 800.
        engine::World other;
        EXPECT_EQ(Viewport::width(), 1080);
        EXPECT_EQ(Viewport::height(), 1920);
    }
    EXPECT_EQ(Viewport::width(), 450);
    // A scene load keeps it.
    world.registerScene({"Empty", "Scenes/Empty", [](engine::ObjectStore&) {}});
    world.loadSceneNow("Empty");
    EXPECT_EQ(Viewport::height(), 800);
}

TEST_F(ViewportTest, TheCameraAndTheCanvasFollowIt) {
    auto& camera = world.createObject("Camera").addComponent<engine::Camera>();
    auto& canvas = world.createObject("Canvas").addComponent<engine::Canvas>();
    Viewport::setSize(540, 960);
    const float focal = camera.focalLengthPixels();
    EXPECT_FLOAT_EQ(canvas.scale(), 0.5f);
    // The pixel at the middle of the screen looks straight ahead.
    EXPECT_NEAR(camera.rayThroughScreenPoint({270, 480}).direction.z, 1, 1e-6f);
    Viewport::setSize(1080, 960);
    EXPECT_EQ(camera.focalLengthPixels(), focal) << "the height alone sets the focal length";
    // The results fit the smaller of width / 1080 and height / 1920: here 1 and 0.5 give 0.5, and
    // at 1080 x 3840 the ratios 1 and 2 give 1.
    EXPECT_FLOAT_EQ(canvas.scale(), 0.5f);
    EXPECT_NEAR(camera.rayThroughScreenPoint({540, 480}).direction.z, 1, 1e-6f);
    Viewport::setSize(1080, 3840);
    EXPECT_FLOAT_EQ(camera.focalLengthPixels(), 4 * focal);
    EXPECT_FLOAT_EQ(canvas.scale(), 1.0f);
}

}  // namespace
