#include "content/LevelTemplates.h"

namespace content {

void registerLevelTemplates() {
    addRoadTemplate();
    addFinishLineTemplate();
    addBloodTemplates();
    addStickmanTemplate();
    addPlayerTemplate();
    addGatePairTemplate();
}

}  // namespace content
