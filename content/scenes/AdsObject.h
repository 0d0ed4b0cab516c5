// The advertising object of a scene: an object "AdsManager" carrying the advertising component
// with its scene settings. Any scene may carry one; the first copy created is kept across scene
// loads and later copies remove themselves.
#pragma once

#include "engine/core/SceneObject.h"

namespace content {

inline constexpr const char* kAdsObjectName = "AdsManager";

// Adds the object to a scene being built and returns it.
engine::SceneObject& addAdsManager(engine::ObjectStore& store);

}  // namespace content
