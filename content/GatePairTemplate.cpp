// Gate pair: root tag "gate", two gates side by side, each with a box trigger. Also the
// builder's first gate pair of every road.
//
//   Gate Manager    tag "gate"
//     Right Gate    BoxCollider trigger, Shape box (translucent panel)
//     Left Gate     BoxCollider trigger, Shape box (translucent panel)
#include "content/LevelTemplates.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/Shape.h"

namespace content {

using engine::Vec3;

void addGatePairTemplate() {
    engine::Template& t = engine::Resources::add(kGatePairPath, "Gate Manager");
    engine::SceneObject& root = t.root();
    root.setTag("gate");
    for (float side : {1.0f, -1.0f}) {
        engine::SceneObject& g = t.createObject(side > 0 ? "Right Gate" : "Left Gate", &root);
        // The pair stands 1.12 above the road; the panels reach down to it.
        g.setLocalPosition(Vec3{side * 0.78f, -0.32f, 0});
        auto& box = g.addComponent<engine::BoxCollider>();
        box.trigger = true;
        box.size = Vec3{1.5f, 1.6f, 0.1f};
        g.addComponent<engine::Shape>(engine::ShapeKind::Box, engine::Color{0.2f, 0.6f, 1.0f, 0.45f},
                                      Vec3{1.5f, 1.6f, 0.06f});
    }
}

}  // namespace content
