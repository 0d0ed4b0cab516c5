// RollerManager: keeps the roller obstacle's moving part (child 0) turning about its own
// forward axis at a fixed rate of game time. Killing the stickmen that touch it is theirs.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class RollerManager : public engine::Component {
  public:
  protected:
    void onStart() override;
    void onFrame() override;

  private:
    // Degrees per second of game time; nothing changes it.
    float rotationSpeed = 150.0f;
    engine::Ref<engine::SceneObject> roller_trans;
};

}  // namespace game
