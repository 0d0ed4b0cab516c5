// The level scene's camera set-up against the drag steering: a finger held still keeps the
// crowd still while it runs, the crowd ends where the finger's path ends whatever the path's
// speed, the road stays put on the screen, and the start shows road under the crowd.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/templates/LevelTemplates.h"
#include "engine/input/Input.h"
#include "engine/input/Ray.h"
#include "engine/present/Camera.h"
#include "engine/present/Viewport.h"
#include "game/crowd/PlayerManager.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/LevelSceneFixture.h"

namespace {

using engine::Input;
using engine::Vec2;
using engine::Vec3;
using engine::Viewport;

constexpr int kW = 450, kH = 800;

// The level scene on a road of length 1 whose only element is a pair without gates, so nothing
// but the drag moves the crowd sideways; the crowd runs at its usual speed.
class LevelCameraTest : public testing_support::LevelSceneFixture {
  protected:
    LevelCameraTest() {
        Viewport::setSize(kW, kH);
        bare.root().setTag("gate");
        loadLevelScene();
        auto& builder = *game::ProceduralLevelGenerator::instance;
        builder.road_scale_draw = [] { return 1.0f; };
        builder.gate = bare.root();
        builder.obstacles.emplace(1, bare.root());
        step(12);
        crowd = game::PlayerManager::instance.get();
        camera = engine::Camera::findMain();
    }

    float x() const { return crowd->object().position().x; }
    // The ground x under a screen point, as the steering reads it.
    float groundX(Vec2 screen) const {
        engine::Ray ray = camera->rayThroughScreenPoint(screen);
        float d = 0;
        engine::Plane(Vec3::up(), Vec3::zero()).intersect(ray, d);
        return ray.pointAt(d + 1).x;
    }

    engine::Template bare{"Gate Manager"};
    game::PlayerManager* crowd = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(LevelCameraTest, FingerPathsEndWhereTheFingerStopsAndAStillFingerKeepsTheCrowdStill) {
    const Vec2 press{kW / 2.0f, kH * 0.3f};
    // Each path: the pointer's x offset in pixels at frame f of the drag.
    struct Path {
        const char* name;
        std::function<float(int)> dx;
    };
    const Path paths[] = {
        {"held still", [](int) { return 0.0f; }},
        {"slow 60 px over 2 s", [](int f) { return 60.0f * std::min(f, 100) / 100.0f; }},
        {"fast 60 px over 0.1 s", [](int f) { return 60.0f * std::min(f, 5) / 5.0f; }},
        {"flick 60 px in one frame", [](int f) { return f >= 1 ? 60.0f : 0.0f; }},
        {"slow -40 px", [](int f) { return -40.0f * std::min(f, 100) / 100.0f; }},
        {"far past the bound", [](int f) { return f >= 1 ? 400.0f : 0.0f; }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // Back to the middle of the road, at the start of the drag.
        crowd->object().setPosition(Vec3{0, 0, crowd->object().position().z});
        Input::setMousePosition(press);
        Input::setMouseButton(true);
        step();
        const float expected =
            std::clamp(groundX({press.x + path.dx(1000), press.y}) - groundX(press), -1.1f, 1.1f);
        const float startZ = crowd->object().position().z;
        float settled = 0;
        // 2 s of the path, then 1.4 s with the finger held where it ended: the crowd has
        // settled a second after the finger stopped.
        for (int f = 1; f <= 170; ++f) {
            Input::setMousePosition({press.x + path.dx(f), press.y});
            step();
            if (f == 150) settled = x();
        }
        EXPECT_GT(crowd->object().position().z - startZ, 8.0f) << "the crowd ran on";
        EXPECT_NEAR(settled, expected, 2e-3f);
        // A finger held still from there keeps the crowd still.
        EXPECT_NEAR(x(), settled, 1e-4f);
        Input::setMouseButton(false);
        step();
        // Back near the start of the road for the next path.
        crowd->object().setPosition(Vec3{0, 0, startZ});
    }
}

TEST_F(LevelCameraTest, RoadStaysPutOnScreenAndFillsTheViewUnderTheCrowd) {
    // At the start: the ground under the bottom of the screen is road, not grass.
    engine::Ray bottom = camera->rayThroughScreenPoint({kW / 2.0f, 0});
    float d = 0;
    ASSERT_TRUE(engine::Plane(Vec3::up(), Vec3::zero()).intersect(bottom, d));
    EXPECT_GE(bottom.pointAt(d).z, -16.0f - 5.0f) << "the road reaches back under the screen's bottom edge";

    const Vec3 cameraBefore = camera->object().position();
    // The whole width of the road beside the crowd is in view, and the road's middle line
    // runs up the middle of the screen.
    auto checkRoad = [&] {
        const float z = crowd->object().position().z;
        const float edge = content::kRoadWidth / 2 + 0.2f;
        EXPECT_GE(camera->worldToScreen({-edge, 0, z}).x, 0);
        EXPECT_LE(camera->worldToScreen({edge, 0, z}).x, kW);
        for (float ahead : {0.0f, 5.0f, 20.0f})
            EXPECT_NEAR(camera->worldToScreen({0, 0, z + ahead}).x, kW / 2.0f, 0.5f);
    };
    checkRoad();
    // Steer hard to one side and run on: the camera neither follows nor turns sideways.
    Input::setMousePosition({kW / 2.0f, kH * 0.3f});
    Input::setMouseButton(true);
    step();
    Input::setMousePosition({kW - 1.0f, kH * 0.3f});
    step(100);
    ASSERT_NEAR(x(), 1.1f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->object().position().x, cameraBefore.x);
    EXPECT_NEAR(camera->object().forward().x, 0, 1e-6f);
    checkRoad();
}

}  // namespace
