/*
 * Generates level files through the component's developer commands and its start step, then checks
 * the records, the log and the handling of failures. The usual path is to change settings(), call
 * generate() and look at writtenLevels(), which parses the file found in a temporary data
 * directory. An obstacle's type and side are not fixed in advance, so expectObstacleRules()
 * replays a level's penalties in order and judges each obstacle by rules instead of by expected
 * values. The listing tests go the other way: they put a file in place, call list() and compare
 * what is logged.
 */
#include "game/level/JsonLevelGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/io/Files.h"
#include "support/ReferenceJson.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

using engine::Files;
using engine::LogLevel;
using engine::Paths;
using engine::Vec3;
using game::JsonLevelGenerator;
using game::LevelCollection;
using game::LevelData;
using game::LevelFile;
using game::ObstacleData;

namespace {

const char* const kAllChecksPass = "JsonLevelGenerator: Tüm gerekli component'ler mevcut!";
const char* const kGenerationAborted =
    "JsonLevelGenerator: Gerekli component'ler eksik! GenerateAllLevels iptal ediliyor.";
const char* const kNoTypeLeft = "JsonLevelGenerator: Kullanılabilir obstacle tipi kalmadı! Döngü kırılıyor.";

// A generator on the scene's "GameManager", writing into a fresh data directory.
class GeneratorTest : public testing_support::WorldFixture {
  protected:
    // The component exists before the body sets the data directory. That is enough, because a
    // level file is touched when a command or a step runs, and neither happens in here.
    GeneratorTest() : generator(world.createObject("GameManager").addComponent<JsonLevelGenerator>()) {
        Paths::setDataDirectory(data.path());
    }
    // The rename hook and the data directory are static and outlive the fixture. Left set, they
    // would carry a failing rename or an old directory into the next test of the process.
    ~GeneratorTest() override {
        Files::setBeforeRenameHook({});
        Paths::setDataDirectory("");
    }

    JsonLevelGenerator::Settings& settings() { return generator.settings(); }

    // The command's name is fixed text; how many levels come out is decided by
    // settings().totalLevels.
    void generate() { ASSERT_TRUE(generator.runDevCommand("Generate 1000 Levels")); }
    void list() { ASSERT_TRUE(generator.runDevCommand("Load Levels From JSON")); }

    // The collection in the level file, which must be there and parse.
    LevelCollection written() {
        // There are three outcomes: a read error, a readable file with no collection, or a
        // collection. Either of the first two fails the test, and the empty collection then
        // returned lets the caller go on without touching a missing value.
        engine::Result<std::optional<LevelCollection>> r = LevelFile::read(LevelFile::path());
        EXPECT_TRUE(r) << r.error;
        EXPECT_TRUE(r.value);
        return r.value.value_or(LevelCollection{});
    }
    std::vector<LevelData> writtenLevels() { return levelsOf(written()); }
    // Both the list and its entries are optional. An absent entry fails the test and is left out,
    // so later ones move up; callers check the size before they index.
    static std::vector<LevelData> levelsOf(const LevelCollection& c) {
        std::vector<LevelData> out;
        for (auto& level : c.levels.value_or(game::LevelList{})) {
            EXPECT_TRUE(level);
            if (level) out.push_back(*level);
        }
        return out;
    }

    std::vector<std::string> lines(LogLevel level) const { return log.texts(level); }

    testing_support::TempDir data;
    JsonLevelGenerator& generator;
};

// The tolerance is relative, one part in 100,000: for 160 it allows 0.0016. That suits table
// values written with six digits.
void expectClose(float actual, float expected) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-5f);
}

