// GateManager: one gate of a gate pair (child 0 the right gate, child 1 the left gate of the
// pair's root). It draws its operation and value once, 0.1 s of game time after it exists,
// sized by the level builder's stickman range, and when the crowd's collider (tag "player")
// enters it, it spends both gates of the pair and starts the crowd's resize on itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class TextLabel;
}

namespace game {

class GateManager : public engine::Component {
  public:
    // Operation codes of `select_method`.
    enum Method { kNone = 0, kAdd = 1, kMultiply = 2, kSubtract = 3 };

    // Scene setting: shows the sign and the value.
    engine::Ref<engine::TextLabel> gate_value;
    // Stored with the template (hidden settings).
    int stickman_max = 0;
    int stickman_min = 0;
    int select_method = 0;

    void selectMethod();

    int increaseCount() const { return increase_count; }
    const std::vector<int>& remainingNumbers() const { return numbers; }

    void onContactEnter(engine::Collider& other) override;

  protected:
    void onCreate() override;
    void onEnable() override;

  private:
    bool ValidateRequiredComponents();
    engine::Sequence DelayedSelectMethod();
    // Switches the box colliders of both gates of the pair on or off.
    void setPairColliders(bool enabled);

    int increase_count = 0;
    int num_stickman = 0;
    std::vector<int> numbers{1, 3, 2, 1, 2, 1};
};

}  // namespace game
