#include "game/crowd/EnemyManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/present/AnimationController.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/TextLabel.h"
#include "game/level/ProceduralLevelGenerator.h"

using engine::Log;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace game {

namespace {

// Not of unit length on purpose: normalised it is a turn of 179.36 degrees about the up axis,
// which is the way the red stickmen face.
constexpr Quat kEnemyFacing{0, 180, 0, 1};

}  // namespace

bool EnemyManager::liveAndActive() const {
    return object().activeInHierarchy() && !object().destroyPending();
}

SceneObject& EnemyManager::copyEnemyStickman() {
    SceneObject& group = object();
    return world()->copy(*enemy_stickman, group.position(), kEnemyFacing, &group);
}

void EnemyManager::showCount() {
    if (engine::TextLabel* label = enemy_stickman_counter.get())
        label->text = std::to_string(num_enemy_stickman);
}

void EnemyManager::initializeEnemyArea(int random_min_num, int random_max_num) {
    Log::info("EnemyManager: initializeEnemyArea başladı - Min: {0}, Max: {1}", random_min_num,
              random_max_num);
    if (!enemy_stickman) {
        Log::error("EnemyManager: enemy_stickman template null! Inspector'da atanmalı!");
        return;
    }
    // An empty or reversed range draws its lower end (the shared random rule).
    long long r = engine::Random::range(random_min_num, random_max_num);
    long long wanted = std::max(r - 10, 20LL);
    // Made in one loop within one frame: whatever range reaches the area, the count is bounded.
    if (wanted > kMaxEnemiesPerArea) {
        Log::warning("EnemyManager: {0} enemy stickman çok fazla, {1} ile sınırlandı", wanted,
                     kMaxEnemiesPerArea);
        wanted = kMaxEnemiesPerArea;
    }
    const int n = static_cast<int>(wanted);
    Log::info("EnemyManager: {0} enemy stickman spawn edilecek", n);

    if (ProceduralLevelGenerator* builder = ProceduralLevelGenerator::instance.get()) {
        // No floor (the range may go below zero), but saturating: a range read from a level
        // file can sit at the edge of int.
        builder->max_stickman_possible = engine::saturatingSub(builder->max_stickman_possible, n);
        builder->min_stickman_possible = engine::saturatingSub(builder->min_stickman_possible, n);
    } else {
        Log::warning("EnemyManager: ProceduralLevelGenerator bulunamadı!");
    }

    for (int k = 1; k <= n; ++k) {
        SceneObject& copy = copyEnemyStickman();
        Log::info("EnemyManager: Enemy {0} spawn edildi: {1}", k, copy.name());
    }

    num_enemy_stickman = object().childCount();
    if (enemy_stickman_counter)
        showCount();
    else
        Log::warning("EnemyManager: enemy_stickman_counter null! Inspector'da atanmalı!");
    formatEnemyStickMan();
    attack = false;

    SceneObject* area = object().parent();
    if (area && area->childCount() > 0) {
        SceneObject* visual = area->child(0);
        enemy_zone_animator = visual->getComponent<engine::AnimationController>();
        enemy_zone_sprite = visual->getComponent<engine::SpriteRenderer>();
    }
}

void EnemyManager::formatEnemyStickMan() {
    if (!liveAndActive()) return;
    SceneObject& group = object();
    // Child 0 stays at the centre; the rest spiral out with the square root of their index.
    for (int i = 1; i < num_enemy_stickman && i < group.childCount(); ++i) {
        SceneObject* enemy = group.child(i);
        if (!enemy) continue;
        float dist = distance_factor * std::sqrt(static_cast<float>(i));
        float angle = radius * static_cast<float>(i);
        enemy->setLocalPosition({dist * std::cos(angle), 0, dist * std::sin(angle)});
    }
}

void EnemyManager::startAttack(const engine::Ref<SceneObject>& player_stickman) {
    if (!liveAndActive()) {
        Log::warning("EnemyManager: Obje destroy edilmiş veya deaktif, startAttack atlanıyor!");
        return;
    }
    SceneObject* crowd = player_stickman.get();
    if (!crowd) {
        Log::warning("EnemyManager: Player stickman null, startAttack atlanıyor!");
        return;
    }
    SceneObject& group = object();
    Log::info("EnemyManager: startAttack başladı - Player: {0}, Enemy Count: {1}", crowd->name(),
              group.childCount());
    attack = true;
    player = player_stickman;

    for (int i = 0; i < group.childCount(); ++i) {
        SceneObject* enemy = group.child(i);
        if (!enemy) continue;
        if (auto* animator = enemy->getComponent<engine::AnimationController>()) {
            animator->setBool("run", true);
            Log::info("EnemyManager: Enemy {0} run animasyonu başlatıldı", i);
        } else {
            Log::warning("EnemyManager: Enemy {0} animator bulunamadı!", i);
        }
    }
    if (SceneObject* container = crowd->child(1))
        Log::info("EnemyManager: VS savaşı başladı! {0} enemy vs {1} player", group.childCount(),
                  container->childCount());
    else
        Log::warning("EnemyManager: Player stickman child bulunamadı!");
}

void EnemyManager::onFrame() {
    if (!attack || num_enemy_stickman < 1) return;
    SceneObject* crowd = player.get();
    if (!crowd) {
        Log::warning("EnemyManager: Player referansı null, saldırı durduruluyor!");
        attack = false;
        return;
    }
    SceneObject& group = object();
    num_enemy_stickman = group.childCount();
    showCount();
    if (num_enemy_stickman == 0) return;

    const float dt = engine::Time::deltaTime();
    // One facing for the whole group, taken from its centre; a crowd standing exactly over the
    // centre gives a zero direction, which looks along the identity.
    // Normalised once here rather than in every interpolation.
    const Quat facingUnit = Quat::lookRotation(crowd->position() - group.position(), Vec3::up()).normalized();
    SceneObject* container = crowd->child(1);
    SceneObject* target = container && container->childCount() > 0 ? container->child(0) : nullptr;

    // Written straight into the group's space, taken once: the group and the crowd's first
    // stickman stay where they are meanwhile.
    const engine::LocalSpace space(&group);
    engine::TurnTowards turning(space, facingUnit, 3 * dt);
    const Vec3 to = target ? target->position() : Vec3{};
    for (int i = 0; i < group.childCount() && i < num_enemy_stickman; ++i) {
        SceneObject* enemy = group.child(i);
        if (!enemy) continue;
        turning.apply(*enemy);
        if (!target) continue;
        Vec3 from = enemy->position();
        float rate = Vec3::distance(from, to) < 1.5f ? 2.0f : 1.0f;
        enemy->setPositionIn(space, Vec3::lerp(from, to, rate * dt));
    }
}

engine::Sequence EnemyManager::disableEnemyArea() {
    Log::info("EnemyManager: disableEnemyArea başladı!");
    attack = false;
    if (engine::AnimationController* animator = enemy_zone_animator.get()) {
        animator->setEnabled(false);
        Log::info("EnemyManager: enemy_zone_animator disabled!");
    } else {
        Log::warning("EnemyManager: enemy_zone_animator null!");
    }

    if (SceneObject* area = object().parent()) {
        if (area->childCount() >= 2) {
            if (SceneObject* hidden = area->child(1)) hidden->setActive(false);
            Log::info("EnemyManager: Child 1 deactivated!");
        } else {
            Log::warning("EnemyManager: Parent'ta yeterli child yok!");
        }
        if (SceneObject* visual = area->child(0)) {
            auto& tweens = world()->service<engine::TweenService>();
            if (engine::SpriteRenderer* sprite = enemy_zone_sprite.get()) {
                tweens.fadeSprite(*sprite, enemy_zone_target_color, 1.0f);
                Log::info("EnemyManager: enemy_zone_sprite color değiştirildi!");
            } else {
                Log::warning("EnemyManager: enemy_zone_sprite null!");
            }
            tweens.scaleTo(*visual, 0.8f, 1.0f);
            Log::info("EnemyManager: Child 0 scale değiştirildi!");
        }
    } else {
        Log::warning("EnemyManager: Enemy grubunun parent'ı null!");
    }

    // Real time: a beaten area goes away even while the game is paused. If this group is
    // destroyed meanwhile (the level's clear-down), the sequence ends with it, since it is
    // this component's own member.
    co_await engine::waitRealSeconds(1.3);

    if (SceneObject* area = object().parent()) {
        Log::info("EnemyManager: Parent obje destroy ediliyor!");
        world()->destroy(*area);
    } else {
        Log::warning("EnemyManager: Parent zaten null, destroy edilemiyor!");
    }
    Log::info("EnemyManager: disableEnemyArea tamamlandı!");
}

void EnemyManager::SpawnEnemy() {
    if (!liveAndActive()) {
        Log::warning("EnemyManager: Component destroy edilmiş veya deaktif, SpawnEnemy iptal edildi!");
        return;
    }
    if (!enemy_stickman) {
        Log::error("EnemyManager: enemy_stickman template null! Inspector'da atanmalı!");
        return;
    }
    Log::info("EnemyManager: Yeni enemy spawn ediliyor - Mevcut sayı: {0}", object().childCount());
    copyEnemyStickman();
    num_enemy_stickman = object().childCount();
    showCount();
    formatEnemyStickMan();
    Log::info("EnemyManager: Enemy spawn edildi - Yeni sayı: {0}", num_enemy_stickman);
}

void EnemyManager::SetEnemyCount(int count) {
    num_enemy_stickman = count;
    showCount();
    Log::info("EnemyManager: Enemy sayısı {0} olarak ayarlandı", count);
}

}  // namespace game
