// AdsProvider: where the advertising SDK stand-in gets its answers (fill, errors, delays, how an
// advert plays). The SDK (AdsSdk) does the bookkeeping common to every provider: argument and
// state checks, the delivery queue, the listener handles and the overlay the front end draws.
// A provider only decides; it never calls a listener and never sees the game identifier.
//
// Two providers exist: SimulatedAdsProvider for play and ScriptedAdsProvider for tests.
// Providers are called on the main thread, inside the SDK request; they must not call back into
// the SDK.
#pragma once

#include <optional>
#include <string>

#include "engine/ads/AdsTypes.h"

namespace engine::ads {

// The answer to a request: success when `error` is empty, else that error with its message;
// the callback arrives `delay` seconds of real time after the request (0: at the next delivery).
template <class Error>
struct AdsReply {
    std::optional<Error> error;
    std::string message;
    double delay = 0;
};

// How one accepted show plays out. Times are seconds of real time: adverts go on while the game
// is paused at time scale 0.
struct ShowPlan {
    // When set, the show fails with this error `startDelay` after the request instead of starting.
    std::optional<ShowError> failure;
    std::string message;
    double startDelay = 0;
    // How long the advert plays once started.
    double length = 0;
    // From this many seconds into the advert the player may skip it; negative: never.
    double skipAfter = -1;
    // When set, the advert ends by itself with this state once played (a scripted end); when
    // empty it stays on screen after playing until the front end closes it (COMPLETED).
    std::optional<ShowCompletionState> endsWith;
};

class AdsProvider {
  public:
    virtual ~AdsProvider() = default;
    // Whether the SDK works on this platform; false makes every request fail.
    virtual bool supported() const = 0;
    // Only called for a well-formed game identifier on a supported platform.
    virtual AdsReply<InitializationError> initialize(bool testMode) = 0;
    // Only called once initialised, with a non-empty ad unit.
    virtual AdsReply<LoadError> load(const std::string& adUnitId) = 0;
    // A banner's error reaches the game as its message only.
    virtual AdsReply<LoadError> loadBanner(const std::string& adUnitId) = 0;
    // Only called for a loaded ad unit while no other advert is showing.
    virtual ShowPlan show(const std::string& adUnitId) = 0;
};

}  // namespace engine::ads
