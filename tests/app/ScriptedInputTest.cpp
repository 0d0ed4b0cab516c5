/*
 * Writes a script's events for a range of frames as one line of text, so that a single comparison
 * covers their frames, order and positions.
 */
#include "app/ScriptedInput.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Each frame's events as a short text: D(own), M(ove), U(p) with the x coordinate.
std::string framesOf(const frontend::ScriptedInput& script, long long from, long long to) {
    std::string out;
    for (long long f = from; f <= to; ++f) {
        out += std::to_string(f) + ":";
        for (const SDL_Event& e : script.eventsFor(f)) {
            if (e.type == SDL_MOUSEBUTTONDOWN) out += "D" + std::to_string(e.button.x);
            if (e.type == SDL_MOUSEBUTTONUP) out += "U" + std::to_string(e.button.x);
            if (e.type == SDL_MOUSEMOTION) out += "M" + std::to_string(e.motion.x);
        }
        out += " ";
    }
    return out;
}

// "0,5:40,5@4+2" presses at x 0 on frame 2, moves by 10 on each of 4 frames, and releases on frame
// 2 + 4 + 1 = 7.
TEST(ScriptedInputTest, DragPressesMovesAndReleasesOnItsFrames) {
    frontend::ScriptedInput drag({*frontend::parseDrag("0,5:40,5@4+2")});
    EXPECT_EQ(framesOf(drag, 1, 8), "1: 2:M0D0 3:M10 4:M20 5:M30 6:M40 7:U40 8: ");
    frontend::ScriptedInput click({*frontend::parseDrag("7,5@1")});
    EXPECT_EQ(framesOf(click, 1, 3), "1:M7D7 2:U7 3: ");
    // The largest counts do not overflow.
    frontend::ScriptedInput longest({frontend::ScriptedDrag{0, 0, 10, 0, INT_MAX, INT_MAX}});
    EXPECT_EQ(framesOf(longest, INT_MAX, INT_MAX), std::to_string(INT_MAX) + ":M0D0 ");
    // The release falls on INT_MAX + INT_MAX + 1, which needs a type wider than int.
    EXPECT_EQ(longest.eventsFor(2LL * INT_MAX + 1).size(), 1u);
    EXPECT_EQ(longest.eventsFor(2LL * INT_MAX + 2).size(), 0u);
}

}  // namespace
