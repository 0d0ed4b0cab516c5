// StickmanSpawner: the pool of crowd stickmen. 100 are made when the level starts and up to
// 200 returned ones are held; a take from an empty pool makes a new one at once, so a large
// gate result is never capped and never waits.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/crowd/PlayerStickmanManager.h"

namespace game {

class StickmanSpawner : public engine::Component {
  public:
    StickmanSpawner() = default;
    // A copy gets the template, not the pool: that belongs to the spawner that made it.
    StickmanSpawner(const StickmanSpawner& other)
        : Component(other), player_stickman(other.player_stickman) {}

    // Scene setting: the crowd stickman template.
    engine::Ref<PlayerStickmanManager> player_stickman;

    std::shared_ptr<StickmanPool> pool_player_stickman;

    // Takes a stickman from the pool, puts it under `parent` at the world `position`. Without
    // a parent nothing is taken.
    void getBlueStickman(const engine::Vec3& position, engine::SceneObject* parent);

  protected:
    void onCreate() override;

  private:
    void preInstantiateBlueStickman(int num_stickman);
    engine::Ref<PlayerStickmanManager> createPlayerStickman();
    void onTakeStickmanFromPool(const engine::Ref<PlayerStickmanManager>& stickman);
    void onReturnStickmanToPool(const engine::Ref<PlayerStickmanManager>& stickman);
    void onDestroyStickman(const engine::Ref<PlayerStickmanManager>& stickman);

    engine::Ref<engine::SceneObject> parent_blue;
};

}  // namespace game
