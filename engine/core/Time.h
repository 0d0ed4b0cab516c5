// Time: the clocks of the running world, advanced once per frame by World::step.
//
// Game time is scaled by the time scale (it stands still at 0); real time is not. Both are
// kept in double so that long sessions do not lose the 0.02 s steps of a fixed frame time.
// The time scale survives scene loads.
#pragma once

namespace engine {

class Time {
  public:
    static double time() { return time_; }
    static double realTime() { return realTime_; }
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static long frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    // Negative or non-finite scales are taken as 0.
    static void setTimeScale(float scale);

    // Used by the world only.
    static void reset();
    static void advance(double unscaledDelta);
    // A step of the paused application: real time only; no frame is counted.
    static void advancePaused(double unscaledDelta);

  private:
    static inline double time_ = 0;
    static inline double realTime_ = 0;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline long frameCount_ = 0;
    static inline float timeScale_ = 1;
};

}  // namespace engine
