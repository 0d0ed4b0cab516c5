// The level scene "Level": the level object with the builder and the two pools, the main
// camera that follows the crowd, and the end-of-level canvas. The builder makes the rest.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace content {

inline constexpr const char* kLevelSceneName = "Level";

void registerLevelScene(engine::World& world);
// The builder's template list: the obstacle templates, repeats included, that the placement
// draws from.
std::vector<engine::Ref<engine::SceneObject>> levelObstacleList();
// The scene's objects, for scenes built on it.
void buildLevelScene(engine::ObjectStore& store);

}  // namespace content
