#include "content/templates/LevelTemplates.h"

#include "content/templates/ObstacleTemplates.h"

namespace content {

void registerLevelTemplates() {
    addRoadTemplate();
    addFinishLineTemplate();
    // Before the stickman, whose two effect references point at the blood templates.
    addBloodTemplates();
    addStickmanTemplate();
    addPlayerTemplate();
    // The gate pair, the obstacles and the red stickmen.
    registerObstacleTemplates();
}

}  // namespace content
