/*
 * Drives an enemy area through its life as a chain of steps: the opening wait places the area,
 * placing it starts the filling, the end of the filling starts the VS phase, and the end of that
 * phase removes the area. The steps share the refs to the tracked area and its group instead of
 * passing them on, so clearing those refs also ends a filling under way. Only a phase started by
 * hand is kept in a handle.
 */
#include "game/crowd/EnemyVSManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "game/crowd/EnemyManager.h"
#include "game/crowd/PlayerManager.h"
#include "game/level/ObstacleTypes.h"
#include "game/level/ProceduralLevelGenerator.h"

using engine::Log;
using engine::SceneObject;
using engine::Vec3;

namespace game {

namespace {

constexpr double kFirstAreaDelay = 3.0;
// Ahead of the crowd's start, along the road.
constexpr float kFallbackAhead = 20.0f;

}  // namespace

void EnemyVSManager::onCreate() {
    Log::info("EnemyVSManager: Başlatıldı!");
    if (!levelGenerator) levelGenerator = ProceduralLevelGenerator::instance;
    if (!playerManager) playerManager = world()->findComponent<PlayerManager>();
    // A template set in the scene wins over the resource. A failed load is only logged here;
    // SpawnEnemyArea checks the template again before copying it.
    if (!enemyAreaTemplate) {
        enemyAreaTemplate = engine::Resources::load(kEnemyAreaPath);
        if (enemyAreaTemplate)
            Log::info("EnemyVSManager: Enemy Area template Resources'tan yüklendi!");
        else
            Log::error(
                "EnemyVSManager: Enemy Area template yüklenemedi! Template "
                "Resources/Prefabs/Enemy Area konumunda olmalı!");
    }
}

void EnemyVSManager::onStart() {
    Log::info("EnemyVSManager: Start metodu başladı!");
    startSequence(DelayedEnemyAreaSpawn());
}

engine::Sequence EnemyVSManager::DelayedEnemyAreaSpawn() {
    Log::info("EnemyVSManager: Enemy Area spawn için bekleniyor...");
    co_await engine::waitSeconds(kFirstAreaDelay);
    SpawnEnemyArea();
}

Vec3 EnemyVSManager::GetRandomSpawnPosition() {
    if (!enemySpawnPoints.empty()) {
        // The upper bound is exclusive, so three points give an index of 0, 1 or 2.
        int i = engine::Random::range(0, static_cast<int>(enemySpawnPoints.size()));
        if (SceneObject* point = enemySpawnPoints[static_cast<std::size_t>(i)].get())
            return point->position();
    }
    // Without a builder the crowd's start counts as z = 0. With a start at z = 5 the area lands at
    // z = 25, in the middle of the road at x = 0.
    float z = 0;
    if (ProceduralLevelGenerator* builder = levelGenerator.get()) z = builder->player_pos.z;
    return Vec3{0, 0, z + kFallbackAhead};
}

void EnemyVSManager::SpawnEnemyArea() {
    if (!enemyAreaTemplate) {
        Log::error("EnemyVSManager: Enemy Area template bulunamadı!");
        return;
    }
    Vec3 pos = GetRandomSpawnPosition();
    Log::info("EnemyVSManager: Enemy Area spawn ediliyor - Position: {0}", pos);
    SceneObject& area = world()->copy(*enemyAreaTemplate, pos, engine::Quat::identity());
    currentEnemyArea = area;
    // The group sits below the area's root, so the search has to include children.
    currentEnemyManager = area.getComponentInChildren<EnemyManager>();
    if (currentEnemyManager) {
        Log::info("EnemyVSManager: EnemyManager bulundu!");
        startSequence(SpawnEnemies());
    } else {
        Log::error("EnemyVSManager: EnemyManager bulunamadı!");
    }
    Log::info("EnemyVSManager: Enemy Area başarıyla oluşturuldu!");
}

engine::Sequence EnemyVSManager::SpawnEnemies() {
    if (!currentEnemyManager) {
        Log::error("EnemyVSManager: EnemyManager bulunamadı, enemy spawn edilemiyor!");
        co_return;
    }
    Log::info("EnemyVSManager: {0} enemy spawn ediliyor...", maxEnemiesPerArea);
    // Each pass adds one stickman and then waits, so the default 20 at 2 s each take about 40 s
    // before the VS phase starts.
    for (int i = 0; i < maxEnemiesPerArea; ++i) {
        // Read afresh each time: a newer area takes over the filling, and a beaten or removed
        // group ends it.
        EnemyManager* enemies = currentEnemyManager.get();
        if (!enemies || !enemies->object().activeInHierarchy()) {
            Log::warning("EnemyVSManager: EnemyManager destroy edilmiş, enemy spawn iptal edildi!");
            co_return;
        }
        enemies->SpawnEnemy();
        co_await engine::waitSeconds(enemySpawnDelay);
    }
    Log::info("EnemyVSManager: Tüm enemy'ler spawn edildi!");
    startSequence(StartVSSystem());
}

engine::Sequence EnemyVSManager::StartVSSystem() {
    Log::info("EnemyVSManager: VS sistemi başlatılıyor...");
    co_await engine::waitSeconds(vsStartDelay);

    isVSActive = true;
    Log::info("EnemyVSManager: VS sistemi aktif!");
    if (PlayerManager* crowd = playerManager.get()) {
        crowd->attack = true;
        Log::info("EnemyVSManager: Player attack modu aktif edildi!");
    }
    co_await engine::waitSeconds(vsDuration);

    isVSActive = false;
    Log::info("EnemyVSManager: VS sistemi deaktif!");
    if (PlayerManager* crowd = playerManager.get()) {
        crowd->attack = false;
        Log::info("EnemyVSManager: Player attack modu deaktif edildi!");
    }
    CleanupEnemyArea();
}

void EnemyVSManager::StartVSManually() {
    // The old phase must be stopped before its handle is replaced, since the handle is the means
    // by which StopVS reaches it.
    vsSequence.stop();
    vsSequence = startSequence(StartVSSystem());
    Log::info("EnemyVSManager: VS sistemi manuel olarak başlatıldı!");
}

void EnemyVSManager::StopVS() {
    vsSequence.stop();
    vsSequence = {};
    isVSActive = false;
    Log::info("EnemyVSManager: VS sistemi durduruldu!");
}

void EnemyVSManager::CleanupEnemyArea() {
    SceneObject* area = currentEnemyArea.get();
    if (!area) return;
    Log::info("EnemyVSManager: Enemy Area temizleniyor...");
    world()->destroy(*area);
    // Clearing both refs makes the enemy count read 0 at once, turns a second cleanup into a no-op
    // and lets a filling that still waits end at its next wake-up.
    currentEnemyArea.reset();
    currentEnemyManager.reset();
}

void EnemyVSManager::OnLevelRestart() {
    Log::info("EnemyVSManager: Level yeniden başlatıldı!");
    // Cleared first, so that a filling from the old level finds no group. With the default 2 s
    // between stickmen it wakes and ends before the new area appears after 3 s.
    CleanupEnemyArea();
    StopVS();
    startSequence(DelayedEnemyAreaSpawn());
}

int EnemyVSManager::GetEnemyCount() const {
    const EnemyManager* enemies = currentEnemyManager.get();
    return enemies ? enemies->GetEnemyCount() : 0;
}

std::vector<engine::DevCommand> EnemyVSManager::devCommands() {
    return {{"Spawn Enemy Area", [this] { DebugSpawnEnemyArea(); }},
            {"Start VS System", [this] { DebugStartVS(); }},
            {"Stop VS System", [this] { DebugStopVS(); }},
            {"Cleanup Enemy Area", [this] { DebugCleanup(); }}};
}

}  // namespace game
