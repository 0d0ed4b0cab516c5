/*
 * Mixes one-shots from a single mutex-guarded state: playing appends a voice with its own read
 * position, and each mix advances the positions, sums the samples and removes the voices that have
 * ended.
 */
#include "engine/present/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

struct Voice {
    AudioClipRef clip;
    float volume = 1;
    std::size_t position = 0;
};

struct MixerState {
    std::mutex mutex;
    std::vector<Voice> voices;
    long long finished = 0;
};

MixerState& state() {
    static MixerState s;
    return s;
}

}  // namespace

void AudioMixer::play(AudioClipRef clip, float volume) {
    if (!clip) return;
    // std::clamp would let NaN through into the sum, so non-finite volumes become 0 first;
    // infinity gives silence too, not 1.
    float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    MixerState& s = state();
    std::lock_guard lock(s.mutex);
    // Voices are appended, so the front one is the oldest. Dropping it here does not count it as
    // finished.
    if (s.voices.size() >= static_cast<std::size_t>(kMaxVoices)) s.voices.erase(s.voices.begin());
    s.voices.push_back(Voice{std::move(clip), v, 0});
}

void AudioMixer::mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    auto n = static_cast<std::size_t>(frames);
    std::fill(out, out + n, 0.0f);
    MixerState& s = state();
    std::lock_guard lock(s.mutex);
    for (Voice& v : s.voices) {
        const std::vector<float>& samples = v.clip->samples;
        // The inner min keeps the unsigned subtraction from wrapping. With 512 frames wanted, 1000
        // samples and position 800, 200 are added and the rest stays silent.
        std::size_t count = std::min(n, samples.size() - std::min(v.position, samples.size()));
        for (std::size_t i = 0; i < count; ++i) out[i] += samples[v.position + i] * v.volume;
        v.position += count;
    }
    // An empty clip counts as ended at the first mix. Counting must come before the erase.
    auto ended = [](const Voice& v) { return v.position >= v.clip->samples.size(); };
    s.finished += std::count_if(s.voices.begin(), s.voices.end(), ended);
    std::erase_if(s.voices, ended);
    for (std::size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

int AudioMixer::voiceCount() {
    MixerState& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.voices.size());
}

long long AudioMixer::finishedCount() {
    MixerState& s = state();
    std::lock_guard lock(s.mutex);
    return s.finished;
}

void AudioMixer::reset() {
    MixerState& s = state();
    std::lock_guard lock(s.mutex);
    s.voices.clear();
    s.finished = 0;
}

}  // namespace engine
