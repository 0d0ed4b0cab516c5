// The step the main loop gives the world for each pass.
#include "app/MainLoop.h"

#include <gtest/gtest.h>

namespace {

TEST(MainLoopTest, TheStepIsTheFixedFrameOrTheRealTimeClamped) {
    struct Case {
        const char* name;
        bool fixedStep;
        double real;
        double step;
    };
    const Case cases[] = {
        {"--frames: always the fixed frame", true, 5.0, frontend::kFixedFrameSeconds},
        {"an ordinary pass", false, 0.016, 0.016},
        // A stall, or a pass that waited out a pause: one ordinary frame at most.
        {"a stall", false, 5.0, frontend::kMaxFrameSeconds},
        {"a clock that went back", false, -0.5, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(frontend::frameSeconds(c.fixedStep, c.real), c.step) << c.name;
}

}  // namespace
