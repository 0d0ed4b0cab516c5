// TestLevelGeneration: developer commands that check the level system at once, without waits:
// generate the level file, load level 1, and step forward, back and to the level of the start.
// The engine calls nothing of it and it keeps no state; each command looks up what it needs at
// the moment it runs (the scene's level file generator, the builder's static instance).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class TestLevelGeneration : public engine::Component {
  public:
    // Generates the level file with the scene's level file generator; without one in the scene
    // a generator with its defaults is added to this object first.
    void TestGeneration();
    // Loads level 1 and logs the builder's level and total.
    void TestLevelLoading();
    // Next, previous, then the level of the start again, logging the builder's level after
    // each; only the heading and closing lines without a builder.
    void TestLevelNavigation();
    std::vector<engine::DevCommand> devCommands() override;
};

}  // namespace game
