// EnemyVSManager: the timed enemy spawner. Optional scene data that no other component refers to.
// 3 s of game time after its start it copies the enemy area template at a spawn point, adds red
// stickmen to the copy's group one at a time, and then runs the VS phase: after a short delay it
// sets the crowd controller's `attack` and its own `isVSActive`, clears both after a set time and
// removes the area. Developer commands place an area, start and stop the VS phase and remove the
// area by hand.
//
// An area placed here is not filled from the stickman range (the range stays as it is, the
// group holds only what the template holds until the spawner adds to it) and is not a level
// element, so the level's clear-down leaves it in place. Only the area placed last is tracked.
//
// Every sequence runs on this component and waits game time: they pause at time scale 0 and end
// when this object is switched off or destroyed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

namespace game {

class EnemyManager;
class PlayerManager;
class ProceduralLevelGenerator;

class EnemyVSManager : public engine::Component {
  public:
    // --- Scene settings: "Enemy Area Settings" ----------------------------------------
    // Filled from "Prefabs/Enemy Area" at creation when left empty.
    engine::Ref<engine::SceneObject> enemyAreaTemplate;
    // One is drawn per area; a missing point drawn falls back to 20 units ahead of the crowd's
    // start.
    std::vector<engine::Ref<engine::SceneObject>> enemySpawnPoints;
    // Game seconds after each added red stickman, the last one included.
    float enemySpawnDelay = 2.0f;
    // Red stickmen added to each area; 0 or less adds none and goes straight to the VS phase.
    int maxEnemiesPerArea = 20;

    // --- Scene settings: "VS System Settings" -----------------------------------------
    float vsStartDelay = 1.0f;
    float vsDuration = 10.0f;
    bool isVSActive = false;

    // --- Scene settings: "References" -------------------------------------------------
    // Each filled at creation when empty: the builder's instance (none when no builder exists
    // yet), the first crowd controller a scene search finds.
    engine::Ref<ProceduralLevelGenerator> levelGenerator;
    engine::Ref<PlayerManager> playerManager;

    // Places a new area and starts filling it; an area placed earlier stays in the scene,
    // untracked.
    void SpawnEnemyArea();
    // Stops the phase kept from an earlier call (not one that a filling started) and starts a
    // new one.
    void StartVSManually();
    // Stops the kept phase and clears `isVSActive`; the crowd's `attack` is left as it is.
    void StopVS();
    void OnLevelRestart();
    bool IsVSActive() const { return isVSActive; }
    // Red stickmen of the tracked area's group; 0 when there is none.
    int GetEnemyCount() const;

    void DebugSpawnEnemyArea() { SpawnEnemyArea(); }
    void DebugStartVS() { StartVSManually(); }
    void DebugStopVS() { StopVS(); }
    void DebugCleanup() { CleanupEnemyArea(); }
    std::vector<engine::DevCommand> devCommands() override;

    const engine::Ref<engine::SceneObject>& trackedEnemyArea() const { return currentEnemyArea; }
    const engine::Ref<EnemyManager>& trackedEnemyManager() const { return currentEnemyManager; }
    bool manualVSRunning() const { return vsSequence.running(); }

  protected:
    void onCreate() override;
    void onStart() override;

  private:
    void CleanupEnemyArea();
    engine::Vec3 GetRandomSpawnPosition();
    engine::Sequence DelayedEnemyAreaSpawn();
    engine::Sequence SpawnEnemies();
    engine::Sequence StartVSSystem();

    engine::Ref<engine::SceneObject> currentEnemyArea;
    engine::Ref<EnemyManager> currentEnemyManager;
    engine::SequenceHandle vsSequence;
};

}  // namespace game
