// The enemy area's template as it is drawn: its red stickmen stand out from the floor they
// stand on, and its count stands on the frame that a beaten area hides.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Content.h"
#include "content/templates/LevelTemplates.h"
#include "content/templates/ObstacleTemplates.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/render/Shape.h"
#include "engine/ui/TextLabel.h"
#include "game/crowd/EnemyManager.h"

namespace {

using engine::Color;

// Relative luminance of a colour with sRGB channels.
double luminance(const Color& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(const Color& a, const Color& b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// `top` drawn with its alpha over an opaque `under`.
Color over(const Color& top, const Color& under) {
    auto mix = [&](float t, float u) { return t * top.a + u * (1 - top.a); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}

TEST(EnemyAreaLook, RedStickmenStandOutFromTheirFloorAndTheCountHidesWithTheFrame) {
    engine::World world;
    content::registerContent(world);
    engine::SceneObject& area = *engine::Resources::load(content::kEnemyAreaPath);
    engine::SceneObject& red = *engine::Resources::load(content::kRedStickmanPath);
    engine::SceneObject& road = *engine::Resources::load(content::kRoadPath);

    const Color roadColor = road.getComponent<engine::Shape>()->color;
    const Color frame = area.child(1)->getComponent<engine::Shape>()->color;
    const Color zone = area.child(0)->getComponent<engine::SpriteRenderer>()->color;
    const Color figure = red.getComponent<engine::Shape>()->color;
    // The floor as drawn: the zone over the frame over the road.
    const Color floor = over(zone, over(frame, roadColor));
    struct Case {
        const char* name;
        Color a, b;
        double atLeast;
    };
    const Case cases[] = {
        // Graphics against their background: 3 to 1 or more.
        {"red stickman on the floor", figure, floor, 3.0},
        {"floor against the road round it", floor, roadColor, 3.0},
    };
    for (const Case& c : cases) EXPECT_GE(contrast(c.a, c.b), c.atLeast) << c.name;

    // The area's count is a child of the frame (child 1), which a beaten area hides.
    auto* label = area.child(2)->getComponent<game::EnemyManager>()->enemy_stickman_counter.get();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->object().isChildOf(*area.child(1)));
}

}  // namespace
