/*
 * Drives the end-of-level panels through real scene loads and button clicks, and checks panel
 * visibility, the stored level counter, the calls to the adverts and the scene reloads. The
 * fixture registers a small level whose build can be changed by two hooks, loads it and steps once
 * so the controller's start has run. A test then usually clears the log, clicks a button or calls
 * the controller, and compares the log lines in order. A reload shows up as a second scene build
 * after the next step. The counter lives in the preferences under "CurrentLevel", so a test that
 * needs a value there sets it before the action that reads it.
 */
#include "game/flow/GamePanelController.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "content/scenes/EndOfLevelPanels.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/ads/AdsManager.h"
#include "support/FlowFixture.h"

using engine::Preferences;
using engine::SceneObject;
using game::AdsManager;
using game::GamePanelController;
using Lines = std::vector<std::string>;

namespace {

// A level scene "Level" holding a level object, the canvas with the two panels and their
// controller; `extra` adds to the scene before the panels (an advertising object, a broken
// reference). Each build is counted.
class PanelTest : public testing_support::FlowTest {
  protected:
    // Runs during each scene build, before the canvas exists. Set it before loading the level, or
    // it has no effect on that build.
    std::function<void(engine::ObjectStore&)> beforePanels = [](engine::ObjectStore&) {};
    // Gets the controller just after the panels are added and before the first step, so a test can
    // break its references or change its scene name in time.
    std::function<void(GamePanelController&)> adjust = [](GamePanelController&) {};
    // Is 1 after the first load; 2 after a click and a step means the level was reloaded.
    int levelBuilds = 0;

    void registerLevel() {
        // The builder captures the fixture and reads the hooks when the scene is built, not when
        // it is registered. One registration therefore serves several loads with different hooks.
        world.registerScene(
            {"Level", "Scenes/Level", [this](engine::ObjectStore& store) {
                 ++levelBuilds;
                 SceneObject& gm = store.createObject("GameManager");
                 store.createObject("Builder", &gm).addComponent<game::ProceduralLevelGenerator>();
                 beforePanels(store);
                 SceneObject& canvas = store.createObject("Canvas");
                 canvas.addComponent<engine::Canvas>();
                 adjust(content::addEndOfLevelPanels(store, canvas));
             }});
    }
    // Loads the level and runs its start steps.
    GamePanelController& startLevel() {
        registerLevel();
        world.loadSceneNow("Level");
        // The controller hides its panels and searches again for missing parts in this step;
        // without it both panels would still be showing.
        step();
        // The reference belongs to this build of the scene. After a reload, look the controller up
        // again.
        return *world.findComponent<GamePanelController>();
    }
    static void addAds(engine::ObjectStore& store) {
        store.createObject("AdsManager").addComponent<AdsManager>();
    }

