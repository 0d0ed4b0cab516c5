// LevelStateManager: keeps one snapshot of a level in play (player position, crowd size, level,
// road scale, losing flag) as the preference "CurrentLevelState", in compact JSON, and reads it
// back. Nothing in the game calls it; its operations are for calls wired up in a scene.
//
// One lives per run: the first one claims Instance() and survives scene loads; a later one
// destroys its own object at creation and stays inert.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/io/Result.h"

namespace game {

class LevelStateManager : public engine::Component {
  public:
    struct LevelState {
        engine::Vec3 playerPosition;
        int currentStickmanCount = 0;
        int currentLevel = 0;
        float roadScale = 0;
        bool wasLosing = false;

        template <class V>
        void describe(V& v) {
            v("playerPosition", playerPosition);
            v("currentStickmanCount", currentStickmanCount);
            v("currentLevel", currentLevel);
            v("roadScale", roadScale);
            v("wasLosing", wasLosing);
        }
    };
    using StateRef = std::shared_ptr<LevelState>;

    // The keeper of this run; missing before the first one is created.
    static const engine::Ref<LevelStateManager>& Instance() { return instance_; }

    // The new snapshot becomes the record in memory, is stored and the store flushed at once.
    // A snapshot that cannot be written (a non-finite number) is refused with an error; the
    // stored snapshot and the record in memory stay as they were.
    void SaveLevelState(const engine::Vec3& playerPos, int stickmanCount, int level, float roadScale,
                        bool losing);
    // The stored snapshot as a new record in memory, or none (with a warning) when nothing is
    // stored. A stored text that is not a record fails with its message, logs nothing and keeps
    // the record in memory.
    engine::Result<StateRef> LoadLevelState();
    // Deletes the entry (not flushed) and forgets the record in memory.
    void ClearLevelState();
    bool HasLevelState() const;
    // The record in memory itself, or none.
    StateRef GetCurrentLevelState() const { return currentLevelState; }
    // Logs the record in memory, not the stored one.
    void PrintCurrentLevelState();
    std::vector<engine::DevCommand> devCommands() override;

  protected:
    void onCreate() override;

  private:
    static constexpr const char* LEVEL_STATE_KEY = "CurrentLevelState";
    static inline engine::Ref<LevelStateManager> instance_;

    StateRef currentLevelState;
};

}  // namespace game
