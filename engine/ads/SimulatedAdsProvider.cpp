/*
 * Builds each reply from the settings alone, ignoring the ad unit and the test mode, so equal
 * settings give equal answers.
 */
#include "engine/ads/SimulatedAdsProvider.h"

namespace engine::ads {

AdsReply<InitializationError> SimulatedAdsProvider::initialize(bool /*testMode*/) {
    // Only the delay is set here; the reply's other fields keep their default values.
    return {.delay = settings_.initializeDelay};
}

AdsReply<LoadError> SimulatedAdsProvider::load(const std::string& /*adUnitId*/) {
    return {.delay = settings_.loadDelay};
}

AdsReply<LoadError> SimulatedAdsProvider::loadBanner(const std::string& /*adUnitId*/) {
    return {.delay = settings_.bannerLoadDelay};
}

ShowPlan SimulatedAdsProvider::show(const std::string& /*adUnitId*/) {
    return {.startDelay = settings_.showStartDelay,
            .length = settings_.advertLength,
            .skipAfter = settings_.skipAfter};
}

}  // namespace engine::ads
