/*
 * Drives the game's banner, interstitial and rewarded adverts through one SDK service, from set-up
 * to reward. onCreate claims the shared instance, onStart begins initialisation, and the SDK's
 * answer sets isInitialized, the flag tested before an advert is requested. Interstitial and
 * rewarded adverts take two steps: a request only loads the unit, and OnAdsAdLoaded shows it,
 * matching by placement id. A completed rewarded advert starts a short sequence that sets a
 * preference flag and loads the level scene again. SDK calls run inside attempt or guardedCall,
 * because sdk() throws when the component has no world.
 */
#include "game/ads/AdsManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>
#include <typeinfo>

#include "engine/ads/AdsSdk.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"

namespace game {

using engine::Log;
using engine::ads::AdsSdk;
using engine::ads::ShowCompletionState;

namespace {

struct Failure {
    std::string message;
    // The failure's type: the nearest thing to a stack trace that a caught exception carries.
    std::string trace;
};

// Turns a type name from typeid into readable form, for example "St13runtime_error" into
// "std::runtime_error". A name that can't be demangled comes back unchanged.
std::string demangled(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Copied into a std::string before the free below, since __cxa_demangle allocates its result
    // with malloc and leaves it to the caller. On failure the pointer is null, which free accepts.
    std::string out = (status == 0 && text) ? text : mangled;
    std::free(text);
    return out;
}

// Runs an SDK call or a scene load; its failure, if any, is handed back instead of passed on.
std::optional<Failure> attempt(const std::function<void()>& call) {
    try {
        call();
        return std::nullopt;
    } catch (const std::exception& e) {
        // The exception is caught by reference, so typeid gives the type that was thrown, not
        // std::exception. The message is copied because what() points into an object that ends
        // with this handler.
        return Failure{e.what(), demangled(typeid(e).name())};
    } catch (...) {
        // Something not derived from std::exception was thrown, so there is no message or type to
        // read from it.
        return Failure{"unknown failure", "unknown"};
    }
}

// Logs a failure of `call` as `prefix` followed by its message; true when it succeeded.
bool guardedCall(std::string_view prefix, const std::function<void()>& call) {
    auto failure = attempt(call);
    if (failure) Log::error("{0}{1}", prefix, failure->message);
    return !failure;
}

// Truncated remainder; a zero interval divides nothing and -1 divides everything (the lowest
// level included, where % would overflow).
int intervalRemainder(int level, int interval) {
    // Returning the level itself means that only level 0 yields a remainder of 0.
    if (interval == 0) return level;
    if (interval == -1) return 0;
    // With interval 3, level 6 gives 0 and level 7 gives 1. An interval of -3 gives the same
    // results, because the remainder takes the sign of the level.
    return level % interval;
}

}  // namespace

// iosGameId is copied from androidGameId, which relies on androidGameId being declared first in
// the class: members are initialised in declaration order.
AdsManager::AdsManager() : androidGameId(engine::ads::configuredGameId()), iosGameId(androidGameId) {}

// Members left out of this list take their defaults from the class: level 1, not initialised, not
// a duplicate, empty gameId. A new setting has to be added here by hand or copies will lose it.
AdsManager::AdsManager(const AdsManager& other)
    : Component(other),
      androidGameId(other.androidGameId),
      iosGameId(other.iosGameId),
      testMode(other.testMode),
      bannerAdUnitId(other.bannerAdUnitId),
      interstitialAdUnitId(other.interstitialAdUnitId),
      rewardedAdUnitId(other.rewardedAdUnitId),
      showBannerOnStart(other.showBannerOnStart),
      interstitialShowInterval(other.interstitialShowInterval),
      OnRewardEarned(other.OnRewardEarned) {}

AdsSdk& AdsManager::sdk() const {
    engine::World* w = world();
    // Throwing lets callers use the returned reference without a test, but it also means that a
    // new call to sdk() belongs inside attempt or guardedCall.
    if (!w) throw std::logic_error("the advertising component is not in a live scene");
    return w->service<AdsSdk>();
}

bool AdsManager::destroyedOrInactive() const {
    // The expiry test comes first so that object() is not asked about a component that is already
    // gone.
    return weak_from_this().expired() || !object().activeInHierarchy();
}

// --- Creation and set-up -----------------------------------------------------------------

void AdsManager::onCreate() {
    if (Instance) {
        // Destruction is not immediate, so the flag has to be left behind for onStart. Returning
        // here also keeps the duplicate from replacing Instance or reading the stored level.
        isDuplicate = true;
        world()->destroy(object());
        return;
    }
    Instance = *this;
    world()->keepAcrossLoads(object());
    // A store without a saved level starts the interstitial count at level 1.
    currentLevel = engine::Preferences::getInt("CurrentLevel", 1);
    Log::info("AdsManager: Başlatıldı! Mevcut Level: {0}", currentLevel);
}

void AdsManager::onStart() {
    // A duplicate created outside a scene load still reaches the start phase before its
    // destruction takes effect.
    if (isDuplicate) return;
    InitializeAds();
    if (testMode)
        Log::warning("⚠️ Reklam SDK'sı Test Mode AÇIK! Yayından önce testMode = false yapılmalı!");
    else
        Log::info("✅ Test Mode KAPALI - Reklam SDK'sı production modunda çalışıyor.");
}

void AdsManager::InitializeAds() {
    gameId = androidGameId;
    guardedCall("AdsManager: Reklam SDK'sı başlatılırken hata: ", [this] {
        AdsSdk& ads = sdk();
        // isInitialized stays false on this path, so later advert requests stop at their own check
        // with a warning.
        if (!ads.isSupported()) {
            Log::warning("AdsManager: Reklam SDK'sı bu platformda desteklenmiyor!");
            return;
        }
        // No initialize call is made here, so no callback would follow; the completion step is
        // called directly and the start banner still appears.
        if (ads.isInitialized()) {
            Log::info("AdsManager: Reklam SDK'sı zaten başlatılmış!");
            isInitialized = true;
            OnInitializationComplete();
            return;
        }
        Log::info("AdsManager: Reklam SDK'sı başlatılıyor... Test Mode: {0}", testMode);
        // Returning from this call doesn't mean that the SDK is ready. The outcome arrives through
        // OnInitializationComplete or OnInitializationFailed on this listener.
        ads.initialize(gameId, testMode, *this);
    });
}

void AdsManager::OnInitializationComplete() {
    Log::info("AdsManager: Reklam SDK'sı başarıyla başlatıldı!");
    // Must be set before the banner request, because ShowBannerAd returns early while it is false.
    isInitialized = true;
    if (showBannerOnStart) ShowBannerAd();
}

void AdsManager::OnInitializationFailed(engine::ads::InitializationError error, const std::string& message) {
    // isInitialized is not touched, so adverts stay off until an initialisation succeeds.
    Log::error("AdsManager: Reklam SDK'sı başlatılamadı! Hata: {0} - {1}", error, message);
}

// --- Banner ------------------------------------------------------------------------------

void AdsManager::ShowBannerAd() {
    if (!isInitialized) {
        Log::warning("AdsManager: Banner reklam henüz başlatılmadı!");
        return;
    }
    Log::info("AdsManager: Banner reklam yükleniyor...");
    guardedCall("AdsManager: Banner reklam yüklenirken hata: ", [this] {
        auto& banner = sdk().banner();
        banner.setPosition(engine::ads::BannerPosition::BOTTOM_CENTER);
        engine::ads::BannerLoadOptions options;
        // Loading and showing are separate steps: the banner appears only from this callback. The
        // service is looked up again and the unit id is read at that moment, not when the load was
        // requested.
        options.onLoaded = [this] {
            Log::info("AdsManager: Banner reklam yüklendi!");
            // Needs its own guard, since the guardedCall around the load may have returned long
            // before this callback runs.
            guardedCall("AdsManager: Banner reklam gösterilirken hata: ",
                        [this] { sdk().banner().show(bannerAdUnitId); });
        };
        options.onError = [](const std::string& message) {
            Log::error("AdsManager: Banner reklam yüklenemedi! Hata: {0}", message);
        };
        // The callbacks touch this component: once it is destroyed neither runs.
        options.owner = engine::Ref<engine::Component>(*this);
        banner.load(bannerAdUnitId, std::move(options));
    });
}

void AdsManager::HideBannerAd() {
    guardedCall("AdsManager: Banner reklam gizlenirken hata: ", [this] {
        auto& banner = sdk().banner();
        // With no banner loaded, hiding does nothing and logs nothing.
        if (!banner.isLoaded()) return;
        banner.hide(false);
        Log::info("AdsManager: Banner reklam gizlendi!");
    });
}

bool AdsManager::IsBannerLoaded() {
    bool loaded = false;
    // guardedCall runs the lambda before it returns, so capturing the local by reference works. If
    // the SDK call throws, loaded keeps its initial false.
    guardedCall("AdsManager: Banner durumu okunurken hata: ", [&] { loaded = sdk().banner().isLoaded(); });
    return loaded;
}

// --- Interstitial and level hooks --------------------------------------------------------

void AdsManager::ShowInterstitialAd() {
    if (!isInitialized) {
        Log::warning("AdsManager: Interstitial reklam henüz başlatılmadı!");
        return;
    }
    // With the default interval 3, level 6 leaves 0 and goes on to load, while level 7 leaves 1
    // and is skipped.
    if (intervalRemainder(currentLevel, interstitialShowInterval) != 0) {
        Log::info("AdsManager: Interstitial reklam atlandı! Level: {0}, Gösterim: {1} levelde bir",
                  currentLevel, interstitialShowInterval);
        return;
    }
    Log::info("AdsManager: Interstitial reklam gösteriliyor! Level: {0}", currentLevel);
    // Only starts the load; OnAdsAdLoaded shows the advert once the SDK reports this placement id.
    guardedCall("AdsManager: Interstitial reklam yüklenirken hata: ",
                [this] { sdk().load(interstitialAdUnitId, *this); });
}

void AdsManager::OnLevelChanged(int newLevel) {
    // Has to precede ShowInterstitialAd, which applies its rule to currentLevel. The value is kept
    // in memory only; UpdateCurrentLevel is the method that stores it.
    currentLevel = newLevel;
    Log::info("AdsManager: Level değişti! Yeni Level: {0}", newLevel);
    ShowBannerAd();
    ShowInterstitialAd();
}

void AdsManager::OnLevelCompleted() {
    Log::info("AdsManager: Level {0} tamamlandı!", currentLevel);
    // Judges the level just finished: with interval 3, finishing level 3 requests an advert, and a
    // following OnLevelChanged(4) does not.
    ShowInterstitialAd();
}

void AdsManager::OnLevelFailed() {
    Log::info("AdsManager: Level {0} başarısız!", currentLevel);
}

// --- Load and show callbacks -------------------------------------------------------------

void AdsManager::OnAdsAdLoaded(const std::string& placementId) {
    Log::info("AdsManager: Reklam yüklendi! Placement ID: {0}", placementId);
    // Time passes between the load request and this callback, so the object may have been
    // deactivated since; the advert is then dropped.
    if (destroyedOrInactive()) {
        Log::warning("AdsManager: AdsManager objesi yok edilmiş veya aktif değil! Reklam gösterilemiyor.");
        return;
    }
    // Both branches make the same show call and differ only in the error prefix. An id that
    // matches neither unit is logged above and not shown.
    if (placementId == interstitialAdUnitId) {
        guardedCall("AdsManager: Interstitial reklam gösterilirken hata: ",
                    [&] { sdk().show(placementId, *this); });
    } else if (placementId == rewardedAdUnitId) {
        guardedCall("AdsManager: Rewarded reklam gösterilirken hata: ",
                    [&] { sdk().show(placementId, *this); });
    }
}

void AdsManager::OnAdsFailedToLoad(const std::string& placementId, engine::ads::LoadError error,
                                   const std::string& message) {
    Log::error("AdsManager: Reklam yüklenemedi! Placement ID: {0}, Hata: {1} - {2}", placementId, error,
               message);
}

void AdsManager::OnAdsShowFailure(const std::string& placementId, engine::ads::ShowError error,
                                  const std::string& message) {
    // A failed show doesn't reach the reward, which is granted only from OnAdsShowComplete.
    Log::error("AdsManager: Reklam gösterilemedi! Placement ID: {0}, Hata: {1} - {2}", placementId, error,
               message);
}

void AdsManager::OnAdsShowStart(const std::string& placementId) {
    Log::info("AdsManager: Reklam gösterimi başladı! Placement ID: {0}", placementId);
}

void AdsManager::OnAdsShowClick(const std::string& placementId) {
    Log::info("AdsManager: Reklama tıklandı! Placement ID: {0}", placementId);
}

// --- Rewarded advert ---------------------------------------------------------------------

void AdsManager::ShowRewardedAd() {
    Log::info("=== ShowRewardedAd Fonksiyonu Başladı ===");
    Log::info("AdsManager: ShowRewardedAd çağrıldı! Obje: {0}", object().name());
    Log::info("AdsManager: isInitialized = {0}", isInitialized);
    if (!isInitialized) {
        Log::warning("AdsManager: Rewarded reklam henüz başlatılmadı! isInitialized = false");
        Log::info("=== ShowRewardedAd Fonksiyonu Sonlandı (isInitialized = false) ===");
        return;
    }
    Log::info("AdsManager: isInitialized kontrolü başarılı!");
    Log::info("AdsManager: this == null: {0}", weak_from_this().expired());
    Log::info("AdsManager: Obje aktif mi: {0}", object().activeInHierarchy());
    if (destroyedOrInactive()) {
        Log::warning(
            "AdsManager: AdsManager objesi yok edilmiş veya aktif değil! Rewarded reklam gösterilemiyor.");
        Log::info("=== ShowRewardedAd Fonksiyonu Sonlandı (obje yok edilmiş veya aktif değil) ===");
        return;
    }
    Log::info("AdsManager: Obje kontrolü başarılı!");
    Log::info("AdsManager: rewardedAdUnitId = {0}", rewardedAdUnitId);
    if (rewardedAdUnitId.empty()) {
        Log::error("AdsManager: rewardedAdUnitId boş veya null!");
        Log::info("=== ShowRewardedAd Fonksiyonu Sonlandı (rewardedAdUnitId boş) ===");
        return;
    }
    Log::info("AdsManager: rewardedAdUnitId kontrolü başarılı!");
    Log::info("AdsManager: Reklam yükleme çağrılıyor...");
    Log::info("AdsManager: Placement ID: {0}", rewardedAdUnitId);
    Log::info("AdsManager: Listener: {0}", object().name());
    // Uses attempt instead of guardedCall because the failure's type is logged here as well as its
    // message.
    auto failure = attempt([this] {
        sdk().load(rewardedAdUnitId, *this);
        Log::info("AdsManager: Reklam yükleme çağrıldı!");
    });
    if (failure) {
        Log::error("AdsManager: Rewarded reklam yüklenirken hata: {0}", failure->message);
        Log::error("AdsManager: Stack Trace: {0}", failure->trace);
        Log::info("=== ShowRewardedAd Fonksiyonu Sonlandı (Exception) ===");
        return;
    }
    // Reaching this point means that the load was requested, not that an advert was shown or a
    // reward earned.
    Log::info("AdsManager: ShowRewardedAd fonksiyonu başarıyla tamamlandı!");
    Log::info("=== ShowRewardedAd Fonksiyonu Sonlandı ===");
}

void AdsManager::OnAdsShowComplete(const std::string& placementId, ShowCompletionState showCompletionState) {
    Log::info("AdsManager: Reklam gösterimi tamamlandı! Placement ID: {0}, State: {1}", placementId,
              showCompletionState);
    // The reward needs both the completed state and the rewarded id. A rewarded advert that ends
    // in another state falls through to the warning below, while an interstitial is logged
    // whatever its state.
    if (showCompletionState == ShowCompletionState::COMPLETED && placementId == rewardedAdUnitId) {
        Log::info("AdsManager: Rewarded reklam tamamlandı! OnRewardedAdCompleted çağrılıyor...");
        OnRewardedAdCompleted();
    } else if (placementId == interstitialAdUnitId) {
        Log::info("AdsManager: Interstitial reklam tamamlandı!");
    } else {
        Log::warning("AdsManager: Bilinmeyen placement ID veya state: {0}, {1}", placementId,
                     showCompletionState);
    }
}

void AdsManager::OnRewardedAdCompleted() {
    Log::info("AdsManager: OnRewardedAdCompleted başladı!");
    Log::info("AdsManager: Rewarded reklam tamamlandı! Ödül veriliyor...");
    Log::info("AdsManager: Rewarded reklam sonrası level sahnesi yeniden yükleniyor...");
    ReloadLevelAfterRewardedAd();
    // Runs before the scene is loaded, because the sequence started above waits 0.1 s first. The
    // test is needed since calling an empty std::function throws.
    if (OnRewardEarned) OnRewardEarned();
    Log::info("AdsManager: OnRewardedAdCompleted tamamlandı!");
}

void AdsManager::ReloadLevelAfterRewardedAd() {
    Log::info("AdsManager: ReloadLevelAfterRewardedAd başladı!");
    Log::info("AdsManager: Rewarded reklam sonrası level sahnesi yeniden yükleniyor...");
    Log::info("AdsManager: Scene yükleme çağrılıyor...");
    // This guard covers only the start of the sequence; what runs after its wait is guarded inside
    // ReloadLevelWithDelay.
    guardedCall("AdsManager: Scene yüklenirken hata: ", [this] { startSequence(ReloadLevelWithDelay()); });
}

engine::Sequence AdsManager::ReloadLevelWithDelay() {
    Log::info("AdsManager: ReloadLevelWithDelay başladı!");
    co_await engine::waitSeconds(0.1);
    Log::info("AdsManager: Scene yükleniyor...");
    // The wait stays outside the lambda, because co_await can't suspend the sequence from within a
    // plain function passed to guardedCall.
    guardedCall("AdsManager: Scene yüklenirken hata: ", [this] {
        // Set before the scene load is requested, so that the level finds the flag when it starts.
        engine::Preferences::setInt("FromRewardedAd", 1);
        // The reload goes ahead either way: the flag is in the store in memory, where the
        // next level start reads it; only the claim that it is saved waits for the save.
        if (engine::Status saved = engine::Preferences::save())
            Log::info("AdsManager: FromRewardedAd flag'i kaydedildi!");
        else
            Log::error("AdsManager: FromRewardedAd flag'i kaydedilemedi! Hata: {0}", saved.error);
        world()->loadScene("Level");
        Log::info("AdsManager: Level sahnesi yükleme isteği gönderildi!");
    });
}

// --- Developer commands and settings -----------------------------------------------------

void AdsManager::TestBannerAd() {
    ShowBannerAd();
}

void AdsManager::TestInterstitialAd() {
    if (!isInitialized) {
        Log::warning("AdsManager: Reklam SDK'sı henüz başlatılmadı!");
        return;
    }
    // Leaves out the interval rule, so the command works on any level. The loaded advert is shown
    // by OnAdsAdLoaded as usual.
    guardedCall("AdsManager: Interstitial reklam yüklenirken hata: ",
                [this] { sdk().load(interstitialAdUnitId, *this); });
}

void AdsManager::TestRewardedAd() {
    ShowRewardedAd();
}

void AdsManager::TestHideBannerAd() {
    HideBannerAd();
}

void AdsManager::DisableTestMode() {
    testMode = false;
    Log::info("✅ Test Mode kapatıldı! Production modunda çalışacak");
}

void AdsManager::EnableTestMode() {
    testMode = true;
    Log::warning("⚠️ Test Mode açıldı! Sadece geliştirme için kullanın!");
}

void AdsManager::UpdateCurrentLevel(int level) {
    currentLevel = level;
    // onCreate reads this key, so a level stored as 5 is the starting level of the next instance
    // that claims the role. Unlike OnLevelChanged, this requests no advert.
    engine::Preferences::setInt("CurrentLevel", level);
    engine::Preferences::save();
    Log::info("AdsManager: Level güncellendi! Yeni Level: {0}", currentLevel);
}

void AdsManager::UpdateAdSettings(int newInterstitialInterval, bool newShowBannerOnStart) {
    // The interval applies from the next interstitial request. The banner setting is read only
    // when initialisation completes, so changing it later neither shows nor hides a banner.
    interstitialShowInterval = newInterstitialInterval;
    showBannerOnStart = newShowBannerOnStart;
    Log::info("AdsManager: Ayarlar güncellendi! Interstitial Interval: {0}, Banner on Start: {1}",
              interstitialShowInterval, showBannerOnStart);
}

// The commands capture this component by raw pointer, so they must not be run after it is
// destroyed.
std::vector<engine::DevCommand> AdsManager::devCommands() {
    return {
        {"Test Banner Ad", [this] { TestBannerAd(); }},
        {"Test Interstitial Ad", [this] { TestInterstitialAd(); }},
        {"Test Rewarded Ad", [this] { TestRewardedAd(); }},
        {"Hide Banner Ad", [this] { TestHideBannerAd(); }},
        {"Test Modunu Kapat", [this] { DisableTestMode(); }},
        {"Test Modunu Aç", [this] { EnableTestMode(); }},
    };
}

}  // namespace game
