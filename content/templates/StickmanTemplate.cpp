// Crowd stickman: a body of its own (so its contacts stay its own and never reach the crowd
// root), a small trigger, the "run" animation and a blue stick figure. Its layer ignores other
// crowd stickmen; its tag is none of those the contacts test.
//
//   Player Stickman   tag "Stickman", layer 8; PlayerStickmanManager, Body,
//                     SphereCollider trigger, AnimationController, Shape stick figure
// Needs the blood templates registered first.
#include "content/templates/LevelTemplates.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/present/AnimationController.h"
#include "engine/present/ParticleEffect.h"
#include "engine/render/Shape.h"
#include "game/crowd/PlayerStickmanManager.h"

namespace content {

using engine::Color;
using engine::Vec3;

namespace {

engine::Ref<engine::ParticleEffect> splashOf(const char* path) {
    engine::Ref<engine::SceneObject> blood = engine::Resources::load(path);
    return blood ? engine::Ref<engine::ParticleEffect>(blood->getComponent<engine::ParticleEffect>())
                 : nullptr;
}

}  // namespace

void addStickmanTemplate() {
    engine::Template& t = engine::Resources::add(kStickmanPath, "Player Stickman");
    engine::SceneObject& root = t.root();
    root.setTag("Stickman");
    root.setLayer(kCrowdStickmanLayer);
    auto& manager = root.addComponent<game::PlayerStickmanManager>();
    root.addComponent<engine::Body>();
    auto& collider = root.addComponent<engine::SphereCollider>();
    collider.trigger = true;
    collider.radius = 0.08f;
    collider.center = Vec3{0, 0.2f, 0};
    root.addComponent<engine::AnimationController>();
    root.addComponent<engine::Shape>(engine::ShapeKind::StickFigure, Color{0.12f, 0.45f, 0.95f, 1},
                                     Vec3{0.2f, 0.42f, 0.2f});

    // The references must be set but are never played: they point at the blood templates'
    // splashes, so a crowd of thousands carries no effect objects of its own.
    manager.red_and_blue_blood = splashOf(kBloodRedBluePath);
    manager.single_blue_blood = splashOf(kBloodBluePath);
}

}  // namespace content
