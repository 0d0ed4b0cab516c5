/*
 * Answers each request by looking its ad unit up with find, so asking for an unscripted unit never
 * adds an entry to the maps.
 */
#include "engine/ads/ScriptedAdsProvider.h"

namespace engine::ads {

AdsReply<LoadError> ScriptedAdsProvider::load(const std::string& adUnitId) {
    auto it = loads_.find(adUnitId);
    return it == loads_.end() ? AdsReply<LoadError>{} : it->second;
}

ShowPlan ScriptedAdsProvider::show(const std::string& adUnitId) {
    auto it = shows_.find(adUnitId);
    return it == shows_.end() ? ShowPlan{.endsWith = ShowCompletionState::COMPLETED} : it->second;
}

}  // namespace engine::ads
