#include "content/Content.h"

#include "content/scenes/LevelNavigationScene.h"
#include "content/scenes/LevelScene.h"
#include "content/scenes/LevelVSScene.h"
#include "content/scenes/StartScene.h"
#include "content/scenes/TestScene.h"
#include "content/templates/LevelTemplates.h"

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
