// Shared fixture: a fresh world stepped at a fixed frame time, a seeded random source and a
// captured log, on the isolated base.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "support/IsolatedTest.h"

namespace testing_support {

constexpr double kFrame = 0.02;

// The captured log as it stands once every background file write asked for so far has
// finished and told its outcome (the lines a later frame would bring), so that a test sees
// the save lines of the saves it made. A plain engine::LogCapture beside it sees the lines as
// they come.
class SettledLogCapture : public engine::LogCapture {
  public:
    const std::vector<engine::LogLine>& lines() const {
        engine::Files::finishWrites();
        return engine::LogCapture::lines();
    }
    std::vector<std::string> texts() const {
        engine::Files::finishWrites();
        return engine::LogCapture::texts();
    }
    std::vector<std::string> texts(engine::LogLevel level) const {
        engine::Files::finishWrites();
        return engine::LogCapture::texts(level);
    }
    bool contains(std::string_view text) const {
        engine::Files::finishWrites();
        return engine::LogCapture::contains(text);
    }
    int count(std::string_view text) const {
        engine::Files::finishWrites();
        return engine::LogCapture::count(text);
    }
    int countContaining(std::string_view part) const {
        engine::Files::finishWrites();
        return engine::LogCapture::countContaining(part);
    }
    void clear() {
        engine::Files::finishWrites();
        engine::LogCapture::clear();
    }
};

class WorldFixture : public IsolatedTest {
  protected:
    // Outcomes of background writes reach this test's log, not the next test's.
    ~WorldFixture() override { engine::Files::finishWrites(); }

    void step(int frames = 1) { world.run(frames, kFrame); }
    // Steps until `seconds` of game time (at scale 1) have passed.
    void stepSeconds(double seconds) {
        int frames = static_cast<int>(seconds / kFrame + 0.5);
        step(frames);
    }

    SettledLogCapture log;
    engine::World world;
};

}  // namespace testing_support
