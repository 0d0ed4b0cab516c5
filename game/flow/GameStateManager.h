// GameStateManager: the game state of the level scene. It knows whether a level is in play, won
// or lost, counts the level's losses, gains and play time on the game clock, hands them to the
// progress keeper when the level ends, and starts fresh statistics 2 s of game time later. It
// fails the level when its loss count reaches the builder's max_stickman_possible (100 without
// a builder).
//
// One lives in each level scene and goes with it; the first one claims `instance`, a later one
// destroys its own object at creation. Loss and gain reports are counted in any state; the win
// and the loss act only while a level is in play.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace game {

class LevelProgressManager;
class ProceduralLevelGenerator;

class GameStateManager : public engine::Component {
  public:
    // The scene's game state; claimed when it holds no live one, never cleared, so after a
    // scene load it reads as missing until the new scene's game state is created.
    static inline engine::Ref<GameStateManager> instance;

    // Settings ("Level Progress"); when left empty they are taken from the instances at start.
    engine::Ref<LevelProgressManager> progressManager;
    // Used only for the loss limit.
    engine::Ref<ProceduralLevelGenerator> levelGenerator;

    // Fresh flags and statistics; the play clock starts now. Needs a live keeper.
    void StartNewLevel();
    // The win; a second call, or a call while paused, lost or idle, changes nothing.
    void CompleteLevel();
    // The loss; does nothing unless a level is in play.
    void FailLevel();
    // One short resize; fails the level when the count reaches the loss limit.
    void OnStickmanLost();
    // Any count, negative included, is added as it is.
    void OnStickmanGained(int count);
    void OnReachedFinishLine() { CompleteLevel(); }
    // Stops the game clock (time scale 0) while a level is in play.
    void PauseGame();
    // Only from idle or paused, never after a win or a loss.
    void ResumeGame();
    // Progress back to level 1, then fresh statistics.
    void RestartGame();
    // The keeper refuses numbers below 1; the statistics restart either way.
    void GoToLevel(int levelNumber);

    bool IsGameActive() const { return isGameActive; }
    bool IsLevelCompleted() const { return isLevelCompleted; }
    bool IsGameOver() const { return isGameOver; }
    float GetLevelPlayTime() const { return levelPlayTime; }
    int GetStickmanLost() const { return stickmanLostThisLevel; }
    int GetStickmanGained() const { return stickmanGainedThisLevel; }
    // The keeper's levels, 1 without a keeper or record.
    int GetCurrentLevel() const;
    int GetHighestLevelReached() const;

    // Developer commands.
    void CompleteLevelManual() { CompleteLevel(); }
    void FailLevelManual() { FailLevel(); }
    void StartNewLevelManual() { StartNewLevel(); }
    void PauseGameManual() { PauseGame(); }
    void ResumeGameManual() { ResumeGame(); }
    void RestartGameManual() { RestartGame(); }
    void GoToLevel1Manual() { GoToLevel(1); }
    void GoToLevel100Manual() { GoToLevel(100); }
    void GoToLevel500Manual() { GoToLevel(500); }
    void GoToLevel1000Manual() { GoToLevel(1000); }
    std::vector<engine::DevCommand> devCommands() override;

  protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    bool ValidateRequiredComponents();
    void UpdateLevelStatistics(bool levelWon);
    int GetMaxStickmanCount() const;
    engine::Sequence StartNextLevelAfterDelay(float delay);
    engine::Sequence RestartLevelAfterDelay(float delay);

    bool isGameActive = false;
    bool isLevelCompleted = false;
    bool isGameOver = false;
    int stickmanLostThisLevel = 0;
    int stickmanGainedThisLevel = 0;
    // Game clock when the statistics started (the clock is kept in double).
    double levelStartTime = 0;
    float levelPlayTime = 0;
    // A later game state that removed itself: it takes part in nothing.
    bool duplicate_ = false;
};

}  // namespace game