    // Inactive objects included: a hidden panel is not found by name.
    SceneObject* findAny(const char* name) const {
        for (const auto& o : world.objects())
            if (o->name() == name) return o.get();
        return nullptr;
    }
    // Dereferences the lookup without a check, so the panel must exist; a test that may have lost
    // it uses shown instead.
    SceneObject& win() const { return *findAny(content::kWinPanelName); }
    SceneObject& lose() const { return *findAny(content::kLosePanelName); }
    engine::Button& button(const char* name) const { return *findAny(name)->getComponent<engine::Button>(); }
    bool shown(const char* panel) const {
        // A missing panel counts as not shown, so a false result alone does not prove that the
        // panel is there and hidden. The object's own flag is read, not the state of its parents.
        SceneObject* p = findAny(panel);
        return p && p->activeSelf();
    }
    std::string title(const char* panel) const {
        return findAny(panel)->findChild(content::kPanelTitleName)->getComponent<engine::TextLabel>()->text;
    }
    Lines controllerLines(engine::LogLevel level) const {
        Lines out;
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        for (const std::string& t : log.texts(level))
            if (t.rfind("GamePanelController: ", 0) == 0) out.push_back(t);
        return out;
    }
    // The space after the operation name ends the match, so both the opening "Başladı" and the
    // closing "Tamamlandı" lines pass, while a longer name beginning the same way does not.
    static bool isBracket(const std::string& line) {
        for (const char* op :
             {"SetupButtonListeners", "StartNextLevel", "RestartCurrentLevel", "OnShowRewardedAdClicked"})
            if (line.rfind(std::string("=== ") + op + " ", 0) == 0) return true;
        return false;
    }
    // The controller's lines and its bracket lines, from the first equal to `first` on.
    Lines linesFrom(const std::string& first) const {
        Lines all = log.texts();
        // The starting line must match in full. If it was never logged, the result is empty and
        // the comparison in the test fails.
        auto it = std::find(all.begin(), all.end(), first);
        Lines out;
        // Lines from the adverts, the preferences and others are dropped here, so tests that care
        // about those ask the log directly.
        for (; it != all.end(); ++it)
            if (it->rfind("GamePanelController: ", 0) == 0 || isBracket(*it)) out.push_back(*it);
        return out;
    }
};

TEST_F(PanelTest, CreationFindsTheBuilderBindsTheButtonsAndStartHidesBothPanels) {
    startLevel();
    EXPECT_EQ(linesFrom("GamePanelController: Tüm gerekli component'ler mevcut!"),
              (Lines{"GamePanelController: Tüm gerekli component'ler mevcut!",
                     "GamePanelController: GameManager altında ProceduralLevelGenerator bulundu!",
                     "GamePanelController: ProceduralLevelGenerator bulundu! Path: GameManager/Builder",
                     "GamePanelController: PlayerManager bulunamadı!", "=== SetupButtonListeners Başladı ===",
                     "GamePanelController: Next Level button listener eklendi!",
                     "GamePanelController: Retry button listener eklendi!",
                     "GamePanelController: ShowRewardedAd button listener eklendi!",
                     "=== SetupButtonListeners Tamamlandı ===",
                     // Start: the crowd controller is still missing, so it is searched again.
                     "GamePanelController: PlayerManager bulunamadı!",
                     "GamePanelController: Başlatıldı, paneller gizlendi!"}));
    EXPECT_FALSE(shown(content::kWinPanelName));
    EXPECT_FALSE(shown(content::kLosePanelName));
    // One listener after both the creation and the start search shows that searching again does
    // not bind the button twice.
    EXPECT_EQ(button(content::kNextLevelButtonName).onClick.codeListenerCount(), 1);
}

// In the log, the line for the shown panel comes before the one for the hidden panel. The first
// call logs a hide for the lose panel although it was hidden already, so the hide is not
// conditional on its state.
TEST_F(PanelTest, EachPanelShowsAndHidesTheOtherWithTheLevelCounterInItsTitle) {
    Preferences::setInt("CurrentLevel", 7);
    GamePanelController& panels = startLevel();
    log.clear();
    panels.ShowWinPanel();
    EXPECT_TRUE(shown(content::kWinPanelName));
    EXPECT_FALSE(shown(content::kLosePanelName));
    EXPECT_EQ(title(content::kWinPanelName), "LEVEL 7");
    panels.ShowLosePanel();
    EXPECT_FALSE(shown(content::kWinPanelName));
    EXPECT_TRUE(shown(content::kLosePanelName));
    EXPECT_EQ(
        log.texts(),
        (Lines{"GamePanelController: Win paneli gösterildi!", "GamePanelController: Lose paneli gizlendi!",
               "GamePanelController: Lose paneli gösterildi!", "GamePanelController: Win paneli gizlendi!"}));

    // The title follows the counter each time its panel shows.
    Preferences::setInt("CurrentLevel", 8);
    panels.ShowWinPanel();
    EXPECT_EQ(title(content::kWinPanelName), "LEVEL 8");
}

// With no stored counter the current level counts as 1, so the first click saves 2 and the second,
// after the reload, saves 3.
TEST_F(PanelTest, NextLevelRaisesTheCounterTellsTheAdvertsAndReloads) {
    beforePanels = addAds;
    startLevel();
    ASSERT_TRUE(AdsManager::Instance);
    // Shown directly, not through the controller, so the title is not refreshed and the counter is
    // still unread when the button is clicked.
    win().setActive(true);
    log.clear();
    // A fresh installation: no counter stored yet.
    EXPECT_TRUE(button(content::kNextLevelButtonName).click());
    EXPECT_EQ(
        linesFrom("GamePanelController: Next Level button'a tıklandı!"),
        (Lines{"GamePanelController: Next Level button'a tıklandı!",
               "GamePanelController: Level 1 → 2 olarak kaydedildi!",
               "=== StartNextLevel Başladı ===", "GamePanelController: Sonraki level başlatılıyor...",
               "GamePanelController: Component'ler bulunamadı, tekrar aranıyor...",
               "GamePanelController: PlayerManager bulunamadı!", "GamePanelController: Win paneli gizlendi!",
               "GamePanelController: Lose paneli gizlendi!",
               "GamePanelController: Level scene'i yeniden yükleniyor...",
               "GamePanelController: Scene yükleme başarılı!", "=== StartNextLevel Tamamlandı ==="}));
    EXPECT_TRUE(log.contains("AdsManager: Level değişti! Yeni Level: 2"));
    // Checked before the step: the panel is hidden by the click itself, not by the rebuilt scene's
    // start.
    EXPECT_FALSE(shown(content::kWinPanelName));
    step();
    EXPECT_EQ(levelBuilds, 2);

    // Saved: a restart reads it back, and the next Next Level goes on from it.
    Preferences::open(dir.path());
    EXPECT_EQ(Preferences::getInt("CurrentLevel"), 2);
    // Looks the panel up afresh, because the reload replaced the one used above.
    win().setActive(true);
    EXPECT_TRUE(button(content::kNextLevelButtonName).click());
    EXPECT_TRUE(log.contains("GamePanelController: Level 2 → 3 olarak kaydedildi!"));
    EXPECT_TRUE(log.contains("AdsManager: Level değişti! Yeni Level: 3"));
}

// A counter that could not be saved is not said to be: the error names the failure, and the
// next level still loads.
TEST_F(PanelTest, NextLevelWithAFailedSaveSaysSoAndStillReloads) {
    startLevel().ShowWinPanel();
    // A non-empty text from the hook makes the save fail with that text as the reason. The hook is
    // set after the level has loaded, so it affects just the click.
    engine::Files::setBeforeRenameHook([](const std::string&) { return std::string("disk full"); });
    log.clear();
    EXPECT_TRUE(button(content::kNextLevelButtonName).click());
    // The hook is static and would outlive this test, so it is removed as soon as the click is
    // done.
    engine::Files::setBeforeRenameHook({});
    // Both error lines end with this same text: the controller passes on the reason reported by
    // the preferences.
    const std::string failure = "cannot write " + Preferences::filePath() + ": disk full";
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              (Lines{"Preferences: cannot save: " + failure,
                     "GamePanelController: Level 1 → 2 kaydedilemedi! Hata: " + failure}));
    EXPECT_EQ(log.countContaining("olarak kaydedildi"), 0);
    // The raised value stays in memory although it did not reach the file, so the reloaded level
    // still goes on as level 2.
    EXPECT_EQ(Preferences::getInt("CurrentLevel"), 2);
    step();
    EXPECT_EQ(levelBuilds, 2);
}

