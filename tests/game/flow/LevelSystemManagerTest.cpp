/*
 * Places a LevelSystemManager in a test world and checks how its setup fills its references, what
 * its start does with them and where its commands lead. The console takes the level components it
 * finds in the scene and adds missing ones to its own object, except the road builder, for which
 * it only warns. Results are read from two places: the references it hands out and the exact lines
 * in the log. Setup happens while makeConsole runs, the start check at the next step, and the
 * optional generate and list sequences later on the game clock. Tests therefore build the scene
 * first, then the console, and clear the log before the part they judge.
 */
#include "game/flow/LevelSystemManager.h"

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/LevelProgressManager.h"
#include "game/flow/LevelSystemTester.h"
#include "game/flow/LevelUIManager.h"
#include "game/level/JsonLevelGenerator.h"
#include "game/level/LevelData.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/LevelSystemFixture.h"

using engine::LogLevel;
using engine::SceneObject;
using game::GameStateManager;
using game::JsonLevelGenerator;
using game::LevelProgressManager;
using game::LevelSystemManager;
using game::LevelSystemTester;
using game::LevelUIManager;
using game::ProceduralLevelGenerator;
using Lines = std::vector<std::string>;

namespace {

// The tests compare these texts whole, so a changed character in a logged message fails them. Some
// also serve as prefixes in the two filters of the fixture.
const char* const kSetupBegins = "Level System kurulumu başlıyor...";
const char* const kSetupEnds = "Level System kurulumu tamamlandı!";
const char* const kNoBuilderAtSetup = "ProceduralLevelGenerator bulunamadı! Scene'de olmalı.";
const char* const kCheckPasses = "LevelSystemManager: Gerekli component'ler mevcut!";
const char* const kCheckFails =
    "LevelSystemManager: En az bir temel component gerekli! Inspector'da atanmalı.";
const char* const kSwitchedOff =
    "LevelSystemManager: Gerekli component'ler eksik! Script devre dışı bırakılıyor.";
const char* const kGenerating = "Otomatik level üretimi başlatılıyor...";
const char* const kListing = "Otomatik level yükleme başlatılıyor...";

class ConsoleTest : public testing_support::LevelSystemTest {
  protected:
    // Creation (and with it the setup) runs inside the add.
    LevelSystemManager& makeConsole(bool autoSetup = true) {
        // The object is inactive while the component is added, so that autoSetup already holds the
        // caller's choice when activation runs the setup. Tests read setupLines() straight after
        // this returns, without a step; assigning the flag after activation would come too late
        // for the false case.
        SceneObject& o = world.createObject("LevelSystem");
        o.setActive(false);
        auto& c = o.addComponent<LevelSystemManager>();
        c.autoSetup = autoSetup;
        o.setActive(true);
        return c;
    }

    // Picks out the setup's lines by prefix, in log order. "Level System kurulumu" covers both the
    // opening and the closing line, and "... component" matches the "component'i eklendi" lines
    // but not the "bulunamadı!" errors of the commands.
    Lines setupLines() const {
        return linesStartingWith({"Level System kurulumu", "JsonLevelGenerator component", kNoBuilderAtSetup,
                                  "LevelUIManager component", "LevelSystemTester component",
                                  "LevelProgressManager component", "GameStateManager component"});
    }
    // The two sequence lines carry no "LevelSystemManager:" prefix and have to be named one by
    // one; the check results and the warnings about a null generator come in through the prefix.
    Lines consoleLines() const { return linesStartingWith({"LevelSystemManager:", kGenerating, kListing}); }

