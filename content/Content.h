// Content: the scenes and templates a scene editor would hold, registered with the world.
#pragma once

#include "engine/core/World.h"

namespace content {

// Registers every scene of the build list (in build order) and every resource template, and sets
// the world's contact layer matrix.
void registerContent(engine::World& world);

// The scene the game opens with.
const char* firstSceneName();

}  // namespace content
