// A small scene for checking the renderer and input: a ground box, a stick figure, a label and
// a button.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace content {

inline constexpr const char* kTestSceneName = "Test";
inline constexpr engine::Color kTestGroundColor{0.45f, 0.45f, 0.5f, 1};
inline constexpr engine::Color kTestFigureColor{0.1f, 0.35f, 0.95f, 1};

void registerTestScene(engine::World& world);

}  // namespace content
