// The start button's click: a clip made in code, so the game ships no sound file.
#pragma once

#include "engine/present/AudioMixer.h"

namespace content {

// The clip's name, as the audio source reports it.
inline constexpr const char* kClickSoundClip = "Audio/click";

// The click, made on the first call and shared from then on.
engine::AudioClipRef clickSound();

}  // namespace content
