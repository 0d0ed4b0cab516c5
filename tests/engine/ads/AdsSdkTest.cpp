/*
 * Drives the ads SDK step by step and compares the exact sequence of calls that recording
 * listeners receive. The SDK is a service of the world, and a provider behind it decides the
 * outcomes: most tests install the scripted one, with set results and delays, and the last one
 * plays through the simulated advert. A request only queues its answer, which a later step
 * delivers, so a test steps before it expects a call. A show needs an initialised SDK and a loaded
 * unit; while the advert is on screen the world is paused, and its calls wait until it has closed.
 */
#include "engine/ads/AdsSdk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ads/ScriptedAdsProvider.h"
#include "engine/ads/SimulatedAdsProvider.h"
#include "engine/core/Time.h"
#include "support/WorldFixture.h"

namespace {

using namespace engine::ads;
using testing_support::WorldFixture;
using Calls = std::vector<std::string>;

constexpr const char* kGameId = "1234567";

// Records each listener call as a line; optionally chains a show from its load callback.
class RecordingListener : public engine::Component,
                          public InitializationListener,
                          public LoadListener,
                          public ShowListener {
  public:
    // One record in order of arrival for the init, load and show interfaces, so a single
    // comparison checks order as well as content.
    Calls calls;
    bool showWhenLoaded = false;

    void OnInitializationComplete() override { calls.push_back("init complete"); }
    void OnInitializationFailed(InitializationError error, const std::string& message) override {
        calls.push_back(engine::Log::format("init failed {0}: {1}", error, message));
    }
    void OnAdsAdLoaded(const std::string& placementId) override {
        calls.push_back("loaded " + placementId);
        // Calls back into the SDK while it is still delivering, so a request made from a callback
        // is covered too.
        if (showWhenLoaded) world()->service<AdsSdk>().show(placementId, *this);
    }
    void OnAdsFailedToLoad(const std::string& placementId, LoadError error,
                           const std::string& message) override {
        calls.push_back(engine::Log::format("load failed {0} {1}: {2}", placementId, error, message));
    }
    void OnAdsShowFailure(const std::string& placementId, ShowError error,
                          const std::string& message) override {
        calls.push_back(engine::Log::format("show failed {0} {1}: {2}", placementId, error, message));
    }
    void OnAdsShowStart(const std::string& placementId) override { calls.push_back("start " + placementId); }
    void OnAdsShowClick(const std::string& placementId) override { calls.push_back("click " + placementId); }
    void OnAdsShowComplete(const std::string& placementId, ShowCompletionState state) override {
        // The state is written by its name, giving lines such as "complete Rewarded_Android
        // SKIPPED".
        calls.push_back(engine::Log::format("complete {0} {1}", placementId, state));
    }
};

// Loads an ad unit from its per-frame step, to see what happens within the request.
class FrameRequester : public RecordingListener {
  public:
    bool requested = false;
    Calls seenInsideRequest;

  protected:
    void onFrame() override {
        // Without this guard each frame would load again and add further lines to the record.
        if (requested) return;
        requested = true;
        world()->service<AdsSdk>().load("Interstitial_Android", *this);
        // Copied before onFrame() returns: it stays empty unless load() called the listener at
        // once.
        seenInsideRequest = calls;
    }
};

class AdsSdkTest : public WorldFixture {
  protected:
    AdsSdk& sdk = world.service<AdsSdk>();
    // Both references point into the base fixture's world, which is constructed before them.
    // Destroying this object in a test would leave the reference dangling.
    RecordingListener& listener = world.createObject("Ads").addComponent<RecordingListener>();

