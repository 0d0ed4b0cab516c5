// AdsManager: the game's single advertising component. It sets the ads SDK up once per process,
// shows the banner at the bottom centre, shows an interstitial on levels that are multiples of
// its interval, and loads and shows the rewarded advert whose completion reloads the level scene
// with the preference "FromRewardedAd" set.
//
// The first one created claims `Instance` and is kept across scene loads; a later one (the copy a
// reloaded scene brings) destroys its own object at creation and does nothing else. Callers hold
// only `AdsManager::Instance` and test it for missing before each use.
//
// Every SDK call and scene load is guarded: a failure is logged as an error and never passed on
// to the caller. The SDK delivers its callbacks on the main thread, from its frame phase, and
// never to a destroyed listener.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdsTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine::ads {
class AdsSdk;
}

namespace game {

class AdsManager : public engine::Component,
                   public engine::ads::InitializationListener,
                   public engine::ads::LoadListener,
                   public engine::ads::ShowListener {
  public:
    // The kept instance; claimed at creation when missing (a destroyed one counts as missing),
    // never cleared.
    static inline engine::Ref<AdsManager> Instance;

    AdsManager();
    // A copy gets the settings and the callback, not the run-time state.
    AdsManager(const AdsManager& other);

    // Scene settings: the ads SDK configuration. The game id defaults to the configured
    // account identifier (empty when none is configured); it is never logged.
    std::string androidGameId;
    std::string iosGameId;
    bool testMode = false;
    // Scene settings: ad unit ids, compared by text.
    std::string bannerAdUnitId = "Banner_Android";
    std::string interstitialAdUnitId = "Interstitial_Android";
    std::string rewardedAdUnitId = "Rewarded_Android";
    // Scene settings: advert rules.
    bool showBannerOnStart = true;
    // An interstitial is requested when the level is a multiple of it; 0 requests one only at
    // level 0, a negative interval acts as its magnitude.
    int interstitialShowInterval = 3;

    // Runs after a completed rewarded advert, once the reload has been started.
    std::function<void()> OnRewardEarned;

    void ShowBannerAd();
    void HideBannerAd();
    void ShowInterstitialAd();
    // Loads the rewarded unit; the load callback shows it, and a completed advert reloads the
    // level scene 0.1 s of game time later. Safe to press again while one is loading.
    void ShowRewardedAd();

    // Next Level, with the new value of "CurrentLevel": adopts it, shows the banner again and
    // applies the interstitial rule.
    void OnLevelChanged(int newLevel);
    // The finish line: applies the interstitial rule to the current level.
    void OnLevelCompleted();
    // The loss of the last stickman: logged only.
    void OnLevelFailed();

    bool IsAdsInitialized() const { return isInitialized; }
    bool IsBannerLoaded();
    // Also stores the level as "CurrentLevel" and saves the preferences store.
    void UpdateCurrentLevel(int level);
    void UpdateAdSettings(int newInterstitialInterval, bool showBannerOnStart);

    // Developer commands.
    void TestBannerAd();
    void TestInterstitialAd();
    void TestRewardedAd();
    void TestHideBannerAd();
    std::vector<engine::DevCommand> devCommands() override;

    // Listener roles of the SDK.
    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::ads::InitializationError error, const std::string& message) override;
    void OnAdsAdLoaded(const std::string& placementId) override;
    void OnAdsFailedToLoad(const std::string& placementId, engine::ads::LoadError error,
                           const std::string& message) override;
    void OnAdsShowFailure(const std::string& placementId, engine::ads::ShowError error,
                          const std::string& message) override;
    void OnAdsShowStart(const std::string& placementId) override;
    void OnAdsShowClick(const std::string& placementId) override;
    void OnAdsShowComplete(const std::string& placementId,
                           engine::ads::ShowCompletionState showCompletionState) override;

  protected:
    void onCreate() override;
    void onStart() override;

  private:
    void InitializeAds();
    void DisableTestMode();
    void EnableTestMode();
    void OnRewardedAdCompleted();
    void ReloadLevelAfterRewardedAd();
    // Not started: the caller starts it on this component.
    engine::Sequence ReloadLevelWithDelay();

    engine::ads::AdsSdk& sdk() const;
    // "Destroyed or not active in the hierarchy": an advert is not shown then.
    bool destroyedOrInactive() const;

    std::string gameId;
    int currentLevel = 1;
    bool isInitialized = false;
    // Set on a duplicate that removes itself: its start step must not set up the SDK.
    bool isDuplicate = false;
};

}  // namespace game
