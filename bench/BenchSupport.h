// Shared set-up of the benchmarks that play the level scene: the game's content registered, the
// log, the preferences and the progress keeper's file in a temporary directory, and the level
// started on a road holding only a bare first gate pair, so that nothing but what a benchmark
// does changes the crowd between frames.
#pragma once

#include <filesystem>
#include <string>

#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "game/crowd/PlayerManager.h"
#include "game/level/ProceduralLevelGenerator.h"

namespace bench_support {

constexpr double kFrame = 0.02;

class LevelSceneBench {
  public:
    // The log goes to `logName` in the temporary directory, as in play (not to the console).
    explicit LevelSceneBench(const std::string& logName) {
        std::string dir = (std::filesystem::temp_directory_path() / "crowdrun-bench").string();
        std::filesystem::create_directories(dir);
        engine::Log::setConsoleEnabled(false);
        engine::Log::setFile(dir + "/" + logName);
        engine::Preferences::open(dir);
        engine::Paths::setPersistentDirectory(dir);
        content::nameApplication();
        bareGate_.root().setTag("gate");
        content::registerContent(world);
        world.loadSceneNow("Level");
        auto& builder = *game::ProceduralLevelGenerator::instance;
        builder.road_scale_draw = [] { return 3.0f; };
        builder.gate = bareGate_.root();
        builder.obstacles.emplace(1, bareGate_.root());
        world.run(12, kFrame);
        crowd = game::PlayerManager::instance.get();
    }
    ~LevelSceneBench() {
        engine::Log::setFile("");
        engine::Paths::setPersistentDirectory("");
    }
    LevelSceneBench(const LevelSceneBench&) = delete;
    LevelSceneBench& operator=(const LevelSceneBench&) = delete;

    int count() const { return crowd->parent_stickmans->childCount(); }

    engine::World world;
    game::PlayerManager* crowd = nullptr;

  private:
    engine::Template bareGate_{"Gate Manager"};
};

}  // namespace bench_support
