// AudioSource: plays sound clips on an object. There is no audio device behind it: a clip
// "played" is recorded (the front end may print or ignore it, tests read it).
//
// A one-shot does not stop what the source already plays. A clip is named by a string; an
// empty name is no clip and plays nothing. A switched-off source or one on an inactive object
// plays nothing and logs a warning. To play on an object that may lack a source, look it up
// with getComponent and add one when there is none.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    void playOneShot(std::string_view clipName);
    // The clip of the last one-shot, or empty.
    const std::string& lastClip() const { return lastClip_; }
    int playCount() const { return playCount_; }

    float volume = 1.0f;

  private:
    std::string lastClip_;
    int playCount_ = 0;
};

}  // namespace engine
