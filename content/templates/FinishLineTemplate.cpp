// Finish line: root tag "Finish" (a level element); the crowd's finish contact tests "finish",
// so the trigger sits on a child with that tag.
//
//   Finish Line       tag "Finish", Shape ground quad (white band)
//     Checkers        Shape ground quad
//     Trigger         tag "finish", BoxCollider trigger across the road
//     Post Left/Right Shape cylinder
#include "content/templates/LevelTemplates.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/Shape.h"

namespace content {

using engine::Color;
using engine::Shape;
using engine::ShapeKind;
using engine::Vec3;

void addFinishLineTemplate() {
    engine::Template& t = engine::Resources::add(kFinishLinePath, "Finish Line");
    engine::SceneObject& root = t.root();
    root.setTag("Finish");
    // The builder puts the line 0.294 above the road: the band lies back down on it.
    auto& band = root.addComponent<Shape>(ShapeKind::GroundQuad, Color{0.96f, 0.96f, 0.96f, 1},
                                          Vec3{kRoadWidth, 0, 1.2f});
    band.offset = Vec3{0, -0.28f, 0};
    band.drawOrder = -1;

    engine::SceneObject& checkers = t.createObject("Checkers", &root);
    checkers.setLocalPosition(Vec3{0, -0.279f, 0});
    auto& dark = checkers.addComponent<Shape>(ShapeKind::GroundQuad, Color{0.1f, 0.1f, 0.12f, 1},
                                              Vec3{kRoadWidth, 0, 0.4f});
    dark.drawOrder = -1;

    engine::SceneObject& trigger = t.createObject("Trigger", &root);
    trigger.setTag("finish");
    auto& box = trigger.addComponent<engine::BoxCollider>();
    box.trigger = true;
    box.size = Vec3{kRoadWidth + 1, 2, 0.5f};

    for (float side : {-1.0f, 1.0f}) {
        engine::SceneObject& post = t.createObject(side < 0 ? "Post Left" : "Post Right", &root);
        post.setLocalPosition(Vec3{side * (kRoadWidth / 2 + 0.15f), 0.5f, 0});
        post.addComponent<Shape>(ShapeKind::Cylinder, Color{0.95f, 0.8f, 0.1f, 1}, Vec3{0.15f, 1.6f, 0.15f});
    }
}

}  // namespace content