// Rules each obstacle of a generated level keeps: its slot on the road, its offsets by type,
// no type twice in a row, and the penalties of the running stickman maximum.
void expectObstacleRules(const LevelData& level) {
    ASSERT_TRUE(level.obstacles);
    ASSERT_EQ(level.obstacles->size(), static_cast<std::size_t>(level.numObstacles));
    // The running maximum starts at the level's own and drops by each penalty, so the order of
    // obstacles decides what a later one costs. From 100 a roller takes 30 and leaves 70; spikes
    // at 70 take 10 and leave 60; a roller at 60 then takes 10.
    int runningMax = level.maxStickmanPossible;
    std::string previous;
    for (std::size_t i = 0; i < level.obstacles->size(); ++i) {
        ASSERT_TRUE((*level.obstacles)[i]) << "obstacle " << i + 1;
        const ObstacleData& o = *(*level.obstacles)[i];
        EXPECT_NE(o.obstacleType, previous);
        previous = o.obstacleType;
        // Slots count from 1, so no obstacle stands on the start line. With spacing 4.75536 and a
        // start at -18.02385, the fifth slot lies at 5 * 4.75536 - 18.02385, about 5.753.
        EXPECT_FLOAT_EQ(o.position.z,
                        static_cast<float>(i + 1) * level.separationDistance + level.playerStartZ);
        EXPECT_EQ(o.rotation, engine::Quat::identity());

        int expectedPenalty = 0;
        bool enemy = false;
        if (o.obstacleType == "Gate Manager") {
            EXPECT_EQ(o.position, (Vec3{0.06f, 1.12f, o.position.z}));
        } else if (o.obstacleType == "Obstacle Roller") {
            EXPECT_TRUE(o.position.x == 0.6f || o.position.x == -0.6f);
            EXPECT_EQ(o.position.y, 0.5f);
            expectedPenalty = runningMax >= 70 ? 30 : 10;
        } else if (o.obstacleType == "Spikes Area") {
            EXPECT_TRUE(o.position.x == 1.0f || o.position.x == -1.0f);
            EXPECT_EQ(o.position.y, 0.0f);
            expectedPenalty = runningMax >= 80 ? 20 : 10;
        } else {
            // Any other name ends the check here, so the helper fits levels built from these four
            // types.
            ASSERT_EQ(o.obstacleType, "Enemy Area");
            EXPECT_EQ(o.position, (Vec3{0, 0, o.position.z}));
            enemy = runningMax > 20;
        }
        EXPECT_EQ(o.stickmanPenalty, expectedPenalty);
        // Lowered after the type's branch has read it: the penalty and the enemy flag are judged
        // by the maximum that is left on reaching the obstacle.
        runningMax -= expectedPenalty;
        EXPECT_EQ(o.isEnemyArea, enemy);
        if (enemy) {
            EXPECT_GE(o.enemyCount, 3);
            EXPECT_LE(o.enemyCount, 7);
        } else {
            EXPECT_EQ(o.enemyCount, 0);
        }
    }
}

}  // namespace

