// Levels built from their records: a small level file in a temporary data directory, read by a
// builder over bare templates whose start-up has already laid out a procedural road.
#include <climits>
#include <memory>

#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/present/FollowCamera.h"
#include "engine/ui/Canvas.h"
#include "game/crowd/EnemyManager.h"
#include "game/crowd/PlayerManager.h"
#include "game/flow/LevelProgressManager.h"
#include "game/level/LevelData.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/BuilderFixture.h"
#include "support/TempDir.h"

using engine::LogLevel;
using engine::Quat;
using engine::SceneObject;
using engine::Template;
using engine::Vec3;
using game::LevelCollection;
using game::LevelData;
using game::ObstacleData;
using game::ProceduralLevelGenerator;

namespace {

struct Host : engine::Component {};

LevelData record(int levelNumber, float roadScale, int maxStickman, int minStickman) {
    LevelData d;
    d.levelNumber = levelNumber;
    d.roadScale = roadScale;
    d.numObstacles = 3;
    d.separationDistance = 6.4f;
    d.obstacles.emplace();
    d.maxStickmanPossible = maxStickman;
    d.minStickmanPossible = minStickman;
    d.finishLineZ = 16 * roadScale;
    d.playerStartZ = -16 * roadScale;
    return d;
}

ObstacleData obstacle(const char* type, Vec3 position, bool isEnemyArea = false) {
    return ObstacleData{.obstacleType = type,
                        .position = position,
                        .rotation = Quat::identity(),
                        .stickmanPenalty = 0,
                        .isEnemyArea = isEnemyArea,
                        .enemyCount = 5};
}

class LevelRecordBuildTest : public testing_support::BuilderFixture {
  protected:
    LevelRecordBuildTest() {
        engine::Paths::setDataDirectory(dataDir.path());
        roller = bare("Obstacle Roller", "obstacle");
        red = bare("Red Stickman", "red_stickman");
        enemyArea = bare("Enemy Area", "enemy");
        for (const char* name : {"Zone", "Hidden", "Enemies"})
            enemyArea->createObject(name, &enemyArea->root());
        enemyArea->root().child(2)->addComponent<game::EnemyManager>().enemy_stickman = red->root();
    }
    ~LevelRecordBuildTest() override {
        engine::Paths::setDataDirectory("");
        engine::Paths::setPersistentDirectory("");
    }

    void writeLevels(std::vector<std::optional<LevelData>> levels, int totalLevels) {
        LevelCollection c;
        c.levels = std::move(levels);
        c.totalLevels = totalLevels;
        ASSERT_TRUE(game::LevelFile::write(c, game::LevelFile::path()));
    }

    // Created after the file is written: the builder reads it at its creation. Its start-up
    // (the next step) lays out a procedural road of length `roadScale`. No "Spikes Area"
    // template: records of that type find none.
    ProceduralLevelGenerator& makeBuilder(float roadScale = 1.0f) {
        return BuilderFixture::makeBuilder({gate, roller, enemyArea}, roadScale);
    }

    // Objects of a tag standing at a given z (the start-up's road holds others).
    int countAt(const char* tag, float z) {
        int n = 0;
        for (SceneObject* o : world.findAllWithTag(tag))
            if (o->position().z == z) ++n;
        return n;
    }

