#include "content/LevelTemplates.h"

#include "content/RoadTemplates.h"

namespace content {

void registerLevelTemplates() {
    addRoadTemplate();
    addFinishLineTemplate();
    addBloodTemplates();
    addStickmanTemplate();
    addPlayerTemplate();
    // The gate pair, the obstacles and the red stickmen.
    registerRoadTemplates();
}

}  // namespace content
