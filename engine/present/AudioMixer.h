// AudioMixer: the platform's mixer, one per process. Sounds played once (one-shots) are handed
// to it whole and play out here, whatever happens to the object that played them: a click
// whose button is destroyed by the scene load it starts is still heard in full.
//
// AudioClip is a sound's samples: mono, 32-bit float in [-1, 1], at kSampleRate. A clip is made
// once (loaded or synthesised) and never changed; it is shared through AudioClipRef, so the
// mixer keeps a clip alive for as long as it plays.
//
// Threads: play() and the queries run on the main thread; mix() runs on the audio output's
// own thread (the front end's SDL audio callback). A mutex guards the voices: both sides hold
// it only to copy a few samples, never while calling out. This is the one place where the
// engine is touched from another thread.
//
// Without an output nothing pulls the mixer, so voices wait; at most kMaxVoices wait or play,
// and a new one-shot beyond that replaces the oldest.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    std::vector<float> samples;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioMixer {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kMaxVoices = 16;

    // Main thread: starts a one-shot at `volume` (clamped to 0..1). A null clip plays nothing.
    static void play(AudioClipRef clip, float volume = 1.0f);

    // Output thread: writes the next `frames` mono samples into `out`: the sum of the voices,
    // clipped to [-1, 1], silence where none plays. A voice that reaches its end is dropped.
    static void mix(float* out, int frames);

    // Voices waiting or playing.
    static int voiceCount();
    // One-shots played to their last sample since the last reset.
    static long long finishedCount();
    // Drops every voice and zeroes the counts (tests, shutting the output down).
    static void reset();
};

}  // namespace engine
