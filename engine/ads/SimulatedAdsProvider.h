// SimulatedAdsProvider: the provider used in play. Every request fills after a short, plausible
// delay; a shown advert is a full-screen overlay that plays for a few seconds, may be skipped
// after a shorter time, and once played waits for the player to close it (which completes it).
// The overlay and the banner strip are drawn by the front end from AdsSdk::fullscreen() and
// AdsSdk::banner().view(). Deterministic: no randomness, so a recorded run replays exactly.
#pragma once

#include "engine/ads/AdsProvider.h"

namespace engine::ads {

class SimulatedAdsProvider : public AdsProvider {
  public:
    // Seconds of real time.
    struct Settings {
        double initializeDelay = 0.5;
        double loadDelay = 1.0;
        double bannerLoadDelay = 0.5;
        double showStartDelay = 0.2;
        double advertLength = 5.0;
        double skipAfter = 2.0;
    };

    SimulatedAdsProvider() = default;
    explicit SimulatedAdsProvider(const Settings& settings) : settings_(settings) {}

    const Settings& settings() const { return settings_; }

    bool supported() const override { return true; }
    AdsReply<InitializationError> initialize(bool testMode) override;
    AdsReply<LoadError> load(const std::string& adUnitId) override;
    AdsReply<LoadError> loadBanner(const std::string& adUnitId) override;
    ShowPlan show(const std::string& adUnitId) override;

  private:
    Settings settings_;
};

}  // namespace engine::ads
