#include "game/level/RollerManager.h"

#include "engine/core/Time.h"

namespace game {

void RollerManager::onStart() {
    roller_trans = object().child(0);
}

void RollerManager::onFrame() {
    engine::SceneObject* part = roller_trans.get();
    if (!part) return;
    // Scaled frame time, so a paused game (time scale 0) leaves the part where it stopped.
    part->rotate(engine::Vec3::forward(), rotationSpeed * engine::Time::deltaTime());
}

}  // namespace game
