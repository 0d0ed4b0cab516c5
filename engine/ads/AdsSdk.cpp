/*
 * Turns each advert request into a reply that reaches its listener later, from the frame phase. A
 * request first checks state and arguments, then asks the provider, and the answer goes through
 * post() into one queue that runPhase() empties as entries fall due. A full-screen advert takes
 * another path: show() fills a single session, advanceSession() moves it from waiting to started
 * to played, and endSession() hands its held calls to the same queue. The useful order of calls is
 * initialise, load, show, since a load succeeds only once initialised and a show needs a finished
 * load.
 */
#include "engine/ads/AdsSdk.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ads/SimulatedAdsProvider.h"
#include "engine/core/Time.h"

namespace engine::ads {

namespace {

// Real time advances in sums of frame lengths; a delay of 0.5 s must not miss by a rounding.
constexpr double kTimeSlack = 1e-9;
constexpr std::size_t kRequestsKept = 256;

const char* const kNotInitialized = "the ads SDK is not initialised";
const char* const kEmptyUnit = "the ad unit id is empty";

// Runs one listener call; a failure is logged and the other deliveries go on.
void deliver(const std::function<void()>& call) {
    World::guarded("AdsSdk callback", call);
}

// True for a handle that was never given a target (as opposed to one whose target is gone).
bool neverSet(const Ref<Component>& ref) {
    // Two weak pointers are equivalent when neither orders before the other. An expired pointer
    // still has its control block, so it differs from the empty one; testing expired() would mix
    // up the two cases.
    const std::weak_ptr<Component>& w = ref.weak();
    std::weak_ptr<Component> none;
    return !w.owner_before(none) && !none.owner_before(w);
}

// A function-local static is built on first use, so the name can be set even during static
// initialisation.
std::string& gameIdVariableName() {
    static std::string name;
    return name;
}

}  // namespace

void setGameIdVariable(const std::string& name) {
    gameIdVariableName() = name;
}

// The pointer is good only until the next setGameIdVariable(), which may reallocate the string.
const char* gameIdVariable() {
    return gameIdVariableName().c_str();
}

std::string configuredGameId() {
    const std::string& name = gameIdVariableName();
    // getenv returns null for an unset variable, so that case and an unnamed variable both end as
    // an empty string.
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

// The range test keeps the check independent of the locale. "0123456" passes, "123456" fails on
// length and "12a4567" on its third character.
bool isWellFormedGameId(std::string_view gameId) {
    return gameId.size() == 7 &&
           std::all_of(gameId.begin(), gameId.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// --- Banner ------------------------------------------------------------------------------

void AdsBanner::setPosition(BannerPosition position) {
    sdk_.record(std::string("banner position ") + enumName(position));
    position_ = position;
}

void AdsBanner::load(const std::string& adUnitId, BannerLoadOptions options) {
    sdk_.record("banner load " + adUnitId);
    AdsReply<LoadError> reply;
    if (!sdk_.isInitialized()) {
        // The reply's delay stays 0 here, so a refusal made without the provider arrives at the
        // next delivery.
        reply = {LoadError::INITIALIZE_FAILED, kNotInitialized};
    } else if (adUnitId.empty()) {
        reply = {LoadError::INVALID_ARGUMENT, kEmptyUnit};
    } else {
        reply = sdk_.provider_->loadBanner(adUnitId);
    }
    // Worked out before `options` is moved into the callback below. It separates a load without an
    // owner, whose callbacks run regardless, from one whose owner has since been destroyed.
    bool owned = !neverSet(options.owner);
    sdk_.post(reply.delay, [this, adUnitId, reply, owned, options = std::move(options)] {
        // The banner becomes loaded at delivery, not at the request, and before the owner check,
        // so the load counts even when the owner is gone. A failed load leaves an earlier loaded
        // unit in place.
        if (!reply.error) {
            loaded_ = true;
            loadedUnit_ = adUnitId;
        }
        if (owned && !options.owner) return;
        if (!reply.error) {
            if (options.onLoaded) deliver(options.onLoaded);
        } else if (options.onError) {
            deliver([&] { options.onError(reply.message); });
        }
    });
}

void AdsBanner::show(const std::string& adUnitId) {
    sdk_.record("banner show " + adUnitId);
    // A refused show leaves the view untouched: with "A" loaded and visible, show("B") keeps "A"
    // on screen.
    if (!loaded_ || adUnitId != loadedUnit_) return;
    view_ = BannerView{true, position_, adUnitId};
}

void AdsBanner::hide(bool destroy) {
    sdk_.record("banner hide");
    view_.visible = false;
    if (destroy) {
        loaded_ = false;
        loadedUnit_.clear();
    }
}

void AdsBanner::reset() {
    position_ = BannerPosition::BOTTOM_CENTER;
    loaded_ = false;
    loadedUnit_.clear();
    view_ = BannerView{};
}

// --- SDK ---------------------------------------------------------------------------------

AdsSdk::AdsSdk(World& world)
    : world_(world), provider_(std::make_unique<SimulatedAdsProvider>()), banner_(*this) {}

AdsSdk::~AdsSdk() = default;

void AdsSdk::replaceProvider(std::unique_ptr<AdsProvider> provider) {
    provider_ = std::move(provider);
    state_ = State::NotInitialized;
    testMode_ = false;
    initWaiters_.clear();
    loaded_.clear();
    // Only a started advert has paused the world, so only then is the pause lifted; this has to be
    // read before the session is dropped.
    if (session_ && session_->started) world_.setPaused(PauseCause::Advert, false);
    session_.reset();
    banner_.reset();
    // Queued callbacks hold replies of the old provider and would otherwise mark units as loaded
    // under the new one.
    queue_.clear();
    requests_.clear();
}

bool AdsSdk::isSupported() const {
    return provider_->supported();
}

void AdsSdk::record(std::string request) {
    if (requests_.size() >= kRequestsKept) requests_.erase(requests_.begin());
    requests_.push_back(std::move(request));
}

void AdsSdk::post(double delay, std::function<void()> deliver) {
    // A negative delay counts as 0. The rising order number keeps callbacks with the same due time
    // in the order they were posted.
    queue_.push_back(Callback{Time::realTime() + std::max(0.0, delay), nextOrder_++, std::move(deliver)});
}

void AdsSdk::initialize(const std::string& gameId, bool testMode, Ref<InitializationListener> listener) {
    record("initialize");
    // Failures go through the queue too, and the handle is resolved only at delivery, so a
    // listener destroyed in between is skipped.
    auto fail = [&](InitializationError error, std::string message) {
        post(0, [listener, error, message = std::move(message)] {
            if (auto* l = listener.get()) deliver([&] { l->OnInitializationFailed(error, message); });
        });
    };
    if (!isSupported())
        return fail(InitializationError::INTERNAL_ERROR, "ads are not supported on this platform");
    // The state is tested before the identifier, so once initialised even a call with an empty
    // identifier completes.
    if (state_ == State::Initialized) {
        post(0, [listener] {
            if (auto* l = listener.get()) deliver([&] { l->OnInitializationComplete(); });
        });
        return;
    }
    // A second call during initialisation only joins the waiters; its own identifier and mode are
    // ignored.
    if (state_ == State::Initializing) {
        initWaiters_.push_back(std::move(listener));
        return;
    }
    // The messages name the setting, never the identifier itself.
    if (gameId.empty())
        return fail(InitializationError::INVALID_ARGUMENT,
                    std::string("adverts are off because no game id is set in ") + gameIdVariable());
    if (!isWellFormedGameId(gameId))
        return fail(InitializationError::INVALID_ARGUMENT,
                    std::string("adverts are off because the game id in ") + gameIdVariable() +
                        " is not 7 decimal digits");
    // Reached only after every check has passed, so a refused call leaves the state as it was.
    state_ = State::Initializing;
    testMode_ = testMode;
    initWaiters_.push_back(std::move(listener));
    AdsReply<InitializationError> reply = provider_->initialize(testMode);
    post(reply.delay, [this, reply] { finishInitialization(reply); });
}

void AdsSdk::finishInitialization(const AdsReply<InitializationError>& reply) {
    // Set before the listeners are told, so that a listener can call load() from
    // OnInitializationComplete and be accepted.
    state_ = reply.error ? State::NotInitialized : State::Initialized;
    std::vector<Ref<InitializationListener>> waiters;
    // The list is emptied before any call. A listener that initialises again after a failure is
    // added to the fresh list, not to the one being walked.
    waiters.swap(initWaiters_);
    for (const auto& w : waiters) {
        auto* l = w.get();
        if (!l) continue;
        if (reply.error)
            deliver([&] { l->OnInitializationFailed(*reply.error, reply.message); });
        else
            deliver([&] { l->OnInitializationComplete(); });
    }
}

void AdsSdk::load(const std::string& adUnitId, const Ref<LoadListener>& listener) {
    record("load " + adUnitId);
    AdsReply<LoadError> reply;
    if (!isInitialized()) {
        reply = {LoadError::INITIALIZE_FAILED, kNotInitialized};
    } else if (adUnitId.empty()) {
        reply = {LoadError::INVALID_ARGUMENT, kEmptyUnit};
    } else {
        reply = provider_->load(adUnitId);
    }
    post(reply.delay, [this, adUnitId, reply, listener] {
        // Recorded before the listener runs, so it may show the unit at once, and recorded even if
        // the listener is gone. The set holds a unit once: two loads of it still allow one show.
        if (!reply.error) loaded_.insert(adUnitId);
        auto* l = listener.get();
        if (!l) return;
        if (reply.error)
            deliver([&] { l->OnAdsFailedToLoad(adUnitId, *reply.error, reply.message); });
        else
            deliver([&] { l->OnAdsAdLoaded(adUnitId); });
    });
}

void AdsSdk::show(const std::string& adUnitId, const Ref<ShowListener>& listener) {
    record("show " + adUnitId);
    auto fail = [&](ShowError error, const char* message) {
        post(0, [listener, adUnitId, error, message] {
            if (auto* l = listener.get()) deliver([&] { l->OnAdsShowFailure(adUnitId, error, message); });
        });
    };
    // The order of the checks decides the error. A unit refused with ALREADY_SHOWING has not
    // reached the erase below and keeps its load.
    if (!isInitialized()) return fail(ShowError::NOT_INITIALIZED, kNotInitialized);
    if (adUnitId.empty()) return fail(ShowError::INVALID_ARGUMENT, kEmptyUnit);
    if (session_) return fail(ShowError::ALREADY_SHOWING, "another advert is showing");
    if (!loaded_.contains(adUnitId)) return fail(ShowError::NOT_READY, "the ad unit is not loaded");
    // The load is spent even when the plan turns out to be a failure.
    loaded_.erase(adUnitId);
    Session s{adUnitId, listener, provider_->show(adUnitId)};
    s.startsAt = Time::realTime() + std::max(0.0, s.plan.startDelay);
    // The session is taken up at once, not when the advert starts, so a second show() during the
    // start delay is refused.
    session_ = std::move(s);
}

// Moves the session on by at most one stage per call. For a show at 10 s with startDelay 0.5 and
// length 5, it starts at the first call from 10.5 s and is played at the first from 15.5 s.
void AdsSdk::advanceSession(double now) {
    if (!session_) return;
    Session& s = *session_;
    if (!s.started) {
        if (now + kTimeSlack < s.startsAt) return;
        if (s.plan.failure) {
            post(0,
                 [listener = s.listener, id = s.adUnitId, error = *s.plan.failure, message = s.plan.message] {
                     if (auto* l = listener.get()) deliver([&] { l->OnAdsShowFailure(id, error, message); });
                 });
            // Destroys what `s` refers to; the callback above already holds its own copies.
            session_.reset();
            return;
        }
        s.started = true;
        world_.setPaused(PauseCause::Advert, true);
        s.held.push_back([listener = s.listener, id = s.adUnitId] {
            if (auto* l = listener.get()) deliver([&] { l->OnAdsShowStart(id); });
        });
        // On screen for one step at least, so that the application always sees the pause.
        return;
    }
    if (!s.played && now + kTimeSlack >= s.startsAt + s.plan.length) {
        s.played = true;
        // endSession() destroys the session, so `s` must not be used after this. Without a
        // scripted end the advert stays up, and `played` keeps this branch from running again.
        if (s.plan.endsWith) endSession(*s.plan.endsWith);
    }
}

// Needs a live session. The held calls are posted first, so their lower order numbers put the
// start and clicks ahead of the completion.
void AdsSdk::endSession(ShowCompletionState state) {
    // The game was paused while the advert showed: all it said reaches the game now, in order.
    for (auto& call : session_->held) post(0, std::move(call));
    post(0, [listener = session_->listener, id = session_->adUnitId, state] {
        if (auto* l = listener.get()) deliver([&] { l->OnAdsShowComplete(id, state); });
    });
    session_.reset();
    world_.setPaused(PauseCause::Advert, false);
}

// Needs a live session; -1 means skipping never opens. With startsAt 12 and skipAfter 5 the result
// is 17.
double AdsSdk::skipOpensAt() const {
    const Session& s = *session_;
    return s.plan.skipAfter < 0 ? -1 : s.startsAt + s.plan.skipAfter;
}

FullscreenAdView AdsSdk::fullscreen() const {
    FullscreenAdView view;
    if (!session_ || !session_->started) return view;
    const Session& s = *session_;
    double now = Time::realTime();
    view.showing = true;
    view.adUnitId = s.adUnitId;
    // `played` changes only in advanceSession(), so the time left can already read 0 while
    // `finished` is still false.
    view.remainingSeconds = s.played ? 0 : std::max(0.0, s.startsAt + s.plan.length - now);
    view.finished = s.played;
    double opens = skipOpensAt();
    view.skipAllowed = !s.played && opens >= 0 && now + kTimeSlack >= opens;
    view.testMode = testMode_;
    return view;
}

bool AdsSdk::skip() {
    // Also covers a missing or unstarted session, as the default view does not allow skipping.
    if (!fullscreen().skipAllowed) return false;
    endSession(ShowCompletionState::SKIPPED);
    return true;
}

bool AdsSdk::close() {
    FullscreenAdView view = fullscreen();
    if (!view.finished) return skip();
    endSession(ShowCompletionState::COMPLETED);
    return true;
}

bool AdsSdk::click() {
    // Clicks count until the advert closes, including after it has played to its end.
    if (!session_ || !session_->started) return false;
    session_->held.push_back([listener = session_->listener, id = session_->adUnitId] {
        if (auto* l = listener.get()) deliver([&] { l->OnAdsShowClick(id); });
    });
    return true;
}

// Only the advert moves on here and nothing is delivered. If it ends by itself, the pause is
// lifted and its calls wait in the queue for a frame phase.
void AdsSdk::runWhilePaused() {
    advanceSession(Time::realTime());
}

void AdsSdk::runPhase(FramePhase phase) {
    if (phase != FramePhase::Frame) return;
    double now = Time::realTime();
    advanceSession(now);
    // Take out what is due first: callbacks queued by these deliveries wait for the next frame.
    std::vector<Callback> due;
    // Entries not yet due move to the front, and `keep` marks the first due one. At now = 10, due
    // times 9.5, 12 and 10 leave 12 in the queue and take out 9.5 and 10.
    auto keep = std::stable_partition(queue_.begin(), queue_.end(),
                                      [now](const Callback& c) { return c.dueAt > now + kTimeSlack; });
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(queue_.end()));
    queue_.erase(keep, queue_.end());
    std::stable_sort(due.begin(), due.end(), [](const Callback& a, const Callback& b) {
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
    });
    // `due` is a local list, so a callback that posts and makes `queue_` reallocate does not
    // disturb this loop.
    for (const Callback& c : due) c.deliver();
}

}  // namespace engine::ads
