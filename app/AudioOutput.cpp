#include "app/AudioOutput.h"

#include "engine/core/Log.h"
#include "engine/present/AudioMixer.h"

namespace frontend {

namespace {

// SDL's audio thread: hands the mixer the device's buffer (mono float, as opened).
void pull(void* /*user*/, Uint8* stream, int bytes) {
    engine::AudioMixer::mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void warnSilent() {
    engine::Log::warning("Frontend: no audio device ({0}); the game plays without sound", SDL_GetError());
}

}  // namespace

AudioOutput::AudioOutput(const std::string& driver) {
    // An override outlives this output; without a driver of our own, SDL_AUDIODRIVER or SDL's
    // own choice holds again.
    if (driver.empty())
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    else
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warnSilent();
        return;
    }
    started_ = true;
    SDL_AudioSpec want{};
    want.freq = engine::AudioMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    // About 21 ms: short enough that a click follows the press it answers.
    want.samples = 1024;
    want.callback = pull;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        warnSilent();
        return;
    }
    driverName_ = SDL_GetCurrentAudioDriver();
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    // Closing waits for the audio thread, so the mixer is not pulled past this point.
    if (device_) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace frontend