    testing_support::TempDir dataDir;
    std::shared_ptr<Template> roller, red, enemyArea;
};

TEST_F(LevelRecordBuildTest, RecordsAreTakenByPositionWithTheirLayoutAndFlooredRange) {
    struct Case {
        int level;
        int wantMax, wantMin;
        std::vector<std::string> warnings;
        int redStickmen = 0;
    };
    // The third record carries levelNumber 7 and is still level 3. The fourth asks for more than
    // a level can hold: its enemy area gets no more than the ceiling allows.
    LevelData huge = record(4, 1.0f, INT_MAX, 1001);
    huge.obstacles->push_back(obstacle("Enemy Area", {0, 0, 0}, true));
    writeLevels({record(1, 1.5f, 49, 39), record(2, 2.0f, 45, 90), record(7, 3.0f, 50, 40), huge,
                 record(5, 1.0f, 1000, 1000)},
                1000);
    player->root().addComponent<game::PlayerManager>();
    ProceduralLevelGenerator& b = makeBuilder();
    step();
    EXPECT_TRUE(b.usesJsonLevels());
    EXPECT_EQ(b.GetTotalLevels(), 1000);
    const Case cases[] = {
        {1,
         100,
         80,
         {"JSON level'da maxStickmanPossible çok düşük (49), 100 olarak ayarlandı",
          "JSON level'da minStickmanPossible çok düşük (39), 80 olarak ayarlandı"}},
        {2, 100, 90, {"JSON level'da maxStickmanPossible çok düşük (45), 100 olarak ayarlandı"}},
        {3, 50, 40, {}},
        {4,
         1000,
         1000,
         {"JSON level'da maxStickmanPossible çok yüksek (2147483647), 1000 olarak ayarlandı",
          "JSON level'da minStickmanPossible çok yüksek (1001), 1000 olarak ayarlandı"},
         990},
        {5, 1000, 1000, {}},
    };
    const float scales[] = {1.5f, 2.0f, 3.0f, 1.0f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        log.clear();
        b.LoadLevel(c.level);
        const float s = scales[c.level - 1];
        EXPECT_EQ(b.GetCurrentLevelNumber(), c.level);
        std::vector<std::string> rangeWarnings;
        for (const std::string& w : log.texts(LogLevel::Warning))
            if (w.rfind("JSON level'da ", 0) == 0) rangeWarnings.push_back(w);
        EXPECT_EQ(rangeWarnings, c.warnings);
        if (c.redStickmen > 0) {
            EXPECT_TRUE(log.contains("EnemyManager: " + std::to_string(c.redStickmen) +
                                     " enemy stickman spawn edilecek"));
        }
        EXPECT_EQ(b.max_stickman_possible, c.wantMax - c.redStickmen);
        EXPECT_EQ(b.min_stickman_possible, c.wantMin - c.redStickmen);
        EXPECT_TRUE(log.contains("ProceduralLevelGenerator: LoadLevelFromData - max_stickman_possible: " +
                                 std::to_string(c.wantMax) +
                                 ", min_stickman_possible: " + std::to_string(c.wantMin)));
        EXPECT_EQ(b.road_scale, s);
        EXPECT_EQ(b.player_pos, (Vec3{0, 0, -16 * s}));
        EXPECT_EQ(b.sep_by_distance, 6.4f);
        EXPECT_EQ(b.num_obstacles, 3);
        // The earlier level goes 0.3 s of real time later; this one's copies stay.
        stepSeconds(0.32);
        ASSERT_EQ(world.findAllWithTag("Road").size(), 1u);
        EXPECT_EQ(world.findAllWithTag("Road")[0]->localScale(), (Vec3{1, 1, s}));
        ASSERT_EQ(world.findAllWithTag("Player").size(), 1u);
        SceneObject* newPlayer = world.findAllWithTag("Player")[0];
        EXPECT_EQ(newPlayer->position(), (Vec3{0, 0, -16 * s}));
        EXPECT_EQ(camera->followTarget.get(), newPlayer);
        EXPECT_EQ(camera->lookAtTarget.get(), newPlayer);
        // The crowd handle names the crowd on the new road.
        EXPECT_EQ(game::PlayerManager::instance.get(), newPlayer->getComponent<game::PlayerManager>());
        ASSERT_EQ(world.findAllWithTag("Finish").size(), 1u);
        EXPECT_EQ(world.findAllWithTag("Finish")[0]->position(), (Vec3{0, 0.294f, 16 * s}));
        EXPECT_EQ(b.elements->size(), c.redStickmen > 0 ? 4u : 3u);
        EXPECT_TRUE(world.findAllWithTag("gate").empty());
    }
}

TEST_F(LevelRecordBuildTest, ObstacleRecordsArePlacedATenthOfASecondApartThenTheCanvasHides) {
    LevelData level = record(1, 1.0f, 100, 80);
    level.obstacles->push_back(obstacle("Gate Manager", {0.06f, 1.12f, -10}));
    level.obstacles->push_back(std::nullopt);
    ObstacleData turned = obstacle("Obstacle Roller", {0.6f, 0.5f, -4});
    turned.rotation = Quat::euler(0, 0, 90);
    level.obstacles->push_back(turned);
    level.obstacles->push_back(obstacle("Spikes Area", {-1, 0, 2}));
    level.obstacles->push_back(obstacle("", {0, 0, 4}));
    level.obstacles->push_back(obstacle("Enemy Area", {0, 0, 8}, true));
    level.obstacles->push_back(obstacle("Enemy Area", {0, 0, 14}, false));
    writeLevels({level}, 1);
    ProceduralLevelGenerator& b = makeBuilder();
    step();
    log.clear();

    b.LoadLevel(1);
    // The first within the call; the null entry costs no wait, so the roller comes next.
    EXPECT_EQ(countAt("gate", -10), 1);
    EXPECT_EQ(countAt("obstacle", -4), 0);
    // A win shows the canvas while the records are still being placed.
    canvas->object().setActive(true);
    stepSeconds(0.12);
    ASSERT_EQ(countAt("obstacle", -4), 1);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{"ProceduralLevelGenerator: ObstacleData null, atlanıyor."});
    const Quat want = Quat::euler(0, 0, 90);
    for (SceneObject* o : world.findAllWithTag("obstacle")) {
        if (o->position().z != -4) continue;
        const Quat got = o->rotation();
        EXPECT_NEAR(got.z, want.z, 1e-5f);
        EXPECT_NEAR(got.w, want.w, 1e-5f);
    }
    // The missing template and the empty type each still take their 0.1 s.
    stepSeconds(0.2);
    EXPECT_EQ(
        log.texts(LogLevel::Error),
        std::vector<std::string>{"ProceduralLevelGenerator: ObstacleType veya obstacles listesi null!"});
    EXPECT_EQ(countAt("enemy", 8), 0);
    stepSeconds(0.1);
    ASSERT_EQ(countAt("enemy", 8), 1);
    // Only the area marked as one is set up, and it lowers the range by its group.
    EXPECT_TRUE(log.contains("EnemyManager: initializeEnemyArea başladı - Min: 80, Max: 100"));
    const int maxAfterArea = b.max_stickman_possible;
    EXPECT_LT(maxAfterArea, 100);
    stepSeconds(0.1);
    EXPECT_EQ(countAt("enemy", 14), 1);
    EXPECT_EQ(log.count("EnemyManager: initializeEnemyArea başladı - Min: 80, Max: 100"), 1);
    EXPECT_EQ(b.max_stickman_possible, maxAfterArea);
    EXPECT_TRUE(canvas->object().activeSelf());
    stepSeconds(0.1);
    EXPECT_FALSE(canvas->object().activeSelf());
    EXPECT_EQ(b.runningPlacements(), 0);
}

