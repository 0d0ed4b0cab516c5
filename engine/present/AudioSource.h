// AudioSource: plays sound clips on an object, through the platform's mixer (AudioMixer).
//
// A one-shot hands the clip to the mixer and does not stop what the source already plays; the
// sound plays out there even when the source, its object or its scene is destroyed meanwhile.
// A null clip is no clip and plays nothing. A switched-off source or one on an inactive object
// plays nothing and logs a warning. To play on an object that may lack a source, look it up
// with getComponent and add one when there is none.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/present/AudioMixer.h"

namespace engine {

class AudioSource : public Component {
  public:
    void playOneShot(const AudioClipRef& clip);
    // The name of the clip of the last one-shot, or empty.
    const std::string& lastClip() const { return lastClip_; }
    int playCount() const { return playCount_; }

    // 0..1, applied to each one-shot as it starts.
    float volume = 1.0f;

  private:
    std::string lastClip_;
    int playCount_ = 0;
};

}  // namespace engine
