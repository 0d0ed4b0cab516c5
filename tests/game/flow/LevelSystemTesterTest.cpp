/*
 * Runs the LevelSystemTester, a scripted check that loads a level, then steps to the next, the
 * previous and a chosen one, and compares the lines it logs with the expected sequence. The check
 * pauses between its parts, so the tests move the clock in small portions and look at the log just
 * before and just after a part is due. Whether a level file exists when the builder is created
 * decides between stepping through records and procedural roads. Tests write the file first, then
 * make the builder, then the tester, and set the tester's options before the first step.
 */
#include "game/flow/LevelSystemTester.h"

#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "game/level/JsonLevelGenerator.h"
#include "game/level/LevelData.h"
#include "support/LevelSystemFixture.h"

using engine::LogLevel;
using game::JsonLevelGenerator;
using game::LevelSystemTester;
using Lines = std::vector<std::string>;

namespace {

// The opening and closing lines are caught by the "===" prefix of testerLines, the three step
// headings by "Test ".
const char* const kOpening = "=== LEVEL SİSTEMİ TESTLERİ BAŞLIYOR ===";
const char* const kClosing = "=== TÜM TESTLER TAMAMLANDI ===";
const char* const kStep1 = "Test 1: 1000 Level Üretimi";
const char* const kStep2 = "Test 2: Level Yükleme";
const char* const kStep3 = "Test 3: Level Navigation";

class TesterTest : public testing_support::LevelSystemTest {
  protected:
    // The tester's own lines, with the builder's range error and last-level line among them.
    Lines testerLines() const {
        // The file generator's success messages are not among these prefixes, so tests that
        // generate levels look for them in the log separately. "Level 0 bulunamadı" fits the
        // refusal of level 0 alone, the only refused number used with this filter.
        return linesStartingWith({"===", "Test ", "Mevcut Level", "Toplam Level", "Sonraki Level",
                                  "Önceki Level", "Belirli Level", "JsonLevelGenerator bulunamadı!",
                                  "Level 0 bulunamadı", "Son level"});
    }

    // A tester on its own object; its references are taken at the next step.
    LevelSystemTester& makeTester(bool onStart = false) {
        auto& t = world.createObject("Tester").addComponent<LevelSystemTester>();
        // The option is set after the component is added, yet in time, because the start reads it
        // at the next step. The generation part stays off unless a test turns it on.
        t.testOnStart = onStart;
        return t;
    }
};

// The first lines of `all`, up to the first one that begins with `before` (excluded).
Lines until(const Lines& all, const std::string& before) {
    // Cuts an expected sequence at the point reached so far. With "Mevcut Level" the case for
    // level 1 gives the opening and the heading of step 2. If no line begins with the text, the
    // full list comes back. "Son level'e ulaşıldı!" does not begin with "Sonraki Level" and so
    // stays in the part before it.
    Lines out;
    for (const std::string& line : all) {
        if (line.starts_with(before)) break;
        out.push_back(line);
    }
    return out;
}

// One run of the check: the level it is told to load, and the full list of lines it has logged at
// the end. The test derives the intermediate states from that list with until().
struct CheckCase {
    int testLevelNumber;
    Lines lines;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to describe a failing
// parameter; it therefore has to stay in the namespace of CheckCase.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << "test level " << c.testLevelNumber;
}

class TesterCheckTest : public TesterTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(TesterCheckTest, FileModeLoadsThenStepsThroughTheRecordsHalfASecondApart) {
    const CheckCase& c = GetParam();
    // Three records, a stored total of five.
    writeLevelFile(3, 5);
    // Comes after the file is written, since a builder created earlier would have read none and
    // the check would run in procedural mode.
    makeLevelBuilder();
    makeTester(true).testLevelNumber = c.testLevelNumber;

