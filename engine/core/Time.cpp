/*
 * Advances the game and real clocks by a frame's seconds, scaling only game time; unusable deltas
 * and scales count as 0.
 */
#include "engine/core/Time.h"

#include <cmath>

namespace engine {

void Time::setTimeScale(float scale) {
    timeScale_ = (std::isfinite(scale) && scale > 0) ? scale : 0.0f;
}

void Time::reset() {
    time_ = realTime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
}

namespace {
// NaN fails the comparison and infinity the finite test; added once, either would stay in the
// clock sums until reset().
double sane(double delta) {
    return (delta >= 0 && std::isfinite(delta)) ? delta : 0;
}
}  // namespace

void Time::advancePaused(double unscaledDelta) {
    realTime_ += sane(unscaledDelta);
}

void Time::advance(double unscaledDelta) {
    unscaledDelta = sane(unscaledDelta);
    unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
    deltaTime_ = static_cast<float>(unscaledDelta * timeScale_);
    realTime_ += unscaledDelta;
    time_ += unscaledDelta * timeScale_;
    ++frameCount_;
}

}  // namespace engine
