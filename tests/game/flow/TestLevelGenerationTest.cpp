/*
 * Runs three developer commands of a level check component and compares the lines they log, in
 * order. run() starts a command, checkLines() picks out the lines that matter, and the fixture
 * supplies the world, the level file and the builder. Clearing the log between runs keeps an
 * expectation to one command, apart from the last test, which checks two commands together.
 */
#include "game/flow/TestLevelGeneration.h"

#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "game/level/JsonLevelGenerator.h"
#include "game/level/LevelData.h"
#include "support/LevelSystemFixture.h"

using engine::LogLevel;
using game::JsonLevelGenerator;
using game::TestLevelGeneration;
using Lines = std::vector<std::string>;

namespace {

const char* const kDone = "=== TEST TAMAMLANDI ===";

class TestLevelGenerationTest : public testing_support::LevelSystemTest {
  protected:
    TestLevelGenerationTest() : checks(world.createObject("Checks").addComponent<TestLevelGeneration>()) {}

    // ASSERT_TRUE leaves the function it stands in, so a failed command ends run() but not the
    // test that called it.
    void run(const char* label) { ASSERT_TRUE(checks.runDevCommand(label)); }

    // The openings are narrow: "JsonLevelGenerator component" keeps the check's own line but drops
    // the generator's "JsonLevelGenerator: ..." messages, while "Tüm " lets the generator's
    // closing line through.
    Lines checkLines() const {
        return linesStartingWith({"===", "JsonLevelGenerator component", "1000 level üretimi", "Tüm ",
                                  "ProceduralLevelGenerator bul", "Level 1 yüklendi", "Mevcut Level",
                                  "Toplam Level", "Sonraki Level", "Önceki Level", "Belirli Level",
                                  "Son level"});
    }

    TestLevelGeneration& checks;
};

// The file is handed to the writer in the call and reads back at once; the line that it was
// saved comes when the writer has written it, after the check's own closing line.
TEST_F(TestLevelGenerationTest, GenerationAddsAGeneratorOnceAndWritesTheFileInTheCall) {
    run("Test Level Generation");
    ASSERT_EQ(checks.object().getComponents<JsonLevelGenerator>().size(), 1u);
    EXPECT_TRUE(engine::Files::exists(game::LevelFile::path()));
    EXPECT_EQ(checkLines(),
              (Lines{"=== LEVEL SİSTEMİ TESTİ BAŞLIYOR ===", "JsonLevelGenerator component'i eklendi",
                     "1000 level üretimi başlatılıyor...", kDone,
                     "Tüm 1000 level başarıyla üretildi ve kaydedildi!"}));

    // The second run finds the generator it added; its settings count.
    checks.object().getComponent<JsonLevelGenerator>()->settings().totalLevels = 2;
    log.clear();
    run("Test Level Generation");
    EXPECT_EQ(checks.object().getComponents<JsonLevelGenerator>().size(), 1u);
    // The 1000 in the starting line is fixed text and stays, while the closing line follows the
    // changed setting and says 2.
    EXPECT_EQ(checkLines(),
              (Lines{"=== LEVEL SİSTEMİ TESTİ BAŞLIYOR ===", "1000 level üretimi başlatılıyor...", kDone,
                     "Tüm 2 level başarıyla üretildi ve kaydedildi!"}));
}

TEST_F(TestLevelGenerationTest, LoadingAndNavigationWithABuilderInFileMode) {
    // Three records, a stored total of seven.
    writeLevelFile(3, 7);
    makeLevelBuilder();
    step();
    run("Test Level Loading");
    // The total shown is the stored 7, not the number of records in the file.
    EXPECT_EQ(checkLines(), (Lines{"=== LEVEL YÜKLEME TESTİ BAŞLIYOR ===", "ProceduralLevelGenerator bulundu",
                                   "Level 1 yüklendi", "Mevcut Level: 1", "Toplam Level: 7", kDone}));
    log.clear();
    run("Test Level Navigation");
    // From level 1 the run goes on to 2, back to 1, and ends on the level it began with.
    EXPECT_EQ(checkLines(), (Lines{"=== LEVEL NAVİGASYON TESTİ BAŞLIYOR ===", "Sonraki Level: 2",
                                   "Önceki Level: 1", "Belirli Level: 1", kDone}));
}

TEST_F(TestLevelGenerationTest, NavigationAtTheLastRecordStaysThere) {
    writeLevelFile(3, 3);
    game::ProceduralLevelGenerator& builder = makeLevelBuilder();
    step();
    builder.LoadLevel(3);
    log.clear();
    run("Test Level Navigation");
    // From 3 there is no next record: the notice comes first, the number stays 3, one step back
    // gives 2, and the run ends on 3 again.
    EXPECT_EQ(checkLines(), (Lines{"=== LEVEL NAVİGASYON TESTİ BAŞLIYOR ===", "Son level'e ulaşıldı!",
                                   "Sonraki Level: 3", "Önceki Level: 2", "Belirli Level: 3", kDone}));
}

TEST_F(TestLevelGenerationTest, WithoutBuilderLoadingLogsItsErrorAndNavigationOnlyItsFrame) {
    run("Test Level Loading");
    run("Test Level Navigation");
    EXPECT_EQ(checkLines(),
              (Lines{"=== LEVEL YÜKLEME TESTİ BAŞLIYOR ===", "ProceduralLevelGenerator bulunamadı!", kDone,
                     "=== LEVEL NAVİGASYON TESTİ BAŞLIYOR ===", kDone}));
    // One error in all, from loading; navigation without a builder adds none.
    EXPECT_EQ(log.texts(LogLevel::Error), Lines{"ProceduralLevelGenerator bulunamadı!"});
}

}  // namespace
