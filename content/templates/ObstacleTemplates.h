// The templates of the road's obstacles: the gate pair, the roller, the spike area, the enemy
// area and the red stickman it fills itself with, set up as data.
#pragma once

#include "content/templates/LevelTemplates.h"
#include "game/level/ObstacleTypes.h"

namespace content {

// Resource paths the level builder fills its template list from (the gate pair's is
// kGatePairPath).
inline constexpr const char* kObstacleRollerPath = game::kObstacleRollerPath;
inline constexpr const char* kSpikesAreaPath = game::kSpikesAreaPath;
inline constexpr const char* kEnemyAreaPath = game::kEnemyAreaPath;
inline constexpr const char* kRedStickmanPath = "Prefabs/Red Stickman";
// The first pair of every road: a template of its own, so that it can store another range.
inline constexpr const char* kFirstGatePairPath = "Prefabs/First Gate Manager";

// The stickman range each gate pair writes back when it starts, chosen by playing the levels of
// 300 seeds with tools/level_analysis (docs/levels.md). Every gate then draws its value from
// it. At 40 or below an add gives 30 to 100 and a multiply x1 or x2; the list's pairs let an
// enemy area of 20 to 24 follow them. The first pair stores 20: no enemy area can follow it
// (one needs an upper bound of 21), so the crowd of 2 meets a second pair before any fight.
inline constexpr int kGateStickmanMax = 35;
inline constexpr int kGateStickmanMin = 25;
inline constexpr int kFirstGateStickmanMax = 20;
inline constexpr int kFirstGateStickmanMin = 10;

// Hazard sizes across the road. Each hazard stands on one side (a roller at x = +-0.6, a spike
// area at x = +-1) and reaches past the middle, so a crowd that keeps to the middle is cut,
// while one steered to the far side passes.
inline constexpr float kRollerLength = 2.1f;
inline constexpr float kSpikesWidth = 2.0f;

// The red stickmen and the floor of their area, chosen far apart in lightness.
inline constexpr engine::Color kRedStickmanColor{0.85f, 0.1f, 0.1f, 1};
inline constexpr engine::Color kEnemyFloorColor{0.97f, 0.93f, 0.84f, 0.95f};

// A gate pair template at `path` (its root named "Gate Manager") whose gates store these values.
void addGatePairTemplate(const char* path, int stickmanMax, int stickmanMin, int selectMethod);

// Registers the gate pair, the three obstacles and the red stickman as resources, replacing
// earlier ones. Content registration sets the red stickmen's layer to ignore itself.
void registerObstacleTemplates();

}  // namespace content
