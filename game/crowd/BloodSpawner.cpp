/*
 * Shows short-lived blood effects from two pools, one per kind, and limits how many are live at
 * once. onCreate checks the templates, builds the pools and fills them in advance; after that a
 * request takes an effect, places it and raises the live count of its kind. The effect gives
 * itself back when its time is up, and the return callback hides it and lowers the same count.
 * Each count stays right only if every return is matched by one earlier increment.
 */
#include "game/crowd/BloodSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

using engine::Log;
using engine::Ref;

void BloodSpawner::onCreate() {
    // On failure the pools stay null. Disabling the component doesn't block direct calls, so
    // getRedBlueBlood and getBlueBlood test their pool themselves.
    if (!ValidateRequiredComponents()) {
        Log::error("BloodSpawner: Gerekli component'ler eksik! Script devre dışı bırakılıyor.");
        setEnabled(false);
        return;
    }
    // Builds the callback set shared by both pools; only the create function differs. The lambdas
    // capture the spawner by raw pointer, so a pool must not be used after its spawner is gone.
    auto callbacks = [this](std::function<Ref<Blood>()> create) {
        return BloodPool::Callbacks{std::move(create),
                                    [this](const Ref<Blood>& b) { onTakeBloodFromPool(b); },
                                    [this](const Ref<Blood>& b) { onReturnBloodToPool(b); },
                                    [this](const Ref<Blood>& b) { onDestroyBlood(b); }};
    };
    pool_red_blue = std::make_shared<BloodPool>(callbacks([this] { return createRedBlueBlood(); }),
                                                engine::PoolSettings{true, 35, 50});
    pool_blue = std::make_shared<BloodPool>(callbacks([this] { return createBlueBlood(); }),
                                            engine::PoolSettings{true, 20, 40});
    // Comes after both pools are assigned, because each copy is handed the pool member as it
    // stands at that moment.
    preInstantiateRedAndBlueBlood(35);
    preInstantiateBlueBlood(20);
}

bool BloodSpawner::ValidateRequiredComponents() {
    if (!blood_red_blue) {
        Log::error("BloodSpawner: blood_red_blue şablonu null! Inspector'da atanmalı.");
        return false;
    }
    if (!blood_blue) {
        Log::error("BloodSpawner: blood_blue şablonu null! Inspector'da atanmalı.");
        return false;
    }
    Log::info("BloodSpawner: Tüm gerekli component'ler mevcut!");
    return true;
}

void BloodSpawner::preInstantiateRedAndBlueBlood(int num_preinstantiate) {
    if (!blood_red_blue) {
        Log::error(
            "BloodSpawner: blood_red_blue şablonu null! preInstantiateRedAndBlueBlood iptal ediliyor.");
        return;
    }
    for (int i = 0; i < num_preinstantiate; ++i) {
        Ref<Blood> b = createRedBlueBlood();
        // A failed copy is skipped and not retried, so the pool may start with fewer effects than
        // asked for.
        if (!b) continue;
        // The return lowers the live count again.
        ++active_red_blue_count;
        pool_red_blue->giveBack(b);
    }
}

void BloodSpawner::preInstantiateBlueBlood(int num_preinstantiate) {
    if (!blood_blue) {
        Log::error("BloodSpawner: blood_blue şablonu null! preInstantiateBlueBlood iptal ediliyor.");
        return;
    }
    for (int i = 0; i < num_preinstantiate; ++i) {
        Ref<Blood> b = createBlueBlood();
        if (!b) continue;
        // Balances the decrement in onReturnBloodToPool: each pass goes from 0 to 1 and back to 0.
        // Without it, 20 effects would leave the count at -20 and let far more than the cap show.
        ++active_blue_count;
        pool_blue->giveBack(b);
    }
}

Ref<Blood> BloodSpawner::createRedBlueBlood() {
    if (!blood_red_blue) {
        Log::error("BloodSpawner: blood_red_blue şablonu null! createRedBlueBlood iptal ediliyor.");
        return {};
    }
    return createBlood(blood_red_blue, pool_red_blue, true);
}

Ref<Blood> BloodSpawner::createBlueBlood() {
    if (!blood_blue) {
        Log::error("BloodSpawner: blood_blue şablonu null! createBlueBlood iptal ediliyor.");
        return {};
    }
    return createBlood(blood_blue, pool_blue, false);
}

Ref<Blood> BloodSpawner::createBlood(const Ref<Blood>& original, const std::shared_ptr<BloodPool>& pool,
                                     bool redBlue) {
    engine::World* w = world();
    // A missing world and a copy without a Blood component both end as null and share the error
    // path below.
    Blood* copy = w ? w->copy(original->object()).getComponent<Blood>() : nullptr;
    if (!copy) {
        Log::error("BloodSpawner: Blood instantiate başarısız!");
        return {};
    }
    // The effect keeps only a weak pointer, so effects don't keep their pool alive. The kind set
    // next decides which count its return lowers.
    copy->setPool(pool);
    copy->setBool(redBlue);
    return *copy;
}

void BloodSpawner::onTakeBloodFromPool(const Ref<Blood>& blood) {
    if (!blood) {
        Log::warning("BloodSpawner: onTakeBloodFromPool - Blood null!");
        return;
    }
    blood->object().setRotation(engine::Quat::identity());
    blood->object().setActive(true);
}

void BloodSpawner::onReturnBloodToPool(const Ref<Blood>& blood) {
    // Without an effect its kind can't be read, so neither count is changed.
    if (!blood) {
        Log::warning("BloodSpawner: onReturnBloodToPool - Blood null!");
        return;
    }
    blood->object().setActive(false);
    if (blood->is_red_blue_blood)
        --active_red_blue_count;
    else
        --active_blue_count;
}

void BloodSpawner::onDestroyBlood(const Ref<Blood>& blood) {
    // Uses the effect's own world, and skips an effect that is already gone or belongs to no
    // world.
    if (Blood* b = blood.get(); b && b->world()) b->world()->destroy(b->object());
}

// The caller passes the pool, count and cap of one kind together; mixing kinds would raise one
// count and lower the other. With a cap of 30, a count of 30 is still served and 31 is refused.
void BloodSpawner::showBlood(BloodPool& pool, int& active, int max, const engine::Vec3& position) {
    // Served while the live count is at most the cap: one more than the cap can show.
    if (active > max) return;
    Ref<Blood> b = pool.take();
    if (!b) {
        Log::warning("BloodSpawner: Pool'dan blood alınamadı!");
        return;
    }
    b->object().setPosition(position);
    // Raised only once an effect was obtained, so a failed take doesn't use up a place under the
    // cap.
    ++active;
}

void BloodSpawner::getRedBlueBlood(const engine::Vec3& position) {
    if (!pool_red_blue) {
        Log::error("BloodSpawner: Pool Red Blue null! getRedBlueBlood iptal ediliyor.");
        return;
    }
    showBlood(*pool_red_blue, active_red_blue_count, max_red_blue_count, position);
}

void BloodSpawner::getBlueBlood(const engine::Vec3& position) {
    if (!pool_blue) {
        Log::error("BloodSpawner: Pool Blue null! getBlueBlood iptal ediliyor.");
        return;
    }
    showBlood(*pool_blue, active_blue_count, max_blue_count, position);
}

}  // namespace game
