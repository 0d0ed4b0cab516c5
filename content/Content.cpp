/*
 * Sets up the world before a scene is loaded: the contact rules first, then the templates, then
 * the scenes. Registering a scene only stores its build function; level builds load templates by
 * path, so the templates must be registered before such a scene loads.
 */
#include "content/Content.h"

#include "content/scenes/LevelNavigationScene.h"
#include "content/scenes/LevelScene.h"
#include "content/scenes/LevelVSScene.h"
#include "content/scenes/StartScene.h"
#include "content/scenes/TestScene.h"
#include "content/templates/LevelTemplates.h"
#include "engine/ads/AdsSdk.h"
#include "engine/io/Files.h"
#include "engine/physics/ContactService.h"

namespace content {

void registerContent(engine::World& world) {
    // The contact layer matrix holds for the world's life, whatever scene is loaded.
    auto& contacts = world.service<engine::ContactService>();
    // Crowd stickmen ignore one another, and so do red ones; the crowd-against-red pair is left as
    // it was.
    contacts.setLayersCollide(kCrowdStickmanLayer, kCrowdStickmanLayer, false);
    contacts.setLayersCollide(kRedStickmanLayer, kRedStickmanLayer, false);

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

void nameApplication() {
    engine::Paths::setApplicationName(kApplicationName);
    engine::ads::setGameIdVariable(kAdsGameIdVariable);
}

}  // namespace content
