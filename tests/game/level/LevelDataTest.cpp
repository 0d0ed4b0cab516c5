/*
 * Checks how level collections are stored as a JSON file and read back, down to the exact text,
 * error messages and log lines. Most tests place a file in a temporary data directory, through
 * LevelFile::write or as raw text, then go through LevelFile::read or loadForBuilder. The first
 * reports failure in its result; the second turns the outcome into an optional collection, a log
 * line and a flag that tells whether file mode goes on. Since the log is compared line by line, a
 * test that loads more than once clears it before each load.
 */
#include "game/level/LevelData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "support/IsolatedTest.h"

using engine::DateTime;
using engine::Files;
using engine::LogLevel;
using engine::Paths;
using game::LevelCollection;
using game::LevelData;
using game::LevelFile;
using game::LevelList;
using game::ObstacleData;
using game::ObstacleList;

namespace {

// The data directory points at a fresh temporary directory for each test.
class LevelFileTest : public testing_support::IsolatedTest {
  protected:
    // The body runs after the members are built, so dir already names an existing directory here.
    // LevelFile::path() follows this setting, which is why no test passes a directory of its own.
    LevelFileTest() { Paths::setDataDirectory(dir.path()); }

    // Puts raw text in place without the serializer, so a test can store input that
    // LevelFile::write would never produce, such as cut-off JSON. A failed ASSERT in here leaves
    // only this helper: the calling test runs on with the failure recorded.
    void putFile(const std::string& text) {
        ASSERT_TRUE(Files::createDirectories(dir / "Resources"));
        ASSERT_TRUE(Files::writeText(LevelFile::path(), text));
    }

    testing_support::TempDir dir;
    engine::LogCapture log;
};

// Every field away from its default, awkward floats, an absent list beside an empty one and an
// absent record.
LevelCollection sampleCollection() {
    ObstacleData enemy{.obstacleType = "Enemy Area",
                       .position = {0, 0, -13.268514f},
                       .rotation = {0, 0, 0, 1},
                       .stickmanPenalty = 0,
                       .isEnemyArea = true,
                       .enemyCount = 5};
    ObstacleData roller{.obstacleType = "Obstacle Roller",
                        .position = {-0.6f, 0.5f, 0.1f},
                        .rotation = {0.1f, -0.2f, 0.3f, 0.9f},
                        .stickmanPenalty = 30,
                        .isEnemyArea = false,
                        .enemyCount = 0};
    // The null between the two obstacles has to survive as an entry. Dropping it on write or read
    // would move the roller from index 2 to index 1 and break the equality check.
    LevelData first{.levelNumber = 1,
                    .roadScale = 1.1264911f,
                    .numObstacles = 5,
                    .separationDistance = 4.755357f,
                    .obstacles = ObstacleList{enemy, std::nullopt, roller},
                    .maxStickmanPossible = 100,
                    .minStickmanPossible = 50,
                    .finishLineZ = 18.023857f,
                    .playerStartZ = -18.023857f};
    // Starts as a full copy, so the list must be reset to become absent. The next record uses
    // emplace() instead, which gives a present list of length zero; the two compare as different,
    // so the file must keep them apart.
    LevelData noList = first;
    noList.levelNumber = 7;
    noList.obstacles.reset();
    LevelData emptyList = first;
    emptyList.levelNumber = -2;
    emptyList.obstacles.emplace();
    // totalLevels is deliberately not the number of entries: the list holds four, one of them
    // null, and the total says 1000.
    return {.levels = LevelList{first, std::nullopt, noList, emptyList},
            .totalLevels = 1000,
            .generationDate = DateTime{2026, 12, 30, 6, 15, 49}};
}

}  // namespace

TEST(LevelRecords, NewRecordsHoldNothing) {
    // A new record's rotation is all zeros, not the identity, whose w is 1. Code that fills a
    // record by hand has to set the rotation itself.
    EXPECT_EQ(ObstacleData{}.rotation, (engine::Quat{0, 0, 0, 0}));
    EXPECT_FALSE(LevelData{}.obstacles.has_value());
    EXPECT_FALSE(LevelCollection{}.levels.has_value());
    EXPECT_EQ(LevelCollection{}.generationDate, DateTime{});
}

TEST_F(LevelFileTest, PathIsResourcesUnderTheDataDirectory) {
    EXPECT_EQ(LevelFile::path(), dir.path() + "/Resources/GeneratedLevels.json");
}

