/*
 * Filters out null clips and inactive sources, then records the one-shot and passes it to the
 * mixer.
 */
#include "engine/present/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void AudioSource::playOneShot(const AudioClipRef& clip) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource: {0} cannot play {1}: the source is switched off or inactive",
                     object().name(), clip->name);
        return;
    }
    // Refused one-shots never get here, so name and count stay unchanged.
    lastClip_ = clip->name;
    ++playCount_;
    AudioMixer::play(clip, volume);
}

}  // namespace engine
