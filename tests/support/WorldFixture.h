// Shared fixture: a fresh world stepped at a fixed frame time, a seeded random source and a
// captured log.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace testing_support {

constexpr double kFrame = 0.02;

class WorldFixture : public ::testing::Test {
  protected:
    WorldFixture() {
        engine::Log::setConsoleEnabled(false);
        engine::Random::seed(12345);
    }
    ~WorldFixture() override { engine::Log::setConsoleEnabled(true); }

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
