/*
 * Checks the life of one level: play, then win or loss, then the delayed start of the next one,
 * with the statistics passed to the progress keeper on the way. The fixture creates an optional
 * builder, a keeper and a game state, then steps one frame to start them. The game state keeps the
 * counters of the current level, while the keeper holds the totals and writes the progress file.
 * Times are given in frames of 0.02 s, so 50 frames make one second of play. Most checks read both
 * sides, since a call that is refused must change neither.
 */
#include "game/flow/GameStateManager.h"

#include <climits>
#include <optional>

#include "engine/core/Time.h"
#include "support/FlowFixture.h"

using engine::LogLevel;
using game::GameStateManager;
using game::LevelProgress;
using game::LevelProgressManager;

namespace {

// A keeper and a game state, started by the first frame at 0.02 s of game clock.
class GameStateTest : public testing_support::FlowTest {
  protected:
    GameStateManager& start(std::optional<int> builderMax = std::nullopt) {
        // Without a value there is no builder in the scene, which is a case of its own for the
        // loss limit.
        if (builderMax) makeBuilder(*builderMax);
        // Must exist before the step: a game state that finds no keeper at its start switches
        // itself off.
        keeper = &makeKeeper();
        GameStateManager& g = makeGameState();
        step();
        return g;
    }
    GameStateManager& makeGameState() {
        return world.createObject("GameManager").addComponent<GameStateManager>();
    }
    // Valid only after start has set the keeper, and while the keeper is alive.
    const LevelProgress& record() const { return *keeper->GetProgress(); }
    // Ends one case of a table: the scene objects and the progress file go.
    void endCase(GameStateManager& g) {
        destroyNow(g.object());
        destroyNow(keeper->object());
        if (auto* b = game::ProceduralLevelGenerator::instance.get()) destroyNow(b->object());
        settle();
        // Removed last, once the objects are gone, so the next case starts at level 1 with empty
        // totals.
        std::filesystem::remove(progressPath());
    }

