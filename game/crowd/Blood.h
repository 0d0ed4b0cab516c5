// Blood: a pooled blood splash. Each time it is shown it goes back to its pool 1.5 seconds of
// real time later, also while the game is paused.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/pool/ObjectPool.h"

namespace game {

class Blood;
using BloodPool = engine::ObjectPool<engine::Ref<Blood>>;

class Blood : public engine::Component {
  public:
    // Selects the live counter of the spawner that this effect's return lowers.
    bool is_red_blue_blood = false;

    void setBool(bool value) { is_red_blue_blood = value; }
    // The pool is the spawner's; an effect outliving it is simply not returned.
    void setPool(std::weak_ptr<BloodPool> p) { pool = std::move(p); }

  protected:
    void onEnable() override;

  private:
    engine::Sequence disableAfterTime();

    std::weak_ptr<BloodPool> pool;
};

}  // namespace game