// Adding one to INT_MAX would overflow, so the counter stays at 2147483647, and the log shows the
// same number on both sides of the arrow. No advertising object is built here, which must cost a
// log line and not the reload.
TEST_F(PanelTest, NextLevelWithoutAdvertsStillReloadsAndTheCounterStopsAtTheTop) {
    Preferences::setInt("CurrentLevel", INT_MAX);
    startLevel().ShowWinPanel();
    EXPECT_TRUE(button(content::kNextLevelButtonName).click());
    EXPECT_TRUE(
        log.contains("GamePanelController: AdsManager.Instance null! Level değişikliği bildirilemedi."));
    EXPECT_TRUE(log.contains("GamePanelController: Level 2147483647 → 2147483647 olarak kaydedildi!"));
    EXPECT_EQ(Preferences::getInt("CurrentLevel"), INT_MAX);
    step();
    EXPECT_EQ(levelBuilds, 2);
}

TEST_F(PanelTest, RetryReloadsWithTheCounterUnchangedAndNoAdvertCall) {
    Preferences::setInt("CurrentLevel", 4);
    // The adverts are present on purpose: without them, the missing level notice would prove
    // nothing.
    beforePanels = addAds;
    GamePanelController& panels = startLevel();
    panels.ShowLosePanel();
    log.clear();
    EXPECT_TRUE(button(content::kRetryButtonName).click());
    EXPECT_EQ(
        linesFrom("GamePanelController: Retry button'a tıklandı!"),
        (Lines{"GamePanelController: Retry button'a tıklandı!", "=== RestartCurrentLevel Başladı ===",
               "GamePanelController: Mevcut level tekrar başlatılıyor...",
               "GamePanelController: Component'ler bulunamadı, tekrar aranıyor...",
               "GamePanelController: PlayerManager bulunamadı!", "GamePanelController: Win paneli gizlendi!",
               "GamePanelController: Lose paneli gizlendi!",
               "GamePanelController: Aynı level için level scene'i yeniden yükleniyor...",
               "GamePanelController: Scene yükleme başarılı!", "=== RestartCurrentLevel Tamamlandı ==="}));
    // Searches the whole log since the clear, and does so before the step that builds the scene,
    // with its advertising object, again.
    EXPECT_EQ(log.countContaining("AdsManager"), 0);
    step();
    EXPECT_EQ(levelBuilds, 2);
    EXPECT_EQ(Preferences::getInt("CurrentLevel"), 4);
}

