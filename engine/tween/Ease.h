// Ease: the easing curves of timed transitions, as functions of progress t in 0..1.
//
// Every curve gives 0 at t = 0 and 1 at t = 1; OutBack overshoots above 1 on the way. Progress
// outside 0..1 is clamped first, so a curve is never evaluated outside its range. Pure and cheap.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    OutCubic,
    // Ease-out with overshoot 1.70158: 1 + c3 (t - 1)^3 + c1 (t - 1)^2, c1 = 1.70158, c3 = c1 + 1.
    OutBack,
};

// The curve a transition uses when none is named.
constexpr Ease kDefaultEase = Ease::OutQuad;

float evaluateEase(Ease ease, float t);

const char* enumName(Ease ease);

}  // namespace engine
