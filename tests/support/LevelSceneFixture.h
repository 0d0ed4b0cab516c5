// The level scene from the game's content, with the preferences store and the progress
// keeper's file in a temporary directory; and the check that log lines came in a given order.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace testing_support {

class LevelSceneFixture : public WorldFixture {
  protected:
    LevelSceneFixture() {
        engine::Preferences::open(prefsDir.path());
        // The scene's progress keeper writes its file there.
        engine::Paths::setPersistentDirectory(prefsDir.path());
    }
    // The scene's keeper may still be writing into prefsDir.
    ~LevelSceneFixture() override { engine::Files::finishWrites(); }

    // Registers the game's scenes and loads the level scene; its start-up runs at the next step.
    void loadLevelScene() {
        content::registerContent(world);
        world.loadSceneNow("Level");
    }

    TempDir prefsDir;
};

// Success when each of `expected` is among `lines`, in that order (others may come between).
inline ::testing::AssertionResult inOrder(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& expected) {
    auto at = lines.begin();
    for (const std::string& text : expected) {
        auto found = std::find(at, lines.end(), text);
        if (found == lines.end()) return ::testing::AssertionFailure() << "missing or out of order: " << text;
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
