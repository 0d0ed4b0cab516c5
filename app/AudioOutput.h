// AudioOutput: the SDL audio device that plays the engine's mixer (engine::AudioMixer).
//
// It opens the device at set-up, mono 32-bit float at the mixer's rate (SDL converts to what
// the device takes), and SDL's audio thread pulls the mixer from then on. `driver` names an SDL
// audio driver, "dummy" for headless runs and tests (it pulls in real time and plays nothing
// out loud); empty leaves the choice to SDL (and to SDL_AUDIODRIVER). A machine without a
// working device logs one warning and the game plays on silently: no failure ever comes of it.
#pragma once

#include <SDL.h>

#include <string>

namespace frontend {

class AudioOutput {
  public:
    explicit AudioOutput(const std::string& driver);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // A device is open and playing.
    bool open() const { return device_ != 0; }
    // The SDL driver in use, or empty when none opened.
    const std::string& driverName() const { return driverName_; }

  private:
    bool started_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::string driverName_;
};

}  // namespace frontend
