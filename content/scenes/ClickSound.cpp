#include "content/scenes/ClickSound.h"

#include <cmath>
#include <numbers>

namespace content {

namespace {

// A short, bright tick: a 2.4 kHz tone with a softer octave above, under a 1 ms rise (no pop)
// and a fast exponential fall, 40 ms in all. Its peak stays well inside [-1, 1].
engine::AudioClipRef synthesise() {
    constexpr double rate = engine::AudioMixer::kSampleRate;
    constexpr double length = 0.040, rise = 0.001, fall = 0.006, tone = 2400;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = kClickSoundClip;
    auto n = static_cast<std::size_t>(length * rate);
    clip->samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double envelope = std::min(1.0, t / rise) * std::exp(-t / fall);
        double wave =
            std::sin(2 * std::numbers::pi * tone * t) + 0.4 * std::sin(4 * std::numbers::pi * tone * t);
        clip->samples[i] = static_cast<float>(0.5 * envelope * wave);
    }
    return clip;
}

}  // namespace

engine::AudioClipRef clickSound() {
    static const engine::AudioClipRef clip = synthesise();
    return clip;
}

}  // namespace content