    step();
    // Loading happens at once, before the first wait. For level 0 the builder's refusal is
    // therefore already among the lines at this point.
    EXPECT_EQ(testerLines(), until(c.lines, "Mevcut Level"));
    stepSeconds(0.9);
    EXPECT_EQ(testerLines(), until(c.lines, "Mevcut Level"));
    // The total is now 1.1 seconds, past the first wait of one second. The move to the next level
    // is made right behind the heading of step 3, so for level 3 the last-level line is expected
    // here, half a second before "Sonraki Level".
    stepSeconds(0.2);
    EXPECT_EQ(testerLines(), until(c.lines, "Sonraki Level"));
    // From here the clock stands at 1.6, 2.1 and 2.6 seconds, each 0.1 after the half-second pause
    // that ends at 1.5, 2.0 and 2.5.
    stepSeconds(0.5);
    EXPECT_EQ(testerLines(), until(c.lines, "Önceki Level"));
    stepSeconds(0.5);
    EXPECT_EQ(testerLines(), until(c.lines, "Belirli Level"));
    stepSeconds(0.5);
    EXPECT_EQ(testerLines(), c.lines);
}

// The total shown is the stored 5, while the refusal of level 0 counts the 3 records. For level 3
// the sequence is 3, next stays at 3, previous gives 2, and the chosen level returns to 3. For
// level 0 the builder stays at 1, so the remaining numbers equal those of the first case.
INSTANTIATE_TEST_SUITE_P(
    Levels, TesterCheckTest,
    testing::Values(CheckCase{1,
                              {kOpening, kStep2, "Mevcut Level: 1", "Toplam Level: 5", kStep3,
                               "Sonraki Level: 2", "Önceki Level: 1", "Belirli Level: 1", kClosing}},
                    // The last record: next stays where it is.
                    CheckCase{3,
                              {kOpening, kStep2, "Mevcut Level: 3", "Toplam Level: 5", kStep3,
                               "Son level'e ulaşıldı!", "Sonraki Level: 3", "Önceki Level: 2",
                               "Belirli Level: 3", kClosing}},
                    // Out of range: the builder refuses and its level stays.
                    CheckCase{0,
                              {kOpening, kStep2, "Level 0 bulunamadı! Toplam level sayısı: 3",
                               "Mevcut Level: 1", "Toplam Level: 5", kStep3, "Sonraki Level: 2",
                               "Önceki Level: 1", "Belirli Level: 1", kClosing}}),
    [](const testing::TestParamInfo<CheckCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and wants them
        // unique. A negative level number would put a minus sign into the name and needs another
        // spelling.
        return "TestLevel" + std::to_string(info.param.testLevelNumber);
    });

TEST_F(TesterTest, ProceduralModeRebuildsTwiceAndShowsTheSettingThroughout) {
    // No level file is written, which puts the builder in procedural mode: the total reads 0 and
    // each level line shows 1.
    makeLevelBuilder();
    makeTester(true);
    step();
    EXPECT_EQ(proceduralRebuilds(), 1);
    stepSeconds(2.6);
    EXPECT_EQ(testerLines(), (Lines{kOpening, kStep2, "Mevcut Level: 1", "Toplam Level: 0", kStep3,
                                    "Sonraki Level: 1", "Önceki Level: 1", "Belirli Level: 1", kClosing}));
    // One rebuild came with the load and one more by the end, so two of the three navigation steps
    // leave the road as it is.
    EXPECT_EQ(proceduralRebuilds(), 2);
}

TEST_F(TesterTest, WithoutBuilderOrGeneratorTheCheckRunsThroughInTheCallThatStartsIt) {
    LevelSystemTester& t = makeTester();
    t.testLevelGeneration = true;
    step();
    // With testOnStart off, the start takes the references but begins no check.
    EXPECT_TRUE(testerLines().empty());
    ASSERT_TRUE(t.runDevCommand("Run Level System Tests"));
    // No step lies between the command and this comparison: without a builder or generator the
    // check has nothing to wait for. The generator's error does not end it either; steps 2 and 3
    // still print their headings, without values below them.
    EXPECT_EQ(testerLines(),
              (Lines{kOpening, kStep1, "JsonLevelGenerator bulunamadı!", kStep2, kStep3, kClosing}));
    // The missing builder is passed over in silence, so the generator's error is the only one.
    EXPECT_EQ(log.texts(LogLevel::Error), Lines{"JsonLevelGenerator bulunamadı!"});
}

TEST_F(TesterTest, GenerationStepWritesTheFileAndWaitsTwoSecondsBeforeLoading) {
    auto& generator = world.createObject("Generator").addComponent<JsonLevelGenerator>();
    generator.settings().totalLevels = 4;
    makeLevelBuilder();
    LevelSystemTester& t = makeTester(true);
    t.testLevelGeneration = true;
    step();
    // Generation is finished within the first step; the wait comes behind it.
    EXPECT_TRUE(engine::Files::exists(game::LevelFile::path()));
    EXPECT_TRUE(log.contains("Tüm 4 level başarıyla üretildi ve kaydedildi!"));
    EXPECT_EQ(testerLines(), (Lines{kOpening, kStep1}));
    // 1.9 seconds fall just short of the two-second wait and 2.1 just past it, so the heading of
    // step 2 must appear between the two comparisons.
    stepSeconds(1.9);
    EXPECT_EQ(testerLines(), (Lines{kOpening, kStep1}));
    stepSeconds(0.2);
    EXPECT_EQ(testerLines(), (Lines{kOpening, kStep1, kStep2}));
    // The builder read no file at its creation: the new one plays no part until the next.
    EXPECT_EQ(proceduralRebuilds(), 1);
}

TEST_F(TesterTest, BuilderGoneDuringAWaitEndsTheCheckWithoutFurtherLines) {
    writeLevelFile(3, 3);
    game::ProceduralLevelGenerator& builder = makeLevelBuilder();
    makeTester(true);
    step();
    // At 1.1 seconds the check is inside the pause that precedes "Sonraki Level". The assertion on
    // the last line makes sure of that, since a builder removed at another moment would test
    // something else.
    stepSeconds(1.1);
    ASSERT_EQ(testerLines().back(), "Test 3: Level Navigation");
    log.clear();
    destroyNow(builder.object());
    // Brings the clock to 3.1 seconds, beyond the 2.5 at which the check would have closed. Even
    // the closing line must be absent, and no error may be logged.
    stepSeconds(2.0);
    EXPECT_TRUE(testerLines().empty());
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

TEST_F(TesterTest, CommandsUseTheReferencesOfTheStart) {
    writeLevelFile(3, 3);
    makeLevelBuilder();
    auto& generator = world.createObject("Generator").addComponent<JsonLevelGenerator>();
    generator.settings().totalLevels = 2;
    LevelSystemTester& t = makeTester();

    // Before the start both references are missing.
    for (const char* label :
         {"Test Level 1", "Test Level 100", "Generate 1000 Levels", "Load Levels From JSON"})
        ASSERT_TRUE(t.runDevCommand(label));
    // Four commands, two lines: generating and loading each report the missing generator, and the
    // two level commands add nothing this filter collects.
    EXPECT_EQ(testerLines(), (Lines{"JsonLevelGenerator bulunamadı!", "JsonLevelGenerator bulunamadı!"}));

    step();
    log.clear();
    for (const char* label :
         {"Test Level 1000", "Test Level 1", "Generate 1000 Levels", "Load Levels From JSON"})
        ASSERT_TRUE(t.runDevCommand(label));
    // The prefix "Level 1 y" takes in the "yüklendi" line and leaves out other messages about
    // level 1. The count in "2 level yüklendi!" comes from the newly generated file, whereas the
    // builder's refusal counts the 3 records it read earlier.
    EXPECT_EQ(
        linesStartingWith({"Level 1000 ", "Level 1 y", "1000 level üretimi", "2 level", "JSON level"}),
        (Lines{"Level 1000 bulunamadı! Toplam level sayısı: 3", "Level 1000 yüklendi", "Level 1 yüklendi",
               "1000 level üretimi başlatıldı!", "2 level yüklendi!", "JSON level'ları yüklendi!"}));
}

}  // namespace
