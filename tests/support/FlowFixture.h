// Fixture of the game-flow tests: a world stepped at a fixed frame time, with the persistent
// data directory and the preferences store in a fresh temporary directory.
#pragma once

#include <string>

#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "game/flow/LevelProgressManager.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace testing_support {

class FlowTest : public WorldFixture {
  protected:
    FlowTest() {
        engine::Paths::setPersistentDirectory(dir.path());
        engine::Preferences::open(dir.path());
    }
    ~FlowTest() override {
        // Lines of writes still on their way belong to this test's log, and land in this
        // test's directory.
        settle();
    }

    std::string progressPath() const { return dir / game::LevelProgressManager::kFileName; }

    // A keeper on its own object; its creation step (file load) runs here, its start at the
    // next step.
    game::LevelProgressManager& makeKeeper(const char* name = "Progress") {
        return world.createObject(name).addComponent<game::LevelProgressManager>();
    }

    // A builder that only holds the stickman range: without its scene references it switches
    // itself off at start and builds nothing.
    game::ProceduralLevelGenerator& makeBuilder(int maxStickman) {
        auto& b = world.createObject("GameManager").addComponent<game::ProceduralLevelGenerator>();
        b.max_stickman_possible = maxStickman;
        return b;
    }

    // Ends the object's life as a scene load or a restart would.
    void destroyNow(engine::SceneObject& o) {
        world.destroy(o);
        step();
    }

    // Waits for the background writes and logs their outcomes, as a frame would once they
    // have finished.
    static void settle() { engine::Files::finishWrites(); }

    // Save lines once every save made so far has been written.
    int saveLines(int level) const {
        settle();
        return log.count("Level progress kaydedildi: Level " + std::to_string(level));
    }
    int allSaveLines() const {
        settle();
        return log.countContaining("Level progress kaydedildi: Level ");
    }

    testing_support::TempDir dir;
};

}  // namespace testing_support
