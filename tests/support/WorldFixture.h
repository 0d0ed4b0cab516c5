// Shared fixture: a fresh world stepped at a fixed frame time, a seeded random source and a
// captured log, on the isolated base.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/IsolatedTest.h"

namespace testing_support {

constexpr double kFrame = 0.02;

class WorldFixture : public IsolatedTest {
  protected:
    void step(int frames = 1) { world.run(frames, kFrame); }
    // Steps until `seconds` of game time (at scale 1) have passed.
    void stepSeconds(double seconds) {
        int frames = static_cast<int>(seconds / kFrame + 0.5);
        step(frames);
    }

    engine::LogCapture log;
    engine::World world;
};

}  // namespace testing_support