TEST_F(LevelFileTest, CollectionReadsBackFieldForField) {
    LevelCollection written = sampleCollection();
    ASSERT_TRUE(LevelFile::write(written, LevelFile::path()));

    // Two layers to unwrap: the Result tells whether reading failed, the optional inside it
    // whether the text held a collection at all. Both are asserted before the value is
    // dereferenced.
    engine::Result<std::optional<LevelCollection>> back = LevelFile::read(LevelFile::path());
    ASSERT_TRUE(back) << back.error;
    ASSERT_TRUE(back.value);
    // Floats are compared exactly, so the writer must emit enough digits for a value like
    // 1.1264911f to come back as the same float.
    EXPECT_EQ(*back.value, written);

    bool useJsonLevels = true;
    std::optional<LevelCollection> builder = LevelFile::loadForBuilder(useJsonLevels);
    ASSERT_TRUE(builder);
    EXPECT_EQ(*builder, written);
    EXPECT_TRUE(useJsonLevels);
    // texts() is called without a level, so this also shows that the load logged no warning or
    // error. The count in the line is totalLevels, 1000, not the four entries.
    EXPECT_EQ(log.texts(), std::vector<std::string>{"1000 JSON level yüklendi!"});
}

TEST_F(LevelFileTest, PrettyTextListsMembersInFieldOrder) {
    // The fractions used here, such as 1.5 and -18.5, are exact in binary, so their decimal text
    // is short and the expected string doesn't hinge on rounding.
    LevelData level{.levelNumber = 1,
                    .roadScale = 1.5f,
                    .numObstacles = 3,
                    .separationDistance = 6.0f,
                    .obstacles = ObstacleList{ObstacleData{.obstacleType = "Spikes Area",
                                                           .position = {-1, 0, -18.5f},
                                                           .rotation = {0, 0, 0, 1},
                                                           .stickmanPenalty = 20,
                                                           .isEnemyArea = false,
                                                           .enemyCount = 0}},
                    .maxStickmanPossible = 100,
                    .minStickmanPossible = 50,
                    .finishLineZ = 24,
                    .playerStartZ = -24};
    LevelCollection c{.levels = LevelList{level}, .totalLevels = 1, .generationDate = {2026, 1, 2, 3, 4, 5}};
    ASSERT_TRUE(LevelFile::write(c, LevelFile::path()));

    // Every space and line break counts, and there is no newline after the last brace. Floats keep
    // a decimal part even when whole, so finishLineZ 24 becomes 24.0, while the integer
    // numObstacles stays 3.
    const char* expected = R"({
    "levels": [
        {
            "levelNumber": 1,
            "roadScale": 1.5,
            "numObstacles": 3,
            "separationDistance": 6.0,
            "obstacles": [
                {
                    "obstacleType": "Spikes Area",
                    "position": {
                        "x": -1.0,
                        "y": 0.0,
                        "z": -18.5
                    },
                    "rotation": {
                        "x": 0.0,
                        "y": 0.0,
                        "z": 0.0,
                        "w": 1.0
                    },
                    "stickmanPenalty": 20,
                    "isEnemyArea": false,
                    "enemyCount": 0
                }
            ],
            "maxStickmanPossible": 100,
            "minStickmanPossible": 50,
            "finishLineZ": 24.0,
            "playerStartZ": -24.0
        }
    ],
    "totalLevels": 1,
    "generationDate": "2026-01-02T03:04:05"
})";
    engine::Result<std::string> text = Files::readText(LevelFile::path());
    EXPECT_EQ(text.value, expected);
    // The file must start directly with the brace, without a UTF-8 byte order mark.
    EXPECT_FALSE(text.value.starts_with("\xEF\xBB\xBF"));
}

TEST_F(LevelFileTest, WriteCreatesResourcesAndReplacesTheFileWhole) {
    // A precondition: if the folder were already there, the write below would not prove that it
    // creates it.
    ASSERT_FALSE(Files::exists(dir / "Resources"));
    LevelCollection big = sampleCollection();
    ASSERT_TRUE(LevelFile::write(big, LevelFile::path()));

    // Much shorter than the first collection, so any tail of the old text left behind would spoil
    // the read. The default date has to survive the round trip too.
    LevelCollection small{.levels = LevelList{}, .totalLevels = 2, .generationDate = {}};
    ASSERT_TRUE(LevelFile::write(small, LevelFile::path()));
    EXPECT_EQ(*LevelFile::read(LevelFile::path()).value, small);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"Resources"});
}

