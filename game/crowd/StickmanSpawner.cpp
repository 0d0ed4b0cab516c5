/*
 * Supplies the crowd's stickmen from a pool filled in advance with copies of a template. A request
 * goes through getBlueStickman, which notes the parent, takes a stickman and then places it; the
 * take callback reads that noted parent. Each copy is given a link to the pool, through which it
 * later returns itself, and the return callback detaches it and switches it off. The pool must
 * exist before the first copy is made.
 */
#include "game/crowd/StickmanSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

using engine::Log;
using engine::Ref;

void StickmanSpawner::onCreate() {
    Log::info("StickmanSpawner: Kurulum başladı");
    // Without a template no pool is made, and getBlueStickman then refuses each request.
    if (!player_stickman) {
        Log::error("StickmanSpawner: player_stickman şablonu null! Inspector'da atanmalı.");
        return;
    }
    Log::info("StickmanSpawner: player_stickman şablonu bulundu: {0}", player_stickman->object().name());
    // The callbacks capture this spawner, so the pool must not be used after the spawner is gone.
    pool_player_stickman = std::make_shared<StickmanPool>(
        StickmanPool::Callbacks{[this] { return createPlayerStickman(); },
                                [this](const Ref<PlayerStickmanManager>& s) { onTakeStickmanFromPool(s); },
                                [this](const Ref<PlayerStickmanManager>& s) { onReturnStickmanToPool(s); },
                                [this](const Ref<PlayerStickmanManager>& s) { onDestroyStickman(s); }},
        engine::PoolSettings{true, 100, 200});
    Log::info("StickmanSpawner: Stickman pool'u oluşturuldu");
    preInstantiateBlueStickman(100);
    Log::info("StickmanSpawner: 100 stickman pre-instantiate edildi");
}

// Gives each new copy straight back, so that it waits in the pool. A copy that fails is skipped,
// which leaves the pool with fewer than num_stickman.
void StickmanSpawner::preInstantiateBlueStickman(int num_stickman) {
    for (int i = 0; i < num_stickman; ++i) {
        Ref<PlayerStickmanManager> s = createPlayerStickman();
        if (s) pool_player_stickman->giveBack(s);
    }
}

// Serves both the filling in advance and the pool's own create callback. An empty result means
// there was no template, no world or no PlayerStickmanManager on the copy.
Ref<PlayerStickmanManager> StickmanSpawner::createPlayerStickman() {
    if (!player_stickman) {
        Log::error("StickmanSpawner: createPlayerStickman - player_stickman şablonu null!");
        return {};
    }
    engine::World* w = world();
    PlayerStickmanManager* copy =
        w ? w->copy(player_stickman->object()).getComponent<PlayerStickmanManager>() : nullptr;
    if (!copy) return {};
    // Stored as a weak pointer, so the stickmen do not keep the pool alive.
    copy->setPool(pool_player_stickman);
    Log::info("StickmanSpawner: Yeni stickman oluşturuldu: {0}", copy->object().name());
    return *copy;
}

void StickmanSpawner::onTakeStickmanFromPool(const Ref<PlayerStickmanManager>& stickman) {
    // The pool hands out a held stickman as it is, even one destroyed meanwhile.
    if (!stickman) {
        Log::warning("StickmanSpawner: onTakeStickmanFromPool - Stickman null!");
        return;
    }
    engine::SceneObject& o = stickman->object();
    o.setRotation(engine::Quat::identity());
    // parent_blue was set by getBlueStickman just before the take. Joining the container is what
    // raises the crowd count.
    o.setParent(parent_blue.get(), true);
    // Last, so the stickman becomes active with its rotation and parent already set.
    o.setActive(true);
}

void StickmanSpawner::onReturnStickmanToPool(const Ref<PlayerStickmanManager>& stickman) {
    if (!stickman) {
        Log::warning("StickmanSpawner: onReturnStickmanToPool - Stickman null!");
        return;
    }
    // Out of the container at once, so the crowd count drops at once.
    stickman->object().setParent(nullptr, true);
    stickman->object().setActive(false);
}

// Does nothing for a stickman that is already gone or has no world.
void StickmanSpawner::onDestroyStickman(const Ref<PlayerStickmanManager>& stickman) {
    if (PlayerStickmanManager* s = stickman.get(); s && s->world()) s->world()->destroy(s->object());
}

void StickmanSpawner::getBlueStickman(const engine::Vec3& position, engine::SceneObject* parent) {
    Log::info("StickmanSpawner: getBlueStickman çağrıldı - Position: {0}, Parent: {1}", position,
              parent ? parent->name() : std::string("null"));
    if (!player_stickman) {
        Log::error("StickmanSpawner: player_stickman şablonu null! Inspector'da atanmalı.");
        return;
    }
    if (!pool_player_stickman) {
        Log::error("StickmanSpawner: pool_player_stickman null! Kurulum henüz çalışmadı.");
        return;
    }
    if (!parent) {
        Log::error("StickmanSpawner: getBlueStickman - Parent null! İşlem iptal ediliyor.");
        return;
    }
    // Must come before take(), whose callback attaches the stickman to parent_blue; set later, the
    // stickman would join the previous request's parent.
    parent_blue = *parent;
    Ref<PlayerStickmanManager> s = pool_player_stickman->take();
    if (!s) {
        Log::error("StickmanSpawner: pool'dan stickman alınamadı!");
        return;
    }
    // Placed after the take, since the callback sets only rotation, parent and active state; until
    // here the stickman has its old position.
    s->object().setPosition(position);
    Log::info("StickmanSpawner: Stickman başarıyla spawn edildi - Position: {0}", s->object().position());
}

}  // namespace game
