#include "engine/present/ParticleEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

void ParticleEffect::play() {
    playing_ = true;
    playTime_ = 0;
}

void ParticleEffect::stop() {
    playing_ = false;
    playTime_ = 0;
}

void ParticleEffect::onEnable() {
    if (playOnEnable) play();
}

void ParticleEffect::onDisable() {
    // Only an inactive object ends the effect; a switched-off component keeps its state.
    if (!object().activeInHierarchy()) stop();
}

void ParticleEffect::onFrame() {
    if (!playing_) return;
    playTime_ += Time::deltaTime();
    if (duration > 0 && playTime_ >= duration) stop();
}

}  // namespace engine
