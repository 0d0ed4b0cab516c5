// Player: the crowd root. Unrotated, so it runs along +z. Child 0 carries the crowd's trigger
// (tag "player"), so the loss, which hides child 0, ends its contacts; child 1 holds nothing
// but stickmen; the counter label comes after them.
//
//   Player        tag "Player"; Body, PlayerManager
//     Visual      tag "player", layer 8; BoxCollider trigger, Shape ground quad (shadow)
//     Stickmen    the stickman container
//     Counter     WorldTextLabel on a plate, on the road just behind the crowd
#include "content/templates/LevelTemplates.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/Shape.h"
#include "engine/ui/TextLabel.h"
#include "game/crowd/PlayerManager.h"

namespace content {

using engine::Vec3;

void addPlayerTemplate() {
    engine::Template& t = engine::Resources::add(kPlayerPath, "Player");
    engine::SceneObject& root = t.root();
    root.setTag("Player");
    root.addComponent<engine::Body>();
    auto& crowd = root.addComponent<game::PlayerManager>();

    engine::SceneObject& visual = t.createObject("Visual", &root);
    visual.setTag("player");
    // On the crowd stickmen's layer, which ignores itself: the crowd's own stickmen never
    // touch its trigger.
    visual.setLayer(kCrowdStickmanLayer);
    auto& trigger = visual.addComponent<engine::BoxCollider>();
    trigger.trigger = true;
    trigger.size = Vec3{0.6f, 1, 0.4f};
    trigger.center = Vec3{0, 0.5f, 0};
    auto& shadow = visual.addComponent<engine::Shape>(engine::ShapeKind::GroundQuad,
                                                      engine::Color{0, 0, 0, 0.18f}, Vec3{0.7f, 0, 0.7f});
    shadow.offset = Vec3{0, 0.01f, 0};
    shadow.drawOrder = -1;

    t.createObject("Stickmen", &root);

    engine::SceneObject& counter = t.createObject("Counter", &root);
    // Behind the crowd on the road: the camera looks ahead over the crowd, so everything ahead
    // (gate values, enemy counts) shows above the crowd on the screen and this label below it,
    // on a layer of its own over the other labels.
    counter.setLocalPosition(Vec3{0, 0.02f, -0.6f});
    auto& label = counter.addComponent<engine::WorldTextLabel>();
    label.size = 0.25f;
    label.plate = {0.08f, 0.12f, 0.3f, 0.85f};
    label.layer = 1;

    crowd.player_stickman_counter = label;
    crowd.player_speed_vertical = 2.5f;
    // The root covers a fifth of its remaining sideways distance per 1/50 s frame: it settles
    // under the finger in about a quarter of a second without jumping.
    crowd.player_speed_horizontal = 10.0f;
    crowd.distance_factor = 0.18f;
    crowd.radius = 1.0f;
}

}  // namespace content
