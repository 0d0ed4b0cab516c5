// The level flow across components in the game's own scenes: the start scene (with the
// adverts, answered from a script) and the level scene with its templates, a level file of a
// few records in a temporary data directory, and the panels' buttons clicked through the
// screen interface as a person's press and release.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/scenes/EndOfLevelPanels.h"
#include "engine/ads/AdsSdk.h"
#include "engine/ads/ScriptedAdsProvider.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/crowd/PlayerManager.h"
#include "game/flow/LevelProgressManager.h"
#include "game/level/LevelData.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/LevelSceneFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using engine::SceneObject;
using engine::Vec3;
using game::LevelData;
using game::ObstacleData;
using game::PlayerManager;
using game::ProceduralLevelGenerator;
using testing_support::inOrder;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* kWon = "PlayerManager: GamePanelController ile Win paneli gösterildi!";
constexpr const char* kLost = "PlayerManager: GamePanelController ile Lose paneli gösterildi!";
constexpr const char* kGateEntered = "GateManager: Player gate'e girdi!";

// A straight road of `scale` with no obstacle: the crowd of two runs it to the finish.
LevelData openRoad(int levelNumber, float scale) {
    LevelData d;
    d.levelNumber = levelNumber;
    d.roadScale = scale;
    d.separationDistance = 6.4f;
    d.obstacles.emplace();
    d.maxStickmanPossible = 100;
    d.minStickmanPossible = 80;
    d.finishLineZ = 16 * scale;
    d.playerStartZ = -16 * scale;
    return d;
}

LevelData withObstacle(LevelData d, const char* type, Vec3 position) {
    d.obstacles->push_back(ObstacleData{.obstacleType = type,
                                        .position = position,
                                        .rotation = engine::Quat::identity(),
                                        .stickmanPenalty = 0,
                                        .isEnemyArea = std::string(type) == "Enemy Area",
                                        .enemyCount = 5});
    d.numObstacles = static_cast<int>(d.obstacles->size());
    return d;
}

class FileModeScenario : public testing_support::LevelSceneFixture {
  protected:
    FileModeScenario() {
        engine::Paths::setDataDirectory(dataDir.path());
        world.service<engine::ads::AdsSdk>().useProvider<engine::ads::ScriptedAdsProvider>();
    }

    void writeLevels(const std::vector<LevelData>& levels) {
        game::LevelCollection c;
        c.levels.emplace(levels.begin(), levels.end());
        c.totalLevels = static_cast<int>(levels.size());
        ASSERT_TRUE(game::LevelFile::write(c, game::LevelFile::path()));
    }

    // The game as it opens, then the level scene. `startUpRoad` fixes the length of the
    // builder's own procedural road; its start-up runs at the first step.
    void startGame(std::optional<float> startUpRoad = std::nullopt) {
        content::registerContent(world);
        world.loadSceneNow(content::firstSceneName());
        world.loadSceneNow("Level");
        if (startUpRoad)
            ProceduralLevelGenerator::instance->road_scale_draw = [s = *startUpRoad] { return s; };
        step();
    }

    bool runUntil(const char* text, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / testing_support::kFrame) && !log.contains(text); ++i)
            step();
        return log.contains(text);
    }

    // A press and a release on the middle of the button, through the screen interface.
    void click(const char* buttonName) {
        SceneObject* button = world.find(buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        std::optional<engine::ScreenRect> rect = engine::screenRectOf(*button);
        ASSERT_TRUE(rect) << buttonName;
        auto& ui = world.service<engine::UiSystem>();
        ASSERT_TRUE(ui.pointerDown(rect->center())) << buttonName;
        ui.pointerUp(rect->center());
    }

    // Steps through the reload a click asked for, until the new level scene has started.
    void stepIntoTheReload() {
        engine::Ref<ProceduralLevelGenerator> earlier = ProceduralLevelGenerator::instance;
        auto reloaded = [&] {
            const ProceduralLevelGenerator* now = ProceduralLevelGenerator::instance.get();
            return !earlier && now && now->started();
        };
        for (int i = 0; i < 20 && !reloaded(); ++i) step();
        ASSERT_TRUE(reloaded());
    }

    // Position of each level element standing with that tag, in creation order.
    std::vector<Vec3> placed(const char* tag) {
        std::vector<Vec3> out;
        for (SceneObject* o : world.findAllWithTag(tag))
            if (!o->parent()) out.push_back(o->position());
        return out;
    }

    game::LevelProgress progressFile() {
        engine::Result<std::string> text =
            engine::Files::readText(prefsDir / game::LevelProgressManager::kFileName);
        EXPECT_TRUE(text) << text.error;
        auto read = engine::Json::read<game::LevelProgress>(text.value);
        EXPECT_TRUE(read && read.value) << read.error;
        return read && read.value ? *read.value : game::LevelProgress{};
    }

    testing_support::ScopedEnv gameId{engine::ads::gameIdVariable(), "7654321"};
    testing_support::TempDir dataDir;
};