    // Returns a number rather than a yes or no, so that a component added twice shows up as 2.
    template <class T>
    static std::size_t countOn(const SceneObject& o) {
        return o.getComponents<T>().size();
    }
};

TEST_F(ConsoleTest, AloneInTheSceneItAddsEachLevelComponentToItsOwnObject) {
    LevelSystemManager& c = makeConsole();
    const SceneObject& o = c.object();
    // The order of the lines is part of the expectation: the builder's warning stands second,
    // where its "eklendi" line would otherwise be, and the setup carries on after it.
    EXPECT_EQ(setupLines(),
              (Lines{kSetupBegins, "JsonLevelGenerator component'i eklendi", kNoBuilderAtSetup,
                     "LevelUIManager component'i eklendi", "LevelSystemTester component'i eklendi",
                     "LevelProgressManager component'i eklendi", "GameStateManager component'i eklendi",
                     kSetupEnds}));
    EXPECT_EQ(countOn<JsonLevelGenerator>(o), 1u);
    EXPECT_EQ(countOn<LevelUIManager>(o), 1u);
    EXPECT_EQ(countOn<LevelSystemTester>(o), 1u);
    EXPECT_EQ(countOn<LevelProgressManager>(o), 1u);
    EXPECT_EQ(countOn<GameStateManager>(o), 1u);
    EXPECT_EQ(c.GetJsonGenerator().get(), o.getComponent<JsonLevelGenerator>());
    EXPECT_EQ(c.GetUIManager().get(), o.getComponent<LevelUIManager>());
    EXPECT_EQ(c.GetTester().get(), o.getComponent<LevelSystemTester>());
    // Keeper and game state are compared with their static instance, which shows that the added
    // components became the ones the rest of the game reaches.
    EXPECT_EQ(c.GetProgressManager().get(), LevelProgressManager::instance.get());
    EXPECT_EQ(c.GetGameStateManager().get(), GameStateManager::instance.get());
    EXPECT_FALSE(c.GetLevelGenerator());

    // The added keeper and game state run as the scene's own would.
    step();
    // The check passes although the builder is missing, because the added screen and file
    // generator already count as core references.
    EXPECT_EQ(consoleLines(), Lines{kCheckPasses});
    EXPECT_TRUE(c.enabled());
    EXPECT_TRUE(engine::Files::exists(progressPath()));
    EXPECT_TRUE(log.contains("Level 1 başlatıldı!"));

    // The keeper keeps its object, the console's, across scene loads.
    world.registerScene({"Level", "Scenes/Level", [](engine::ObjectStore&) {}});
    // The registered scene creates nothing, so an object called "LevelSystem" found afterwards can
    // only be one that outlived the load. Comparing its address with &o confirms that it is the
    // same object.
    world.loadSceneNow("Level");
    step();
    EXPECT_EQ(world.find("LevelSystem"), &o);
}

TEST_F(ConsoleTest, TakesTheSceneComponentsAndAddsNone) {
    // Everything the console can take has to exist before makeConsole, since the setup searches
    // during that call. The components are spread over three objects to show that the search
    // covers the scene and not just the console's own object.
    ProceduralLevelGenerator& builder = makeLevelBuilder();
    SceneObject& systems = world.createObject("Systems");
    auto& generator = systems.addComponent<JsonLevelGenerator>();
    auto& screen = systems.addComponent<LevelUIManager>();
    auto& tester = systems.addComponent<LevelSystemTester>();
    auto& keeper = systems.addComponent<LevelProgressManager>();
    auto& gameState = world.createObject("GameManager").addComponent<GameStateManager>();

    LevelSystemManager& c = makeConsole();
    // Opening and closing line only: with a builder present even its warning stays away.
    EXPECT_EQ(setupLines(), (Lines{kSetupBegins, kSetupEnds}));
    // The single component is the console itself. A count of 2 or more would mean that the setup
    // added something the scene already had.
    EXPECT_EQ(c.object().components().size(), 1u);
    EXPECT_EQ(c.GetJsonGenerator().get(), &generator);
    EXPECT_EQ(c.GetLevelGenerator().get(), &builder);
    EXPECT_EQ(c.GetUIManager().get(), &screen);
    EXPECT_EQ(c.GetTester().get(), &tester);
    EXPECT_EQ(c.GetProgressManager().get(), &keeper);
    EXPECT_EQ(c.GetGameStateManager().get(), &gameState);
}

TEST_F(ConsoleTest, SetupAgainFillsOnlyWhatIsMissing) {
    LevelSystemManager& c = makeConsole();
    // Taken before the builder is made. The builder lives on another object, so the second setup
    // must fill that reference while this number stays the same.
    const std::size_t components = c.object().components().size();
    ProceduralLevelGenerator& builder = makeLevelBuilder();
    log.clear();

    // The setup is run through its command here, which shows that it can be repeated on a console
    // that is already set up: filled references produce no line.
    ASSERT_TRUE(c.runDevCommand("Setup Level System"));
    EXPECT_EQ(setupLines(), (Lines{kSetupBegins, kSetupEnds}));
    EXPECT_EQ(c.object().components().size(), components);
    EXPECT_EQ(c.GetLevelGenerator().get(), &builder);

    // A component gone is searched for again, and added again when the scene has none.
    auto* screen = c.object().getComponent<LevelUIManager>();
    // Only the component is destroyed and its object stays, so the count of 1 at the end stands
    // for a replacement and not for the old screen.
    world.destroy(*screen);
    step();
    log.clear();
    ASSERT_TRUE(c.runDevCommand("Setup Level System"));
    EXPECT_EQ(setupLines(), (Lines{kSetupBegins, "LevelUIManager component'i eklendi", kSetupEnds}));
    EXPECT_EQ(countOn<LevelUIManager>(c.object()), 1u);
}

TEST_F(ConsoleTest, AGameStateSwitchedOffElsewhereIsTakenRatherThanDuplicated) {
    auto& gameState = world.createObject("GameManager").addComponent<GameStateManager>();
    auto& keeper = world.createObject("Progress").addComponent<LevelProgressManager>();
    // Both components are created on active objects and switched off afterwards. A search limited
    // to active objects would miss them, and the setup would then add a second game state and a
    // second keeper to the console's object.
    gameState.object().setActive(false);
    keeper.object().setActive(false);

    LevelSystemManager& c = makeConsole();
    EXPECT_EQ(c.GetGameStateManager().get(), &gameState);
    EXPECT_EQ(c.GetProgressManager().get(), &keeper);
    EXPECT_EQ(countOn<GameStateManager>(c.object()), 0u);
    EXPECT_EQ(countOn<LevelProgressManager>(c.object()), 0u);
    step();
    // The step gives two competing instances the chance to clash. The console's object must still
    // be in the world afterwards, and the script still enabled.
    ASSERT_NE(world.find("LevelSystem"), nullptr);
    EXPECT_TRUE(c.enabled());
}

// One of screen, file generator or builder is enough to pass. Each case gets a fresh console with
// setup switched off, so that the reference set by the case is the only one it has.
TEST_F(ConsoleTest, StartCheckFailsOnlyWithoutAllThreeCoreReferences) {
    ProceduralLevelGenerator& builder = makeLevelBuilder();
    SceneObject& systems = world.createObject("Systems");
    auto& generator = systems.addComponent<JsonLevelGenerator>();
    auto& screen = systems.addComponent<LevelUIManager>();
    auto& keeper = world.createObject("Progress").addComponent<LevelProgressManager>();
    step();

    // The setter receives the console and links one component of the shared scene to it; passes is
    // the expected result of the start check.
    struct Case {
        const char* name;
        std::function<void(LevelSystemManager&)> set;
        bool passes;
    };
    const Case cases[] = {
        // The other three do not count.
        {"none", [&](LevelSystemManager& c) { c.progressManager = keeper; }, false},
        {"screen", [&](LevelSystemManager& c) { c.uiManager = screen; }, true},
        {"file generator", [&](LevelSystemManager& c) { c.jsonGenerator = generator; }, true},
        {"builder", [&](LevelSystemManager& c) { c.levelGenerator = builder; }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        log.clear();
        LevelSystemManager& c = makeConsole(/*autoSetup=*/false);
        k.set(c);
        // The sequences are switched on just for the failing case. There they would log within two
        // seconds if the disabled script still started them; in the passing cases they stay off so
        // that the check line remains the only one.
        c.generateLevelsOnStart = !k.passes;
        c.loadLevelsOnStart = !k.passes;
        EXPECT_TRUE(setupLines().empty());
        step();
        EXPECT_EQ(consoleLines(), k.passes ? Lines{kCheckPasses} : (Lines{kCheckFails, kSwitchedOff}));
        EXPECT_EQ(c.enabled(), k.passes);
        // 2.1 seconds lie beyond both sequence delays of one and two seconds, so a sequence
        // wrongly started would have logged by now. The line count must be what it was after the
        // step: 1 when passed, 2 when failed.
        stepSeconds(2.1);
        EXPECT_EQ(consoleLines().size(), k.passes ? 1u : 2u);
        // Removes this console before the next case creates another object of the same name.
        destroyNow(c.object());
    }
}

TEST_F(ConsoleTest, StartSequencesGenerateAfterOneSecondAndListAfterTwoOfGameTime) {
    auto& generator = world.createObject("Generator").addComponent<JsonLevelGenerator>();
    // Three levels keep the generation short and give the numbers in the messages a value that
    // belongs to this test.
    generator.settings().totalLevels = 3;
    LevelSystemManager& c = makeConsole();
    // The flags are set after the setup but before the step, which is when the start reads them.
    c.generateLevelsOnStart = true;
    c.loadLevelsOnStart = true;
    step();
    log.clear();

    // A stopped game clock holds both.
    engine::Time::setTimeScale(0);
    // Three seconds would be enough for both delays, yet with a time scale of 0 no game time
    // passes. The scale goes back to 1 before the first assertion, so the steps below count again
    // from zero.
    stepSeconds(3.0);
    engine::Time::setTimeScale(1);
    EXPECT_TRUE(consoleLines().empty());

    // The running total is 0.9, 1.1, 1.9 and 2.1 seconds. Generation must appear between the first
    // two and listing between the last two, which leaves a margin of 0.1 seconds on both sides of
    // each limit.
    stepSeconds(0.9);
    EXPECT_TRUE(consoleLines().empty());
    stepSeconds(0.2);
    EXPECT_EQ(consoleLines(), Lines{kGenerating});
    EXPECT_TRUE(log.contains("Tüm 3 level başarıyla üretildi ve kaydedildi!"));
    stepSeconds(0.8);
    EXPECT_EQ(consoleLines(), Lines{kGenerating});
    stepSeconds(0.2);
    EXPECT_EQ(consoleLines(), (Lines{kGenerating, kListing}));
    // The listing reads the file that the generation wrote a second earlier, hence the same 3.
    EXPECT_TRUE(log.contains("3 level yüklendi!"));
}

TEST_F(ConsoleTest, StartSequencesWithoutAFileGeneratorOnlyWarn) {
    auto& screen = world.createObject("Screen").addComponent<LevelUIManager>();
    step();
    LevelSystemManager& c = makeConsole(/*autoSetup=*/false);
    // The screen alone lets the start check pass. Without it the script would be switched off and
    // the two warnings about the missing generator would never be reached.
    c.uiManager = screen;
    c.generateLevelsOnStart = true;
    c.loadLevelsOnStart = true;
    stepSeconds(2.1);
    EXPECT_EQ(consoleLines(),
              (Lines{kCheckPasses,
                     "LevelSystemManager: JsonLevelGenerator null! GenerateLevelsOnStart iptal ediliyor.",
                     "LevelSystemManager: JsonLevelGenerator null! LoadLevelsOnStart iptal ediliyor."}));
}

TEST_F(ConsoleTest, CommandsWithAMissingReferenceLogTheirErrorOnly) {
    LevelSystemManager& c = makeConsole(/*autoSetup=*/false);
    step();
    // The commands below are sent to a script that its own check has disabled, and they still
    // answer.
    ASSERT_FALSE(c.enabled());
    const char* const noFileGenerator =
        "JsonLevelGenerator bulunamadı! Önce Setup Level System'i çalıştırın.";
    const char* const noBuilder = "ProceduralLevelGenerator bulunamadı!";
    const char* const noKeeper = "LevelProgressManager bulunamadı!";
    const char* const noGameState = "GameStateManager bulunamadı!";
    // Pairs a command's label with the one line it must log. Both generator commands share a text,
    // as do the four level loads, the three progress commands and the two game state commands.
    const std::pair<const char*, const char*> cases[] = {
        {"Generate 1000 Levels", noFileGenerator},
        {"Load Levels From JSON", noFileGenerator},
        {"Test Level System", "LevelSystemTester bulunamadı! Önce Setup Level System'i çalıştırın."},
        {"Load Level 1", noBuilder},
        {"Load Level 100", noBuilder},
        {"Load Level 500", noBuilder},
        {"Load Level 1000", noBuilder},
        {"Save Progress", noKeeper},
        {"Load Progress", noKeeper},
        {"Reset Progress", noKeeper},
        {"Complete Current Level", noGameState},
        {"Fail Current Level", noGameState},
    };
    for (const auto& [label, error] : cases) {
        SCOPED_TRACE(label);
        log.clear();
        ASSERT_TRUE(c.runDevCommand(label));
        // The whole log is compared, not a filtered part, so a further line from the command fails
        // the case too.
        EXPECT_EQ(log.texts(), Lines{error});
    }
    // With no generator to reach, the generate command among the cases must leave no level file
    // behind.
    EXPECT_FALSE(engine::Files::exists(game::LevelFile::path()));
}

TEST_F(ConsoleTest, CommandsReachTheirComponents) {
    // The file has to be on disk before makeLevelBuilder, because the builder reads it at its
    // creation. Its 3 records differ from the generator's 2, so a message shows by its number
    // which of the two it speaks of.
    writeLevelFile(3, 3);
    ProceduralLevelGenerator& builder = makeLevelBuilder();
    auto& generator = world.createObject("Generator").addComponent<JsonLevelGenerator>();
    generator.settings().totalLevels = 2;
    LevelSystemManager& c = makeConsole();
    step();
    GameStateManager& gameState = *c.GetGameStateManager();
    // Starts from level 3, so that reaching level 1 through the command is a visible change.
    builder.LoadLevel(3);
    log.clear();

    ASSERT_TRUE(c.runDevCommand("Load Level 1"));
    EXPECT_EQ(builder.GetCurrentLevelNumber(), 1);
    for (const char* label : {"Load Level 100", "Load Level 500", "Load Level 1000"})
        ASSERT_TRUE(c.runDevCommand(label));
    // 100, 500 and 1000 all lie above the 3 records and are refused one by one. The load of level
    // 1 before them leaves no line that begins with "Level ".
    EXPECT_EQ(linesStartingWith({"Level "}), (Lines{"Level 100 bulunamadı! Toplam level sayısı: 3",
                                                    "Level 500 bulunamadı! Toplam level sayısı: 3",
                                                    "Level 1000 bulunamadı! Toplam level sayısı: 3"}));

    log.clear();
    // The two "kaydedildi" lines belong to Save and to Reset, which saves the restarted progress
    // as well; Load accounts for the "yüklendi" line.
    ASSERT_TRUE(c.runDevCommand("Save Progress"));
    ASSERT_TRUE(c.runDevCommand("Load Progress"));
    ASSERT_TRUE(c.runDevCommand("Reset Progress"));
    // The save lines come once the writer has written, after the lines of the same call.
    EXPECT_EQ(linesStartingWith({"Level progress", "Progress sıfırlandı"}),
              (Lines{"Level progress yüklendi: Level 1", "Progress sıfırlandı! Level 1'den başlıyoruz.",
                     "Level progress kaydedildi: Level 1", "Level progress kaydedildi: Level 1"}));

    ASSERT_TRUE(c.runDevCommand("Complete Current Level"));
    EXPECT_TRUE(gameState.IsLevelCompleted());
    // The win moves the keeper from level 1 to 2. A command that counted twice would show 3 below.
    EXPECT_EQ(c.GetProgressManager()->GetCurrentLevel(), 2);
    // A second win in the same level does nothing.
    ASSERT_TRUE(c.runDevCommand("Complete Current Level"));
    EXPECT_EQ(c.GetProgressManager()->GetCurrentLevel(), 2);
    stepSeconds(2.1);
    ASSERT_TRUE(c.runDevCommand("Fail Current Level"));
    EXPECT_TRUE(gameState.IsGameOver());

    log.clear();
    // The label says 1000, but the amount comes from the generator's settings: 2 here. Generating
    // precedes loading, so the listing reports 2 where the file written at the beginning would
    // have given 3.
    ASSERT_TRUE(c.runDevCommand("Generate 1000 Levels"));
    ASSERT_TRUE(c.runDevCommand("Load Levels From JSON"));
    ASSERT_TRUE(c.runDevCommand("Test Level System"));
    EXPECT_TRUE(log.contains("Tüm 2 level başarıyla üretildi ve kaydedildi!"));
    EXPECT_TRUE(log.contains("2 level yüklendi!"));
    EXPECT_TRUE(log.contains("=== LEVEL SİSTEMİ TESTLERİ BAŞLIYOR ==="));
}

}  // namespace
