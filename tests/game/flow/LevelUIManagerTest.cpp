/*
 * Checks the level navigation screen: its labels, its five buttons and the number field, together
 * with the real road builder and file generator behind them. A typed text is parsed to a number
 * and handed to the builder, and the labels are then refreshed from the builder's state. The
 * fixture supplies bare templates and fresh directories; a level file written before the builder
 * exists selects file mode, and without one the roads are procedural. The screen binds its widgets
 * at the first step, so tests that need something in place earlier build the parts by hand instead
 * of calling start().
 */
#include "game/flow/LevelUIManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/scenes/LevelNavigationScene.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/present/FollowCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/TextLabel.h"
#include "game/level/JsonLevelGenerator.h"
#include "game/level/LevelData.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

using engine::Button;
using engine::SceneObject;
using engine::Template;
using game::JsonLevelGenerator;
using game::LevelCollection;
using game::LevelData;
using game::LevelFile;
using game::LevelUIManager;
using game::ProceduralLevelGenerator;

namespace {

// kLastLevel also counts the builder's refusals to step further, and kProceduralBuild counts how
// often a procedural road was built.
const char* const kInvalidNumber = "Geçersiz level numarası!";
const char* const kLastLevel = "Son level'e ulaşıldı!";
const char* const kGenerated = "1000 level üretildi! Şimdi Load Levels butonuna tıklayın.";
const char* const kProceduralBuild = "ProceduralLevelGenerator: resetGameManager başladı!";

// A level builder with bare templates, the navigation screen of the content under a canvas,
// and the level file (when a test writes one) in a fresh data directory.
class NavigationTest : public testing_support::WorldFixture {
  protected:
    // The directories are set before a test can create a builder, because the level file is looked
    // up at that moment. Each template gets its own root object, since the tags and the name given
    // below would otherwise overwrite one another.
    NavigationTest() {
        engine::Paths::setDataDirectory(data.path());
        engine::Preferences::open(prefs.path());
        for (auto* t : {&road, &player, &finish, &gate}) *t = std::make_shared<Template>("Element");
        road->root().setTag("Road");
        player->root().setTag("Player");
        finish->root().setTag("Finish");
        gate->root().setName("Gate Manager");
        gate->root().setTag("gate");
    }
    // The paths are global to the process and would outlive the temporary directories, which go
    // away with the members after this body. The persistent path is reset as well, although only
    // the developer scene test sets it.
    ~NavigationTest() override {
        engine::Paths::setDataDirectory("");
        engine::Paths::setPersistentDirectory("");
    }

    // A level file of `records` plain records whose stored total is `storedTotal`.
    void writeLevelFile(int records, int storedTotal) {
        // The stored total is independent of the number of records, which lets a test write 5
        // records and claim 7. Level numbers start at 1 and have no gaps.
        LevelCollection c;
        c.levels.emplace();
        for (int n = 1; n <= records; ++n) {
            LevelData d;
            d.levelNumber = n;
            d.roadScale = 1;
            d.separationDistance = 6;
            // An empty list that is present, as opposed to an absent one.
            d.obstacles.emplace();
            d.maxStickmanPossible = 100;
            d.minStickmanPossible = 50;
            d.playerStartZ = -16;
            d.finishLineZ = 16;
            c.levels->push_back(d);
        }
        c.totalLevels = storedTotal;
        // A failed ASSERT leaves only this helper and not the calling test, but the test is still
        // marked as failed.
        ASSERT_TRUE(LevelFile::write(c, LevelFile::path()));
    }

    // The builder reads the level file at its creation, here.
    ProceduralLevelGenerator& makeBuilder() {
        auto& camera = world.createObject("Main Camera").addComponent<engine::FollowCamera>();
        // The builder is created inside this call, so a level file written later goes unnoticed.
        // The templates assigned below are in time because roads are first built after that.
        auto& b = world.createObject("GameManager").addComponent<ProceduralLevelGenerator>();
        b.player = player->root();
        b.finish_line = finish->root();
        b.road = road->root();
        b.gate = gate->root();
        b.obstacles.emplace();
        b.obstacles->push_back(gate->root());
        b.follow_camera = camera;
        // Replaces the draw of the road scale by a constant, so that procedural roads have the
        // same scale in each run.
        b.road_scale_draw = [] { return 1.0f; };
        return b;
    }

