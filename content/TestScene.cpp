#include "content/TestScene.h"

namespace content {

void registerTestScene(engine::World& world) {
    world.registerScene({kTestSceneName, "Scenes/Test", [](engine::ObjectStore& store) {
                             store.createObject("Ground");
                         }});
}

}  // namespace content
