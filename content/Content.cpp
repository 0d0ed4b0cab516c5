#include "content/Content.h"

#include "content/TestScene.h"

namespace content {

void registerContent(engine::World& world) { registerTestScene(world); }

const char* firstSceneName() { return kTestSceneName; }

}  // namespace content