    // The screen with all its widgets; it starts (and binds) at the next step.
    LevelUIManager& makeScreen() {
        SceneObject& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        // The pointer is kept for goToTyped and for the tests. It ends with the screen's object,
        // so a test that loads a scene has to fetch it again.
        screen = &content::addLevelNavigationScreen(world, canvas);
        return *screen;
    }

    // Builder and screen, both started.
    void start(int records = 0, int storedTotal = 0) {
        // Zero records means no file and so procedural mode. A stored total of 0 stands for "same
        // as the records": start(5) stores 5, start(5, 7) stores 7.
        if (records > 0) writeLevelFile(records, storedTotal > 0 ? storedTotal : records);
        makeBuilder();
        makeScreen();
        step();
    }

    // Searches by name at each call and keeps nothing, so the accessors below also reach the
    // widgets of a scene loaded later.
    template <class T>
    T& widget(const char* name) {
        SceneObject* o = world.find(name);
        EXPECT_TRUE(o) << name;
        T* c = o ? o->getComponent<T>() : nullptr;
        EXPECT_TRUE(c) << name;
        return *c;
    }
    // Reads the label the player sees rather than a value held by the screen, which makes a
    // missing refresh visible.
    std::string currentText() { return widget<engine::TextLabel>(content::kCurrentLevelTextName).text; }
    std::string totalText() { return widget<engine::TextLabel>(content::kTotalLevelsTextName).text; }
    Button& next() { return widget<Button>(content::kNextLevelRecordButtonName); }
    Button& previous() { return widget<Button>(content::kPreviousLevelRecordButtonName); }
    Button& generate() { return widget<Button>(content::kGenerateLevelsButtonName); }
    Button& load() { return widget<Button>(content::kLoadLevelsButtonName); }
    Button& goTo() { return widget<Button>(content::kGoToLevelButtonName); }
    engine::TextInputField& field() { return widget<engine::TextInputField>(content::kLevelInputFieldName); }

    // Types a level number (the field's change event runs) and presses go-to, interactable or
    // not: the press is the screen's own operation, as a scene binding would call it.
    void goToTyped(const std::string& text) {
        // Setting the text runs the change event first, so the button's state is already updated
        // when the press follows. Calling the operation directly also lets refused numbers
        // through, for which the button itself is greyed out.
        field().setText(text);
        screen->GoToSpecificLevel();
    }

    testing_support::TempDir data, prefs;
    std::shared_ptr<Template> road, player, finish, gate;
    LevelUIManager* screen = nullptr;
};

TEST(LevelNumberParse, WholeNumbersInTheIntRangeWithSignAndWhiteSpace) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    // The limits are tested on both sides: 2147483647 is accepted and 2147483648 refused, and
    // likewise at the negative end. The lowest int is written as -2147483647 - 1 because
    // 2147483648 does not fit an int before the minus is applied. The longest number exceeds 64
    // bits too, so a parser that merely uses a wider type would not pass.
    const Case cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"\t-3\n", -3},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"\xd9\xa1\xd9\xa2", std::nullopt},  // Arabic-Indic digits: no decimal digits of ours
    };
    // Comparing optionals keeps "no number" apart from zero: "-0" must give 0, while the empty
    // text must give nothing.
    for (const Case& c : cases) EXPECT_EQ(LevelUIManager::parseLevelNumber(c.text), c.expected) << c.text;
}

TEST_F(NavigationTest, ContentScreenWiresEveryWidgetAndBindsTheFieldChange) {
    start();
    // Exactly one listener per button: 0 would mean that the start left it unbound, 2 that it was
    // bound twice and one click would act double.
    for (const char* name :
         {content::kNextLevelRecordButtonName, content::kPreviousLevelRecordButtonName,
          content::kGenerateLevelsButtonName, content::kLoadLevelsButtonName, content::kGoToLevelButtonName})
        EXPECT_EQ(widget<Button>(name).onClick.codeListenerCount(), 1) << name;
    // The field is connected differently from the buttons, by a binding stored with the scene
    // instead of one added in code.
    EXPECT_EQ(field().onValueChanged.sceneListenerCount(), 1);
    EXPECT_TRUE(world.find(content::kLevelNavigationScreenName)->isChildOf(*world.find("Canvas")));
    // The screen component sits on an object outside the canvas, while its visible part is below
    // it. Destroying the component's object therefore leaves the widgets in place.
    EXPECT_FALSE(screen->object().isChildOf(*world.find("Canvas")));
}

