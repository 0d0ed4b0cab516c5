/*
 * Drives AdsManager frame by frame against a scripted advertising SDK and judges it by its log
 * lines, the requests the SDK received, the stored preferences and the number of level builds. The
 * fixture prepares the game id, a fresh preference store and the provider before a test body runs;
 * startLevel then loads the scene and steps until the manager can be used. SDK answers reach the
 * manager only as frames are stepped, so tests compare the lines of a call right after it, then
 * step to let loading, showing and reloading happen. The rewarded path is the longest: load, show,
 * completion, reward, a short wait in game time, a stored flag and a scene reload.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/scenes/AdsObject.h"
#include "engine/ads/AdsSdk.h"
#include "engine/ads/ScriptedAdsProvider.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

using engine::LogLevel;
using engine::Preferences;
using game::AdsManager;
using namespace engine::ads;
using Lines = std::vector<std::string>;

namespace {

// Put into the environment before each test and searched for in the whole log after it, so it has
// to be text that no ordinary log line would contain by chance.
constexpr const char* kGameId = "7654321";

// A provider whose load call itself fails for one unit, as a broken SDK layer would.
class ThrowingLoadProvider : public ScriptedAdsProvider {
  public:
    AdsReply<LoadError> load(const std::string& adUnitId) override {
        // Throws instead of returning a LoadError, so the failure reaches ShowRewardedAd as an
        // exception and not through the load callback. Other units still get the scripted answer.
        if (adUnitId == "Rewarded_Android") throw std::runtime_error("load exploded");
        return ScriptedAdsProvider::load(adUnitId);
    }
};

// A level scene "Level" carrying the advertising object and a marker that counts its builds; the
// SDK answers from a script, the game id is configured and the preferences live in a temporary
// directory.
class AdsManagerTest : public testing_support::WorldFixture {
  protected:
    // The members are initialised before this body runs, so the temporary directory exists and the
    // scripted provider is in place before a scene can start the manager.
    AdsManagerTest() {
        ::setenv(gameIdVariable(), kGameId, 1);
        engine::Paths::setPersistentDirectory(prefsDir.path());
        Preferences::open(prefsDir.path());
    }
    // Runs while the base fixture, which owns the log, is still alive. It sees only the lines kept
    // since a test's last log.clear(). EXPECT is used because googletest's ASSERT macros return
    // from the function and cannot be used in a destructor.
    ~AdsManagerTest() override {
        // The id is account data: no line of any test may show it.
        for (const auto& line : log.lines())
            EXPECT_EQ(line.text.find(kGameId), std::string::npos) << line.text;
    }

    // Only registers the scene; nothing is built until it is loaded. Each load runs the lambda
    // again and so adds another advertising object, which is how the reload tests produce a second
    // manager beside the kept one.
    void registerLevel() {
        world.registerScene({"Level", "Scenes/Level", [this](engine::ObjectStore& store) {
                                 ++levelBuilds;
                                 store.createObject("Road");
                                 content::addAdsManager(store);
                             }});
    }

    // Loads the level scene and runs until the SDK is initialised and the banner is up.
    AdsManager& startLevel() {
        registerLevel();
        world.loadSceneNow("Level");
        step(3);
        AdsManager* ads = AdsManager::Instance.get();
        // ASSERT_NE expands to a plain return and would not compile in a function that returns a
        // reference, hence EXPECT_NE here.
        EXPECT_NE(ads, nullptr);
        return *ads;
    }

    // Counts whole strings that are equal, not parts of them: "load X" does not count "banner load
    // X". The SDK's request list is never cleared here, so tests that need a difference take a
    // count beforehand.
    int count(const std::string& request) const {
        const auto& r = sdk.requests();
        return static_cast<int>(std::count(r.begin(), r.end(), request));
    }
    // The lines written since the last clear, from the first one equal to `first` on.
    Lines linesFrom(const std::string& first) const {
        // Works on a copy of the texts. If the line is missing, find returns end() and the result
        // is empty, so the comparison in the test fails instead of reading past the list.
        Lines all = log.texts();
        auto it = std::find(all.begin(), all.end(), first);
        return Lines(it, all.end());
    }

    // Declaration order matters from here on: script is obtained through sdk, so sdk must be
    // initialised first, and both must be ready before the constructor body.
    testing_support::TempDir prefsDir;
    AdsSdk& sdk = world.service<AdsSdk>();
    // Refers to the provider installed here. A test that installs another one, as
    // EveryEarlyExitClosesItsBracket does, leaves this reference alone afterwards.
    ScriptedAdsProvider& script = sdk.useProvider<ScriptedAdsProvider>();
    int levelBuilds = 0;
};

TEST_F(AdsManagerTest, OneInstanceSurvivesReloadsAndSetsTheSdkUpOnce) {
    // Written before the level starts because the manager takes its level from the store at start;
    // the line "Mevcut Level: 4" below proves it.
    Preferences::setInt("CurrentLevel", 4);
    AdsManager& ads = startLevel();
    EXPECT_TRUE(ads.IsAdsInitialized());
    EXPECT_TRUE(log.contains("✅ Test Mode KAPALI - Reklam SDK'sı production modunda çalışıyor."));
    // The banner is up at the bottom centre once the SDK is ready.
    EXPECT_TRUE(sdk.banner().view().visible);
    EXPECT_EQ(sdk.banner().view().position, BannerPosition::BOTTOM_CENTER);
    EXPECT_TRUE(log.contains("AdsManager: Banner reklam yüklendi!"));
    EXPECT_TRUE(ads.IsBannerLoaded());

    // Later writes of the counter reach the kept copy only through OnLevelChanged.
    Preferences::setInt("CurrentLevel", 9);
    for (int i = 0; i < 3; ++i) {
        world.loadScene("Level");
        step(3);
    }
    // One build from startLevel and three from the loop make 4. The scene really was rebuilt each
    // time, yet one manager, one SDK initialisation and one start line remain.
    EXPECT_EQ(levelBuilds, 4);
    EXPECT_EQ(world.findComponents<AdsManager>().size(), 1u);
    EXPECT_EQ(AdsManager::Instance.get(), &ads);
    EXPECT_EQ(count("initialize"), 1);
    EXPECT_EQ(log.countContaining("AdsManager: Başlatıldı!"), 1);
    EXPECT_TRUE(log.contains("AdsManager: Başlatıldı! Mevcut Level: 4"));
    // The store says 9 by now, but the manager still reports 4, so it answers from its own copy of
    // the level and does not read the store again.
    ads.OnLevelFailed();
    EXPECT_TRUE(log.contains("AdsManager: Level 4 başarısız!"));
}

TEST_F(AdsManagerTest, ADuplicateMadeInPlayRemovesItselfWithoutStarting) {
    AdsManager& ads = startLevel();
    log.clear();
    world.createObject("Second").addComponent<AdsManager>();
    step(3);
    EXPECT_EQ(world.find("Second"), nullptr);
    EXPECT_EQ(AdsManager::Instance.get(), &ads);
    // The log was cleared after the first manager had started, so an empty list means that the
    // duplicate wrote nothing at all, neither a start line nor an SDK message.
    EXPECT_EQ(log.texts(), Lines{});
}

TEST_F(AdsManagerTest, InterstitialOnlyAtMultiplesOfTheInterval) {
    struct Case {
        int interval, level;
        bool shown;
    };
    // The sign of either number does not matter: level -3 is a multiple of 3, and 6 of -3.
    // Interval 0 matches level 0 only. The edge rows guard the arithmetic: in C++ a remainder by
    // 0, and INT_MIN % -1, are undefined, so these must get their answer without a plain level %
    // interval. The last row leaves level 5 behind, which the check after the loop reads from the
    // store.
    const Case cases[] = {
        {3, 3, true},        {3, 4, false},
        {3, 5, false},       {3, 6, true},
        {3, -3, true},       {3, -4, false},
        {-3, 6, true},       {-3, 4, false},
        {0, 5, false},       {0, 0, true},
        {1, 7, true},        {-1, 7, true},
        {-1, INT_MIN, true}, {INT_MIN, INT_MIN, true},
        {INT_MIN, 5, false},
    };
    AdsManager& ads = startLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << ", level " << c.level);
        ads.UpdateAdSettings(c.interval, true);
        ads.UpdateCurrentLevel(c.level);
        // Earlier shown cases have already added loads, so each case is measured against the count
        // just before its own call.
        int loads = count("load Interstitial_Android");
        log.clear();
        ads.OnLevelCompleted();
        std::string level = std::to_string(c.level);
        Lines expected{"AdsManager: Level " + level + " tamamlandı!"};
        if (c.shown)
            expected.push_back("AdsManager: Interstitial reklam gösteriliyor! Level: " + level);
        else
            expected.push_back("AdsManager: Interstitial reklam atlandı! Level: " + level +
                               ", Gösterim: " + std::to_string(c.interval) + " levelde bir");
        // Compared before any frame is stepped. The load request goes out inside OnLevelCompleted,
        // but its callbacks would add further lines once frames run.
        EXPECT_EQ(log.texts(), expected);
        EXPECT_EQ(count("load Interstitial_Android"), loads + (c.shown ? 1 : 0));
        step(3);
    }
    // UpdateCurrentLevel stores the counter it sets.
    EXPECT_EQ(Preferences::getInt("CurrentLevel", 1), 5);
}

TEST_F(AdsManagerTest, NextLevelShowsTheBannerAgainAndTheInterstitialOverTheReload) {
    AdsManager& ads = startLevel();
    // Starting the level has already loaded the banner, so the check further down asks for exactly
    // one load more than this.
    int bannerLoads = count("banner load Banner_Android");
    log.clear();
    ads.OnLevelChanged(3);
    EXPECT_EQ(log.texts(),
              (Lines{"AdsManager: Level değişti! Yeni Level: 3", "AdsManager: Banner reklam yükleniyor...",
                     "AdsManager: Interstitial reklam gösteriliyor! Level: 3"}));
    world.loadScene("Level");
    // The interstitial was requested before the reload and is loaded, shown and completed during
    // these frames. Its callbacks still arrive because the manager that asked for it outlives the
    // scene change.
    step(4);
    EXPECT_EQ(count("banner load Banner_Android"), bannerLoads + 1);
    EXPECT_EQ(count("show Interstitial_Android"), 1);
    EXPECT_TRUE(log.contains("AdsManager: Reklam yüklendi! Placement ID: Interstitial_Android"));
    EXPECT_TRUE(log.contains("AdsManager: Reklam gösterimi başladı! Placement ID: Interstitial_Android"));
    EXPECT_TRUE(log.contains("AdsManager: Interstitial reklam tamamlandı!"));
    // The rebuilt scene brings a duplicate manager, and an advert is running across the load;
    // neither may cause a warning or an error.
    EXPECT_EQ(log.texts(LogLevel::Warning), Lines{});
    EXPECT_EQ(log.texts(LogLevel::Error), Lines{});

    // A load for a unit of neither kind is only logged.
    log.clear();
    // Calls the listener method directly, without an SDK load, because no unit of the manager has
    // this name.
    ads.OnAdsAdLoaded("Other_Unit");
    EXPECT_EQ(log.texts(), Lines{"AdsManager: Reklam yüklendi! Placement ID: Other_Unit"});
}

TEST_F(AdsManagerTest, WithoutInitialisationEveryRequestOnlyWarns) {
    ::unsetenv(gameIdVariable());
    // The fixture's constructor has set the id, so it must be unset before this call, during which
    // the manager initialises the SDK.
    AdsManager& ads = startLevel();
    EXPECT_FALSE(ads.IsAdsInitialized());
    EXPECT_TRUE(
        log.contains("AdsManager: Reklam SDK'sı başlatılamadı! Hata: INVALID_ARGUMENT - adverts are off "
                     "because no game id "
                     "is set in CROWDRUN_ADS_GAME_ID"));
    log.clear();
    ads.OnLevelChanged(3);
    ads.ShowRewardedAd();
    step(3);
    EXPECT_EQ(log.texts(), (Lines{
                               "AdsManager: Level değişti! Yeni Level: 3",
                               "AdsManager: Banner reklam henüz başlatılmadı!",
                               "AdsManager: Interstitial reklam henüz başlatılmadı!",
                               "=== ShowRewardedAd Fonksiyonu Başladı ===",
                               "AdsManager: ShowRewardedAd çağrıldı! Obje: AdsManager",
                               "AdsManager: isInitialized = False",
                               "AdsManager: Rewarded reklam henüz başlatılmadı! isInitialized = false",
                               "=== ShowRewardedAd Fonksiyonu Sonlandı (isInitialized = false) ===",
                           }));
    // The failed initialisation is the only request: banner, interstitial and rewarded calls all
    // stop in the manager before they reach the SDK.
    EXPECT_EQ(sdk.requests(), Lines{"initialize"});
}

TEST_F(AdsManagerTest, ACompletedRewardedAdvertStoresTheFlagAndReloadsAfterATenthOfASecond) {
    AdsManager& ads = startLevel();
    int rewards = 0;
    ads.OnRewardEarned = [&] { ++rewards; };
    // Set behind the manager's back after it has started. The check after the reload expects 7
    // still, so the rewarded path must not write its own level over the stored one.
    Preferences::setInt("CurrentLevel", 7);
    log.clear();
    ads.ShowRewardedAd();
    EXPECT_EQ(log.texts(), (Lines{
                               "=== ShowRewardedAd Fonksiyonu Başladı ===",
                               "AdsManager: ShowRewardedAd çağrıldı! Obje: AdsManager",
                               "AdsManager: isInitialized = True",
                               "AdsManager: isInitialized kontrolü başarılı!",
                               "AdsManager: this == null: False",
                               "AdsManager: Obje aktif mi: True",
                               "AdsManager: Obje kontrolü başarılı!",
                               "AdsManager: rewardedAdUnitId = Rewarded_Android",
                               "AdsManager: rewardedAdUnitId kontrolü başarılı!",
                               "AdsManager: Reklam yükleme çağrılıyor...",
                               "AdsManager: Placement ID: Rewarded_Android",
                               "AdsManager: Listener: AdsManager",
                               "AdsManager: Reklam yükleme çağrıldı!",
                               "AdsManager: ShowRewardedAd fonksiyonu başarıyla tamamlandı!",
                               "=== ShowRewardedAd Fonksiyonu Sonlandı ===",
                           }));
    // Frame 1 delivers the load and shows; frame 2 starts the advert, which pauses the game;
    // the paused step 3 plays it to its end; frame 4 hears that it started and completed.
    step(2);
    EXPECT_TRUE(world.applicationPaused());
    step(2);
    const std::string completed =
        "AdsManager: Reklam gösterimi tamamlandı! Placement ID: Rewarded_Android, State: COMPLETED";
    ASSERT_TRUE(log.contains(completed));
    EXPECT_EQ(linesFrom(completed),
              (Lines{
                  completed,
                  "AdsManager: Rewarded reklam tamamlandı! OnRewardedAdCompleted çağrılıyor...",
                  "AdsManager: OnRewardedAdCompleted başladı!",
                  "AdsManager: Rewarded reklam tamamlandı! Ödül veriliyor...",
                  "AdsManager: Rewarded reklam sonrası level sahnesi yeniden yükleniyor...",
                  "AdsManager: ReloadLevelAfterRewardedAd başladı!",
                  "AdsManager: Rewarded reklam sonrası level sahnesi yeniden yükleniyor...",
                  "AdsManager: Scene yükleme çağrılıyor...",
                  "AdsManager: ReloadLevelWithDelay başladı!",
                  "AdsManager: OnRewardedAdCompleted tamamlandı!",
              }));
    // The reward is given on completion, before the wait and the reload. The flag is not stored
    // yet at this point, as the next check shows.
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(Preferences::hasKey("FromRewardedAd"));

    // 0.1 s of game time: four frames of 0.02 s are not enough, the fifth reloads.
    step(4);
    EXPECT_EQ(levelBuilds, 1);
    EXPECT_FALSE(Preferences::hasKey("FromRewardedAd"));
    step(1);
    EXPECT_EQ(levelBuilds, 2);
    EXPECT_EQ(linesFrom("AdsManager: Scene yükleniyor..."),
              (Lines{"AdsManager: Scene yükleniyor...", "AdsManager: FromRewardedAd flag'i kaydedildi!",
                     "AdsManager: Level sahnesi yükleme isteği gönderildi!"}));
    EXPECT_EQ(Preferences::getInt("CurrentLevel", 1), 7);
    // Twice the length of the wait, to show that the sequence ends after one reload and the kept
    // manager does not start another.
    step(10);
    EXPECT_EQ(levelBuilds, 2);
    // Saved before the load: a fresh read of the store finds it.
    Preferences::open(prefsDir.path());
    // Reopening replaces what was in memory with what is on disk, so this proves that the flag was
    // saved and not merely set.
    EXPECT_EQ(Preferences::getInt("FromRewardedAd", 0), 1);
}

// The flag that could not be saved is not said to be: the error names the failure, and the
// reload still comes, with the flag in the store in memory for the next level start.
TEST_F(AdsManagerTest, AFlagThatCannotBeSavedIsReportedAndTheLevelStillReloads) {
    AdsManager& ads = startLevel();
    // The text the hook returns becomes the reason for a failed write. It is installed after the
    // level has started, so only writes from here on fail.
    engine::Files::setBeforeRenameHook([](const std::string&) { return std::string("disk full"); });
    ads.ShowRewardedAd();
    // Four frames to the end of the advert (see above), five more to the reload.
    step(9);
    // The hook is static state and would make saves fail in later tests too, so it is taken out as
    // soon as the reload has run.
    engine::Files::setBeforeRenameHook({});
    const std::string failure = "cannot write " + Preferences::filePath() + ": disk full";
    // Two reports of one failure, in order: the preference store logs its own line, then the
    // manager repeats the same text in its error. The load request follows regardless.
    EXPECT_EQ(linesFrom("AdsManager: Scene yükleniyor..."),
              (Lines{"AdsManager: Scene yükleniyor...", "Preferences: cannot save: " + failure,
                     "AdsManager: FromRewardedAd flag'i kaydedilemedi! Hata: " + failure,
                     "AdsManager: Level sahnesi yükleme isteği gönderildi!"}));
    EXPECT_FALSE(log.contains("AdsManager: FromRewardedAd flag'i kaydedildi!"));
    EXPECT_EQ(levelBuilds, 2);
    // Read without reopening the store, so this sees the value in memory; the failed save did not
    // undo it.
    EXPECT_EQ(Preferences::getInt("FromRewardedAd", 0), 1);
}

TEST_F(AdsManagerTest, TheReloadWaitsWhileGameTimeStandsStill) {
    AdsManager& ads = startLevel();
    engine::Time::setTimeScale(0);
    ads.ShowRewardedAd();
    // At normal scale 50 frames are 1 s, ten times the wait. The advert itself still plays to its
    // end with game time stopped, since the wait is seen to begin; only the wait stands still.
    step(50);
    EXPECT_TRUE(log.contains("AdsManager: ReloadLevelWithDelay başladı!"));
    EXPECT_EQ(levelBuilds, 1);
    engine::Time::setTimeScale(1);
    // The wait needs five frames of 0.02 s, and none of the 50 stopped frames counted towards it.
    // The sixth is a spare.
    step(6);
    EXPECT_EQ(levelBuilds, 2);
}

TEST_F(AdsManagerTest, OnlyACompletedRewardedAdvertRewards) {
    struct Case {
        const char* name;
        void (*script)(ScriptedAdsProvider&);
        LogLevel level;
        const char* line;
    };
    // The cases run in this order on one provider, and what a case scripts stays in force for the
    // next. That is why the last one first resets the load to a working answer: with NO_FILL left
    // in place, the show would never be reached.
    const Case cases[] = {
        {"skipped",
         [](ScriptedAdsProvider& s) { s.setShowEnd("Rewarded_Android", ShowCompletionState::SKIPPED); },
         LogLevel::Warning, "AdsManager: Bilinmeyen placement ID veya state: Rewarded_Android, SKIPPED"},
        {"unknown end",
         [](ScriptedAdsProvider& s) { s.setShowEnd("Rewarded_Android", ShowCompletionState::UNKNOWN); },
         LogLevel::Warning, "AdsManager: Bilinmeyen placement ID veya state: Rewarded_Android, UNKNOWN"},
        {"failed load",
         [](ScriptedAdsProvider& s) {
             s.setLoad("Rewarded_Android", {LoadError::NO_FILL, "no fill", 0});
         },
         LogLevel::Error,
         "AdsManager: Reklam yüklenemedi! Placement ID: Rewarded_Android, Hata: NO_FILL - no fill"},
        {"failed show",
         [](ScriptedAdsProvider& s) {
             s.setLoad("Rewarded_Android", {});
             s.setShow("Rewarded_Android",
                       ShowPlan{.failure = ShowError::VIDEO_PLAYER_ERROR, .message = "broken"});
         },
         LogLevel::Error,
         "AdsManager: Reklam gösterilemedi! Placement ID: Rewarded_Android, Hata: VIDEO_PLAYER_ERROR - "
         "broken"},
    };
    AdsManager& ads = startLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(script);
        log.clear();
        ads.ShowRewardedAd();
        // A rewarded reload would come about nine frames after the request, four for the advert
        // and five for the wait, so 20 frames are enough to expose one that should not happen.
        step(20);
        EXPECT_EQ(log.texts(c.level), Lines{c.line});
        EXPECT_FALSE(log.contains("AdsManager: OnRewardedAdCompleted başladı!"));
        EXPECT_FALSE(Preferences::hasKey("FromRewardedAd"));
        EXPECT_EQ(levelBuilds, 1);
    }
    // Completed for the interstitial unit: only its completion line.
    log.clear();
    // The scripted failures above name only the rewarded unit, so this advert completes normally.
    // Completion alone must not reward; the unit has to be the rewarded one too.
    ads.TestInterstitialAd();
    step(5);
    EXPECT_TRUE(log.contains("AdsManager: Interstitial reklam tamamlandı!"));
    EXPECT_FALSE(log.contains("AdsManager: OnRewardedAdCompleted başladı!"));
    EXPECT_EQ(levelBuilds, 1);
}

TEST_F(AdsManagerTest, TwoPressesLoadTwiceAndASecondShowOnlyFails) {
    AdsManager& ads = startLevel();
    // One second is 50 frames, so the advert is still on screen when the second load asks to be
    // shown. The 80 frames stepped below leave room for its end and for the wait before the
    // reload.
    script.setShow("Rewarded_Android", ShowPlan{.length = 1.0, .endsWith = ShowCompletionState::COMPLETED});
    ads.ShowRewardedAd();
    ads.ShowRewardedAd();
    step(80);
    EXPECT_EQ(count("load Rewarded_Android"), 2);
    EXPECT_EQ(count("show Rewarded_Android"), 2);
    EXPECT_EQ(
        log.texts(LogLevel::Error),
        Lines{"AdsManager: Reklam gösterilemedi! Placement ID: Rewarded_Android, Hata: ALREADY_SHOWING - "
              "another advert is showing"});
    // The refused second show only logs its error. One completion gives one wait and one reload,
    // so there are two builds with the first.
    EXPECT_EQ(log.count("AdsManager: ReloadLevelWithDelay başladı!"), 1);
    EXPECT_EQ(levelBuilds, 2);
}

TEST_F(AdsManagerTest, EveryEarlyExitClosesItsBracket) {
    // Each case puts the manager into a state that makes ShowRewardedAd leave early and takes it
    // back afterwards, as all cases share one manager. Only the tail is listed because the exits
    // lie at different depths and the lines before them differ.
    struct Case {
        const char* name;
        std::function<void(AdsManager&)> arrange, undo;
        Lines tail;
        bool reachesSdk;
    };
    const Case cases[] = {
        {"inactive object",
         [](AdsManager& a) { a.object().setActive(false); },
         [](AdsManager& a) { a.object().setActive(true); },
         {"AdsManager: this == null: False", "AdsManager: Obje aktif mi: False",
          "AdsManager: AdsManager objesi yok edilmiş veya aktif değil! Rewarded reklam gösterilemiyor.",
          "=== ShowRewardedAd Fonksiyonu Sonlandı (obje yok edilmiş veya aktif değil) ==="},
         false},
        {"empty unit",
         [](AdsManager& a) { a.rewardedAdUnitId.clear(); },
         [](AdsManager& a) { a.rewardedAdUnitId = "Rewarded_Android"; },
         {"AdsManager: rewardedAdUnitId = ", "AdsManager: rewardedAdUnitId boş veya null!",
          "=== ShowRewardedAd Fonksiyonu Sonlandı (rewardedAdUnitId boş) ==="},
         false},
        {"load call fails",
         [](AdsManager&) {},
         [](AdsManager&) {},
         {"AdsManager: Listener: AdsManager", "AdsManager: Rewarded reklam yüklenirken hata: load exploded",
          "AdsManager: Stack Trace: std::runtime_error",
          "=== ShowRewardedAd Fonksiyonu Sonlandı (Exception) ==="},
         true},
    };
    // Installed before the level starts, so the SDK is initialised with this provider. The first
    // two cases never reach its load call.
    sdk.useProvider<ThrowingLoadProvider>();
    AdsManager& ads = startLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int requests = static_cast<int>(sdk.requests().size());
        c.arrange(ads);
        log.clear();
        ads.ShowRewardedAd();
        Lines texts = log.texts();
        // Has to stop the test when too few lines were written: the next line steps back from
        // end() by the tail's length, which must stay within the vector.
        ASSERT_GE(texts.size(), c.tail.size());
        EXPECT_EQ(Lines(texts.end() - static_cast<long>(c.tail.size()), texts.end()), c.tail);
        // A load that throws still counts as one request, so the SDK notes it even though the call
        // fails. The two exits before it must add none.
        EXPECT_EQ(static_cast<int>(sdk.requests().size()), requests + (c.reachesSdk ? 1 : 0));
        c.undo(ads);
        step(3);
    }
}

TEST_F(AdsManagerTest, ADestroyedManagerHearsNothingAndIsReplaced) {
    AdsManager& ads = startLevel();
    // Delays the answer, so that the manager is destroyed while its load is still pending. The
    // checks below expect the callback to be dropped and the shared field to read as empty.
    script.setLoad("Rewarded_Android", {std::nullopt, "", 0.1});
    ads.ShowRewardedAd();
    world.destroy(ads.object());
    step(5);
    EXPECT_FALSE(AdsManager::Instance);
    EXPECT_FALSE(log.contains("AdsManager: Reklam yüklendi! Placement ID: Rewarded_Android"));

    // The next scene's copy claims the field and finds the SDK already set up.
    log.clear();
    world.loadScene("Level");
    step(3);
    ASSERT_TRUE(AdsManager::Instance);
    // The initialisation belongs to the SDK service and not to the manager, so the new copy must
    // notice it and not ask a second time.
    EXPECT_TRUE(log.contains("AdsManager: Reklam SDK'sı zaten başlatılmış!"));
    EXPECT_EQ(count("initialize"), 1);

    // Destroyed while the reload waits: the sequence ends with it, nothing is stored or loaded.
    script.setLoad("Rewarded_Android", {});
    AdsManager::Instance->ShowRewardedAd();
    // The advert is over in the fourth frame and the wait takes five more, so after five frames
    // the sequence is in the middle of its wait when the object is destroyed.
    step(5);
    ASSERT_TRUE(log.contains("AdsManager: ReloadLevelWithDelay başladı!"));
    world.destroy(AdsManager::Instance->object());
    step(10);
    EXPECT_FALSE(Preferences::hasKey("FromRewardedAd"));
    // The two builds are startLevel and the explicit load above. Ten frames would have been enough
    // for the reload to add a third.
    EXPECT_EQ(levelBuilds, 2);
}

TEST_F(AdsManagerTest, AFailedSceneLoadIsLoggedAndKeepsTheFlag) {
    // No scene "Level" in the build list.
    AdsManager& ads = world.createObject("AdsManager").addComponent<AdsManager>();
    // The manager is made by hand here, so these frames do what startLevel otherwise does and let
    // the SDK become ready before the advert is requested.
    step(3);
    ads.ShowRewardedAd();
    step(10);
    // Matched by its beginning, as the rest of the line is the engine's own error text.
    EXPECT_EQ(log.countContaining("AdsManager: Scene yüklenirken hata: "), 1);
    EXPECT_FALSE(log.contains("AdsManager: Level sahnesi yükleme isteği gönderildi!"));
    // The flag is stored before the load is attempted, so a load that fails leaves it set for the
    // next level start.
    EXPECT_EQ(Preferences::getInt("FromRewardedAd", 0), 1);
}

}  // namespace
