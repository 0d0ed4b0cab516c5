/*
 * Turns a template name and a road z into a position, drawing from the shared random source only
 * for the two kinds that stand to one side.
 */
#include "game/level/ObstacleTypes.h"

#include "engine/core/Random.h"

namespace game {

std::optional<engine::Vec3> obstaclePlacement(std::string_view type, float z) {
    if (type == kGateManager) return engine::Vec3{0.06f, 1.12f, z};
    if (type == kObstacleRoller)
        return engine::Vec3{engine::Random::range(0, 2) == 0 ? 0.6f : -0.6f, 0.5f, z};
    if (type == kSpikesArea) return engine::Vec3{engine::Random::range(0, 2) == 0 ? -1.0f : 1.0f, 0.0f, z};
    if (type == kEnemyArea) return engine::Vec3{0, 0, z};
    return std::nullopt;
}

}  // namespace game
