// The obstacle templates on the road, tree by tree:
//
//   Gate Manager       tag "gate"; GateValueCollector, SpentGatePairFade (also "First Gate Manager", the
//   road's
//                      first pair, storing other values)
//     Right Gate       GateManager (stores its range and operation 0), BoxCollider trigger,
//                      Shape box
//       Value          WorldTextLabel (the gate's sign and value)
//     Left Gate        as the right one
//
//   Obstacle Roller    tag "obstacle"; RollerManager; turned a quarter about the up axis
//     Roller           tag "obstacle" (turns about its forward axis, across the road)
//       Log            Shape cylinder
//       Blade          tag "obstacle"; BoxCollider trigger, Shape box
//       Cross Blade    tag "obstacle"; BoxCollider trigger, Shape box
//     Post Left/Right  Shape cylinder
//
//   Spikes Area        tag "spikes"
//     Plate            Shape box
//     Spikes           tag "obstacle"; BoxCollider trigger
//       Spike x 21     Shape box
//
//   Enemy Area         tag "enemy"
//     Zone             AnimationController, SpriteRenderer (the pale floor that fades)
//     Frame            Shape ground quad, red (hidden when the area is beaten)
//       Count          WorldTextLabel on a plate
//     Enemies          tag "enemy_zone"; EnemyManager, BoxCollider trigger; red stickmen only
//
//   Red Stickman       tag "red_stickman", layer kRedStickmanLayer; SphereCollider trigger,
//                      AnimationController ("run"), Shape stick figure
#include "content/templates/ObstacleTemplates.h"

#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/present/AnimationController.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/render/Shape.h"
#include "engine/ui/TextLabel.h"
#include "game/crowd/EnemyManager.h"
#include "game/crowd/GateManager.h"
#include "game/crowd/GateValueCollector.h"
#include "game/crowd/SpentGatePairFade.h"
#include "game/level/RollerManager.h"

using engine::Color;
using engine::SceneObject;
using engine::Shape;
using engine::ShapeKind;
using engine::Vec3;

