// The templates of the level scene, registered in the resource registry under "Prefabs/...".
// Each add function builds one template's tree; LevelTemplates.cpp lists them all.
#pragma once

#include "engine/core/SceneObject.h"
#include "game/level/ObstacleTypes.h"

namespace content {

inline constexpr const char* kRoadPath = "Prefabs/Road";
inline constexpr const char* kPlayerPath = "Prefabs/Player";
inline constexpr const char* kFinishLinePath = "Prefabs/Finish Line";
inline constexpr const char* kStickmanPath = "Prefabs/Player Stickman";
inline constexpr const char* kBloodRedBluePath = "Prefabs/Blood Red Blue";
inline constexpr const char* kBloodBluePath = "Prefabs/Blood Blue";
inline constexpr const char* kGatePairPath = game::kGateManagerPath;

// Contact layers: crowd stickmen ignore one another, and so do red stickmen.
inline constexpr int kCrowdStickmanLayer = 8;
inline constexpr int kRedStickmanLayer = 9;

// Road width in world units: the crowd steers within 1.1 either side of the middle.
inline constexpr float kRoadWidth = 3.2f;

void addRoadTemplate();
void addPlayerTemplate();
void addFinishLineTemplate();
void addStickmanTemplate();
void addBloodTemplates();

// Every template of the level scene.
void registerLevelTemplates();

}  // namespace content