// Level 2 of the file: a roller beside the road, then an enemy area that beats a crowd of two.
LevelData enemyRoad(int levelNumber) {
    return withObstacle(withObstacle(openRoad(levelNumber, 2.0f), "Obstacle Roller", {0.6f, 0.5f, -22}),
                        "Enemy Area", {0, 0, -14});
}

TEST_F(FileModeScenario, AWinWritesTheProgressThreeTimesAndTheFileHoldsTheNextLevel) {
    writeLevels({openRoad(1, 1.0f), openRoad(2, 1.0f)});
    startGame();
    ASSERT_TRUE(runUntil("Won", 20));
    Lines saves;
    const Lines all = log.texts();
    for (auto it = std::find(all.begin(), all.end(), "Won"); it != all.end(); ++it)
        if (it->rfind("Level progress kaydedildi: ", 0) == 0) saves.push_back(*it);
    EXPECT_EQ(saves, (Lines{"Level progress kaydedildi: Level 1", "Level progress kaydedildi: Level 1",
                            "Level progress kaydedildi: Level 2"}));
    EXPECT_TRUE(
        inOrder(all, {"Won", "Level 1 tamamlandı! Şimdi level 2'deyiz.", "Level 1 başarıyla tamamlandı!"}));
    const game::LevelProgress p = progressFile();
    EXPECT_EQ(p.currentLevel, 2);
    EXPECT_EQ(p.highestLevelReached, 2);
    EXPECT_EQ(p.gamesPlayed, 1);
    EXPECT_EQ(p.gamesWon, 1);
    // 32 units at 2.5 per second.
    EXPECT_EQ(p.totalPlayTime, 13);
}

TEST_F(FileModeScenario, TheFinishAndTheLossReachTheAdverts) {
    // The adverts' own counter, read at their creation: level 3 is a multiple of the interval.
    engine::Preferences::setInt("CurrentLevel", 3);
    writeLevels({openRoad(1, 1.0f), enemyRoad(2)});
    startGame();
    ASSERT_TRUE(runUntil(kWon, 20));
    EXPECT_TRUE(inOrder(log.texts(), {"Won", "AdsManager: Level 3 tamamlandı!",
                                      "AdsManager: Interstitial reklam gösteriliyor! Level: 3", kWon}));
    click(content::kNextLevelButtonName);
    stepIntoTheReload();
    log.clear();
    ASSERT_TRUE(runUntil(kLost, 30));
    EXPECT_TRUE(inOrder(log.texts(), {"AdsManager: Level 4 başarısız!", kLost}));
}

// Every load of the level scene builds the record of the progress keeper's level: the next one
// after Next Level, the same one after Retry.
TEST_F(FileModeScenario, RecordsHoldAcrossNextLevelAndRetry) {
    writeLevels({openRoad(1, 1.0f), enemyRoad(2)});
    startGame();
    EXPECT_TRUE(log.contains("Kullanıcı level 1'den devam ediyor"));
    ASSERT_TRUE(runUntil(kWon, 20));
    for (const char* button : {content::kNextLevelButtonName, content::kRetryButtonName}) {
        SCOPED_TRACE(button);
        click(button);
        stepIntoTheReload();
        EXPECT_TRUE(log.contains("Kullanıcı level 2'den devam ediyor"));
        EXPECT_EQ(ProceduralLevelGenerator::instance->GetCurrentLevelNumber(), 2);
        // The start-up's road went with the clear-down; the obstacles came 0.1 s apart.
        stepSeconds(0.4);
        EXPECT_EQ(placed("Road"), std::vector<Vec3>{Vec3{}});
        EXPECT_EQ(world.findWithTag("Road")->localScale().z, 2.0f);
        EXPECT_EQ(placed("Finish"), std::vector<Vec3>{(Vec3{0, 0.294f, 32})});
        EXPECT_EQ(placed("obstacle"), std::vector<Vec3>{(Vec3{0.6f, 0.5f, -22})});
        EXPECT_EQ(placed("enemy"), std::vector<Vec3>{(Vec3{0, 0, -14})});
        EXPECT_TRUE(placed("gate").empty());
        ASSERT_EQ(placed("Player").size(), 1u);
        EXPECT_EQ(&world.findWithTag("Player")->getComponent<PlayerManager>()->object(),
                  &PlayerManager::instance->object());
        log.clear();
        ASSERT_TRUE(runUntil(kLost, 30));
    }
}