TEST_F(NavigationTest, ProceduralModeShowsTheEditorLevelAndNoTotal) {
    start();
    EXPECT_EQ(currentText(), "Level: 1");
    EXPECT_EQ(totalText(), "Toplam: 0");
    EXPECT_FALSE(next().interactable);
    EXPECT_FALSE(previous().interactable);

    // Stepping does nothing in procedural mode but refreshes.
    widget<engine::TextLabel>(content::kCurrentLevelTextName).text = "stale";
    log.clear();
    // The label was overwritten with "stale" above, so reading "Level: 1" again can only come from
    // a refresh. The empty log shows that neither direction built a road.
    screen->NextLevel();
    EXPECT_EQ(currentText(), "Level: 1");
    screen->PreviousLevel();
    EXPECT_TRUE(log.lines().empty());

    // Any number leaves go-to greyed out; pressing it anyway builds a fresh random road.
    for (const char* typed : {"1", "250", "0"}) {
        // Only the change event runs here, without a press; 1 and 250 are tried beside 0 because
        // none is valid when the total is 0.
        field().setText(typed);
        EXPECT_FALSE(goTo().interactable) << typed;
    }
    goToTyped("250");
    // The log was last cleared before the stepping, so the single build belongs to this press, and
    // typing the three numbers caused none.
    EXPECT_EQ(log.count(kProceduralBuild), 1);
    EXPECT_EQ(currentText(), "Level: 1");
}

TEST_F(NavigationTest, FileModeStepsThroughTheRecords) {
    // A listener already on a button stays beside the screen's.
    writeLevelFile(5, 5);
    // start() is not used because it steps right away. The extra listener must be on the button
    // before the screen binds its own, to show that binding does not clear what is there.
    makeBuilder();
    makeScreen();
    int earlierClicks = 0;
    next().onClick.add([&] { ++earlierClicks; });
    step();

    EXPECT_EQ(currentText(), "Level: 1");
    EXPECT_EQ(totalText(), "Toplam: 5");
    EXPECT_FALSE(previous().interactable);
    EXPECT_TRUE(next().interactable);

    ASSERT_TRUE(next().click());
    // One click reaches both listeners: the counter goes to 1 and the label moves to level 2.
    EXPECT_EQ(earlierClicks, 1);
    EXPECT_EQ(currentText(), "Level: 2");
    EXPECT_TRUE(previous().interactable);
    ASSERT_TRUE(previous().click());
    EXPECT_EQ(currentText(), "Level: 1");
    EXPECT_FALSE(previous().interactable);

    // At the last record next greys out; the builder's own step reports the end.
    goToTyped("5");
    EXPECT_EQ(currentText(), "Level: 5");
    EXPECT_FALSE(next().interactable);
    // A greyed-out button refuses the click and returns false. The direct call below goes past the
    // button, so the one end-of-levels line comes from that call.
    EXPECT_FALSE(next().click());
    screen->NextLevel();
    EXPECT_EQ(log.count(kLastLevel), 1);
    EXPECT_EQ(currentText(), "Level: 5");
}

TEST_F(NavigationTest, StoredTotalAboveTheRecordsKeepsNextOpenAtTheLastRecord) {
    start(5, 7);
    EXPECT_EQ(totalText(), "Toplam: 7");
    goToTyped("5");
    // The button goes by the stored total and the builder by the records. At level 5 of 7 the
    // button is open, but there is no sixth record, so the click only reports the end and the
    // label stays.
    EXPECT_TRUE(next().interactable);
    ASSERT_TRUE(next().click());
    EXPECT_EQ(log.count(kLastLevel), 1);
    EXPECT_EQ(currentText(), "Level: 5");
}

