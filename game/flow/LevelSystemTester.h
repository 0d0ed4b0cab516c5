// LevelSystemTester: a developer self-check of the level system. Its timed check generates the
// level file (when asked), loads one level and steps through the level records, logging the
// builder's level number after each step; its developer commands load single levels and write
// or list the level file at once.
//
// Both references are taken once, at start: the builder's static instance and the scene's
// first level file generator (none is added). Before that start, and for a builder made after
// it, the level commands do nothing and the file commands log their error. Each start of the
// check runs one independent sequence on this component, up to its first wait inside the call
// that starts it; two started close together interleave their lines. The check ends early,
// without further lines, when the builder goes missing during one of its waits, and when this
// component's object is destroyed or switched off. With its defaults the component does nothing
// by itself; with testOnStart it rebuilds the running level several times in its first seconds.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace game {

class JsonLevelGenerator;
class ProceduralLevelGenerator;

class LevelSystemTester : public engine::Component {
  public:
    // Test Settings.
    bool testOnStart = false;
    // The level step 2 loads.
    int testLevelNumber = 1;
    // Step 1: generate the level file first, then wait 2 s of game time.
    bool testLevelGeneration = false;

    // Starts the check on this component.
    void RunTests();
    // Level commands: load the level and log that it was loaded, whatever the builder said;
    // nothing at all without a builder.
    void TestLevel1();
    void TestLevel100();
    void TestLevel500();
    void TestLevel1000();
    // File commands: generate (totalLevels of the generator, 1000 by default) or list the level
    // file, then log a fixed line whatever the generator reported.
    void GenerateLevels();
    void LoadLevels();
    std::vector<engine::DevCommand> devCommands() override;

  protected:
    void onStart() override;

  private:
    // All waits in game time: the check stands still while the game clock is stopped.
    engine::Sequence RunTestsSequence();
    void TestLevel(int levelNumber);

    engine::Ref<ProceduralLevelGenerator> levelGenerator;
    engine::Ref<JsonLevelGenerator> jsonGenerator;
};

}  // namespace game
