/*
 * Drives one level through play, win or loss using three flags, and gathers its statistics on the
 * way. StartNewLevel is the one entry into fresh play; CompleteLevel and FailLevel leave it, hand
 * the statistics to the progress keeper and start a timed sequence that leads back to
 * StartNewLevel. Loss reports can trigger FailLevel by themselves. The keeper is required for
 * starting a level, while the builder is optional and supplies only the loss limit.
 */
#include "game/flow/GameStateManager.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/flow/LevelProgressManager.h"
#include "game/level/ProceduralLevelGenerator.h"

namespace game {

using engine::Log;

namespace {

// Used for both outcomes, in seconds of game time.
constexpr float kNextLevelDelay = 2.0f;
constexpr int kLossLimitWithoutBuilder = 100;

// Whole seconds of play, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4); huge or
// non-finite times saturate instead of overflowing.
int wholeSeconds(float seconds) {
    return engine::roundToInt(static_cast<double>(seconds));
}

}  // namespace

void GameStateManager::onCreate() {
    // The first live instance stays. A later one marks itself before asking for its own
    // destruction, so that onStart, if it still runs, does not start a level on it.
    if (instance) {
        duplicate_ = true;
        if (engine::World* w = world()) w->destroy(object());
        return;
    }
    instance = *this;
}

void GameStateManager::onStart() {
    if (duplicate_) return;
    // References set in the scene win; the static instances only fill empty ones. The builder may
    // stay empty, since the check below asks for the keeper alone.
    if (!progressManager) progressManager = LevelProgressManager::instance;
    if (!levelGenerator) levelGenerator = ProceduralLevelGenerator::instance;
    if (ValidateRequiredComponents()) {
        StartNewLevel();
    } else {
        Log::error("GameStateManager: Gerekli component'ler eksik! Script devre dışı bırakılıyor.");
        setEnabled(false);
    }
}

bool GameStateManager::ValidateRequiredComponents() {
    if (!progressManager) {
        Log::error("GameStateManager: Progress Manager null! Inspector'da atanmalı veya instance bulunmalı.");
        return false;
    }
    Log::info("GameStateManager: Tüm gerekli component'ler mevcut!");
    return true;
}

void GameStateManager::onFrame() {
    // Computed from the start time each frame rather than summed up, so no rounding error builds
    // up, and the subtraction is done in double before narrowing. The value freezes once the level
    // ends or is paused, which leaves the final time for the statistics.
    if (isGameActive && !isLevelCompleted)
        levelPlayTime = static_cast<float>(engine::Time::time() - levelStartTime);
}

void GameStateManager::StartNewLevel() {
    if (!progressManager) {
        Log::error("GameStateManager: Progress Manager null! StartNewLevel iptal ediliyor.");
        return;
    }
    // All three flags are set together, so a level can start from a win, a loss or a pause. The
    // start time and the play time are reset as a pair; otherwise the old time would show until
    // the next frame.
    isGameOver = false;
    isGameActive = true;
    isLevelCompleted = false;
    levelStartTime = engine::Time::time();
    levelPlayTime = 0;
    stickmanLostThisLevel = 0;
    stickmanGainedThisLevel = 0;
    Log::info("Level {0} başlatıldı!", progressManager->GetCurrentLevel());
}

// The flags change before anything else, so a repeated call during the following work or the delay
// returns at once and the win is counted once.
void GameStateManager::CompleteLevel() {
    if (isLevelCompleted || !isGameActive) return;
    isGameActive = false;
    isLevelCompleted = true;
    // Statistics go in before the keeper completes the level, while its current level is still the
    // one just played.
    UpdateLevelStatistics(true);
    if (progressManager) {
        progressManager->CompleteLevel();
        Log::info("Level {0} başarıyla tamamlandı!",
                  engine::saturatingAdd(progressManager->GetCurrentLevel(), -1));
    } else {
        Log::warning("GameStateManager: Progress Manager null! Level tamamlama işlemi atlanıyor.");
    }
    startSequence(StartNextLevelAfterDelay(kNextLevelDelay));
}

// Mirrors the win, with the game-over flag as its guard. The log uses the keeper's level as it
// stands, without the correction made after a win.
void GameStateManager::FailLevel() {
    if (isGameOver || !isGameActive) return;
    isGameOver = true;
    isGameActive = false;
    UpdateLevelStatistics(false);
    if (progressManager) {
        progressManager->FailLevel();
        Log::info("Level {0} başarısız! Tekrar deneniyor.", progressManager->GetCurrentLevel());
    } else {
        Log::warning("GameStateManager: Progress Manager null! Level başarısızlık işlemi atlanıyor.");
    }
    startSequence(RestartLevelAfterDelay(kNextLevelDelay));
}

void GameStateManager::UpdateLevelStatistics(bool levelWon) {
    if (!progressManager) {
        Log::warning("GameStateManager: Progress Manager null! İstatistikler güncellenemiyor.");
        return;
    }
    // Losses and gains are passed as the totals of this level, not as changes since an earlier
    // call, so this must run once per level end.
    progressManager->UpdateGameStats(stickmanLostThisLevel, stickmanGainedThisLevel, levelWon);
    progressManager->UpdatePlayTime(wholeSeconds(levelPlayTime));
}

void GameStateManager::OnStickmanLost() {
    stickmanLostThisLevel = engine::saturatingAdd(stickmanLostThisLevel, 1);
    Log::info("Stickman kaybedildi! Toplam kayıp: {0}", stickmanLostThisLevel);
    // The limit itself already fails the level: with 100, the 100th report does it. Later reports
    // still raise the count, but FailLevel then returns early.
    if (stickmanLostThisLevel >= GetMaxStickmanCount()) FailLevel();
}

void GameStateManager::OnStickmanGained(int count) {
    stickmanGainedThisLevel = engine::saturatingAdd(stickmanGainedThisLevel, count);
    Log::info("Stickman kazanıldı! Toplam kazanım: {0}", stickmanGainedThisLevel);
}

// Read at each call: the builder, the gate pairs and the enemy areas move the range while the
// level is set up.
int GameStateManager::GetMaxStickmanCount() const {
    return levelGenerator ? levelGenerator->max_stickman_possible : kLossLimitWithoutBuilder;
}

void GameStateManager::PauseGame() {
    // Outside play this does nothing, so the delay after a win or a loss cannot be frozen from
    // here.
    if (!isGameActive) return;
    isGameActive = false;
    engine::Time::setTimeScale(0);
    Log::info("Oyun duraklatıldı");
}

void GameStateManager::ResumeGame() {
    // A pause and a finished level both have isGameActive false; the other two flags tell them
    // apart and keep a finished level from being revived.
    if (isGameActive || isLevelCompleted || isGameOver) return;
    isGameActive = true;
    engine::Time::setTimeScale(1);
    Log::info("Oyun devam ediyor");
}

void GameStateManager::RestartGame() {
    if (!progressManager) {
        Log::error("GameStateManager: Progress Manager null! RestartGame iptal ediliyor.");
        return;
    }
    // A restart may come from a pause, which left the time scale at 0, and StartNewLevel does not
    // touch the scale.
    engine::Time::setTimeScale(1);
    progressManager->ResetProgress();
    StartNewLevel();
}

void GameStateManager::GoToLevel(int levelNumber) {
    if (!progressManager) {
        Log::error("GameStateManager: Progress Manager null! GoToLevel iptal ediliyor.");
        return;
    }
    progressManager->GoToLevel(levelNumber);
    StartNewLevel();
}

engine::Sequence GameStateManager::StartNextLevelAfterDelay(float delay) {
    // The wait follows game time, and StartNewLevel then checks the keeper again, as it may have
    // gone in the meantime.
    co_await engine::waitSeconds(delay);
    StartNewLevel();
}

// The loss waits exactly as the win does.
engine::Sequence GameStateManager::RestartLevelAfterDelay(float delay) {
    // Hands back the other sequence instead of awaiting it, so this function is a plain call and
    // not a coroutine of its own.
    return StartNextLevelAfterDelay(delay);
}

int GameStateManager::GetCurrentLevel() const {
    return progressManager ? progressManager->GetCurrentLevel() : 1;
}

int GameStateManager::GetHighestLevelReached() const {
    return progressManager ? progressManager->GetHighestLevelReached() : 1;
}

std::vector<engine::DevCommand> GameStateManager::devCommands() {
    return {{"Complete Level", [this] { CompleteLevelManual(); }},
            {"Fail Level", [this] { FailLevelManual(); }},
            {"Start New Level", [this] { StartNewLevelManual(); }},
            {"Pause Game", [this] { PauseGameManual(); }},
            {"Resume Game", [this] { ResumeGameManual(); }},
            {"Restart Game", [this] { RestartGameManual(); }},
            {"Go To Level 1", [this] { GoToLevel1Manual(); }},
            {"Go To Level 100", [this] { GoToLevel100Manual(); }},
            {"Go To Level 500", [this] { GoToLevel500Manual(); }},
            {"Go To Level 1000", [this] { GoToLevel1000Manual(); }}};
}

}  // namespace game