// A rewarded reload builds the same record and tops up the record's crowd.
TEST_F(FileModeScenario, TheRewardedReloadTopsUpTheRecordsCrowd) {
    writeLevels({withObstacle(openRoad(1, 3.0f), "Enemy Area", {0, 0, -30})});
    startGame();
    ASSERT_TRUE(runUntil(kLost, 30));
    click(content::kRewardedButtonName);
    stepIntoTheReload();
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: Rewarded ad sonrası level yükleniyor!"));
    EXPECT_TRUE(log.contains("Kullanıcı level 1'den devam ediyor"));
    ASSERT_TRUE(runUntil("ProceduralLevelGenerator: Add50StickmanAfterRewardedAd tamamlandı!", 5));
    ASSERT_EQ(placed("Player").size(), 1u);
    PlayerManager* crowd = PlayerManager::instance.get();
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->parent_stickmans->childCount(), 50);
    // The record's crowd: it set off from the record's start, 48 units back.
    EXPECT_LT(crowd->object().position().z, -36.0f);
    EXPECT_EQ(world.findWithTag("Road")->localScale().z, 3.0f);
}

// The win builds the next record behind the panel; its placement, stopped by the clear-all,
// must not hide the canvas however few obstacles the record holds.
class ShortNextRecord : public FileModeScenario, public testing::WithParamInterface<int> {};

TEST_P(ShortNextRecord, KeepsTheWinPanelOnScreen) {
    LevelData next = withObstacle(openRoad(2, 1.0f), "Obstacle Roller", {0.6f, 0.5f, -4});
    if (GetParam() == 2) next = withObstacle(next, "Spikes Area", {-1, 0, 4});
    writeLevels({openRoad(1, 1.0f), next});
    startGame();
    ASSERT_TRUE(runUntil(kWon, 20));
    stepSeconds(1.0);
    EXPECT_TRUE(ProceduralLevelGenerator::instance->canvas->object().activeInHierarchy());
    SceneObject* button = world.find(content::kNextLevelButtonName);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(world.service<engine::UiSystem>().buttonAt(engine::screenRectOf(*button)->center()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ShortNextRecord, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? "Roller" : "RollerAndSpikes";
                         });

// From the first step of a record build the layout it replaces can neither enter the record's
// gates nor win or lose: here its crowd stands right on the record's gate pair, once at the
// start-up (the builder's own road is made and replaced in one start phase) and once in play.
TEST_F(FileModeScenario, TheReplacedLayoutTouchesNothingOfTheRecordsRoad) {
    // The start-up's road of scale 1 puts its crowd at z = -16; level 1 puts its gate pair there.
    LevelData first = withObstacle(openRoad(1, 2.5f), "Gate Manager", {0.06f, 1.12f, -16});
    LevelData second = withObstacle(openRoad(2, 1.0f), "Gate Manager", {0.06f, 1.12f, -40});
    second = withObstacle(second, "Enemy Area", {0, 0, -39});
    writeLevels({first, second});
    startGame(1.0f);
    // Level 1's crowd is held at its start, z = -40, where level 2 has its gate pair and an
    // enemy area.
    PlayerManager* crowd = PlayerManager::instance.get();
    ASSERT_NE(crowd, nullptr);
    crowd->player_speed_vertical = 0;
    stepSeconds(0.4);
    EXPECT_EQ(log.count(kGateEntered), 0);
    EXPECT_EQ(placed("Player").size(), 1u);
    EXPECT_EQ(placed("gate"), std::vector<Vec3>{(Vec3{0.06f, 1.12f, -16})});

    stepSeconds(1.0);
    log.clear();
    ProceduralLevelGenerator::instance->LoadLevel(2);
    stepSeconds(0.4);
    EXPECT_EQ(log.count(kGateEntered), 0);
    EXPECT_EQ(log.countContaining("EnemyManager: startAttack"), 0);
    EXPECT_EQ(log.countContaining("checkForLoose"), 0);
    EXPECT_EQ(placed("Player").size(), 1u);
    EXPECT_NE(PlayerManager::instance.get(), crowd);
}

}  // namespace
