// A small scene for checking the renderer and input: a ground box, a stick figure, a label and
// a button.
#pragma once

#include "engine/core/World.h"

namespace content {

inline constexpr const char* kTestSceneName = "Test";

void registerTestScene(engine::World& world);

}  // namespace content
