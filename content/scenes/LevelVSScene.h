// The timed enemy spawner as a scene holds it: an object "EnemyVSManager" carrying the spawner
// with its default settings and no spawn points, so each area lands 20 units ahead of the crowd's
// start. The level scene holds none; the developer scene "Level VS" is the level scene with one,
// for trying the spawner's developer commands in the window (F1).
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace content {

inline constexpr const char* kEnemySpawnerObjectName = "EnemyVSManager";
inline constexpr const char* kEnemyVSLevelSceneName = "Level VS";

// Adds the object to a scene being built (or to the live world) and returns it. Place it after
// the level builder's object: the spawner takes the builder's instance at its creation.
engine::SceneObject& addEnemySpawner(engine::ObjectStore& store);

// Registers "Level VS" at the end of the build list.
void registerEnemyVSLevelScene(engine::World& world);

}  // namespace content
