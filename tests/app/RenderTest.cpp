/*
 * Renders small worlds through a headless frontend and checks the outcome in two ways: by reading
 * pixels of the finished frame, and by asking the scene renderer for its vertices, labels and
 * count of drawn items. Pixels, vertices, labels and count describe the latest render, so a test
 * fills the fixture's world, usually steps it, and calls frontend.render(world) before it looks.
 * Sample points are mostly world positions projected through the main camera's view, so they
 * follow the camera instead of resting on fixed pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Frontend.h"
#include "app/View.h"
#include "content/scenes/TestScene.h"
#include "engine/render/Shape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "support/Pixels.h"
#include "support/WorldFixture.h"

namespace {

using namespace testing_support;

class RenderTest : public WorldFixture {
  protected:
    // This size and the one in view() must stay equal: screenOf() projects with that one, while
    // at() reads the frame made with this one.
    RenderTest() : frontend(frontend::FrontendSettings{.headless = true, .width = 300, .height = 500}) {}

    frontend::View view() const { return frontend::View::ofMainCamera(300, 500); }
    // Where a world point lands in the frame.
    engine::Vec2 screenOf(engine::Vec3 p) const {
        auto v = view();
        return v.toFrame(v.toCamera(p));
    }
    // Takes frame coordinates, with y growing downward, and rounds to the nearest pixel: {150.4,
    // 74.6} reads column 150, row 75.
    Rgb at(engine::Vec2 p) {
        return pixelAt(frontend.frameSurface(), int(std::lround(p.x)), int(std::lround(p.y)));
    }

    frontend::Frontend frontend;
};

TEST_F(RenderTest, TestSceneShowsSkyGroundAndFigureWhereTheCameraPutsThem) {
    ASSERT_TRUE(frontend.ok()) << frontend.error();
    content::registerTestScene(world);
    world.loadSceneNow(content::kTestSceneName);
    step();
    frontend.render(world);

    EXPECT_TRUE(isSky(at({150, 5})));
    // On the road near the camera, and beside the figure.
    EXPECT_TRUE(isGrey(at(screenOf({0, 0, 0}))));
    EXPECT_TRUE(isGrey(at(screenOf({1.5f, 0, 2}))));
    // Off the road's side, far away: sky.
    EXPECT_TRUE(isSky(at(screenOf({8, 0, 30}))));
    // The figure's body and head.
    EXPECT_TRUE(isBlue(at(screenOf({0, 0.6f, 2}))));
    EXPECT_TRUE(isBlue(at(screenOf({0, 1.32f, 2}))));
    // Between its legs, just above the feet, the road shows through.
    EXPECT_TRUE(isGrey(at(screenOf({0, 0.08f, 2}))));

    // The button, low and centred: its colour left of its label. Layout scale 500 / 1920.
    const float scale = 500.0f / 1920.0f;
    // Sampled 0.4 of the width left of the centre, so four fifths of the way to the button's edge.
    // The anchor is measured from the bottom and frame rows from the top: an anchor of 0.2 would
    // give row 500 - 100 = 400.
    Rgb button =
        at({150 - 0.4f * content::kTestButtonSize.x * scale, 500 - content::kTestButtonAnchor.y * 500});
    EXPECT_GT(button.r, 200);
    EXPECT_GT(button.g, 150);
    EXPECT_LT(button.b, 80);
    // Light text: the title at the top, and the figure's name just above its head.
    auto whiteIn = [&](int x0, int y0, int x1, int y1) {
        // Counts over a half-open rectangle: column x1 and row y1 are left out. The condition adds
        // 0 or 1 for a pixel.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = pixelAt(frontend.frameSurface(), x, y);
                n += c.r > 230 && c.g > 230 && c.b > 230;
            }
        return n;
    };
    EXPECT_GT(whiteIn(40, 5, 260, 60), 100);
    engine::Vec2 name = screenOf({0, 1.9f, 2});
    EXPECT_GT(whiteIn(int(name.x) - 30, int(name.y) - 10, int(name.x) + 30, int(name.y) + 10), 20);
    // Text that strayed into rows 300 to 399, between the name and the button, would fail here.
    EXPECT_EQ(whiteIn(0, 300, 300, 400), 0);
}

TEST_F(RenderTest, NearerShapeCoversFartherOneAndGroundLayerStaysUnder) {
    ASSERT_TRUE(frontend.ok());
    auto& ground = world.createObject("Ground");
    auto& quad = ground.addComponent<engine::Shape>(
        engine::ShapeKind::GroundQuad, engine::Color{0.5f, 0.5f, 0.5f, 1}, engine::Vec3{20, 0, 60});
    // The ground reaches under both boxes, so no single distance places it properly; the lower
    // order puts it beneath them.
    quad.drawOrder = -1;
    // Created near first, far second: the order of creation must not decide.
    auto& nearBox = world.createObject("Near");
    nearBox.setLocalPosition({0, 0.5f, 4});
    nearBox.addComponent<engine::Shape>(engine::ShapeKind::Box, engine::Color{1, 0, 0, 1});
    auto& farBox = world.createObject("Far");
    farBox.setLocalPosition({0, 0.5f, 8});
    farBox.addComponent<engine::Shape>(engine::ShapeKind::Cylinder, engine::Color{0, 1, 0, 1},
                                       engine::Vec3{3, 1, 3});
    step();
    frontend.render(world);

    // Near and Far both stand at x 0 and overlap here, so red has to win. At x 1.3 the sample is
    // past the near box but still on the far one, which is 3 wide and reaches to 1.5.
    Rgb centre = at(screenOf({0, 0.5f, 3.5f}));
    EXPECT_GT(centre.r, 100);
    EXPECT_LT(centre.g, 40);
    Rgb side = at(screenOf({1.3f, 0.5f, 8}));
    EXPECT_GT(side.g, 100);
    EXPECT_LT(side.r, 40);
    // The ground, the near box and the far cylinder count as one item each.
    EXPECT_EQ(frontend.scene().drawnItems(), 3);

    // Switched off, behind the camera or outside the view: not drawn.
    nearBox.getComponent<engine::Shape>()->setEnabled(false);
    farBox.setLocalPosition({0, 0, -30});
    world.createObject("Aside").addComponent<engine::Shape>().object().setLocalPosition({200, 0, 5});
    // No step runs after the changes, so the render has to take the switch and the new positions
    // from the world as it stands. Only the ground is left to count.
    frontend.render(world);
    EXPECT_EQ(frontend.scene().drawnItems(), 1);
}

TEST_F(RenderTest, GroundReachingBehindTheCameraIsClippedNotDropped) {
    ASSERT_TRUE(frontend.ok());
    // A length of 200 puts part of the road behind the camera, where dividing by depth flips a
    // point or throws it towards infinity. Dropping the whole quad instead would leave sky at the
    // bottom of the frame.
    world.createObject("Road").addComponent<engine::Shape>(
        engine::ShapeKind::GroundQuad, engine::Color{0.5f, 0.5f, 0.5f, 1}, engine::Vec3{4, 0, 200});
    frontend.render(world);
    EXPECT_TRUE(isGrey(at({150, 495})));
    EXPECT_TRUE(isSky(at({150, 5})));
    for (const SDL_Vertex& v : frontend.scene().vertices()) {
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        // Far outside the 500 pixel frame, so clipped corners may lie off screen, yet low enough
        // to catch a point projected from almost zero depth.
        EXPECT_LT(std::fabs(v.position.y), 1e5f);
    }
}

TEST_F(RenderTest, BadNumbersInSceneDataDrawNothingAndDoNotCrash) {
    ASSERT_TRUE(frontend.ok());
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    auto& a = world.createObject("NaN size");
    a.setLocalPosition({0, 0, 5});
    a.addComponent<engine::Shape>(engine::ShapeKind::Box, engine::Color{1, 0, 0, 1}, engine::Vec3{nan, 1, 1});
    auto& b = world.createObject("Far figure");
    b.setLocalPosition({0, 0, 5});
    // Finite, but it overflows as soon as it is squared: 1e60 is beyond the float limit of about
    // 3.4e38.
    b.setLocalScale({1, 1e30f, 1});
    b.addComponent<engine::Shape>(engine::ShapeKind::StickFigure, engine::Color{1, 0, 0, 1});
    auto& c = world.createObject("Huge label");
    c.setLocalPosition({0, 1, 5});
    auto& label = c.addComponent<engine::WorldTextLabel>();
    label.text = "x";
    label.size = inf;
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& panel = world.createObject("Panel", &canvas);
    // One axis is not a number and the other is finite but huge, so a single rect brings both
    // kinds of bad edge to the layout.
    panel.addComponent<engine::UiRect>().offsetMax = {nan, 1e30f};
    panel.addComponent<engine::Panel>().color = {1, 0, 0, 1};
    step();
    frontend.render(world);
    // Comparisons with NaN are false, so this one form rejects NaN, infinity and huge values
    // together.
    for (const SDL_Vertex& v : frontend.scene().vertices())
        EXPECT_TRUE(std::fabs(v.position.x) < 1e6f && std::fabs(v.position.y) < 1e6f);
    // The label does have text, so it is the infinite size that must keep it off the list.
    EXPECT_TRUE(frontend.scene().labels().empty());
    // Nothing red reached the frame.
    for (int y = 0; y < 500; y += 10)
        for (int x = 0; x < 300; x += 10) EXPECT_FALSE(at({float(x), float(y)}).r > 200) << x << "," << y;
}

}  // namespace

// Draws one world behind four backdrops. The world may be skipped only if the backdrop is opaque,
// enabled and reaches the frame's edges; each of the other three cases breaks one of these
// conditions and must bring the box back.
TEST_F(RenderTest, APanelHidingTheWholeFrameLeavesTheWorldUndrawnAndTheFrameAlike) {
    ASSERT_TRUE(frontend.ok());
    auto& box = world.createObject("Box");
    box.setLocalPosition({0, 0.5f, 4});
    box.addComponent<engine::Shape>(engine::ShapeKind::Box, engine::Color{1, 0, 0, 1});
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& backdrop = world.createObject("Backdrop", &canvas);
    auto& rect = backdrop.addComponent<engine::UiRect>();
    auto& panel = backdrop.addComponent<engine::Panel>();
    // Drawn over the backdrop: still shows.
    auto& card = world.createObject("Card", &canvas);
    card.addComponent<engine::UiRect>().place({0.5f, 0.85f}, {400, 400});
    card.addComponent<engine::Panel>().color = {0, 1, 0, 1};

    struct Case {
        const char* what;
        float margin;
        float alpha;
        bool enabled;
        // Expected drawnItems(). The panels are not part of that number: it is 0 in the first case
        // although backdrop and card are both drawn.
        int worldItems;
    };
    const Case cases[] = {
        {"opaque over all of it", 0, 1, true, 0},
        {"see-through", 0, 0.99f, true, 1},
        {"a few pixels short of the edges", 10, 1, true, 1},
        {"switched off", 0, 1, false, 1},
    };
    for (const Case& c : cases) {
        // The cases share one rect and one panel, so each sets margin, colour and enabled state
        // anew and inherits nothing from the case before.
        rect.stretch(c.margin);
        panel.color = {0.1f, 0.2f, 0.6f, c.alpha};
        panel.setEnabled(c.enabled);
        step();
        frontend.render(world);
        EXPECT_EQ(frontend.scene().drawnItems(), c.worldItems) << c.what;
        if (c.worldItems == 0) {
            // The backdrop has a single colour, so the pixel where the box would be must equal one
            // in the corner.
            Rgb onBox = at(screenOf({0, 0.5f, 4})), corner = at({1, 1});
            EXPECT_EQ(onBox.r, corner.r) << c.what;
            EXPECT_EQ(onBox.g, corner.g) << c.what;
            EXPECT_EQ(onBox.b, corner.b) << c.what;
            EXPECT_TRUE(frontend.scene().labels().empty());
        }
        // The card's centre: an anchor of 0.85 is 425 pixels up from the bottom, hence row 500 -
        // 425 = 75.
        Rgb onCard = at({150, 75});
        EXPECT_GT(onCard.g, 200) << c.what;
        EXPECT_LT(onCard.r, 40) << c.what;
    }
}