    LevelProgressManager* keeper = nullptr;
};

TEST_F(GameStateTest, WinHandsTheStatisticsOverAndRestartsThemTwoSecondsLater) {
    GameStateManager& g = start();
    EXPECT_TRUE(log.contains("GameStateManager: Tüm gerekli component'ler mevcut!"));
    EXPECT_TRUE(log.contains("Level 1 başlatıldı!"));
    EXPECT_EQ(GameStateManager::instance.get(), &g);

    g.OnStickmanLost();
    g.OnStickmanGained(4);
    // A negative gain is subtracted: 4 - 1 leaves the total of 3 expected below.
    g.OnStickmanGained(-1);
    EXPECT_TRUE(log.contains("Stickman kaybedildi! Toplam kayıp: 1"));
    EXPECT_TRUE(log.contains("Stickman kazanıldı! Toplam kazanım: 3"));
    step(125);  // 2.5 s of play
    EXPECT_FLOAT_EQ(g.GetLevelPlayTime(), 2.5f);

    log.clear();
    g.CompleteLevel();
    EXPECT_TRUE(g.IsLevelCompleted());
    EXPECT_FALSE(g.IsGameActive());
    // Three writes: the two statistics saves show the old level, the advance the new one.
    std::vector<std::string> saves;
    for (const std::string& t : log.texts())
        if (t.rfind("Level progress kaydedildi", 0) == 0) saves.push_back(t);
    EXPECT_EQ(saves, (std::vector<std::string>{"Level progress kaydedildi: Level 1",
                                               "Level progress kaydedildi: Level 1",
                                               "Level progress kaydedildi: Level 2"}));
    EXPECT_TRUE(log.contains("Level 1 tamamlandı! Şimdi level 2'deyiz."));
    EXPECT_TRUE(log.contains("Level 1 başarıyla tamamlandı!"));
    EXPECT_EQ(record().totalStickmanLost, 1);
    EXPECT_EQ(record().totalStickmanGained, 3);
    // 2.5 s are stored as 2 whole seconds, because a half is rounded to the even number.
    EXPECT_EQ(record().totalPlayTime, 2);
    EXPECT_EQ(record().gamesPlayed, 1);
    EXPECT_EQ(record().gamesWon, 1);
    EXPECT_EQ(g.GetCurrentLevel(), 2);
    EXPECT_EQ(g.GetHighestLevelReached(), 2);
    // Counters stay until the next level starts.
    EXPECT_EQ(g.GetStickmanLost(), 1);

    // A second finish contact, or a loss after the win, changes and writes nothing.
    log.clear();
    g.CompleteLevel();
    g.FailLevel();
    // An empty log shows that both calls return before saving, so the game is counted once.
    EXPECT_TRUE(log.texts().empty());

    // 99 frames are 1.98 s, just short of the two-second delay; two more reach 2.02 s and start
    // level 2.
    step(99);
    EXPECT_FALSE(log.contains("Level 2 başlatıldı!"));
    step(2);
    EXPECT_TRUE(log.contains("Level 2 başlatıldı!"));
    EXPECT_TRUE(g.IsGameActive());
    EXPECT_EQ(g.GetStickmanLost(), 0);
    EXPECT_EQ(g.GetStickmanGained(), 0);
    EXPECT_LT(g.GetLevelPlayTime(), 0.05f);
}

TEST_F(GameStateTest, PlayTimeRoundsHalvesToEven) {
    struct Case {
        int frames, seconds;
    };
    // The frames give 2.5, 3.5, 0.5 and 2.6 s. The halves go to 2, 4 and 0, and 2.6 goes to 3,
    // which rules out plain truncation.
    for (Case c : {Case{125, 2}, Case{175, 4}, Case{25, 0}, Case{130, 3}}) {
        SCOPED_TRACE(c.frames);
        GameStateManager& g = start();
        step(c.frames);
        g.CompleteLevel();
        EXPECT_EQ(record().totalPlayTime, c.seconds);
        endCase(g);
    }
}

TEST_F(GameStateTest, LossThroughFailLevelCountsTwoGamesAndRetriesTheLevel) {
    GameStateManager& g = start();
    keeper->GoToLevel(3);
    log.clear();
    g.FailLevel();
    EXPECT_TRUE(g.IsGameOver());
    EXPECT_EQ(allSaveLines(), 3);
    // A single loss adds two to the games played: the statistics and the failure each count one.
    // With no win and no level change, the level stays at 3.
    EXPECT_EQ(record().gamesPlayed, 2);
    EXPECT_EQ(record().gamesWon, 0);
    EXPECT_EQ(record().currentLevel, 3);
    // Logged once by the keeper and once by the game state.
    EXPECT_EQ(log.count("Level 3 başarısız! Tekrar deneniyor."), 2);

    log.clear();
    g.FailLevel();
    g.CompleteLevel();
    // Resuming must not bring a lost game back to life before the retry starts.
    g.ResumeGame();
    EXPECT_TRUE(log.texts().empty());
    stepSeconds(2.1);
    EXPECT_TRUE(log.contains("Level 3 başlatıldı!"));
    EXPECT_FALSE(g.IsGameOver());
}

TEST_F(GameStateTest, LossLimitIsTheBuildersStickmanMaximum) {
    struct Case {
        std::optional<int> builderMax;
        int failsAt;
    };
    // Zero and negative maximums act as 1, so the first loss ends the level; without a builder the
    // limit is 100.
    for (Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{-5, 1}, Case{std::nullopt, 100}}) {
        SCOPED_TRACE(c.builderMax.value_or(-1000));
        GameStateManager& g = start(c.builderMax);
        // Reports one loss fewer than the limit and expects play to go on. With a limit of 3, two
        // losses are harmless and the third fails.
        for (int i = 1; i < c.failsAt; ++i) g.OnStickmanLost();
        EXPECT_TRUE(g.IsGameActive());
        g.OnStickmanLost();
        EXPECT_TRUE(g.IsGameOver());
        log.clear();
        // A report after the end still raises and logs the counter, but no longer reaches the
        // record: with a limit of 3, the log says 4 and the record keeps 3.
        g.OnStickmanLost();
        EXPECT_EQ(log.texts(), (std::vector<std::string>{engine::Log::format(
                                   "Stickman kaybedildi! Toplam kayıp: {0}", c.failsAt + 1)}));
        EXPECT_EQ(record().totalStickmanLost, c.failsAt);
        endCase(g);
    }
}