TEST_F(GeneratorTest, DefaultGenerationFollowsTheLevelTable) {
    // The times are compared as text, which works because the year-first, fixed-width form sorts
    // in time order. The bounds are inclusive, since a whole run can fall within one second.
    std::string before = engine::DateTime::now().toString();
    generate();
    std::string after = engine::DateTime::now().toString();

    std::vector<std::string> info = {kAllChecksPass, "1000 level üretiliyor..."};
    for (int n = 100; n <= 1000; n += 100) info.push_back(std::to_string(n) + " level üretildi...");
    info.push_back("Leveller kaydedildi: " + data.path() + "/Resources/GeneratedLevels.json");
    info.push_back("Tüm 1000 level başarıyla üretildi ve kaydedildi!");
    EXPECT_EQ(lines(LogLevel::Info), info);
    EXPECT_EQ(log.lines().size(), info.size()) << "no warning or error";

    LevelCollection c = written();
    EXPECT_EQ(c.totalLevels, 1000);
    EXPECT_GE(c.generationDate.toString(), before);
    EXPECT_LE(c.generationDate.toString(), after);
    std::vector<LevelData> levels = levelsOf(c);
    ASSERT_EQ(levels.size(), 1000u);

    struct Row {
        int level;
        float roadScale, length, spacing;
        int obstacles, max, min;
    };
    // The road scales fit 1 + 4 * sqrt(level / 1000), with a length of 32 times the scale. Spacing
    // fits 4 + 6 * (level / 1000)^0.3. The obstacle count matches length over spacing, rounded,
    // less 3: for level 1, 36.0477 / 4.75536 is 7.58, so 8 - 3 = 5. The maximum is 100 times 1.1
    // for each 50 levels completed: level 250 has 4 such steps, 146.41, hence 146.
    const Row table[] = {
        {1, 1.12649f, 36.0477f, 4.75536f, 5, 100, 50},  {50, 1.89443f, 60.6217f, 6.44254f, 6, 100, 50},
        {51, 1.90333f, 60.9065f, 6.45710f, 6, 110, 55}, {101, 2.27122f, 72.6790f, 7.01611f, 7, 121, 60},
        {250, 3.0f, 96.0f, 7.95852f, 9, 146, 73},       {500, 3.82843f, 122.510f, 8.87351f, 11, 236, 118},
        {1000, 5.0f, 160.0f, 10.0f, 13, 612, 306},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.level);
        const LevelData& l = levels[row.level - 1];
        EXPECT_EQ(l.levelNumber, row.level);
        expectClose(l.roadScale, row.roadScale);
        expectClose(l.separationDistance, row.spacing);
        // The road is centred on z = 0, so the finish is half the length and the start its
        // negative.
        expectClose(l.finishLineZ, row.length / 2);
        EXPECT_EQ(l.playerStartZ, -l.finishLineZ);
        EXPECT_EQ(l.numObstacles, row.obstacles);
        EXPECT_EQ(l.maxStickmanPossible, row.max);
        EXPECT_EQ(l.minStickmanPossible, row.min);
    }
    // 1.1 squared times 50 is exactly 60.5 in single precision, which rounds to the even 60.
    for (int n = 101; n <= 150; ++n) {
        EXPECT_EQ(levels[n - 1].maxStickmanPossible, 121) << n;
        EXPECT_EQ(levels[n - 1].minStickmanPossible, 60) << n;
    }
    // Level 1: the first obstacle one spacing past the start, the last well short of the finish.
    expectClose((*levels[0].obstacles)[0]->position.z, -13.2685f);
    expectClose((*levels[0].obstacles)[4]->position.z, 5.75292f);
    for (const LevelData& l : levels) {
        SCOPED_TRACE(l.levelNumber);
        // The references point into the vector's contiguous storage, so the address difference is
        // the index: the numbers must run from 1 to 1000 in file order.
        EXPECT_EQ(l.levelNumber, &l - levels.data() + 1);
        expectObstacleRules(l);
    }
}

TEST_F(GeneratorTest, ListingOfAThousandLevelsWritesOneLinePerRecord) {
    LevelCollection c{
        .levels = game::LevelList{}, .totalLevels = 1000, .generationDate = {2026, 12, 30, 7, 0, 0}};
    for (int n = 1; n <= 1000; ++n)
        c.levels->push_back(
            LevelData{.levelNumber = n, .roadScale = 1.0f + n / 250.0f, .numObstacles = n % 14});
    ASSERT_TRUE(LevelFile::write(c, LevelFile::path()));

    list();
    std::vector<std::string> info = lines(LogLevel::Info);
    // 1004 is two header lines, the line with the count, 1000 records and a closing line, so level
    // n sits at index n + 2.
    ASSERT_EQ(info.size(), 1004u);
    EXPECT_EQ(log.lines().size(), 1004u);
    EXPECT_EQ(info[0], "1000 level yüklendi!");
    EXPECT_EQ(info[1], "Oluşturulma tarihi: 2026-12-30T07:00:00");
    EXPECT_EQ(info[2], "Toplam 1000 level yükleniyor...");
    EXPECT_EQ(info[3], "Level 1: Road Scale: 1.004, Obstacles: 1");
    EXPECT_EQ(info[1002], "Level 1000: Road Scale: 5, Obstacles: 6");
    EXPECT_EQ(info[1003], "Tüm 1000 level gösterildi!");
    // The listing keeps nothing and leaves the file as it was.
    EXPECT_EQ(written(), c);
}

