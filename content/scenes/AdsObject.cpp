#include "content/scenes/AdsObject.h"

#include "game/ads/AdsManager.h"

namespace content {

engine::SceneObject& addAdsManager(engine::ObjectStore& store) {
    engine::SceneObject& object = store.createObject(kAdsObjectName);
    // The defaults are the settings of the shipped game: ad units, a banner once the SDK is
    // ready, an interstitial every third level, production mode.
    object.addComponent<game::AdsManager>();
    return object;
}

}  // namespace content
