// BloodSpawner: two pools of blood effects (red-and-blue when a stickman killed a red one,
// blue when it was lost or removed), made in advance, with a cap on how many of each kind show
// at once. A burst of deaths beyond the cap costs nothing.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/crowd/Blood.h"

namespace game {

class BloodSpawner : public engine::Component {
  public:
    BloodSpawner() = default;
    // A copy gets the settings, not the pools: those belong to the spawner that made them.
    BloodSpawner(const BloodSpawner& other)
        : Component(other), blood_red_blue(other.blood_red_blue), blood_blue(other.blood_blue) {}

    // Scene settings: the effect templates.
    engine::Ref<Blood> blood_red_blue;
    engine::Ref<Blood> blood_blue;

    std::shared_ptr<BloodPool> pool_red_blue;
    std::shared_ptr<BloodPool> pool_blue;

    // Shows an effect at a world position unless more than the cap of its kind are live.
    void getRedBlueBlood(const engine::Vec3& position);
    void getBlueBlood(const engine::Vec3& position);

    int activeRedBlueCount() const { return active_red_blue_count; }
    int activeBlueCount() const { return active_blue_count; }

  protected:
    void onCreate() override;

  private:
    bool ValidateRequiredComponents();
    void preInstantiateRedAndBlueBlood(int num_preinstantiate);
    void preInstantiateBlueBlood(int num_preinstantiate);
    engine::Ref<Blood> createRedBlueBlood();
    engine::Ref<Blood> createBlueBlood();
    engine::Ref<Blood> createBlood(const engine::Ref<Blood>& original, const std::shared_ptr<BloodPool>& pool,
                                   bool redBlue);
    void onTakeBloodFromPool(const engine::Ref<Blood>& blood);
    void onReturnBloodToPool(const engine::Ref<Blood>& blood);
    void onDestroyBlood(const engine::Ref<Blood>& blood);
    void showBlood(BloodPool& pool, int& active, int max, const engine::Vec3& position);

    int active_red_blue_count = 0;
    int active_blue_count = 0;
    int max_red_blue_count = 30;
    int max_blue_count = 20;
};

}  // namespace game