TEST_F(GeneratorTest, ASingleLevelReachesTheLongestRoadAndWidestSpacing) {
    settings().totalLevels = 1;
    generate();
    std::vector<LevelData> levels = writtenLevels();
    ASSERT_EQ(levels.size(), 1u);
    // With one level, level / total is 1, the far end of the curve, so level 1 gets what level
    // 1000 gets in the full table.
    EXPECT_EQ(levels[0].roadScale, 5.0f);
    EXPECT_EQ(levels[0].separationDistance, 10.0f);
    EXPECT_EQ(levels[0].numObstacles, 13);
    // The opening line keeps its fixed count; no progress line below 100 levels.
    EXPECT_TRUE(log.contains("1000 level üretiliyor..."));
    EXPECT_TRUE(log.contains("Tüm 1 level başarıyla üretildi ve kaydedildi!"));
    EXPECT_EQ(log.countContaining("level üretildi..."), 0);
}

TEST_F(GeneratorTest, DifficultyAtItsExtremesGivesDefinedRanges) {
    struct Case {
        const char* name;
        float multiplier;
        int interval;
        // Ranges of levels 2 and 3; level 1 always has difficulty 1.
        int max2, min2, max3, min3;
    };
    // An interval of 0 leaves the ranges at their base. At interval 1, level 2 uses the multiplier
    // itself and level 3 its square. Hence -1e10 gives level 2 the lowest int but level 3, where
    // the square is positive, the highest. 1e30 squared is past float's range and still ends at
    // INT_MAX; NaN ends at 0.
    const Case cases[] = {
        {"no interval", 1.1f, 0, 100, 50, 100, 50},
        {"beyond the int range", 1e10f, 1, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {"below the int range", -1e10f, 1, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {"power beyond the float range", 1e30f, 1, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {"power below the float range", -1e30f, 1, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {"not a number", NAN, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().totalLevels = 3;
        settings().difficultyMultiplier = c.multiplier;
        settings().difficultyIncreaseInterval = c.interval;
        // Rollers and spike areas lower the running range from its extremes.
        settings().obstacleTypes = std::vector<std::string>{"Obstacle Roller", "Spikes Area"};
        generate();
        std::vector<LevelData> levels = writtenLevels();
        ASSERT_EQ(levels.size(), 3u);
        // Power 0 gives 1 even for NaN, so level 1 keeps 100 and 50 in each case.
        EXPECT_EQ(levels[0].maxStickmanPossible, 100);
        EXPECT_EQ(levels[0].minStickmanPossible, 50);
        EXPECT_EQ(levels[1].maxStickmanPossible, c.max2);
        EXPECT_EQ(levels[1].minStickmanPossible, c.min2);
        EXPECT_EQ(levels[2].maxStickmanPossible, c.max3);
        EXPECT_EQ(levels[2].minStickmanPossible, c.min3);
        EXPECT_EQ(levels[1].obstacles->size(), static_cast<std::size_t>(levels[1].numObstacles));
    }
}

TEST_F(GeneratorTest, ObstacleTypeListsShapeTheObstacles) {
    struct Case {
        std::vector<std::string> types;
        // Per level: obstacles made (-1: the computed count), and log lines.
        int obstacles;
        std::vector<std::pair<LogLevel, std::string>> perLevel;
        // Per planned obstacle.
        std::vector<std::pair<LogLevel, std::string>> perObstacle;
    };
    // The type just used is set aside as one list entry, which keeps neighbours different. A
    // single "Gate Manager" therefore leaves nothing for the second slot, and the level stops at
    // one obstacle; listed twice, one entry is left and every slot is filled. "Lava" still gets a
    // record, with one warning for its position and one for its settings.
    const Case cases[] = {
        {{"Gate Manager"}, 1, {{LogLevel::Warning, kNoTypeLeft}}, {}},
        {{"Gate Manager", "Gate Manager"}, -1, {}, {}},
        {{"Lava"},
         1,
         {{LogLevel::Warning,
           "JsonLevelGenerator: Bilinmeyen obstacle tipi: Lava! Varsayılan pozisyon kullanılıyor."},
          {LogLevel::Warning,
           "JsonLevelGenerator: Bilinmeyen obstacle tipi: Lava! Varsayılan ayarlar kullanılıyor."},
          {LogLevel::Warning, kNoTypeLeft}},
         {}},
        // An empty name is never taken out, so every slot tries it and none gets a record.
        {{""},
         0,
         {},
         {{LogLevel::Warning,
           "JsonLevelGenerator: Obstacle Type null veya boş! Varsayılan pozisyon döndürülüyor."},
          {LogLevel::Error,
           "JsonLevelGenerator: Obstacle Type null veya boş! CreateObstacleData iptal ediliyor."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types.empty() ? "" : c.types[0] + " x" + std::to_string(c.types.size()));
        settings().totalLevels = 4;
        settings().obstacleTypes = c.types;
        log.clear();
        generate();
        std::vector<LevelData> levels = writtenLevels();
        ASSERT_EQ(levels.size(), 4u);
        // numObstacles is the planned count, which can exceed the records made; its sum over the
        // four levels is how often a per-slot message must appear.
        int planned = 0;
        for (const LevelData& l : levels) {
            planned += l.numObstacles;
            std::size_t made = c.obstacles < 0 ? static_cast<std::size_t>(l.numObstacles) : c.obstacles;
            ASSERT_EQ(l.obstacles->size(), made);
            for (const auto& o : *l.obstacles) {
                EXPECT_EQ(o->obstacleType, c.types[0]);
                if (c.types[0] == "Lava") {
                    EXPECT_EQ(o->position, (Vec3{0, 0, o->position.z}));
                }
            }
        }
        for (const auto& [level, text] : c.perLevel) EXPECT_EQ(log.count(text), 4) << text;
        for (const auto& [level, text] : c.perObstacle) EXPECT_EQ(log.count(text), planned) << text;
        EXPECT_TRUE(log.contains("Tüm 4 level başarıyla üretildi ve kaydedildi!"));
    }
}

TEST_F(GeneratorTest, PenaltiesTurnAtTheirThresholds) {
    struct Case {
        const char* type;
        int runningMax;
        int penalty;
        bool enemy;
    };
    // The roller and spikes limits belong to the higher penalty, 70 and 80 included; the enemy
    // limit is exclusive, so 20 yields no enemies and 21 does.
    const Case cases[] = {
        {"Obstacle Roller", 70, 30, false}, {"Obstacle Roller", 69, 10, false},
        {"Spikes Area", 80, 20, false},     {"Spikes Area", 79, 10, false},
        {"Enemy Area", 21, 0, true},        {"Enemy Area", 20, 0, false},
        {"Gate Manager", 100, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.runningMax);
        // One type only: each level gets a single obstacle, met at the level's own maximum.
        settings().totalLevels = 2;
        settings().baseMaxStickman = c.runningMax;
        // The minimum must stay below the maximum or generation is refused; 1 fits even the
        // smallest case, 20.
        settings().baseMinStickman = 1;
        settings().obstacleTypes = std::vector<std::string>{c.type};
        generate();
        std::vector<LevelData> levels = writtenLevels();
        ASSERT_EQ(levels.size(), 2u);
        ASSERT_EQ(levels[0].obstacles->size(), 1u);
        const ObstacleData& o = *(*levels[0].obstacles)[0];
        EXPECT_EQ(o.stickmanPenalty, c.penalty);
        EXPECT_EQ(o.isEnemyArea, c.enemy);
        if (c.enemy) {
            EXPECT_GE(o.enemyCount, 3);
            EXPECT_LE(o.enemyCount, 7);
        } else {
            EXPECT_EQ(o.enemyCount, 0);
        }
    }
}

TEST_F(GeneratorTest, InvalidSettingsStopGenerationBeforeAnyFile) {
    using Settings = JsonLevelGenerator::Settings;
    struct Case {
        std::function<void(Settings&)> change;
        const char* error;
    };
    const char* const types =
        "JsonLevelGenerator: Obstacle Types listesi null veya boş! Inspector'da atanmalı.";
    const char* const road =
        "JsonLevelGenerator: Road Scale değerleri geçersiz! Min < Max olmalı ve pozitif olmalı.";
    const char* const spacing = "JsonLevelGenerator: Separation Distance değerleri pozitif olmalı!";
    const char* const stickmen =
        "JsonLevelGenerator: Stickman değerleri geçersiz! Min < Max olmalı ve pozitif olmalı.";
    // The bounds are strict: a maximum equal to the minimum is refused, for the road as for the
    // stickmen.
    const Case cases[] = {
        {[](Settings& s) { s.obstacleTypes.reset(); }, types},
        {[](Settings& s) { s.obstacleTypes->clear(); }, types},
        {[](Settings& s) { s.totalLevels = 0; }, "JsonLevelGenerator: Total Levels 0'dan büyük olmalı!"},
        {[](Settings& s) { s.minRoadScale = 0; }, road},
        {[](Settings& s) { s.maxRoadScale = s.minRoadScale; }, road},
        {[](Settings& s) { s.baseSeparationDistance = 0; }, spacing},
        {[](Settings& s) { s.maxSeparationDistance = -1; }, spacing},
        {[](Settings& s) { s.baseMinStickman = s.baseMaxStickman; }, stickmen},
        {[](Settings& s) { s.baseMaxStickman = 0; }, stickmen},
        // The first failing check is the one reported.
        {[](Settings& s) {
             s.totalLevels = -5;
             s.baseMaxStickman = 0;
         },
         "JsonLevelGenerator: Total Levels 0'dan büyük olmalı!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Defaults come back first; a setting broken by an earlier case could otherwise be
        // reported in place of this one's.
        settings() = Settings{};
        c.change(settings());
        log.clear();
        generate();
        EXPECT_EQ(lines(LogLevel::Error), (std::vector<std::string>{c.error, kGenerationAborted}));
        EXPECT_EQ(log.lines().size(), 2u);
        EXPECT_FALSE(Files::exists(data / "Resources"));
    }
}

TEST_F(GeneratorTest, StartSwitchesOffOnBadSettingsAndCommandsStillRun) {
    settings().obstacleTypes.reset();
    settings().generateOnStart = true;
    step();
    EXPECT_FALSE(generator.enabled());
    EXPECT_EQ(lines(LogLevel::Error),
              (std::vector<std::string>{
                  "JsonLevelGenerator: Obstacle Types listesi null veya boş! Inspector'da atanmalı.",
                  "JsonLevelGenerator: Gerekli component'ler eksik! Script devre dışı bırakılıyor."}));
    EXPECT_FALSE(Files::exists(LevelFile::path()));

    // The component is still disabled here; a command checks the settings anew and runs regardless
    // of the switch.
    settings().obstacleTypes = std::vector<std::string>{"Gate Manager", "Spikes Area"};
    settings().totalLevels = 2;
    generate();
    EXPECT_EQ(written().totalLevels, 2);
}

TEST_F(GeneratorTest, StartGeneratesOnlyWhenAsked) {
    settings().totalLevels = 2;
    step();
    EXPECT_TRUE(generator.enabled());
    EXPECT_EQ(lines(LogLevel::Info), std::vector<std::string>{kAllChecksPass});
    EXPECT_FALSE(Files::exists(LevelFile::path()));

    // The first generator has started already, so the next step starts the second alone. A stored
    // total of 3, not 2, shows which one wrote the file.
    auto& second = world.createObject("Tools").addComponent<JsonLevelGenerator>();
    second.settings().totalLevels = 3;
    second.settings().generateOnStart = true;
    step();
    EXPECT_EQ(written().totalLevels, 3);
}

TEST_F(GeneratorTest, FailedSaveKeepsTheEarlierFileAndClaimsNoSuccess) {
    settings().totalLevels = 3;
    generate();
    std::string before = Files::readText(LevelFile::path()).value;

    // The text returned by the hook counts as the reason for a failed rename and ends up after the
    // path in the logged message.
    Files::setBeforeRenameHook([](const std::string&) { return std::string("disk full"); });
    settings().totalLevels = 4;
    log.clear();
    generate();
    EXPECT_EQ(lines(LogLevel::Error),
              std::vector<std::string>{"JsonLevelGenerator: Dosya kaydedilirken hata: cannot write " +
                                       LevelFile::path() + ": disk full"});
    EXPECT_EQ(log.countContaining("Leveller kaydedildi"), 0);
    EXPECT_EQ(log.countContaining("başarıyla"), 0);
    EXPECT_EQ(Files::readText(LevelFile::path()).value, before);
    // The caller learns it from the writer's word: the text was handed over, the file not written.
    std::optional<bool> written;
    EXPECT_TRUE(generator.GenerateAllLevels([&](bool w) { written = w; }));
    // finishWrites() waits for the writer, so the callback has run before its value is read. An
    // optional without a value differs from false, so a callback that never came would fail the
    // comparison too.
    Files::finishWrites();
    EXPECT_EQ(written, false);

    // A file where the folder should be: the folder cannot be made.
    Files::setBeforeRenameHook({});
    std::filesystem::remove_all(data / "Resources");
    ASSERT_TRUE(Files::writeText(data / "Resources", "not a folder"));
    log.clear();
    generate();
    ASSERT_EQ(lines(LogLevel::Error).size(), 1u);
    // The rest of the line depends on the failed file operation, so just the opening is compared.
    EXPECT_TRUE(lines(LogLevel::Error)[0].starts_with("JsonLevelGenerator: Dosya kaydedilirken hata: "));
    EXPECT_EQ(log.countContaining("başarıyla"), 0);
    // Without the reset, the false from the earlier run would pass for an answer to this one.
    written.reset();
    generator.GenerateAllLevels([&](bool w) { written = w; });
    Files::finishWrites();
    EXPECT_EQ(written, false);
}

TEST_F(GeneratorTest, ListingOfEachKindOfFile) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // none: no file
        std::vector<std::pair<LogLevel, std::string>> lines;
    };
    // The opening line shows the stored total, while the later lines count the list: a total of
    // 1000 over two entries gives 1000 first and 2 afterwards. The null entry counts among the two
    // but gets no line of its own. Fractions of a second are dropped from the date shown.
    const Case cases[] = {
        {"missing", std::nullopt, {{LogLevel::Error, "GeneratedLevels.json dosyası bulunamadı!"}}},
        // The folder cannot be searched (a loop of links stands for it): unreadable, not missing.
        {"folder unreadable",
         "loop",
         {{LogLevel::Error, "JsonLevelGenerator: Dosya yüklenirken hata: cannot read " + LevelFile::path() +
                                ": Too many levels of symbolic links"}}},
        {"blank", "", {{LogLevel::Error, "JsonLevelGenerator: Level Collection deserialize edilemedi!"}}},
        {"wrong member type",
         R"({"totalLevels": "many"})",
         {{LogLevel::Error,
           "JsonLevelGenerator: Dosya yüklenirken hata: totalLevels: expected an integer, found string"}}},
        {"no levels",
         R"({"totalLevels": 3, "generationDate": "2026-12-30T06:00:00"})",
         {{LogLevel::Info, "3 level yüklendi!"},
          {LogLevel::Info, "Oluşturulma tarihi: 2026-12-30T06:00:00"},
          {LogLevel::Warning, "JsonLevelGenerator: Levels listesi null!"}}},
        {"total differs, absent entry, date left out",
         R"({"levels": [{"levelNumber": 7, "roadScale": 1.25, "numObstacles": 4}, null], "totalLevels": 1000})",
         {{LogLevel::Info, "1000 level yüklendi!"},
          {LogLevel::Info, "Oluşturulma tarihi: 0001-01-01T00:00:00"},
          {LogLevel::Info, "Toplam 2 level yükleniyor..."},
          {LogLevel::Info, "Level 7: Road Scale: 1.25, Obstacles: 4"},
          {LogLevel::Info, "Tüm 2 level gösterildi!"}}},
        {"date with fractional seconds",
         R"({"levels": [], "totalLevels": 2, "generationDate": "2026-12-30T06:00:00.250"})",
         {{LogLevel::Info, "2 level yüklendi!"},
          {LogLevel::Info, "Oluşturulma tarihi: 2026-12-30T06:00:00"},
          {LogLevel::Info, "Toplam 0 level yükleniyor..."},
          {LogLevel::Info, "Tüm 0 level gösterildi!"}}},
        // "@" stands for the file's path.
        {"date that is no date",
         R"({"levels": [], "totalLevels": 2, "generationDate": "30/12/2026"})",
         {{LogLevel::Warning,
           "@: generationDate: \"30/12/2026\" is not a date and time of the form YYYY-MM-DDTHH:MM:SS; the "
           "field keeps its default"},
          {LogLevel::Info, "2 level yüklendi!"},
          {LogLevel::Info, "Oluşturulma tarihi: 0001-01-01T00:00:00"},
          {LogLevel::Info, "Toplam 0 level yükleniyor..."},
          {LogLevel::Info, "Tüm 0 level gösterildi!"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the folder or link of the case before; a link is removed itself, not followed.
        std::filesystem::remove_all(data / "Resources");
        if (c.text == "loop") {
            // A link named "Resources" that points to "Resources" leads back to itself, so
            // resolving a path under it fails.
            std::filesystem::create_directory_symlink("Resources", data / "Resources");
        } else if (c.text) {
            ASSERT_TRUE(Files::createDirectories(data / "Resources"));
            ASSERT_TRUE(Files::writeText(LevelFile::path(), *c.text));
        }
        log.clear();
        list();
        std::vector<std::pair<LogLevel, std::string>> seen, expected;
        for (const auto& line : log.lines()) seen.emplace_back(line.level, line.text);
        // For a text that opens with "@", substr(1) keeps everything behind that sign and the real
        // path goes in front.
        for (auto [level, text] : c.lines)
            expected.emplace_back(level, text.starts_with('@') ? LevelFile::path() + text.substr(1) : text);
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(GeneratorTest, AThousandLevelsWriteTheBytesOfTheDocumentMapping) {
    generate();
    engine::Result<std::string> text = Files::readText(LevelFile::path());
    ASSERT_TRUE(text) << text.error;
    // The file is parsed by the reference mapping here, not by LevelFile, so an error that its
    // writer and reader share would still show.
    engine::Result<std::optional<LevelCollection>> theirs =
        reference_json::Json::read<LevelCollection>(text.value);
    ASSERT_TRUE(theirs && theirs.value) << theirs.error;
    EXPECT_EQ(theirs.value->levels->size(), 1000u);
    // The text the document mapping makes of the same records, byte for byte.
    engine::Result<std::string> again = reference_json::Json::write(*theirs.value, engine::JsonStyle::Pretty);
    // The comparison sits inside EXPECT_TRUE, so a mismatch prints this short message and not two
    // texts of 1000 levels.
    EXPECT_TRUE(again.value == text.value) << "the level file differs from the document mapping's text";
    EXPECT_EQ(written(), *theirs.value);
}

TEST_F(GeneratorTest, ListingRefusesAnOversizedFileUnread) {
    ASSERT_TRUE(Files::createDirectories(data / "Resources"));
    ASSERT_TRUE(Files::writeText(LevelFile::path(), "{}"));
    // One byte past the limit is the smallest size that must be refused. The file is the valid
    // "{}" padded with zero bytes, and a message about the size rather than about the JSON shows
    // that the check comes before parsing.
    std::filesystem::resize_file(LevelFile::path(), LevelFile::kMaxBytes + 1);
    list();
    EXPECT_EQ(lines(LogLevel::Error),
              std::vector<std::string>{
                  "JsonLevelGenerator: Dosya yüklenirken hata: cannot read " + LevelFile::path() +
                  ": the file is 67108865 bytes, more than the limit of 67108864 bytes"});
}
