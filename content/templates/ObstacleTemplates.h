// The templates of the road's obstacles: the gate pair, the roller, the spike area, the enemy
// area and the red stickman it fills itself with. What a scene editor would hold.
#pragma once

#include "content/templates/LevelTemplates.h"

namespace content {

// Resource paths the level builder fills its template list from (the gate pair's is
// kGatePairPath).
inline constexpr const char* kObstacleRollerPath = "Prefabs/Obstacle Roller";
inline constexpr const char* kSpikesAreaPath = "Prefabs/Spikes Area";
inline constexpr const char* kEnemyAreaPath = "Prefabs/Enemy Area";
inline constexpr const char* kRedStickmanPath = "Prefabs/Red Stickman";

// Registers the gate pair, the three obstacles and the red stickman as resources, replacing
// earlier ones. Content registration sets the red stickmen's layer to ignore itself.
void registerObstacleTemplates();

}  // namespace content
