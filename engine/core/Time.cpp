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

void Time::advance(double unscaledDelta) {
    if (!(unscaledDelta >= 0) || !std::isfinite(unscaledDelta)) unscaledDelta = 0;
    unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
    deltaTime_ = static_cast<float>(unscaledDelta * timeScale_);
    realTime_ += unscaledDelta;
    time_ += unscaledDelta * timeScale_;
    ++frameCount_;
}

}  // namespace engine