// No scene is registered as "Nowhere", so the load fails. The panel is hidden all the same, and
// the closing bracket comes right after the error.
TEST_F(PanelTest, AFailedReloadIsLoggedAndTheBracketStillCloses) {
    adjust = [](GamePanelController& c) { c.levelSceneName = "Nowhere"; };
    GamePanelController& panels = startLevel();
    panels.ShowLosePanel();
    log.clear();
    button(content::kRetryButtonName).click();
    Lines lines = log.texts();
    // Stops the test when there are fewer than two lines; size() - 2 is unsigned and would wrap
    // round to a huge index.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("GamePanelController: Scene yüklenirken hata: ", 0), 0u)
        << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), "=== RestartCurrentLevel Tamamlandı ===");
    EXPECT_FALSE(log.contains("GamePanelController: Scene yükleme başarılı!"));
    EXPECT_FALSE(shown(content::kLosePanelName));
    step();
    EXPECT_EQ(levelBuilds, 1);
}

TEST_F(PanelTest, RewardedButtonAsksTheAdvertsByInstanceBySceneSearchOrNotAtAll) {
    // inScene puts the advertising object into the level; instance tells whether its static
    // reference is still set at the click. The middle case has the object without the reference,
    // which forces the scene search.
    struct Case {
        const char* name;
        bool inScene;
        bool instance;
        Lines lines;
    };
    const Case cases[] = {
        {"instance",
         true,
         true,
         {"=== OnShowRewardedAdClicked Başladı ===", "GamePanelController: OnShowRewardedAdClicked başladı!",
          "GamePanelController: AdsManager bulundu! ShowRewardedAd çağrılıyor...",
          "GamePanelController: ShowRewardedAd başarıyla çağrıldı!",
          "=== OnShowRewardedAdClicked Tamamlandı ==="}},
        {"scene search",
         true,
         false,
         {"=== OnShowRewardedAdClicked Başladı ===", "GamePanelController: OnShowRewardedAdClicked başladı!",
          "GamePanelController: AdsManager bulunamadı! ShowRewardedAd çağrılamıyor!",
          "GamePanelController: AdsManager sahne aramasıyla bulundu!",
          "GamePanelController: ShowRewardedAd alternatif yöntemle çağrıldı!",
          "=== OnShowRewardedAdClicked Tamamlandı ==="}},
        {"none",
         false,
         false,
         {"=== OnShowRewardedAdClicked Başladı ===", "GamePanelController: OnShowRewardedAdClicked başladı!",
          "GamePanelController: AdsManager bulunamadı! ShowRewardedAd çağrılamıyor!",
          "GamePanelController: Hiçbir yöntemle AdsManager bulunamadı!",
          "=== OnShowRewardedAdClicked Tamamlandı ==="}},
    };
    // Registered once and loaded by hand in the loop, in place of startLevel, which would register
    // the scene again for each case.
    registerLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so a count of 1 after the click means that this case did not
        // reload.
        levelBuilds = 0;
        // Clears what the previous case may have left before the new level is built.
        AdsManager::Instance.reset();
        if (c.inScene)
            beforePanels = addAds;
        else
            beforePanels = [](engine::ObjectStore&) {};
        world.loadSceneNow("Level");
        step();
        // Has to come after the load, because building the object sets the reference again.
        if (!c.instance) AdsManager::Instance.reset();
        GamePanelController& panels = *world.findComponent<GamePanelController>();
        panels.ShowLosePanel();
        log.clear();
        EXPECT_TRUE(button(content::kRewardedButtonName).click());
        EXPECT_EQ(linesFrom("=== OnShowRewardedAdClicked Başladı ==="), c.lines);
        // Either route must reach the adverts exactly once; the fallback must not add a second
        // call.
        EXPECT_EQ(log.countContaining("AdsManager: ShowRewardedAd çağrıldı!"), c.inScene ? 1 : 0);
        // The panel stays: only a completed advert reloads the level.
        step();
        EXPECT_TRUE(shown(content::kLosePanelName));
        EXPECT_EQ(levelBuilds, 1);
        // The adverts' object survives scene loads: take it down before the next case.
        if (SceneObject* ads = world.find("AdsManager")) world.destroy(*ads);
        // Lets the destruction finish before the next case loads the level.
        step();
    }
}