TEST_F(LevelFileTest, FailedWriteLeavesTheEarlierFile) {
    LevelCollection old = sampleCollection();
    ASSERT_TRUE(LevelFile::write(old, LevelFile::path()));
    std::string before = Files::readText(LevelFile::path()).value;

    // The text the hook returns becomes the reason at the end of the write error. The hook is set
    // through a static call and outlasts this write, so it is cleared before the next one;
    // otherwise that one could fail with "disk full" as well.
    Files::setBeforeRenameHook([](const std::string&) { return std::string("disk full"); });
    engine::Status s = LevelFile::write(LevelCollection{.levels = LevelList{}}, LevelFile::path());
    EXPECT_EQ(s.error, "cannot write " + LevelFile::path() + ": disk full");
    Files::setBeforeRenameHook({});

    // A record the serializer refuses fails before the file is touched.
    LevelCollection infinite = sampleCollection();
    (*infinite.levels)[0]->finishLineZ = HUGE_VALF;
    // HUGE_VALF is infinity, for which JSON has no number. The message gives the path to the
    // field, index 0 being the first sample level; index 1 is the null entry and could not be
    // dereferenced.
    EXPECT_EQ(LevelFile::write(infinite, LevelFile::path()).error,
              "levels[0].finishLineZ: cannot write a non-finite number");

    EXPECT_EQ(Files::readText(LevelFile::path()).value, before);
}

TEST_F(LevelFileTest, BuilderReadOfEachKindOfFile) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // none: no file at all
        // The flag goes in as true. Only the missing file turns it off; blank, null, mistyped and
        // truncated files yield no collection but leave file mode on.
        bool useJsonLevelsAfter;
        std::optional<int> records;  // none: no collection; -1: a collection without levels
        LogLevel level;
        std::string line;
    };
    // In the truncated row the text is 29 characters long, so the parser reports the end of input
    // at column 30, one past the last character.
    const Case cases[] = {
        {"missing", std::nullopt, false, std::nullopt, LogLevel::Warning,
         "GeneratedLevels.json bulunamadı! Procedural generation kullanılacak."},
        {"empty levels", R"({"levels": [], "totalLevels": 1000})", true, 0, LogLevel::Info,
         "1000 JSON level yüklendi!"},
        {"total differs from records", R"({"levels": [{}, null], "totalLevels": 7})", true, 2, LogLevel::Info,
         "7 JSON level yüklendi!"},
        {"no levels member", R"({"totalLevels": 3})", true, -1, LogLevel::Info, "3 JSON level yüklendi!"},
        {"blank", " \n", true, std::nullopt, LogLevel::Error,
         "ProceduralLevelGenerator: Level Collection deserialize edilemedi!"},
        {"null", "null", true, std::nullopt, LogLevel::Error,
         "ProceduralLevelGenerator: Level Collection deserialize edilemedi!"},
        {"wrong member type", R"({"levels": [{"roadScale": "long"}]})", true, std::nullopt, LogLevel::Error,
         "levels[0].roadScale: expected a number, found string"},
        {"truncated", R"({"levels": [{"roadScale": 1.5)", true, std::nullopt, LogLevel::Error,
         "parse error at line 1, column 30: syntax error while parsing object - unexpected end of input; "
         "expected '}'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row left, so that a row without text really finds no file.
        std::filesystem::remove_all(dir / "Resources");
        if (c.text) putFile(*c.text);
        log.clear();

        bool useJsonLevels = true;
        std::optional<LevelCollection> read = LevelFile::loadForBuilder(useJsonLevels);
        EXPECT_EQ(useJsonLevels, c.useJsonLevelsAfter);
        // Has to stop the test on a mismatch: the block below dereferences c.records on the
        // strength of read having a value.
        ASSERT_EQ(read.has_value(), c.records.has_value());
        if (read) {
            std::optional<std::size_t> records;
            // With -1, records stays empty and matches a collection whose levels are absent. Null
            // entries count: [{}, null] gives 2.
            if (*c.records >= 0) records = static_cast<std::size_t>(*c.records);
            EXPECT_EQ(read->levels ? std::optional(read->levels->size()) : std::nullopt, records);
        }
        // Each load logs exactly one line, whatever the outcome. Asserted, because index 0 is used
        // next.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, c.level);
        EXPECT_EQ(log.lines()[0].text, c.line);
    }
}