namespace content {

namespace {

SceneObject& child(engine::Template& t, SceneObject& parent, std::string name, Vec3 at = {}) {
    SceneObject& o = t.createObject(std::move(name), &parent);
    o.setLocalPosition(at);
    return o;
}

engine::BoxCollider& trigger(SceneObject& o, Vec3 size, Vec3 center = {}) {
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = size;
    box.center = center;
    box.trigger = true;
    return box;
}

// The pair's root stands 1.12 above the road; each gate reaches down to the road and the two
// together span it, so the crowd always meets one (or both where they meet: the first one
// delivered spends the pair).
void buildGatePair(engine::Template& t, int stickmanMax, int stickmanMin, int selectMethod) {
    SceneObject& root = t.root();
    root.setTag("gate");
    root.addComponent<game::GateValueCollector>();
    root.addComponent<game::SpentGatePairFade>();
    // Child 0 the right gate, child 1 the left gate.
    for (float side : {1.0f, -1.0f}) {
        SceneObject& gate = child(t, root, side > 0 ? "Right Gate" : "Left Gate", {side * 0.78f, -0.32f, 0});
        trigger(gate, {1.5f, 1.6f, 0.1f});
        gate.addComponent<Shape>(ShapeKind::Box, Color{0.2f, 0.6f, 1.0f, 0.45f}, Vec3{1.5f, 1.6f, 0.06f});
        SceneObject& value = child(t, gate, "Value", {0, 0.35f, -0.05f});
        auto& label = value.addComponent<engine::WorldTextLabel>();
        label.size = 0.45f;
        auto& manager = gate.addComponent<game::GateManager>();
        manager.gate_value = label;
        // Stored with the template: they seed the stickman range every pair writes back.
        manager.stickman_max = stickmanMax;
        manager.stickman_min = stickmanMin;
        manager.select_method = selectMethod;
    }
}

// A spiked log lying across the road, turning about its length. The template root is turned
// a quarter about the up axis, so the roller's own forward axis, about which it turns, runs
// across the road: the log sweeps a constant stretch of kRollerLength either side of its
// centre at x = +-0.6, from the kerb to past the middle, and leaves a lane on the far side.
void buildRoller(engine::Template& t) {
    SceneObject& root = t.root();
    root.setTag("obstacle");
    root.setLocalRotation(engine::Quat::euler(0, 90, 0));
    root.addComponent<game::RollerManager>();
    const Color orange{1.0f, 0.55f, 0.1f, 1};
    SceneObject& roller = child(t, root, "Roller");
    roller.setTag("obstacle");
    // The log itself: a cylinder laid along the roller's forward axis.
    SceneObject& log = child(t, roller, "Log");
    log.setLocalRotation(engine::Quat::euler(90, 0, 0));
    log.addComponent<Shape>(ShapeKind::Cylinder, Color{0.55f, 0.33f, 0.18f, 1},
                            Vec3{0.22f, kRollerLength, 0.22f});
    // Two blades through the log reach the road as they turn; every blade kills on contact.
    for (int i = 0; i < 2; ++i) {
        SceneObject& blade = child(t, roller, i == 0 ? "Blade" : "Cross Blade");
        blade.setTag("obstacle");
        Vec3 size = i == 0 ? Vec3{0.08f, 0.95f, kRollerLength} : Vec3{0.95f, 0.08f, kRollerLength};
        blade.addComponent<Shape>(ShapeKind::Box, orange, size);
        trigger(blade, size);
    }
    // Posts at both ends carry the log.
    for (float end : {-1.0f, 1.0f}) {
        SceneObject& post =
            child(t, root, end < 0 ? "Post Left" : "Post Right", {0, -0.25f, end * kRollerLength / 2});
        post.addComponent<Shape>(ShapeKind::Cylinder, Color{0.35f, 0.35f, 0.4f, 1}, Vec3{0.1f, 0.5f, 0.1f});
    }
}

// A plate of spikes lying on the road, kSpikesWidth across: from its centre at x = +-1 it
// covers that half of the road and reaches a little past the middle.
void buildSpikes(engine::Template& t) {
    SceneObject& root = t.root();
    root.setTag("spikes");
    SceneObject& plate = child(t, root, "Plate");
    auto& plateShape = plate.addComponent<Shape>(ShapeKind::Box, Color{0.3f, 0.3f, 0.33f, 1},
                                                 Vec3{kSpikesWidth, 0.04f, 1.0f});
    plateShape.offset = {0, 0.02f, 0};
    SceneObject& spikes = child(t, root, "Spikes");
    spikes.setTag("obstacle");
    trigger(spikes, {kSpikesWidth, 0.4f, 0.9f}, {0, 0.2f, 0});
    const int across = 7;
    for (int ix = 0; ix < across; ++ix)
        for (int iz = -1; iz <= 1; ++iz) {
            float x =
                (static_cast<float>(ix) / static_cast<float>(across - 1) - 0.5f) * (kSpikesWidth - 0.3f);
            SceneObject& spike = child(t, spikes, "Spike", {x, 0, static_cast<float>(iz) * 0.3f});
            auto& s = spike.addComponent<Shape>(ShapeKind::Box, Color{0.8f, 0.8f, 0.85f, 1},
                                                Vec3{0.07f, 0.3f, 0.07f});
            s.offset = {0, 0.15f, 0};
        }
}

void buildRedStickman(engine::Template& t) {
    SceneObject& root = t.root();
    root.setTag("red_stickman");
    root.setLayer(kRedStickmanLayer);
    auto& body = root.addComponent<engine::SphereCollider>();
    body.radius = 0.12f;
    body.center = {0, 0.25f, 0};
    body.trigger = true;
    root.addComponent<engine::AnimationController>().setBool("run", false);
    root.addComponent<Shape>(ShapeKind::StickFigure, kRedStickmanColor, Vec3{0.3f, 0.5f, 0.3f});
}

void buildEnemyArea(engine::Template& t, const engine::Ref<SceneObject>& redStickman) {
    SceneObject& root = t.root();
    root.setTag("enemy");
    const float side = 2.6f;
    // Child 0, the zone patch: it fades and shrinks when the area is beaten.
    SceneObject& zone = child(t, root, "Zone", {0, 0.01f, 0});
    zone.addComponent<engine::AnimationController>();
    auto& sprite = zone.addComponent<engine::SpriteRenderer>();
    // A pale floor, so that the red stickmen on it stand out.
    sprite.color = kEnemyFloorColor;
    sprite.size = {side, side};
    // Child 1, the red frame round the zone with the enemy count above its front edge; hiding
    // it once the area is beaten hides the count too.
    SceneObject& frame = child(t, root, "Frame");
    auto& frameShape = frame.addComponent<Shape>(ShapeKind::GroundQuad, Color{0.75f, 0.08f, 0.08f, 1},
                                                 Vec3{side + 0.2f, 1, side + 0.2f});
    frameShape.drawOrder = -1;
    // Child 2, the group: nothing but red stickmen under it.
    SceneObject& group = child(t, root, "Enemies");
    group.setTag("enemy_zone");
    trigger(group, {side, 1.0f, side}, {0, 0.5f, 0});
    SceneObject& count = child(t, frame, "Count", {0, 1.3f, -side / 2});
    auto& label = count.addComponent<engine::WorldTextLabel>();
    label.color = {1, 1, 1, 1};
    label.plate = {0.6f, 0.05f, 0.05f, 0.85f};
    auto& enemies = group.addComponent<game::EnemyManager>();
    enemies.enemy_stickman = redStickman;
    enemies.distance_factor = 0.12f;
    enemies.radius = 0.9f;
    enemies.enemy_zone_target_color = {0.55f, 0.55f, 0.55f, 0.15f};
    enemies.enemy_stickman_counter = label;
}

}  // namespace

void addGatePairTemplate(const char* path, int stickmanMax, int stickmanMin, int selectMethod) {
    buildGatePair(engine::Resources::add(path, game::kGateManager), stickmanMax, stickmanMin, selectMethod);
}

void registerObstacleTemplates() {
    addGatePairTemplate(kGatePairPath, kGateStickmanMax, kGateStickmanMin, 0);
    addGatePairTemplate(kFirstGatePairPath, kFirstGateStickmanMax, kFirstGateStickmanMin, 0);
    buildRoller(engine::Resources::add(kObstacleRollerPath, game::kObstacleRoller));
    buildSpikes(engine::Resources::add(kSpikesAreaPath, game::kSpikesArea));
    buildRedStickman(engine::Resources::add(kRedStickmanPath, "Red Stickman"));
    buildEnemyArea(engine::Resources::add(kEnemyAreaPath, game::kEnemyArea),
                   engine::Resources::load(kRedStickmanPath));
}

}  // namespace content