TEST_F(GameStateTest, LossLimitIsReadAtEachReport) {
    GameStateManager& g = start(50);
    g.OnStickmanLost();
    g.OnStickmanLost();
    // Lowered from 50 to 3 after two losses, so the third one ends the game only if the limit is
    // not remembered from the start.
    game::ProceduralLevelGenerator::instance->max_stickman_possible = 3;
    g.OnStickmanLost();
    EXPECT_TRUE(g.IsGameOver());
}

TEST_F(GameStateTest, PauseStopsThePlayClockAndBlocksTheWin) {
    GameStateManager& g = start();
    step(50);
    g.PauseGame();
    EXPECT_TRUE(log.contains("Oyun duraklatıldı"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // These 500 frames add nothing to the play time, because the time scale is 0: 1.0 s before the
    // pause and 0.5 s after it make the 1.5 s below.
    step(500);
    log.clear();
    g.CompleteLevel();
    EXPECT_FALSE(g.IsLevelCompleted());
    EXPECT_TRUE(log.texts().empty());
    g.ResumeGame();
    EXPECT_TRUE(log.contains("Oyun devam ediyor"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    step(25);
    EXPECT_NEAR(g.GetLevelPlayTime(), 1.5f, 1e-4f);

    g.CompleteLevel();
    // 0.5 is neither the 0 that a pause sets nor the 1 that a resume sets, so a change by either
    // call would show.
    engine::Time::setTimeScale(0.5f);
    log.clear();
    g.PauseGame();
    g.ResumeGame();
    EXPECT_TRUE(log.texts().empty());
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(GameStateTest, RestartAndJumpRestartTheStatistics) {
    GameStateManager& g = start();
    keeper->GoToLevel(6);
    g.OnStickmanLost();
    g.PauseGame();
    log.clear();
    // Called while paused, so it must also set the time scale back to 1, or the new level would
    // stand still.
    g.RestartGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(record().currentLevel, 1);
    EXPECT_TRUE(log.contains("Progress sıfırlandı! Level 1'den başlıyoruz."));
    EXPECT_TRUE(log.contains("Level 1 başlatıldı!"));
    EXPECT_EQ(g.GetStickmanLost(), 0);
    EXPECT_TRUE(g.IsGameActive());

    g.OnStickmanLost();
    log.clear();
    // The keeper refuses level 0 and stays at 1, yet the level is started again and the loss
    // counter is cleared.
    g.GoToLevel(0);
    EXPECT_TRUE(
        log.contains("LevelProgressManager: Geçersiz level numarası! Level numarası 0'dan büyük olmalı."));
    EXPECT_TRUE(log.contains("Level 1 başlatıldı!"));
    EXPECT_EQ(g.GetStickmanLost(), 0);
    g.GoToLevel100Manual();
    EXPECT_EQ(g.GetCurrentLevel(), 100);
    EXPECT_TRUE(log.contains("Level 100 başlatıldı!"));
}

TEST_F(GameStateTest, WithoutAKeeperItSwitchesItselfOffAndStaysIdle) {
    GameStateManager& g = makeGameState();
    step();
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{
                  "GameStateManager: Progress Manager null! Inspector'da atanmalı veya instance bulunmalı.",
                  "GameStateManager: Gerekli component'ler eksik! Script devre dışı bırakılıyor."}));
    EXPECT_FALSE(g.enabled());
    log.clear();
    // No level ever became active, so ending one is ignored without a message, whereas the three
    // start requests further down log an error each.
    g.CompleteLevel();
    g.FailLevel();
    EXPECT_TRUE(log.texts().empty());
    // Without a keeper to ask, the current level is reported as 1.
    EXPECT_EQ(g.GetCurrentLevel(), 1);
    g.StartNewLevel();
    g.RestartGame();
    g.GoToLevel(4);
    EXPECT_EQ(
        log.texts(LogLevel::Error),
        (std::vector<std::string>{"GameStateManager: Progress Manager null! StartNewLevel iptal ediliyor.",
                                  "GameStateManager: Progress Manager null! RestartGame iptal ediliyor.",
                                  "GameStateManager: Progress Manager null! GoToLevel iptal ediliyor."}));
    EXPECT_FALSE(g.IsGameActive());
}

TEST_F(GameStateTest, KeeperLostDuringPlayLeavesTheStateWon) {
    GameStateManager& g = start();
    destroyNow(keeper->object());
    log.clear();
    g.CompleteLevel();
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "GameStateManager: Progress Manager null! İstatistikler güncellenemiyor.",
                  "GameStateManager: Progress Manager null! Level tamamlama işlemi atlanıyor."}));
    stepSeconds(2.1);
    EXPECT_TRUE(log.contains("GameStateManager: Progress Manager null! StartNewLevel iptal ediliyor."));
    // The delayed start gives up without a keeper, and so leaves the completed state in place.
    EXPECT_TRUE(g.IsLevelCompleted());
}

