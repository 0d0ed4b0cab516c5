#include "engine/present/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void AudioSource::playOneShot(std::string_view clipName) {
    if (clipName.empty()) return;
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource: {0} cannot play {1}: the source is switched off or inactive",
                     object().name(), clipName);
        return;
    }
    lastClip_ = std::string(clipName);
    ++playCount_;
}

}  // namespace engine
