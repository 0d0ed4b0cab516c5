// ParticleEffect: a short effect (a splash of blood) that the front end draws while it plays.
//
// play() starts it from the beginning (also when it already plays); stop() ends it at once.
// With `playOnEnable` it starts each time it is switched on with its object active, so an
// effect taken from a pool shows as soon as its object is activated. It plays for `duration`
// seconds of game time (0 or less: until stopped) and counts only while switched on and
// active; switching it off does not stop it, switching its object off does.
// Cost: one per-frame step while playing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ParticleEffect : public Component {
  public:
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds of game time since the last play (the front end animates the splash with it).
    float playTime() const { return playTime_; }

    Color color{0.8f, 0.05f, 0.05f, 1.0f};
    float duration = 1.0f;
    bool playOnEnable = true;
    // Size of the splash in world units.
    float size = 0.5f;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

  private:
    bool playing_ = false;
    float playTime_ = 0;
};

}  // namespace engine