// Two references are missing but just the first is reported, so the check stops there. The next
// level button is intact and still gets no listener: binding is skipped as a whole.
TEST_F(PanelTest, AMissingReferenceSwitchesTheControllerOffAtTheFirstOne) {
    adjust = [](GamePanelController& c) {
        c.retryButton = nullptr;
        c.showRewardedAdButton = nullptr;
    };
    GamePanelController& panels = startLevel();
    EXPECT_EQ(controllerLines(engine::LogLevel::Error),
              (Lines{"GamePanelController: Retry Button null! Inspector'da atanmalı.",
                     "GamePanelController: Gerekli component'ler eksik! Script devre dışı bırakılıyor."}));
    EXPECT_FALSE(panels.enabled());
    EXPECT_EQ(log.countContaining("SetupButtonListeners"), 0);
    EXPECT_FALSE(log.contains("GamePanelController: Başlatıldı, paneller gizlendi!"));
    // No handler, panels not hidden; the crowd controller can still show one.
    EXPECT_TRUE(shown(content::kWinPanelName));
    EXPECT_EQ(button(content::kNextLevelButtonName).onClick.codeListenerCount(), 0);
    // Being disabled stops the controller's start, not direct calls: showing the lose panel still
    // hides the win panel.
    panels.ShowLosePanel();
    EXPECT_FALSE(shown(content::kWinPanelName));
}

TEST_F(PanelTest, ShowingAMissingPanelLogsOnlyItsErrorAndTheOtherKeepsItsState) {
    GamePanelController& panels = startLevel();
    panels.ShowLosePanel();
    world.destroy(win());
    // The panel has to be gone before the call, so that the controller finds its reference null.
    step();
    log.clear();
    panels.ShowWinPanel();
    EXPECT_EQ(log.texts(), Lines{"GamePanelController: Win Panel null! ShowWinPanel iptal ediliyor."});
    // The call gives up before it reaches the other panel; otherwise hiding it would leave the
    // player with no panel at all.
    EXPECT_TRUE(shown(content::kLosePanelName));
}

// The button outlives the controller and keeps its listener, so the click is still accepted. The
// handler notices that its controller is gone, logs one line and leaves the counter unwritten.
TEST_F(PanelTest, AClickAfterTheControllerIsGoneDoesNothing) {
    GamePanelController& panels = startLevel();
    panels.ShowWinPanel();
    world.destroy(panels.object());
    step();
    log.clear();
    EXPECT_TRUE(button(content::kNextLevelButtonName).click());
    EXPECT_EQ(log.texts(), Lines{"GamePanelController: Controller yok edilmiş, tıklama yok sayıldı!"});
    EXPECT_FALSE(Preferences::hasKey("CurrentLevel"));
    step();
    EXPECT_EQ(levelBuilds, 1);
}

// Two raises take the counter from 5 to 7, each with a save line and a debug line. The log is
// compared in full, so the commands also send no level notice to the adverts.
TEST_F(PanelTest, DeveloperCommandsPrintAndRaiseTheCounterWithoutReloading) {
    Preferences::setInt("CurrentLevel", 5);
    startLevel();
    log.clear();
    ASSERT_TRUE(world.runDevCommand("GamePanelController/Increase Level"));
    ASSERT_TRUE(world.runDevCommand("GamePanelController/Increase Level"));
    ASSERT_TRUE(world.runDevCommand("GamePanelController/Print Current Level"));
    EXPECT_EQ(log.texts(), (Lines{"GamePanelController: Level 5 → 6 olarak kaydedildi!",
                                  "GamePanelController: Debug - Level artırıldı! Yeni Level: 6",
                                  "GamePanelController: Level 6 → 7 olarak kaydedildi!",
                                  "GamePanelController: Debug - Level artırıldı! Yeni Level: 7",
                                  "GamePanelController: Mevcut Level: 7"}));
    step();
    EXPECT_EQ(levelBuilds, 1);
}

}  // namespace
