// Road: tag "Road". At z-scale 1 it covers z = -16 to +16; the builder scales it along z by
// the road length, so it always spans the player's start to the finish line. It reaches a
// stretch further back behind the start, so that the camera, which looks ahead of the crowd,
// shows road and not grass under the crowd at the start.
//
//   Road            Shape ground quad (asphalt), draw order -2
//     Kerb Left     Shape box
//     Kerb Right    Shape box
#include "content/templates/LevelTemplates.h"
#include "engine/io/Resources.h"
#include "engine/render/Shape.h"

namespace content {

using engine::Color;
using engine::Shape;
using engine::ShapeKind;
using engine::Vec3;

void addRoadTemplate() {
    engine::Template& t = engine::Resources::add(kRoadPath, "Road");
    engine::SceneObject& road = t.root();
    road.setTag("Road");
    // Local units behind the start, scaled with the road.
    const float behind = 5.0f;
    const float length = 32 + behind;
    auto& surface = road.addComponent<Shape>(ShapeKind::GroundQuad, Color{0.33f, 0.35f, 0.4f, 1},
                                             Vec3{kRoadWidth, 0, length});
    surface.offset = Vec3{0, 0, -behind / 2};
    surface.drawOrder = -2;
    for (float side : {-1.0f, 1.0f}) {
        engine::SceneObject& kerb = t.createObject(side < 0 ? "Kerb Left" : "Kerb Right", &road);
        kerb.setLocalPosition(Vec3{side * (kRoadWidth / 2 + 0.1f), 0.05f, 0});
        auto& shape =
            kerb.addComponent<Shape>(ShapeKind::Box, Color{0.92f, 0.92f, 0.95f, 1}, Vec3{0.2f, 0.1f, length});
        shape.offset = Vec3{0, 0, -behind / 2};
        shape.drawOrder = -1;
    }
}

}  // namespace content
