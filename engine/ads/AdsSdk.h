// AdsSdk: the advertising SDK stand-in, a world service reached with
// `world.service<engine::ads::AdsSdk>()`.
//
// Guarantees:
// - Every listener call and banner callback is delivered on the main thread by the SDK's frame
//   phase (FramePhase::Frame), never inside the request that caused it. A callback whose delay
//   has passed is delivered at the first frame phase after its request; callbacks that a
//   delivery itself causes wait for the next frame, so one delivery never loops.
// - Listeners are held as handles: a listener (or banner owner) destroyed before its callback
//   is due receives nothing. A listener that is merely switched off or inactive still receives.
// - A full-screen advert pauses the application as a phone's system does: from the end of the
//   step in which it comes on screen until it closes, the world is paused by PauseCause::Advert
//   (pause and focus-loss events, no game frame; World::setPaused). It plays on in real time
//   meanwhile and takes the player's input through the front end. What it says (its start,
//   its clicks) is held until it closes and then queued before its completion, so all of it
//   reaches the listener at the first frame after the close, in that order; so does anything
//   else that fell due meanwhile, since no delivery runs while no frame does.
// - State (initialisation, loaded ad units, the advert on screen, the banner) lives as long as
//   the world, so it survives scene loads like a component kept across loads.
// - A failing listener is logged as an error; the remaining deliveries go on.
// Delays and the advert's playing time are seconds of real time: adverts go on at time scale 0.
// Cost: a few small allocations per request; requests are rare (a few per level).
// All calls are for the main thread only, inside or outside a frame.
//
// The game identifier setting: an environment variable, which the game names at start-up
// (setGameIdVariable), holds the ads account's game identifier, 7 decimal digits; it is empty
// when unset or unnamed, and no identifier is built in. Initialising with an empty or
// malformed identifier fails with INVALID_ARGUMENT. The identifier is secret-ish account data:
// the SDK never logs, shows or records it.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdsProvider.h"
#include "engine/ads/AdsTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine::ads {

// The environment variable of the game identifier (see above). The engine names no game: the
// game gives the name once at start-up. Empty until then.
void setGameIdVariable(const std::string& name);
const char* gameIdVariable();

// The configured game identifier (see above); empty when not set.
std::string configuredGameId();
// Exactly 7 ASCII decimal digits.
bool isWellFormedGameId(std::string_view gameId);

// A handle to a listener role of a component: it reads as missing once the component is
// destroyed, like the Ref of the component itself.
template <class Role, class C>
requires std::derived_from<C, Component> && std::derived_from<C, Role> Ref<Role> listenerHandle(
    C& component) {
    std::shared_ptr<Role> role(component.shared_from_this(), static_cast<Role*>(&component));
    return Ref<Role>(std::weak_ptr<Role>(role), role.get());
}

struct BannerLoadOptions {
    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onError;
    // Set it when the callbacks touch a component: once the owner is destroyed neither runs.
    Ref<Component> owner;
};

// What the front end draws for the banner: a strip at `position` while visible.
struct BannerView {
    bool visible = false;
    BannerPosition position = BannerPosition::BOTTOM_CENTER;
    std::string adUnitId;
};

// What the front end draws for a full-screen advert.
struct FullscreenAdView {
    // An advert has started and is on screen.
    bool showing = false;
    std::string adUnitId;
    double remainingSeconds = 0;
    bool skipAllowed = false;
    // Played to its end; it stays on screen until closed.
    bool finished = false;
    bool testMode = false;
};

class AdsSdk;

// The banner of the SDK (one at a time).
class AdsBanner {
  public:
    // Placement of the next banner shown; a banner on screen keeps its place.
    void setPosition(BannerPosition position);
    BannerPosition position() const { return position_; }
    // Later exactly one of the callbacks. Before initialisation or with an empty ad unit the
    // error callback gets the reason.
    void load(const std::string& adUnitId, BannerLoadOptions options);
    // Shows the loaded banner; nothing when `adUnitId` is not the one loaded.
    void show(const std::string& adUnitId);
    // Takes the banner off the screen; it stays loaded unless `destroy`.
    void hide(bool destroy = false);
    bool isLoaded() const { return loaded_; }
    BannerView view() const { return view_; }

  private:
    friend class AdsSdk;
    explicit AdsBanner(AdsSdk& sdk) : sdk_(sdk) {}
    void reset();

    AdsSdk& sdk_;
    BannerPosition position_ = BannerPosition::BOTTOM_CENTER;
    bool loaded_ = false;
    std::string loadedUnit_;
    BannerView view_;
};

class AdsSdk : public WorldService {
  public:
    explicit AdsSdk(World& world);
    ~AdsSdk() override;