TEST_F(LevelFileTest, OversizedFileIsRefusedUnread) {
    putFile("{}");
    // Sparse: the size is on disk without the bytes being written.
    std::filesystem::resize_file(LevelFile::path(), LevelFile::kMaxBytes + 1);

    engine::Result<std::optional<LevelCollection>> r = LevelFile::read(LevelFile::path());
    // The limit is 64 × 1024 × 1024 = 67108864 bytes, and the file is one byte over. The zero
    // bytes that follow "{}" are not valid JSON, so a size message instead of a parse error shows
    // that the check comes before parsing.
    EXPECT_EQ(r.error, "cannot read " + LevelFile::path() +
                           ": the file is 67108865 bytes, more than the limit of " + "67108864 bytes");

    bool useJsonLevels = true;
    EXPECT_FALSE(LevelFile::loadForBuilder(useJsonLevels));
    EXPECT_TRUE(useJsonLevels);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{r.error});
}

TEST_F(LevelFileTest, DirectoryInPlaceOfTheFileIsAReadError) {
    // Creates a directory under the file's own name. Something does exist at the path, so this
    // counts as a read error and not as a missing file, and the flag stays on.
    ASSERT_TRUE(Files::createDirectories(LevelFile::path()));
    bool useJsonLevels = true;
    EXPECT_FALSE(LevelFile::loadForBuilder(useJsonLevels));
    EXPECT_TRUE(useJsonLevels);
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{"cannot read " + LevelFile::path() + ": is a directory"});
}

// A Resources folder that cannot be searched hides the file rather than lacks it: the builder
// says it cannot read it and stays in file mode, it does not fall back as for a missing file.
// (A loop of links stands for the folder here: the tests may run with every permission.)
TEST_F(LevelFileTest, FolderThatCannotBeSearchedIsUnreadableNotMissing) {
    // The link's relative target is its own name, so resolving it leads back to itself until the
    // system gives up with the error text expected below.
    std::filesystem::create_directory_symlink("Resources", dir / "Resources");
    bool useJsonLevels = true;
    EXPECT_FALSE(LevelFile::loadForBuilder(useJsonLevels));
    EXPECT_TRUE(useJsonLevels);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"cannot read " + LevelFile::path() +
                                                                   ": Too many levels of symbolic links"});
    EXPECT_EQ(log.texts(LogLevel::Warning), std::vector<std::string>{});
}

TEST_F(LevelFileTest, GenerationDateTheReaderCannotTakeCostsNoLevel) {
    struct Case {
        const char* date;
        bool warned;
    };
    // Each date is raw JSON, quotes included, so the last two rows are a bare number and a bare
    // null. A fraction, an offset or a Z after the seconds is accepted without a warning.
    const Case cases[] = {
        {R"("2026-12-30T06:15:49.123")", false},
        {R"("2026-12-30T06:15:49+02:00")", false},
        {R"("2026-12-30T06:15:49Z")", false},
        {R"("Wed, 30 Dec 2026 06:15:49 GMT")", true},
        {"1767075349", true},
        {"null", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        putFile(std::string(R"({"levels": [{"levelNumber": 1}, {"levelNumber": 2}], "totalLevels": 2, )") +
                R"("generationDate": )" + c.date + "}");
        log.clear();
        bool useJsonLevels = true;
        std::optional<LevelCollection> read = LevelFile::loadForBuilder(useJsonLevels);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->levels->size(), 2u);
        EXPECT_TRUE(useJsonLevels);
        std::vector<std::string> warnings = log.texts(LogLevel::Warning);
        if (c.warned) {
            // An unusable date falls back to the default and costs one warning naming the file and
            // the field; both levels still load.
            EXPECT_EQ(read->generationDate, DateTime{});
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_TRUE(warnings[0].starts_with(LevelFile::path() + ": generationDate: ")) << warnings[0];
            EXPECT_TRUE(warnings[0].ends_with("; the field keeps its default")) << warnings[0];
        } else {
            EXPECT_EQ(read->generationDate.year, 2026);
            EXPECT_TRUE(warnings.empty());
        }
        EXPECT_EQ(log.texts(LogLevel::Info), std::vector<std::string>{"2 JSON level yüklendi!"});
    }
    // The records themselves stay strict.
    putFile(R"({"levels": [{"levelNumber": 1.5}], "generationDate": "soon"})");
    // Both values here are unusable, but the error is about the record: a fraction in levelNumber
    // fails the whole read, whereas a bad date alone does not.
    engine::Result<std::optional<LevelCollection>> strict = LevelFile::read(LevelFile::path());
    EXPECT_EQ(strict.error, "levels[0].levelNumber: expected an integer, found a number with a fraction");
}