TEST_F(NavigationTest, TypedLevelIsLoadedOrRefused) {
    start(5, 5);
    // Expected outcome of one typed text: the only error line or nullptr, the label after the
    // press, and whether go-to is open.
    struct Case {
        const char* typed;
        const char* error;  // nullptr: none
        const char* shown;
        bool goToOpen;  // after the field's change event
    };
    // The cases share one screen and build on each other, so their order matters. "abc" still
    // shows level 5 from the case before it, and "1" is loaded so that the refusals behind it have
    // level 1 to keep. An empty text closes the button but counts as no error.
    const Case cases[] = {
        {" 3 ", nullptr, "Level: 3", true},
        {"5", nullptr, "Level: 5", true},
        {"abc", kInvalidNumber, "Level: 5", false},
        {"99999999999", kInvalidNumber, "Level: 5", false},
        {"1", nullptr, "Level: 1", true},
        {"0", "Level 0 bulunamadı! Toplam level sayısı: 5", "Level: 1", false},
        {"-3", "Level -3 bulunamadı! Toplam level sayısı: 5", "Level: 1", false},
        {"6", "Level 6 bulunamadı! Toplam level sayısı: 5", "Level: 1", false},
        {"", nullptr, "Level: 1", false},
    };
    for (const Case& c : cases) {
        log.clear();
        goToTyped(c.typed);
        // Only errors are compared; lines of other kinds that a load may log do not disturb the
        // case.
        std::vector<std::string> errors = log.texts(engine::LogLevel::Error);
        if (c.error)
            EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.typed;
        else
            EXPECT_TRUE(errors.empty()) << c.typed;
        EXPECT_EQ(currentText(), c.shown) << c.typed;
        EXPECT_EQ(goTo().interactable, c.goToOpen) << c.typed;
    }
}

TEST_F(NavigationTest, WithoutABuilderNothingIsLoadedAndGoToKeepsItsFlag) {
    makeScreen();
    step();
    EXPECT_EQ(currentText(), "Level: -");
    // The flag is set by hand to tell "left alone" from "opened". Without a builder there is no
    // total to compare with, so 3 leaves it as it was, while 0 is refused in any case and closes
    // the button.
    goTo().interactable = true;
    field().setText("3");
    EXPECT_TRUE(goTo().interactable);
    field().setText("0");
    EXPECT_FALSE(goTo().interactable);
    log.clear();
    goToTyped("3");
    screen->NextLevel();
    screen->runDevCommand("Update UI");
    EXPECT_TRUE(log.lines().empty());
    goToTyped("x");
    // The text is parsed before the builder is needed: "x" is reported even without one, whereas
    // the valid "3" above ended silently.
    EXPECT_EQ(log.texts(), std::vector<std::string>{kInvalidNumber});
}

TEST_F(NavigationTest, LabelsFollowOtherRoadsOnlyAfterARefresh) {
    start(5, 5);
    // Goes straight to the builder and past the screen. The label still shows 1 afterwards, as the
    // builder does not notify the screen.
    ProceduralLevelGenerator::instance->LoadLevel(4);
    EXPECT_EQ(currentText(), "Level: 1");
    ASSERT_TRUE(screen->runDevCommand("Update UI"));
    EXPECT_EQ(currentText(), "Level: 4");
}

TEST_F(NavigationTest, AddedFileGeneratorWritesTheFileAndListsItWithoutChangingTheLabels) {
    start(5, 5);
    auto generators = screen->object().getComponents<JsonLevelGenerator>();
    // The scene has no generator, so the start has added one to the screen's own object.
    ASSERT_EQ(generators.size(), 1u);
    // Differs from the 5 levels on disk, so that the file written below can be told from the one
    // the builder has read.
    generators[0]->settings().totalLevels = 3;

    ASSERT_TRUE(generate().click());
    EXPECT_EQ(log.count("Tüm 3 level başarıyla üretildi ve kaydedildi!"), 1);
    EXPECT_EQ(log.count(kGenerated), 1);
    auto written = LevelFile::read(LevelFile::path());
    // Two conditions: the reading itself succeeded, and it delivered a collection.
    ASSERT_TRUE(written && written.value);
    EXPECT_EQ(written.value->totalLevels, 3);
    // The file now says 3, but the builder keeps what it read at its creation, and the label
    // follows the builder. Listing the file does not change that either.
    EXPECT_EQ(totalText(), "Toplam: 5");

    ASSERT_TRUE(load().click());
    EXPECT_EQ(log.count("3 level yüklendi!"), 1);
    EXPECT_EQ(totalText(), "Toplam: 5");
}

