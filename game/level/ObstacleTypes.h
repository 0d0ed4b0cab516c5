// The obstacle templates a road is built from, by name, and where each stands on the road.
//
// The names are those of the templates' roots: the builder compares the names of its template
// list with them, the level file's records carry them ("obstacleType"), and the resources hold
// each template at "Prefabs/<name>". The placement is written once here for the builder and the
// level file's generator.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace game {

inline constexpr const char* kGateManager = "Gate Manager";
inline constexpr const char* kObstacleRoller = "Obstacle Roller";
inline constexpr const char* kSpikesArea = "Spikes Area";
inline constexpr const char* kEnemyArea = "Enemy Area";

inline constexpr const char* kGateManagerPath = "Prefabs/Gate Manager";
inline constexpr const char* kObstacleRollerPath = "Prefabs/Obstacle Roller";
inline constexpr const char* kSpikesAreaPath = "Prefabs/Spikes Area";
inline constexpr const char* kEnemyAreaPath = "Prefabs/Enemy Area";

// Where an obstacle of `type` stands in the road slot at `z`: the gate pair just right of the
// middle and 1.12 up, a roller 0.6 and a spike area 1 to a side drawn from the shared random
// source (one draw each), an enemy area in the middle. None for a name that is none of the four.
std::optional<engine::Vec3> obstaclePlacement(std::string_view type, float z);

}  // namespace game
