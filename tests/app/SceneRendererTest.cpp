/*
 * Checks the geometry made from a world before it becomes pixels: the tests build the scene, then
 * read back its vertices, labels and item count. The view is taken from the main camera afresh for
 * each build, so a change to the world or the camera shows in the next one. The drawing projection
 * is also held against the engine camera's own projection and pointer ray, because a touch has to
 * land on what is seen under it.
 */
#include "app/SceneRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/View.h"
#include "engine/present/AnimationController.h"
#include "engine/present/Camera.h"
#include "engine/present/ParticleEffect.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/Viewport.h"
#include "engine/render/Shape.h"
#include "engine/ui/TextLabel.h"
#include "support/WorldFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using namespace testing_support;

constexpr float kW = 400, kH = 700;

class SceneRendererTest : public WorldFixture {
  protected:
    // worldToScreen() and rayThroughScreenPoint() are given no size, so the shared viewport must
    // match the one view() passes, or the two projections would disagree.
    SceneRendererTest() { engine::Viewport::setSize(int(kW), int(kH)); }
    frontend::View view() const { return frontend::View::ofMainCamera(kW, kH); }
    // Returns a copy, so an earlier result stays as it was when the next build refills the scene.
    std::vector<SDL_Vertex> build() {
        scene.build(world, view());
        return scene.vertices();
    }
    // Compares positions exactly and in order; a change of colour alone does not count.
    static bool same(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].position.x != b[i].position.x || a[i].position.y != b[i].position.y) return false;
        return true;
    }
    frontend::SceneRenderer scene;
};

TEST_F(SceneRendererTest, ProjectsAsTheMainCameraAndItsPointerRay) {
    auto& cam = world.createObject("Camera");
    cam.setTag("MainCamera");
    cam.setLocalPosition({1, 7, -9});
    // Turned about three axes and placed off centre, so that a wrong sign or order of rotation
    // shows up.
    cam.setLocalRotation(engine::Quat::euler(28, -12, 3));
    auto& camera = cam.addComponent<engine::Camera>();
    camera.fieldOfView = 50;
    const frontend::View v = view();
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-2, 0.5f, 6}, Vec3{3, 1, 20}}) {
        Vec2 drawn = v.toFrame(v.toCamera(p));
        Vec3 engineScreen = camera.worldToScreen(p);
        EXPECT_NEAR(drawn.x, engineScreen.x, 1e-2f);
        // Engine screen y grows upward and frame y downward: engine y 600 is drawn at row 100 of
        // 700.
        EXPECT_NEAR(drawn.y, kH - engineScreen.y, 1e-2f);
        // The pointer's ray through the drawn point passes through the world point.
        engine::Ray ray = camera.rayThroughScreenPoint({drawn.x, kH - drawn.y});
        Vec3 toPoint = p - ray.origin;
        // With a unit direction this is the distance along the ray to its closest point to p,
        // which must then be p itself.
        float along = Vec3::dot(toPoint, ray.direction);
        EXPECT_NEAR((ray.pointAt(along) - p).length(), 0, 1e-3f);
    }
    // A field of view that is not a number is drawn as the pointer's ray takes it: 60 degrees.
    camera.fieldOfView = std::nanf("");
    // Kept from the time the field is NaN, because the last check compares it with an explicit 60.
    const float drawnFocal = view().focal;
    EXPECT_FLOAT_EQ(drawnFocal, camera.projection(kW, kH).focal);
    camera.fieldOfView = 60;
    EXPECT_FLOAT_EQ(view().focal, drawnFocal);
}

// The legs need both the run flag and an enabled controller. The closing count of 54 vertices is
// three for each of 18 triangles: two for each of five limbs and body parts, and at least eight
// for the head.
TEST_F(SceneRendererTest, StickFigureLegsMoveOnlyWhileRunAnimates) {
    auto& figure = world.createObject("Stickman");
    figure.setLocalPosition({0, 0, 3});
    figure.addComponent<engine::Shape>(engine::ShapeKind::StickFigure, engine::Color{0, 0, 1, 1});
    auto& anim = figure.addComponent<engine::AnimationController>();
    struct Case {
        bool run, enabled, moves;
    };
    for (Case c : {Case{false, true, false}, Case{true, true, true}, Case{true, false, false}}) {
        anim.setBool("run", c.run);
        anim.setEnabled(c.enabled);
        step();
        auto before = build();
        // A gap equal to a whole run cycle would bring the legs back to the same pose and hide the
        // movement.
        step(7);
        auto after = build();
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(!same(before, after), c.moves) << "run " << c.run << " enabled " << c.enabled;
    }
    // Head, body, two arms and two legs.
    EXPECT_GE(build().size(), 3u * (5 * 2 + 8));
}

TEST_F(SceneRendererTest, SpritesAndPlayingSplashesAreDrawnLabelsPlaced) {
    auto& patch = world.createObject("Patch");
    patch.setLocalPosition({0, 0, 5});
    patch.addComponent<engine::SpriteRenderer>().color = {1, 0, 0, 0.5f};
    auto& splash = world.createObject("Blood");
    splash.setLocalPosition({0, 0, 4});
    auto& effect = splash.addComponent<engine::ParticleEffect>();
    auto& label = world.createObject("Counter").addComponent<engine::WorldTextLabel>();
    label.object().setLocalPosition({0, 1, 3});
    label.text = "12";
    step();
    ASSERT_TRUE(effect.isPlaying());
    step(10);
    build();
    // The patch and the splash; the label is listed apart and does not count.
    EXPECT_EQ(scene.drawnItems(), 2);
    ASSERT_EQ(scene.labels().size(), 1u);
    Vec2 expected = view().toFrame(view().toCamera({0, 1, 3}));
    EXPECT_NEAR(scene.labels()[0].centre.x, expected.x, 1e-3f);
    EXPECT_GT(scene.labels()[0].pixelHeight, 5);
    // Every drop of the splash, and the translucent patch, are blended; nothing else is drawn.
    for (const SDL_Vertex& v : scene.vertices()) EXPECT_LT(v.color.a, 255);

    // Three different ways to vanish: a stopped effect, a disabled sprite and an empty text. No
    // step follows, so build() must read the present state.
    effect.stop();
    patch.getComponent<engine::SpriteRenderer>()->setEnabled(false);
    label.text.clear();
    build();
    EXPECT_EQ(scene.drawnItems(), 0);
    EXPECT_TRUE(scene.vertices().empty());
    EXPECT_TRUE(scene.labels().empty());
}

}  // namespace