    // Replaces the provider, so the tests call it before their first request. The returned
    // reference is the handle for setting outcomes.
    ScriptedAdsProvider& scripted() { return sdk.useProvider<ScriptedAdsProvider>(); }
    // Clears the record, so a test's expected calls begin with its own requests. A failed ASSERT
    // ends only this helper; the test that called it runs on.
    void initialize() {
        sdk.initialize(kGameId, false, listener);
        step();
        ASSERT_TRUE(sdk.isInitialized());
        listener.calls.clear();
    }
};

TEST_F(AdsSdkTest, CallbacksArriveOnlyAtTheNextDeliveryNeverInsideTheRequest) {
    scripted();
    sdk.initialize(kGameId, true, listener);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_FALSE(sdk.isInitialized());
    // The answer is already queued, yet isInitialized() is still false: the state changes with the
    // delivery, not with the request.
    EXPECT_EQ(sdk.pendingCallbacks(), 1);
    step();
    EXPECT_EQ(listener.calls, Calls{"init complete"});
    EXPECT_TRUE(sdk.testMode());

    // A show requested from the load callback starts at the next frame. The advert is then on
    // screen for a step, with the game paused, and what it said arrives at the first frame after
    // it closed.
    listener.calls.clear();
    listener.showWhenLoaded = true;
    sdk.load("Rewarded_Android", listener);
    step();
    EXPECT_EQ(listener.calls, Calls{"loaded Rewarded_Android"});
    step();
    EXPECT_TRUE(world.applicationPaused());
    step();
    // The step that closes the advert lifts the pause but delivers nothing, so the record is
    // unchanged until the step after it.
    EXPECT_FALSE(world.applicationPaused());
    EXPECT_EQ(listener.calls, Calls{"loaded Rewarded_Android"});
    step();
    EXPECT_EQ(listener.calls, (Calls{"loaded Rewarded_Android", "start Rewarded_Android",
                                     "complete Rewarded_Android COMPLETED"}));

    // A request from inside a frame step returns before its callback runs.
    auto& requester = world.createObject("Requester").addComponent<FrameRequester>();
    // By the end of this one step both things have happened: onFrame() has made its request and
    // returned, and the load callback has followed.
    step();
    EXPECT_TRUE(requester.requested);
    EXPECT_TRUE(requester.seenInsideRequest.empty());
    EXPECT_EQ(requester.calls, Calls{"loaded Interstitial_Android"});
    // The log holds the requests in the order made, including the show that the listener asked for
    // from its callback. The initialize entry carries no game id.
    EXPECT_EQ(sdk.requests(), (Calls{"initialize", "load Rewarded_Android", "show Rewarded_Android",
                                     "load Interstitial_Android"}));
}

TEST_F(AdsSdkTest, DestroyedListenersAndBannerOwnersReceiveNothing) {
    auto& provider = scripted();
    initialize();
    // The delay leaves the result pending while the listener that asked for it is destroyed.
    provider.setLoad("Rewarded_Android", {.delay = 0.1});
    provider.setBannerLoad({.delay = 0.1});
    auto& doomed = world.createObject("Doomed").addComponent<RecordingListener>();
    sdk.load("Rewarded_Android", doomed);
    // The same unit for a second listener: dropping the destroyed one's call must not take this
    // one with it.
    sdk.load("Rewarded_Android", listener);
    // Success and error raise the same counter, so zero rules out both. The callbacks capture only
    // this local; it is the owner field that ties them to the destroyed object.
    int bannerCalls = 0;
    sdk.banner().load("Banner_Android", {.onLoaded = [&] { ++bannerCalls; },
                                         .onError = [&](const std::string&) { ++bannerCalls; },
                                         .owner = doomed});
    world.destroy(doomed.object());
    // At 0.02 s a step this is 0.2 s, well past the 0.1 s delays.
    step(10);
    EXPECT_EQ(listener.calls, Calls{"loaded Rewarded_Android"});
    EXPECT_EQ(bannerCalls, 0);
    // The advert itself still arrived: only the calls were dropped.
    EXPECT_TRUE(sdk.banner().isLoaded());
    // Dropped calls must leave the queue as well, not wait there for a listener that is gone.
    EXPECT_EQ(sdk.pendingCallbacks(), 0);
}

TEST_F(AdsSdkTest, ScriptedLoadAndShowOutcomesReachTheRightListenerOperation) {
    auto& provider = scripted();
    initialize();
    provider.setLoad("Interstitial_Android", {LoadError::NO_FILL, "no fill"});
    sdk.load("Interstitial_Android", listener);
    step();
    EXPECT_EQ(listener.calls, Calls{"load failed Interstitial_Android NO_FILL: no fill"});
    // No outcome was set for this show: the refusal follows from the load that failed.
    sdk.show("Interstitial_Android", listener);
    step();
    EXPECT_EQ(listener.calls.back(), "show failed Interstitial_Android NOT_READY: the ad unit is not loaded");

    for (auto error : {ShowError::NOT_INITIALIZED, ShowError::NOT_READY, ShowError::VIDEO_PLAYER_ERROR,
                       ShowError::INVALID_ARGUMENT, ShowError::NO_CONNECTION, ShowError::ALREADY_SHOWING,
                       ShowError::INTERNAL_ERROR, ShowError::UNKNOWN}) {
        listener.calls.clear();
        // A failure plan ends the show before it starts, so no "start" line appears and one step
        // is enough.
        provider.setShow("Rewarded_Android", ShowPlan{.failure = error, .message = "scripted"});
        sdk.load("Rewarded_Android", listener);
        step();
        sdk.show("Rewarded_Android", listener);
        step();
        EXPECT_EQ(listener.calls,
                  (Calls{"loaded Rewarded_Android",
                         engine::Log::format("show failed Rewarded_Android {0}: scripted", error)}));
    }
    for (auto state :
         {ShowCompletionState::SKIPPED, ShowCompletionState::COMPLETED, ShowCompletionState::UNKNOWN}) {
        listener.calls.clear();
        // Also replaces the failure left by the loop above, which would otherwise end these shows
        // too.
        provider.setShowEnd("Rewarded_Android", state);
        sdk.load("Rewarded_Android", listener);
        step();
        sdk.show("Rewarded_Android", listener);
        // The advert opens in the first step and closes in the second; its start and completion
        // arrive together in the third.
        step(3);
        EXPECT_EQ(listener.calls, (Calls{"loaded Rewarded_Android", "start Rewarded_Android",
                                         engine::Log::format("complete Rewarded_Android {0}", state)}));
    }
}

TEST_F(AdsSdkTest, SdkRefusesShowsItCannotServe) {
    auto& provider = scripted();
    sdk.show("Rewarded_Android", listener);
    step();
    EXPECT_EQ(listener.calls,
              Calls{"show failed Rewarded_Android NOT_INITIALIZED: the ads SDK is not initialised"});
    initialize();
    // A start delay of 0.1 s is five steps of 0.02 s. The second show comes one step after the
    // first, so it meets an advert that is still about to open.
    provider.setShow("Rewarded_Android",
                     ShowPlan{.startDelay = 0.1, .length = 1, .endsWith = ShowCompletionState::COMPLETED});
    sdk.load("Rewarded_Android", listener);
    step();
    sdk.show("Rewarded_Android", listener);
    // A second press while the first advert is about to show, and an empty unit.
    sdk.load("Rewarded_Android", listener);
    step();
    // The unit has been loaded again by now, so the refusal can't be for want of a loaded advert.
    sdk.show("Rewarded_Android", listener);
    // The empty id leaves two spaces in a row in the expected line.
    sdk.show("", listener);
    step();
    // The first show has no line here, since its calls wait for an advert that has not even
    // opened.
    EXPECT_EQ(listener.calls,
              (Calls{"loaded Rewarded_Android", "loaded Rewarded_Android",
                     "show failed Rewarded_Android ALREADY_SHOWING: another advert is showing",
                     "show failed  INVALID_ARGUMENT: the ad unit id is empty"}));
}

TEST_F(AdsSdkTest, EmptyOrMalformedGameIdFailsWithInvalidArgument) {
    scripted();
    // The accepted id is seven digits. These have none, six, eight, a letter among them, a leading
    // space and a trailing newline.
    for (const char* id : {"", "123456", "12345678", "12345a7", " 1234567", "1234567\n"}) {
        listener.calls.clear();
        sdk.initialize(id, false, listener);
        step();
        // Fatal, because the checks below read calls[0].
        ASSERT_EQ(listener.calls.size(), 1u) << id;
        // Searching backwards from position 0 can match only there, so this tests for a prefix.
        EXPECT_EQ(listener.calls[0].rfind("init failed INVALID_ARGUMENT: adverts are off because ", 0), 0u)
            << listener.calls[0];
        // The reason names the setting to fill in.
        EXPECT_NE(listener.calls[0].find(gameIdVariable()), std::string::npos) << listener.calls[0];
        // An empty string is found in any text, so the empty id has to be left out of this check.
        if (*id) {
            EXPECT_EQ(listener.calls[0].find(id), std::string::npos) << "the id must never be echoed";
        }
        EXPECT_FALSE(sdk.isInitialized());
    }
    // A later, well-formed attempt succeeds.
    listener.calls.clear();
    sdk.initialize(kGameId, false, listener);
    step();
    EXPECT_EQ(listener.calls, Calls{"init complete"});
    // The accepted id has passed through the SDK by now, and the request log must not hold it
    // either.
    for (const auto& r : sdk.requests()) EXPECT_EQ(r.find(kGameId), std::string::npos);
}

TEST_F(AdsSdkTest, GameIdSettingComesFromTheEnvironmentAndIsEmptyByDefault) {
    ASSERT_STREQ(gameIdVariable(), "CROWDRUN_ADS_GAME_ID") << "the name the base fixture gives, as the game";
    unsetenv(gameIdVariable());
    EXPECT_EQ(configuredGameId(), "");
    // The last argument lets setenv replace a value that is already there. The setting is read
    // again at each call, so the new value shows at once.
    setenv(gameIdVariable(), "7654321", 1);
    EXPECT_EQ(configuredGameId(), "7654321");
    // The environment belongs to the whole process, so a value left here would reach the tests
    // that run later.
    unsetenv(gameIdVariable());
    // A game that names no variable configures no identifier.
    setGameIdVariable("");
    EXPECT_EQ(configuredGameId(), "");
}

TEST_F(AdsSdkTest, UnsupportedPlatformFailsEveryRequest) {
    scripted().setSupported(false);
    EXPECT_FALSE(sdk.isSupported());
    std::string bannerError;
    sdk.initialize(kGameId, false, listener);
    sdk.load("Interstitial_Android", listener);
    sdk.show("Interstitial_Android", listener);
    sdk.banner().load("Banner_Android", {.onError = [&](const std::string& m) { bannerError = m; }});
    // Four requests wait for this one step. Only the initialisation names the platform as the
    // reason; the others fail because the SDK never became initialised.
    step();
    EXPECT_EQ(listener.calls,
              (Calls{"init failed INTERNAL_ERROR: ads are not supported on this platform",
                     "load failed Interstitial_Android INITIALIZE_FAILED: the ads SDK is not initialised",
                     "show failed Interstitial_Android NOT_INITIALIZED: the ads SDK is not initialised"}));
    EXPECT_EQ(bannerError, "the ads SDK is not initialised");
    EXPECT_FALSE(sdk.isInitialized());
}

TEST_F(AdsSdkTest, BannerLoadsShowsHidesAndSurvivesSceneLoads) {
    auto& provider = scripted();
    world.registerScene({"Level", "Scenes/Level", [](engine::ObjectStore&) {}});
    // The listener owns the banner callbacks. If the scene load destroyed it, onLoaded would be
    // dropped and the banner would never be shown.
    world.keepAcrossLoads(listener.object());
    initialize();
    // Keeps the banner loading at the moment the scene change is requested.
    provider.setBannerLoad({.delay = 0.1});
    sdk.banner().setPosition(BannerPosition::BOTTOM_CENTER);
    sdk.banner().load("Banner_Android",
                      {.onLoaded = [&] { sdk.banner().show("Banner_Android"); }, .owner = listener});
    EXPECT_FALSE(sdk.banner().view().visible);
    world.loadScene("Level");
    step(10);
    EXPECT_EQ(world.activeSceneName(), "Level");
    EXPECT_TRUE(sdk.isInitialized());
    BannerView view = sdk.banner().view();
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.position, BannerPosition::BOTTOM_CENTER);
    EXPECT_EQ(view.adUnitId, "Banner_Android");
    sdk.banner().hide();
    EXPECT_FALSE(sdk.banner().view().visible);
    // Hiding only takes the banner off the screen; it does not unload it.
    EXPECT_TRUE(sdk.banner().isLoaded());

