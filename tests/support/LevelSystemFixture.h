// Fixture of the level system's developer tools: the flow fixture plus a fresh application
// data directory for the level file, and a bare builder that reads that file at its creation.
#pragma once

#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "game/level/LevelData.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/FlowFixture.h"

namespace testing_support {

class LevelSystemTest : public FlowTest {
  protected:
    LevelSystemTest() { engine::Paths::setDataDirectory(data.path()); }

    // A level file of `records` plain records that claims `total` levels.
    void writeLevelFile(int records, int total) {
        game::LevelCollection c;
        c.levels.emplace();
        for (int n = 1; n <= records; ++n) {
            game::LevelData level;
            level.levelNumber = n;
            level.obstacles.emplace();
            c.levels->push_back(level);
        }
        c.totalLevels = total;
        ASSERT_TRUE(game::LevelFile::write(c, game::LevelFile::path()));
    }

    // A builder without templates: in file mode a load moves its level number and then stops
    // for the missing road; in procedural mode a load only logs the start of a rebuild.
    game::ProceduralLevelGenerator& makeLevelBuilder() {
        return world.createObject("GameManager").addComponent<game::ProceduralLevelGenerator>();
    }

    int proceduralRebuilds() const {
        return log.count("ProceduralLevelGenerator: resetGameManager başladı!");
    }

    // The lines that begin with one of `prefixes`, in log order.
    std::vector<std::string> linesStartingWith(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> out;
        for (const engine::LogLine& line : log.lines()) {
            for (const std::string& p : prefixes) {
                if (line.text.starts_with(p)) {
                    out.push_back(line.text);
                    break;
                }
            }
        }
        return out;
    }

    testing_support::TempDir data;
};

}  // namespace testing_support