TEST_F(LevelRecordBuildTest, NumbersOutsideTheRecordsAndSteppingAtTheEndsBuildNothing) {
    writeLevels({record(1, 1.0f, 100, 80), std::nullopt, record(3, 1.0f, 100, 80)}, 7);
    ProceduralLevelGenerator& b = makeBuilder();
    step();
    const char* built =
        "ProceduralLevelGenerator: LoadLevelFromData - max_stickman_possible: 100, "
        "min_stickman_possible: 80";
    log.clear();
    for (int n : {0, -3, 4}) b.LoadLevel(n);
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"Level 0 bulunamadı! Toplam level sayısı: 3",
                                        "Level -3 bulunamadı! Toplam level sayısı: 3",
                                        "Level 4 bulunamadı! Toplam level sayısı: 3"}));
    EXPECT_EQ(b.GetCurrentLevelNumber(), 1);
    EXPECT_EQ(log.count(built), 0);
    EXPECT_EQ(log.count("ProceduralLevelGenerator: resetGameManager başladı!"), 0);

    b.PreviousLevel();
    EXPECT_EQ(log.count(built), 0);
    // Level 2 is a null entry: taken as current, built as nothing.
    b.NextLevel();
    EXPECT_EQ(b.GetCurrentLevelNumber(), 2);
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: LevelData null! LoadLevelFromData iptal ediliyor."));
    b.NextLevel();
    EXPECT_EQ(b.GetCurrentLevelNumber(), 3);
    EXPECT_EQ(log.count(built), 1);
    b.NextLevel();
    EXPECT_TRUE(log.contains("Son level'e ulaşıldı!"));
    EXPECT_EQ(log.count(built), 1);
    b.PreviousLevel();
    EXPECT_EQ(b.GetCurrentLevelNumber(), 2);
}

