// Scene order matters: "GameManager" is created first, so every component that reads the
// builder's instance at its creation finds it; the progress keeper takes it once, at its own
// creation, and has that builder load the keeper's level at its start. No player object is
// placed here: the builder copies it at its start position.
//
//   GameManager     ProceduralLevelGenerator, StickmanSpawner, BloodSpawner
//   LevelProgressManager  the progress keeper (kept across loads; a later copy removes itself)
//   GameStateManager      the game state of this load (before the crowd, which takes its
//                         instance at creation)
//   Main Camera     tag "MainCamera"; Camera, FollowCamera
//   Canvas          Canvas (end of level; hidden by every build), the win and lose panels
//   GamePanelController  the panels' controller (outside the hidden canvas)
//   Scenery         grass tiles (Shape ground quads) under the road
#include "content/scenes/LevelScene.h"

#include "content/scenes/EndOfLevelPanels.h"
#include "content/templates/LevelTemplates.h"
#include "content/templates/ObstacleTemplates.h"
#include "engine/io/Resources.h"
#include "engine/present/Camera.h"
#include "engine/present/FollowCamera.h"
#include "engine/render/Shape.h"
#include "engine/ui/Canvas.h"
#include "game/crowd/Blood.h"
#include "game/crowd/BloodSpawner.h"
#include "game/crowd/PlayerStickmanManager.h"
#include "game/crowd/StickmanSpawner.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/LevelProgressManager.h"
#include "game/level/ProceduralLevelGenerator.h"

namespace content {

using engine::Resources;
using engine::Vec3;

namespace {

template <class T>
engine::Ref<T> componentOf(const char* path) {
    engine::Ref<engine::SceneObject> root = Resources::load(path);
    return root ? engine::Ref<T>(root->getComponent<T>()) : engine::Ref<T>();
}

}  // namespace

std::vector<engine::Ref<engine::SceneObject>> levelObstacleList() {
    // The placement draws from this list at random, never the template it placed last, so the
    // repeats set the mix: gate pairs a third of the draws, rollers and spike areas nearly two
    // thirds, an enemy area one in fourteen (and only after a pair that allows one).
    std::vector<engine::Ref<engine::SceneObject>> list;
    auto add = [&list](const char* path, int times) {
        for (int i = 0; i < times; ++i) list.push_back(Resources::load(path));
    };
    add(kEnemyAreaPath, 1);
    add(kGatePairPath, 5);
    add(kObstacleRollerPath, 4);
    add(kSpikesAreaPath, 4);
    return list;
}

void buildLevelScene(engine::ObjectStore& store) {
    engine::SceneObject& gm = store.createObject("GameManager");
    auto& builder = gm.addComponent<game::ProceduralLevelGenerator>();
    auto& stickmen = gm.addComponent<game::StickmanSpawner>();
    auto& blood = gm.addComponent<game::BloodSpawner>();
    // Each on an object of its own: a duplicate removes its whole object, and the keeper's
    // object outlives the scene.
    store.createObject("LevelProgressManager").addComponent<game::LevelProgressManager>();
    store.createObject("GameStateManager").addComponent<game::GameStateManager>();

    engine::SceneObject& cameraObject = store.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.setLocalPosition(Vec3{0, 5, -21});
    cameraObject.setLocalRotation(engine::Quat::euler(25, 0, 0));
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.fieldOfView = 55;
    auto& follow = cameraObject.addComponent<engine::FollowCamera>();
    follow.offset = Vec3{0, 4.6f, -5.2f};
    follow.lookOffset = Vec3{0, 0, 3.5f};
    follow.followSideways = false;
    // Rigid, so that a change of the crowd's speed (a fight slows it) does not tilt the view and
    // move the ground under a finger held still.
    follow.followDamping = 0;
    follow.lookDamping = 0;

    engine::SceneObject& canvasObject = store.createObject("Canvas");
    auto& canvas = canvasObject.addComponent<engine::Canvas>();
    canvas.drawOrder = 10;
    addEndOfLevelPanels(store, canvasObject);

    // Grass in tiles: a single huge quad reaching far behind the camera projects badly.
    engine::SceneObject& scenery = store.createObject("Scenery");
    scenery.setLocalPosition(Vec3{0, -0.02f, 0});
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 9; ++row) {
            engine::SceneObject& tile = store.createObject("Grass", &scenery);
            tile.setLocalPosition(
                Vec3{-15.0f + 10.0f * static_cast<float>(col), 0, -60.0f + 20.0f * static_cast<float>(row)});
            auto& grass = tile.addComponent<engine::Shape>(
                engine::ShapeKind::GroundQuad, engine::Color{0.36f, 0.7f, 0.35f, 1}, Vec3{10, 0, 20});
            grass.drawOrder = -3;
        }
    }

    builder.player = Resources::load(kPlayerPath);
    builder.finish_line = Resources::load(kFinishLinePath);
    builder.road = Resources::load(kRoadPath);
    builder.gate = Resources::load(kFirstGatePairPath);
    builder.obstacles = levelObstacleList();
    builder.follow_camera = follow;
    builder.canvas = canvas;
    stickmen.player_stickman = componentOf<game::PlayerStickmanManager>(kStickmanPath);
    blood.blood_red_blue = componentOf<game::Blood>(kBloodRedBluePath);
    blood.blood_blue = componentOf<game::Blood>(kBloodBluePath);
}

void registerLevelScene(engine::World& world) {
    world.registerScene(
        {kLevelSceneName, "Scenes/Level", [](engine::ObjectStore& store) { buildLevelScene(store); }});
}

}  // namespace content
