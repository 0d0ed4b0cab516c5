/*
 * Turns a transition's progress into the eased fraction that TweenService uses to blend from start
 * to end value, and gives each curve its name.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Math.h"

namespace engine {

float evaluateEase(Ease ease, float t) {
    // NaN fails both comparisons of clamp01; treat it as the start.
    if (!(t >= 0)) t = 0;
    t = clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad: {
            // Two parabolas that meet at one half: the first gives 0.5 there, and the second, with
            // u = 1, gives 0.5 as well.
            if (t < 0.5f) return 2 * t * t;
            float u = -2 * t + 2;
            return 1 - u * u / 2;
        }
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1;
            // u runs from -1 to 0; at t = 0.5 the result is about 1.088, already past the end
            // value.
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

const char* enumName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::OutBack:
            return "OutBack";
    }
    return "Unknown";
}

}  // namespace engine