TEST_F(LevelRecordBuildTest, ProceduralModeRebuildsARandomRoadOnALevelRequest) {
    ProceduralLevelGenerator& b = makeBuilder(1.0f);
    step();
    EXPECT_TRUE(log.contains("GeneratedLevels.json bulunamadı! Procedural generation kullanılacak."));
    EXPECT_FALSE(b.usesJsonLevels());
    b.road_scale_draw = [] { return 2.0f; };
    log.clear();
    b.LoadLevel(250);
    EXPECT_EQ(log.count("ProceduralLevelGenerator: resetGameManager başladı!"), 1);
    EXPECT_EQ(b.road_scale, 2.0f);
    step();
    ASSERT_EQ(world.findAllWithTag("Road").size(), 1u);
    EXPECT_EQ(world.findAllWithTag("Road")[0]->localScale().z, 2.0f);
    EXPECT_EQ(b.GetCurrentLevelNumber(), 1);
    EXPECT_EQ(b.GetTotalLevels(), 0);
    log.clear();
    b.NextLevel();
    b.PreviousLevel();
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LevelRecordBuildTest, ANewBuildAndTheClearAllStopTheRunningPlacement) {
    LevelData level = record(1, 1.0f, 100, 80);
    for (int k = 0; k < 10; ++k)
        level.obstacles->push_back(obstacle("Obstacle Roller", {0.6f, 0.5f, 1.0f * k}));
    writeLevels({level, level}, 2);
    // A long procedural road: its placement is still running at the record build.
    ProceduralLevelGenerator& b = makeBuilder(3.0f);
    step();
    stepSeconds(0.5);
    ASSERT_EQ(b.runningPlacements(), 1);
    b.LoadLevel(1);
    stepSeconds(0.32);
    // Two builds in quick succession: only the second one's road, player and finish stand.
    b.LoadLevel(2);
    EXPECT_EQ(b.runningPlacements(), 1);
    stepSeconds(0.45);
    EXPECT_EQ(log.count("ProceduralLevelGenerator: instantiateObstacle - For döngüsü tamamlandı!"), 0);
    EXPECT_EQ(world.findAllWithTag("Road").size(), 1u);
    EXPECT_EQ(world.findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(world.findAllWithTag("gate").size(), 0u);
    // Every roller standing is one of the second build's: one each 0.1 s from its call.
    EXPECT_EQ(world.findAllWithTag("obstacle").size(), 5u);

    // The win: canvas shown, clear-all on the crowd. The record placement must not go on
    // placing, nor hide the canvas with the win panel on it.
    canvas->object().setActive(true);
    Host& crowd = world.createObject("Crowd").addComponent<Host>();
    crowd.startSequence(b.disableAll());
    // At its first step, not after its wait.
    EXPECT_EQ(b.runningPlacements(), 0);
    stepSeconds(1.32);
    EXPECT_TRUE(b.elements->empty());
    EXPECT_TRUE(world.findAllWithTag("obstacle").empty());
    EXPECT_TRUE(canvas->object().activeSelf());
}

// The keeper takes the builder at its creation, after the builder's: at its start the builder
// builds the keeper's current level, and a win asks for the next one.
TEST_F(LevelRecordBuildTest, TheProgressKeeperHasTheBuilderBuildItsLevelAndTheNext) {
    writeLevels({record(1, 1.0f, 100, 80), record(2, 2.0f, 100, 80)}, 2);
    engine::Paths::setPersistentDirectory(prefsDir.path());
    game::LevelProgress progress;
    progress.currentLevel = 2;
    progress.highestLevelReached = 2;
    engine::Result<std::string> text = engine::Json::write(progress, engine::JsonStyle::Pretty);
    ASSERT_TRUE(text);
    ASSERT_TRUE(engine::Files::writeText(prefsDir / game::LevelProgressManager::kFileName, text.value));
    ProceduralLevelGenerator& b = makeBuilder();
    auto& keeper = world.createObject("LevelProgressManager").addComponent<game::LevelProgressManager>();
    step();
    EXPECT_EQ(b.GetCurrentLevelNumber(), 2);
    EXPECT_EQ(b.road_scale, 2.0f);
    EXPECT_TRUE(log.contains("Kullanıcı level 2'den devam ediyor"));
    log.clear();
    keeper.CompleteLevel();
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{"Level 3 bulunamadı! Toplam level sayısı: 2"});
    EXPECT_EQ(b.GetCurrentLevelNumber(), 2);
    EXPECT_EQ(keeper.GetCurrentLevel(), 3);
}

}  // namespace