    // Replaces the provider (the simulated one by default) and clears all SDK state and pending
    // callbacks. Choose it before the first request.
    template <class P, class... Args>
    P& useProvider(Args&&... args) {
        auto p = std::make_unique<P>(std::forward<Args>(args)...);
        P& ref = *p;
        replaceProvider(std::move(p));
        return ref;
    }
    AdsProvider& provider() { return *provider_; }

    bool isSupported() const;
    bool isInitialized() const { return state_ == State::Initialized; }
    // The mode of the accepted initialisation; later requests do not change it.
    bool testMode() const { return testMode_; }

    // Later exactly one of the listener's two calls. Already initialised: complete. While an
    // initialisation is under way the listener gets its outcome. Unsupported platform:
    // INTERNAL_ERROR; an empty or malformed game identifier: INVALID_ARGUMENT (a later call may
    // try again).
    void initialize(const std::string& gameId, bool testMode, Ref<InitializationListener> listener);
    template <class C>
    requires std::derived_from<C, Component> && std::derived_from<C, InitializationListener>
    void initialize(const std::string& gameId, bool testMode, C& listener) {
        initialize(gameId, testMode, listenerHandle<InitializationListener>(listener));
    }

    // Later OnAdsAdLoaded or OnAdsFailedToLoad with this unit (INITIALIZE_FAILED before
    // initialisation, INVALID_ARGUMENT for an empty unit). A loaded unit stays loaded until shown.
    void load(const std::string& adUnitId, const Ref<LoadListener>& listener);
    template <class C>
    requires std::derived_from<C, Component> && std::derived_from<C, LoadListener>
    void load(const std::string& adUnitId, C& listener) {
        load(adUnitId, listenerHandle<LoadListener>(listener));
    }

    // Shows a loaded unit (using up its load). Fails with NOT_INITIALIZED, INVALID_ARGUMENT (empty
    // unit), ALREADY_SHOWING (another advert is on screen or about to be) or NOT_READY (not loaded).
    void show(const std::string& adUnitId, const Ref<ShowListener>& listener);
    template <class C>
    requires std::derived_from<C, Component> && std::derived_from<C, ShowListener>
    void show(const std::string& adUnitId, C& listener) {
        show(adUnitId, listenerHandle<ShowListener>(listener));
    }

    AdsBanner& banner() { return banner_; }
    const AdsBanner& banner() const { return banner_; }

    // --- Front end ---------------------------------------------------------------------
    FullscreenAdView fullscreen() const;
    // The player skips the advert on screen: it ends SKIPPED. False when skipping is not allowed
    // (yet) or nothing is showing.
    bool skip();
    // The player closes the advert: COMPLETED once played, else the same as skip().
    bool close();
    // The player clicks the advert on screen: OnAdsShowClick. False when nothing is showing.
    bool click();

    // --- Inspection (tests, developer overlay) ----------------------------------------
    // The requests made, oldest first, as "initialize", "load <unit>", "show <unit>", "banner
    // position <POSITION>", "banner load <unit>", "banner show <unit>", "banner hide"; queries
    // are not recorded, nor the game identifier. Keeps the latest few hundred.
    const std::vector<std::string>& requests() const { return requests_; }
    int pendingCallbacks() const { return static_cast<int>(queue_.size()); }

    void runPhase(FramePhase phase) override;
    void runWhilePaused() override;

  private:
    friend class AdsBanner;

    enum class State { NotInitialized, Initializing, Initialized };

    struct Callback {
        double dueAt;
        long order;
        std::function<void()> deliver;
    };

    struct Session {
        std::string adUnitId;
        Ref<ShowListener> listener;
        ShowPlan plan;
        double startsAt = 0;
        bool started = false;
        bool played = false;
        // The calls of the advert on screen (its start, its clicks), queued when it closes.
        std::vector<std::function<void()>> held;
    };

    void replaceProvider(std::unique_ptr<AdsProvider> provider);
    void record(std::string request);
    // Queues `deliver` for the first delivery at least `delay` seconds from now.
    void post(double delay, std::function<void()> deliver);
    void finishInitialization(const AdsReply<InitializationError>& reply);
    void advanceSession(double now);
    void endSession(ShowCompletionState state);
    double skipOpensAt() const;

    World& world_;
    std::unique_ptr<AdsProvider> provider_;
    State state_ = State::NotInitialized;
    bool testMode_ = false;
    std::vector<Ref<InitializationListener>> initWaiters_;
    std::set<std::string> loaded_;
    std::optional<Session> session_;
    AdsBanner banner_;
    std::vector<Callback> queue_;
    long nextOrder_ = 0;
    std::vector<std::string> requests_;
};

}  // namespace engine::ads