TEST_F(NavigationTest, FileGeneratorOfTheSceneIsUsedAndNoneAdded) {
    auto& inScene = world.createObject("Tools").addComponent<JsonLevelGenerator>();
    inScene.settings().totalLevels = 2;
    start();
    // The generator was in the scene before the start, so the screen takes it and adds none of its
    // own. The 2 in the message confirms which settings were used.
    EXPECT_FALSE(screen->object().getComponent<JsonLevelGenerator>());
    ASSERT_TRUE(generate().click());
    EXPECT_EQ(log.count("Tüm 2 level başarıyla üretildi ve kaydedildi!"), 1);

    // A failed generation, refused or unsaved, ends on its reason, not on the hint to load.
    inScene.settings().totalLevels = 0;
    log.clear();
    ASSERT_TRUE(generate().click());
    // The log is compared whole, which also rules out the hint to press the load button.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"JsonLevelGenerator: Total Levels 0'dan büyük olmalı!",
                                                     "JsonLevelGenerator: Gerekli component'ler eksik! "
                                                     "GenerateAllLevels iptal ediliyor."}));

    inScene.settings().totalLevels = 2;
    // The text returned by the hook makes the write fail before the finished file is moved into
    // place, and it reappears at the end of the error message.
    engine::Files::setBeforeRenameHook([](const std::string&) { return std::string("disk full"); });
    log.clear();
    ASSERT_TRUE(generate().click());
    // The hook is static and is cleared before the assertions, so that it cannot disturb later
    // writes.
    engine::Files::setBeforeRenameHook({});
    EXPECT_EQ(log.texts().back(), "JsonLevelGenerator: Dosya kaydedilirken hata: cannot write " +
                                      LevelFile::path() + ": disk full");
    EXPECT_EQ(log.count(kGenerated), 0);
}

TEST_F(NavigationTest, ButtonsOfADestroyedScreenDoNothing) {
    start(5, 5);
    // Only the screen's object goes. The widgets are under the canvas and remain, with listeners
    // whose owner no longer exists.
    world.destroy(screen->object());
    step();
    log.clear();
    field().setText("3");
    for (Button* b : {&next(), &generate(), &goTo()}) {
        // Opens the button by force, so that the click really reaches the listener; a greyed-out
        // one would prove nothing. The click returns true, yet label and builder stay at level 1.
        b->interactable = true;
        EXPECT_TRUE(b->click());
    }
    EXPECT_EQ(currentText(), "Level: 1");
    EXPECT_EQ(ProceduralLevelGenerator::instance->GetCurrentLevelNumber(), 1);
    // The field's scene binding reports its missing target; nothing else runs.
    for (const std::string& line : log.texts())
        EXPECT_NE(line.find("missing target"), std::string::npos) << line;
}

TEST_F(NavigationTest, DeveloperSceneWritesTheLevelFileThatItsNextLoadSteps) {
    engine::Paths::setPersistentDirectory(prefs.path());
    content::registerContent(world);
    // The old screen ends with its scene, so each opening has to look up the new one before the
    // test goes on.
    auto open = [&] {
        world.loadSceneNow(content::kLevelNavigationSceneName);
        step();
        screen = world.findComponent<LevelUIManager>();
        ASSERT_TRUE(screen);
    };
    open();
    EXPECT_EQ(currentText(), "Level: 1");
    // A total of 0 shows that no level file existed when the first builder was created.
    EXPECT_EQ(totalText(), "Toplam: 0");
    screen->object().getComponent<JsonLevelGenerator>()->settings().totalLevels = 4;
    ASSERT_TRUE(generate().click());

    // Loading the scene again creates a new builder, which reads the file written a moment ago.
    // That is what brings the total from 0 to 4 and lets next step through records.
    open();
    EXPECT_EQ(totalText(), "Toplam: 4");
    ASSERT_TRUE(next().click());
    EXPECT_EQ(currentText(), "Level: 2");
    EXPECT_EQ(ProceduralLevelGenerator::instance->GetCurrentLevelNumber(), 2);
}

}  // namespace
