// ScriptedAdsProvider: the provider for tests. Each answer is set beforehand and holds until it
// is set again: unsupported platform, the initialisation outcome, fill or an error per ad unit,
// the banner's outcome, and how a show plays (failure, completion state, delays).
// Unscripted requests succeed at the next delivery, and an unscripted show starts and ends
// COMPLETED at the next delivery.
#pragma once

#include <map>
#include <string>

#include "engine/ads/AdsProvider.h"

namespace engine::ads {

class ScriptedAdsProvider : public AdsProvider {
  public:
    void setSupported(bool supported) { supported_ = supported; }
    void setInitialization(AdsReply<InitializationError> reply) { initialization_ = std::move(reply); }
    void setLoad(const std::string& adUnitId, AdsReply<LoadError> reply) {
        loads_[adUnitId] = std::move(reply);
    }
    void setBannerLoad(AdsReply<LoadError> reply) { bannerLoad_ = std::move(reply); }
    void setShow(const std::string& adUnitId, ShowPlan plan) { shows_[adUnitId] = std::move(plan); }
    // Shorthand: the show of this unit starts and ends with `state` at the next delivery.
    void setShowEnd(const std::string& adUnitId, ShowCompletionState state) {
        setShow(adUnitId, ShowPlan{.endsWith = state});
    }

    bool supported() const override { return supported_; }
    AdsReply<InitializationError> initialize(bool /*testMode*/) override { return initialization_; }
    AdsReply<LoadError> load(const std::string& adUnitId) override;
    AdsReply<LoadError> loadBanner(const std::string& /*adUnitId*/) override { return bannerLoad_; }
    ShowPlan show(const std::string& adUnitId) override;

  private:
    bool supported_ = true;
    AdsReply<InitializationError> initialization_;
    AdsReply<LoadError> bannerLoad_;
    std::map<std::string, AdsReply<LoadError>> loads_;
    std::map<std::string, ShowPlan> shows_;
};

}  // namespace engine::ads
