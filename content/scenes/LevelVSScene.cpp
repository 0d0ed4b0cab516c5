#include "content/scenes/LevelVSScene.h"

#include "content/scenes/LevelScene.h"
#include "game/crowd/EnemyVSManager.h"

namespace content {

engine::SceneObject& addEnemySpawner(engine::ObjectStore& store) {
    engine::SceneObject& object = store.createObject(kEnemySpawnerObjectName);
    // Left empty, the template is loaded from the resources and the references are found at
    // creation.
    object.addComponent<game::EnemyVSManager>();
    return object;
}

void registerEnemyVSLevelScene(engine::World& world) {
    world.registerScene({kEnemyVSLevelSceneName, "Scenes/Level VS", [](engine::ObjectStore& store) {
                             buildLevelScene(store);
                             addEnemySpawner(store);
                         }});
}

}  // namespace content
