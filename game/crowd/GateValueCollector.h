// GateValueCollector: the root of a gate pair. At the pair's start, before either gate has
// chosen, it has one gate choose again when both store the same multiply or subtract code, and
// writes the pair's stickman range back to the level builder.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/crowd/GateManager.h"

namespace game {

class GateValueCollector : public engine::Component {
  public:
    // The left gate on a draw of 0, the right one on 1.
    engine::Ref<GateManager> selectRandomGate();

  protected:
    void onCreate() override;
    void onStart() override;

  private:
    engine::Ref<GateManager> left_gate;
    engine::Ref<GateManager> right_gate;
};

}  // namespace game
