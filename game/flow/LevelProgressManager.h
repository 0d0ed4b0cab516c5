// LevelProgressManager: the progress keeper. It holds the player's progress record, keeps it in
// "levelProgress.json" in the persistent data directory (read at creation, written whole after
// every change, every autoSaveInterval seconds of game clock and on the application's pause,
// focus loss and quit), advances the level on a win and has the level builder load the
// current level: at its start, then at every later load of the level scene, and at each level
// change. It asks the scene's builder of the moment.
//
// One keeper lives per run: the first one claims `instance` and survives scene loads; a later
// one destroys its own object at creation and stays inert, leaving the first one its place in
// the new scene's start order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/io/Files.h"

namespace game {

class ProceduralLevelGenerator;

// The progress record, written to the progress file in this field order.
struct LevelProgress {
    int currentLevel = 1;
    int highestLevelReached = 1;
    engine::DateTime lastPlayed;
    int totalPlayTime = 0;
    int totalStickmanLost = 0;
    int totalStickmanGained = 0;
    int gamesPlayed = 0;
    int gamesWon = 0;

    template <class V>
    void describe(V& v) {
        v("currentLevel", currentLevel);
        v("highestLevelReached", highestLevelReached);
        v("lastPlayed", lastPlayed);
        v("totalPlayTime", totalPlayTime);
        v("totalStickmanLost", totalStickmanLost);
        v("totalStickmanGained", totalStickmanGained);
        v("gamesPlayed", gamesPlayed);
        v("gamesWon", gamesWon);
    }
};

class LevelProgressManager : public engine::Component {
  public:
    static constexpr const char* kFileName = "levelProgress.json";

    // The keeper of this run; claimed when it holds no live keeper, never cleared.
    static inline engine::Ref<LevelProgressManager> instance;

    // Settings ("Progress Settings").
    bool autoSave = true;
    // Game-clock seconds that must be exceeded between two periodic saves.
    float autoSaveInterval = 30.0f;

    // Stamps lastPlayed and hands the whole record to the background writer, so no frame waits
    // for the disk. The line that tells how the write went ("Level progress kaydedildi" with
    // the level of this save, or the error) comes when it has finished, at the start of a
    // later frame; pause, focus loss and quit wait for it. A newer save made before the
    // writer began replaces the older text, and both lines follow the newer write's outcome.
    // After a failed write the record keeps its changes and the next save writes them.
    void SaveProgress();
    void LoadCurrentLevel();
    // Won: current level + 1 (highest follows), save, load the new level.
    void CompleteLevel();
    // Lost: one more game played, save, load the same level again.
    void FailLevel();
    // Numbers below 1 are refused with a warning; there is no upper bound.
    void GoToLevel(int levelNumber);
    void UpdateGameStats(int stickmanLost, int stickmanGained, bool levelWon);
    void UpdatePlayTime(int seconds);
    // Level 1 with zero totals, in the same record, saved; the builder loads level 1.
    void ResetProgress();

    // The record itself, not a copy (none only when creation stopped early). A reload replaces
    // it: holders of the old one keep a detached record.
    std::shared_ptr<LevelProgress> GetProgress() const { return progress; }
    // 1 without a record.
    int GetCurrentLevel() const;
    int GetHighestLevelReached() const;

    // Developer commands. LoadProgressManual is also how other components reload the file.
    void SaveProgressManual() { SaveProgress(); }
    void LoadProgressManual() { LoadProgress(); }
    void ResetProgressManual() { ResetProgress(); }
    void GoToLevel1() { GoToLevel(1); }
    void GoToLevel100() { GoToLevel(100); }
    void GoToLevel500() { GoToLevel(500); }
    void GoToLevel1000() { GoToLevel(1000); }
    std::vector<engine::DevCommand> devCommands() override;

    void onPause(bool paused) override;
    void onFocus(bool focused) override;
    void onQuit() override;

  protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    class SceneStartSlot;

    // A later load of the level scene, at the start slot of the keeper it brought.
    void startInScene(const engine::Ref<ProceduralLevelGenerator>& builder);
    // Missing file: the default record, written at once. Unreadable file (not a regular file,
    // over the size limit, malformed, not a record, lacking any member of the record), or a
    // path that cannot even be looked at: the error, the file set aside beside itself and the
    // default record written in its place. A file that cannot be set aside is logged so and
    // kept: the default record then stays in memory until a save can move the file aside.
    void LoadProgress();
    void CreateDefaultProgress();
    bool ValidateRequiredComponents();
    // The builder held while it lives, else the scene's builder now; none without one.
    ProceduralLevelGenerator* liveBuilder();
    void requestLevelLoad(int levelNumber);

    std::shared_ptr<LevelProgress> progress;
    std::string progressFilePath;
    // Game clock at the last periodic save (the clock is kept in double).
    double lastSaveTime = 0;
    engine::Ref<ProceduralLevelGenerator> levelGenerator;
    // The builder the keeper last had build its level at the start of a scene.
    engine::Ref<ProceduralLevelGenerator> loadedFor_;
    // A later keeper that removed itself: it takes part in nothing.
    bool duplicate_ = false;
    // Set while an unreadable progress file could not be set aside (why, for the log): it is
    // then not overwritten, and each save first tries again to move it aside.
    std::string unreadableKept_;
};

}  // namespace game
