// LevelSystemManager: the level system console. It wires the level system's components
// together and carries the developer commands that drive them.
//
// With autoSetup on, its creation step fills each missing reference: the level file generator,
// the navigation screen, the self-check component, the progress keeper and the game state are
// taken from a scene search, and each one the scene lacks is added to this object with its own
// defaults (its creation runs during the add, its start before its first frame); the builder is
// taken from its static instance only, so a builder created later is seen only when the setup
// runs again. A progress keeper added here keeps this object, with everything on it, across
// scene loads. The start check fails only when the file generator, the builder and the screen
// are all missing; the console then switches itself off and starts neither start sequence, but
// its developer commands still work.
//
// Each developer command uses its reference as it stands (no lookup, no setup) and logs an
// error and does nothing else while that reference is missing. Generation runs whole inside the
// call that asks for it; the start sequences wait in game time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace game {

class GameStateManager;
class JsonLevelGenerator;
class LevelProgressManager;
class LevelSystemTester;
class LevelUIManager;
class ProceduralLevelGenerator;

class LevelSystemManager : public engine::Component {
  public:
    // Level System Components: scene references, filled by the setup where missing.
    engine::Ref<JsonLevelGenerator> jsonGenerator;
    engine::Ref<ProceduralLevelGenerator> levelGenerator;
    engine::Ref<LevelUIManager> uiManager;
    engine::Ref<LevelSystemTester> tester;
    engine::Ref<LevelProgressManager> progressManager;
    engine::Ref<GameStateManager> gameStateManager;
    // Auto Setup.
    bool autoSetup = true;
    // Writes the level file 1 s of game time after start.
    bool generateLevelsOnStart = false;
    // Lists the level file 2 s of game time after start, after a generation begun at start.
    bool loadLevelsOnStart = false;

    // The references as they stand (no lookup).
    const engine::Ref<JsonLevelGenerator>& GetJsonGenerator() const { return jsonGenerator; }
    const engine::Ref<ProceduralLevelGenerator>& GetLevelGenerator() const { return levelGenerator; }
    const engine::Ref<LevelUIManager>& GetUIManager() const { return uiManager; }
    const engine::Ref<LevelSystemTester>& GetTester() const { return tester; }
    const engine::Ref<LevelProgressManager>& GetProgressManager() const { return progressManager; }
    const engine::Ref<GameStateManager>& GetGameStateManager() const { return gameStateManager; }

    // Developer commands.
    void SetupLevelSystemManual();
    void GenerateLevels();
    void LoadLevels();
    // Starts the self-check on the tester (its lines come from the tester).
    void TestLevelSystem();
    void LoadLevel1();
    void LoadLevel100();
    void LoadLevel500();
    void LoadLevel1000();
    void SaveProgress();
    void LoadProgress();
    void ResetProgress();
    // The game state's win and loss: nothing when no level is in play or it already ended.
    void CompleteCurrentLevel();
    void FailCurrentLevel();
    std::vector<engine::DevCommand> devCommands() override;

  protected:
    void onCreate() override;
    void onStart() override;

  private:
    void SetupLevelSystem();
    // False only when the file generator, the builder and the screen are all missing.
    bool ValidateRequiredComponents();
    engine::Sequence GenerateLevelsOnStart();
    engine::Sequence LoadLevelsOnStart();
    void LoadLevel(int levelNumber);
};

}  // namespace game
