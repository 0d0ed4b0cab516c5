// PlayerStickmanManager: one blue stickman of the crowd. It handles its own contacts: a red
// stickman kills both of them, a hazard sends it back to the pool. Stickmen are pooled
// (StickmanSpawner), so the start step runs once, at the first take, and the enable step at
// every take.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/pool/ObjectPool.h"

namespace engine {
class ParticleEffect;
class AnimationController;
}  // namespace engine

namespace game {

class BloodSpawner;
class PlayerStickmanManager;
using StickmanPool = engine::ObjectPool<engine::Ref<PlayerStickmanManager>>;

class PlayerStickmanManager : public engine::Component {
  public:
    // Scene settings: both must be set, neither is played.
    engine::Ref<engine::ParticleEffect> red_and_blue_blood;
    engine::Ref<engine::ParticleEffect> single_blue_blood;

    // Leaves the crowd with a blue blood effect.
    void destroySelf();
    // Kills the red stickman and this one, with a red-and-blue blood effect.
    void destroyStickmen(engine::SceneObject* redStickman);
    void setPool(std::weak_ptr<StickmanPool> pool) { pool_blue_stickman = std::move(pool); }

    void onContactEnter(engine::Collider& other) override;

  protected:
    void onStart() override;
    void onEnable() override;

  private:
    bool ValidateRequiredComponents();
    void returnToPool();

    engine::Ref<BloodSpawner> blood_spawner;
    engine::Ref<engine::AnimationController> stickman_animator;
    engine::Ref<engine::Collider> col;
    std::weak_ptr<StickmanPool> pool_blue_stickman;
};

}  // namespace game