TEST_F(GameStateTest, ReloadWithinTwoSecondsOfAWinDropsTheOldRestart) {
    world.registerScene({"Level", "Scenes/Level", [](engine::ObjectStore& s) {
                             s.createObject("LevelProgressManager").addComponent<LevelProgressManager>();
                             s.createObject("GameManager").addComponent<GameStateManager>();
                             // A second game state in the same scene removes itself, so one
                             // remains and level 1 is started once.
                             s.createObject("Duplicate").addComponent<GameStateManager>();
                         }});
    world.loadSceneNow("Level");
    step();
    GameStateManager* first = GameStateManager::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(world.findComponents<GameStateManager>().size(), 1u);
    EXPECT_EQ(log.count("Level 1 başlatıldı!"), 1);
    first->CompleteLevel();
    // One second into the two-second delay, so the old restart is still pending when the scene is
    // loaded again.
    step(50);
    log.clear();
    world.loadSceneNow("Level");
    step(150);
    EXPECT_FALSE(GameStateManager::instance.get() == first);
    EXPECT_EQ(world.findComponents<GameStateManager>().size(), 1u);
    // Three seconds have passed by now. A restart surviving from the old scene would have logged
    // this line a second time.
    EXPECT_EQ(log.count("Level 2 başlatıldı!"), 1);
}

TEST_F(GameStateTest, DeveloperCommandsRunTheirOperations) {
    start();
    EXPECT_TRUE(world.runDevCommand("GameStateManager/Go To Level 500"));
    EXPECT_EQ(record().currentLevel, 500);
    EXPECT_TRUE(world.runDevCommand("GameStateManager/Complete Level"));
    // Completing level 500 moves the record on to 501, so the command runs the full win and not
    // just the state change.
    EXPECT_EQ(record().currentLevel, 501);
    EXPECT_TRUE(world.runDevCommand("LevelProgressManager/Go To Level 1000"));
    EXPECT_EQ(record().currentLevel, 1000);
}

}  // namespace

namespace {

TEST_F(GameStateTest, CountersStopAtTheEndsOfTheIntRange) {
    GameStateManager& g = start();
    g.OnStickmanGained(INT_MAX);
    g.OnStickmanGained(INT_MAX);
    EXPECT_EQ(g.GetStickmanGained(), INT_MAX);
    // INT_MAX plus INT_MIN is -1, and adding INT_MIN once more would overflow downwards, so the
    // total stops at INT_MIN.
    g.OnStickmanGained(INT_MIN);
    g.OnStickmanGained(INT_MIN);
    EXPECT_EQ(g.GetStickmanGained(), INT_MIN);
    EXPECT_TRUE(log.contains("Stickman kazanıldı! Toplam kazanım: -2147483648"));
}

}  // namespace
