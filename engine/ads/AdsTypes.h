// Advertising SDK values and listener roles: what the SDK hands to the game.
//
// Enumeration members keep the SDK's own spellings (upper case with underscores) because log
// lines print them by member name; `enumName` gives that name (engine::Log finds it by argument
// lookup). Members are numbered from 0 in the order listed.
//
// Listener roles are plain interfaces that a component implements next to engine::Component;
// the SDK holds them through handles and never calls one that was destroyed. Every listener
// call arrives on the main thread, from the SDK's once-per-frame delivery, never inside the
// request that caused it.
#pragma once

#include <string>

namespace engine::ads {

enum class BannerPosition {
    TOP_LEFT,
    TOP_CENTER,
    TOP_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_CENTER,
    BOTTOM_RIGHT,
    CENTER
};

enum class InitializationError { UNKNOWN, INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };

enum class LoadError { INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT, UNKNOWN };

enum class ShowError {
    NOT_INITIALIZED,
    NOT_READY,
    VIDEO_PLAYER_ERROR,
    INVALID_ARGUMENT,
    NO_CONNECTION,
    ALREADY_SHOWING,
    INTERNAL_ERROR,
    UNKNOWN
};

enum class ShowCompletionState { SKIPPED, COMPLETED, UNKNOWN };

// Member names; an out-of-range value (a cast from a bad integer) gives "?".
const char* enumName(BannerPosition value);
const char* enumName(InitializationError value);
const char* enumName(LoadError value);
const char* enumName(ShowError value);
const char* enumName(ShowCompletionState value);

// Receives the outcome of initialise: exactly one of the two calls per request.
class InitializationListener {
  public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

// Receives the outcome of a load: exactly one of the two calls per request, with its ad unit.
class LoadListener {
  public:
    virtual ~LoadListener() = default;
    virtual void OnAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdsFailedToLoad(const std::string& placementId, LoadError error,
                                   const std::string& message) = 0;
};

// Receives a show: either OnAdsShowFailure, or OnAdsShowStart, any number of OnAdsShowClick and
// then OnAdsShowComplete.
class ShowListener {
  public:
    virtual ~ShowListener() = default;
    virtual void OnAdsShowFailure(const std::string& placementId, ShowError error,
                                  const std::string& message) = 0;
    virtual void OnAdsShowStart(const std::string& placementId) = 0;
    virtual void OnAdsShowClick(const std::string& placementId) = 0;
    virtual void OnAdsShowComplete(const std::string& placementId,
                                   ShowCompletionState showCompletionState) = 0;
};

}  // namespace engine::ads
