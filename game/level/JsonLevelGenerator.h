// JsonLevelGenerator: a developer tool that computes a series of level records of rising
// difficulty and writes them as the level file, and lists that file in the log.
//
// Road length, spacing, obstacle count and stickman range follow from the level number; the
// obstacle types, the sides of rollers and spike areas and the enemy counts are drawn from
// the shared random source. Everything runs inside the one call: a default generation (1000
// levels) and its write block the frame for some tens of milliseconds in a release build, most
// of it the disk's sync of the 6 MB file. The component keeps no state beyond its settings, and
// its operations also run while it is switched off.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/level/LevelData.h"
#include "game/level/ObstacleTypes.h"

namespace game {

class JsonLevelGenerator : public engine::Component {
  public:
    // The settings a scene gives it, in groups under their labels.
    struct Settings {
        // "Level Generation Settings"
        int totalLevels = 1000;
        bool generateOnStart = false;
        // "Road Settings"
        float minRoadScale = 1.0f;
        float maxRoadScale = 5.0f;
        // "Obstacle Settings"; the base distance is validated but no computation uses it.
        float baseSeparationDistance = 6.0f;
        float minSeparationDistance = 4.0f;
        float maxSeparationDistance = 10.0f;
        // "Stickman Settings"
        int baseMaxStickman = 100;
        int baseMinStickman = 50;
        // "Obstacle Types": the builder's obstacle template names.
        std::optional<std::vector<std::string>> obstacleTypes =
            std::vector<std::string>{kGateManager, kObstacleRoller, kSpikesArea, kEnemyArea};
        // "Difficulty Progression": the difficulty is multiplied once per interval of levels.
        float difficultyMultiplier = 1.1f;
        int difficultyIncreaseInterval = 50;
    };

    // What a scene's set-up sets.
    Settings& settings() { return settings_; }

    // Generates totalLevels records and hands the level file to the background writer. False
    // (with the reason logged) when the settings are unusable or the serializer refused the
    // records. The lines that say the file was saved come once the writer has finished, at
    // the start of a later frame; `afterWrite` then learns whether it was written (at once,
    // with false, when nothing was handed over).
    bool GenerateAllLevels(std::function<void(bool written)> afterWrite = {});
    // Lists the level file in the log; keeps nothing.
    void LoadLevelsFromJson();

    std::vector<engine::DevCommand> devCommands() override;

  protected:
    void onStart() override;

  private:
    bool ValidateRequiredComponents();
    std::optional<LevelData> GenerateLevel(int levelNumber);
    float CalculateDifficulty(int levelNumber);
    ObstacleList GenerateObstacles(int levelNumber, int numObstacles, float separationDistance,
                                   float playerStartZ, int maxStickman, int minStickman);
    engine::Vec3 CalculateObstaclePosition(const std::string& obstacleType, float zPos);
    std::optional<ObstacleData> CreateObstacleData(const std::string& obstacleType,
                                                   const engine::Vec3& position, int levelNumber,
                                                   int& maxStickman, int& minStickman);
    // True when the text was made and handed to the writer; `afterWrite` as above.
    bool SaveLevelsToJson(const LevelCollection* levelCollection,
                          std::function<void(bool written)> afterWrite);

    Settings settings_;
};

}  // namespace game