    provider.setBannerLoad({LoadError::NO_FILL, "no banner"});
    std::string error;
    sdk.banner().load("Banner_Android", {.onError = [&](const std::string& m) { error = m; }});
    step();
    EXPECT_EQ(error, "no banner");
}

// The simulated provider: ready after its delays; the player skips or watches to the end.
TEST_F(AdsSdkTest, SimulatedAdvertCanBeSkippedOrWatchedToTheEnd) {
    // Default settings, read for their delays. This test installs no provider of its own, so the
    // SDK's provider has to run with the same values.
    const SimulatedAdsProvider::Settings s;
    sdk.initialize(kGameId, false, listener);
    // Stops one step of 0.02 s short of the delay, so the next step crosses it and the moment is
    // pinned from both sides.
    stepSeconds(s.initializeDelay - 0.02);
    EXPECT_FALSE(sdk.isInitialized());
    step();
    EXPECT_EQ(listener.calls, Calls{"init complete"});

    // Needs an initialised SDK with no advert on screen. It leaves an advert that has just opened,
    // with its full length still to run.
    auto loadAndStart = [&] {
        listener.calls.clear();
        sdk.load("Rewarded_Android", listener);
        stepSeconds(s.loadDelay);
        EXPECT_EQ(listener.calls, Calls{"loaded Rewarded_Android"});
        sdk.show("Rewarded_Android", listener);
        stepSeconds(s.showStartDelay);
        // On screen, the game paused: the advert's start waits for its close.
        EXPECT_TRUE(world.pausedBy(engine::PauseCause::Advert));
        EXPECT_EQ(listener.calls, Calls{"loaded Rewarded_Android"});
    };

    loadAndStart();
    FullscreenAdView view = sdk.fullscreen();
    EXPECT_TRUE(view.showing);
    EXPECT_DOUBLE_EQ(view.remainingSeconds, s.advertLength);
    EXPECT_FALSE(view.skipAllowed);
    // Refused while skipping is not yet allowed, and the advert plays on.
    EXPECT_FALSE(sdk.skip());
    // The world is paused during these steps, yet the advert's own clock has to advance.
    stepSeconds(s.skipAfter);
    EXPECT_TRUE(sdk.fullscreen().skipAllowed);
    EXPECT_TRUE(sdk.skip());
    // The skip closes the advert and lifts the pause at once; only the callbacks wait for the next
    // step.
    EXPECT_FALSE(sdk.fullscreen().showing);
    EXPECT_FALSE(world.applicationPaused());
    step();
    EXPECT_EQ(listener.calls, (Calls{"loaded Rewarded_Android", "start Rewarded_Android",
                                     "complete Rewarded_Android SKIPPED"}));

    // Watched to the end while the game stands still at time scale 0, then closed.
    loadAndStart();
    // The scale is shared by the whole program, so it is set back to 1 below.
    engine::Time::setTimeScale(0);
    // The click is accepted now, but its line arrives after the close, between start and complete.
    EXPECT_TRUE(sdk.click());
    stepSeconds(s.advertLength);
    view = sdk.fullscreen();
    // Reaching the end does not close the advert: it stays, finished and no longer skippable,
    // until close() is called.
    EXPECT_TRUE(view.finished);
    EXPECT_EQ(view.remainingSeconds, 0);
    EXPECT_FALSE(view.skipAllowed);
    EXPECT_TRUE(sdk.close());
    step();
    engine::Time::setTimeScale(1);
    EXPECT_EQ(listener.calls, (Calls{"loaded Rewarded_Android", "start Rewarded_Android",
                                     "click Rewarded_Android", "complete Rewarded_Android COMPLETED"}));
    // With no advert on screen there is nothing to close, which the result reports.
    EXPECT_FALSE(sdk.close());
}

}  // namespace
