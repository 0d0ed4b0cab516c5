/*
 * Turns a crowd stickman's contacts into its removal, and readies it again when the pool hands it
 * out. A contact with a red stickman or an obstacle leads to one of two kill paths; both switch
 * the collider off, give the stickman back to its pool and then ask the blood spawner for an
 * effect. The enable step undoes the collider change, so a pooled stickman can be hit again on its
 * next run. The start step caches the blood spawner and collider that the kill paths use.
 */
#include "game/crowd/PlayerStickmanManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/present/AnimationController.h"
#include "engine/present/ParticleEffect.h"
#include "game/crowd/BloodSpawner.h"
#include "game/crowd/PlayerManager.h"
#include "game/level/ProceduralLevelGenerator.h"

namespace game {

using engine::Log;
using engine::Vec3;

namespace {
const Vec3 kBloodLift{0, 0.4f, 0};
}

// Stops at the first missing effect, so with both unset only red_and_blue_blood is reported.
bool PlayerStickmanManager::ValidateRequiredComponents() {
    if (!red_and_blue_blood) {
        Log::error("PlayerStickmanManager: red_and_blue_blood particle effect null! Inspector'da atanmalı.");
        return false;
    }
    if (!single_blue_blood) {
        Log::error("PlayerStickmanManager: single_blue_blood particle effect null! Inspector'da atanmalı.");
        return false;
    }
    Log::info("PlayerStickmanManager: Tüm gerekli component'ler mevcut!");
    return true;
}

void PlayerStickmanManager::onStart() {
    if (!ValidateRequiredComponents()) {
        Log::error("PlayerStickmanManager: Gerekli component'ler eksik! Script devre dışı bırakılıyor.");
        // Leaving here also skips the lookups below, so blood_spawner and col stay empty.
        setEnabled(false);
        return;
    }
    // The blood spawner sits on the level builder's own object, so it is reached through the
    // builder's instance.
    if (ProceduralLevelGenerator* builder = ProceduralLevelGenerator::instance.get()) {
        blood_spawner = builder->object().getComponent<BloodSpawner>();
        if (!blood_spawner) Log::warning("PlayerStickmanManager: BloodSpawner bulunamadı!");
    } else {
        Log::warning("PlayerStickmanManager: ProceduralLevelGenerator.instance null!");
    }
    col = object().getComponent<engine::Collider>();
    if (!col) Log::warning("PlayerStickmanManager: Collider component bulunamadı!");
}

// Both kill paths leave the collider off; without this step a reused stickman would take no more
// contacts. The collider is looked up afresh, so this does not depend on col, which only the start
// step fills.
void PlayerStickmanManager::onEnable() {
    if (auto* c = object().getComponent<engine::Collider>())
        c->setEnabled(true);
    else
        Log::warning("PlayerStickmanManager: Collider component bulunamadı!");
    stickman_animator = object().getComponent<engine::AnimationController>();
    if (stickman_animator)
        stickman_animator->setBool("run", true);
    else
        Log::warning("PlayerStickmanManager: AnimationController component bulunamadı!");
}

void PlayerStickmanManager::onContactEnter(engine::Collider& other) {
    engine::SceneObject& o = other.object();
    // A red stickman without a parent is ignored: neither side dies.
    if (o.compareTag("red_stickman") && o.parent() && o.parent()->childCount() > 0) {
        destroyStickmen(&o);
    } else if (o.compareTag("obstacle")) {
        // With no crowd controller the hazard has no effect, and the stickman stays in the crowd.
        PlayerManager* crowd = PlayerManager::instance.get();
        if (!crowd) {
            Log::warning("PlayerStickmanManager: PlayerManager.instance null!");
            return;
        }
        // On the crowd controller, so that it outlives this stickman's return to the pool.
        if (crowd->object().activeInHierarchy()) crowd->startSequence(crowd->formatAfterObstacle());
        // Runs even when the crowd root is inactive; only the re-forming is skipped then.
        destroySelf();
    }
}

// The stickman holds its pool weakly, so lock() fails once the pool is gone; the stickman then
// stays where it is with its collider already off.
void PlayerStickmanManager::returnToPool() {
    if (auto pool = pool_blue_stickman.lock())
        pool->giveBack(engine::Ref<PlayerStickmanManager>(*this));
    else
        Log::warning("PlayerStickmanManager: Pool Blue Stickman null!");
}

void PlayerStickmanManager::destroySelf() {
    if (col) col->setEnabled(false);
    returnToPool();
    // The return keeps the world position, so this is where the stickman stood.
    if (blood_spawner)
        blood_spawner->getBlueBlood(object().position() + kBloodLift);
    else
        Log::warning("PlayerStickmanManager: Blood Spawner null!");
}

void PlayerStickmanManager::destroyStickmen(engine::SceneObject* redStickman) {
    if (!redStickman) {
        Log::warning("PlayerStickmanManager: destroyStickmen - RedStickman null!");
        return;
    }
    // Off before anything else, so this stickman cannot trade itself for a second red one.
    if (col) col->setEnabled(false);
    // Switched off first, so no other stickman of this contact pass hits the same red one.
    if (auto* redCol = redStickman->getComponent<engine::Collider>()) redCol->setEnabled(false);
    // The red stickman is destroyed outright, while this one is kept for reuse.
    if (engine::World* w = redStickman->world()) w->destroy(*redStickman);
    returnToPool();
    if (blood_spawner)
        blood_spawner->getRedBlueBlood(object().position() + kBloodLift);
    else
        Log::warning("PlayerStickmanManager: Blood Spawner null!");
}

}  // namespace game
