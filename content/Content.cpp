#include "content/Content.h"

#include "content/EnemySpawnerObject.h"
#include "content/LevelNavigationScreen.h"
#include "content/LevelScene.h"
#include "content/LevelTemplates.h"
#include "content/StartScene.h"
#include "content/TestScene.h"

namespace content {

void registerContent(engine::World& world) {
    registerLevelTemplates();
    registerStartScene(world);
    registerLevelScene(world);
    registerTestScene(world);
    registerEnemyVSLevelScene(world);
    registerLevelNavigationScene(world);
}

const char* firstSceneName() {
    return kStartSceneName;
}

}  // namespace content
