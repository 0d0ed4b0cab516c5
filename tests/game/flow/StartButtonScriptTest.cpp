/*
 * Checks what a click on the start button logs, plays and loads, first with the registered game
 * content and then with hand-made scenes. A click asks for a scene, and the tests call step()
 * before they look at the active scene, because the change shows up there. Expected log text is
 * compared through starterLines(), and the wording of a refused load comes from nameFailure(),
 * which provokes the same refusal directly. The last test varies the sound settings on a template
 * and counts sources and plays.
 */
#include "game/flow/StartButtonScript.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "content/scenes/ClickSound.h"
#include "content/scenes/StartScene.h"
#include "engine/present/AudioSource.h"
#include "engine/ui/Button.h"
#include "support/FlowFixture.h"

using engine::AudioSource;
using game::StartButtonScript;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* kClick = "StartButtonScript: Start button'a tıklandı! Level scene'ine geçiliyor...";

class StartButtonTest : public testing_support::FlowTest {
  protected:
    // Registers scenes (name, path) that build one object named after the scene.
    void build(const std::vector<std::pair<std::string, std::string>>& scenes) {
        // The factory captures the name by value: scene refers into the caller's temporary list,
        // which is gone before a scene is built.
        for (const auto& scene : scenes) {
            const std::string& name = scene.first;
            world.registerScene(
                {name, scene.second, [name](engine::ObjectStore& store) { store.createObject(name); }});
        }
    }
    Lines starterLines() const {
        Lines out;
        for (const std::string& t : log.texts())
            if (t.rfind("StartButtonScript: ", 0) == 0) out.push_back(t);
        return out;
    }
    // Loads a name that must be refused and returns the exception's text, so the expectation
    // follows the engine's wording. A name that does load fails the test here.
    std::string nameFailure(const std::string& name) {
        try {
            world.loadScene(name);
        } catch (const engine::SceneLoadError& e) {
            return e.what();
        }
        ADD_FAILURE() << name << " loaded";
        return {};
    }
};

TEST_F(StartButtonTest, TheGameOpensOnTheStartSceneWhoseButtonPlaysItsClickAndLoadsTheLevel) {
    content::registerContent(world);
    EXPECT_STREQ(content::firstSceneName(), content::kStartSceneName);
    EXPECT_EQ(engine::Paths::fileNameWithoutExtension(world.scenePath(0)), content::kStartSceneName);
    world.loadSceneNow(content::firstSceneName());
    step();
    engine::SceneObject* button = world.find(content::kStartButtonName);
    ASSERT_NE(button, nullptr);
    log.clear();
    EXPECT_TRUE(button->getComponent<engine::Button>()->click());
    EXPECT_EQ(starterLines(), (Lines{kClick, "StartButtonScript: Level scene'i yükleniyor..."}));
    // The button can still be used after the click, as the level replaces the start scene in the
    // step() below and not inside click().
    AudioSource* source = button->getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->lastClip(), content::kClickSoundClip);
    step();
    EXPECT_EQ(world.activeSceneName(), "Level");
    EXPECT_NE(world.find("GameManager"), nullptr);
    // The button and its source went with the start scene; the click plays out on the mixer,
    // sample for sample.
    EXPECT_EQ(world.find(content::kStartButtonName), nullptr);
    const std::vector<float>& click = content::clickSound()->samples;
    // Ten samples more than the clip, so one mix call runs past its end and the voice counts as
    // finished and is released.
    std::vector<float> heard(click.size() + 10);
    engine::AudioMixer::mix(heard.data(), static_cast<int>(heard.size()));
    EXPECT_TRUE(std::equal(click.begin(), click.end(), heard.begin()));
    EXPECT_EQ(engine::AudioMixer::finishedCount(), 1);
    EXPECT_EQ(engine::AudioMixer::voiceCount(), 0);
}

TEST_F(StartButtonTest, ANameTheWorldRefusesFallsBackToTheBuildIndexOfItsFileName) {
    // The first of two files named alike wins; a name with another case or its extension finds
    // nothing.
    build({{"Start", "Scenes/Start.scene"}, {"Level A", "A/Level.scene"}, {"Level B", "B/Level.scene"}});
    // tail holds the lines after the click and the load error; with no loaded name the start scene
    // must stay active.
    struct Case {
        std::string name;
        Lines tail;
        std::string loaded;
    };
    // The world refuses "Level" because the scenes are registered as "Start", "Level A" and "Level
    // B". The search by file name then meets A/Level.scene at index 1, and "Level A" becomes
    // active.
    const Case cases[] = {
        {"Level", {"StartButtonScript: Level scene'i index 1 ile yükleniyor..."}, "Level A"},
        {"level", {"StartButtonScript: level scene'i bulunamadı!"}, ""},
        {"Level.scene", {"StartButtonScript: Level.scene scene'i bulunamadı!"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.loadSceneNow("Start");
        auto& starter = world.createObject("StartButton").addComponent<StartButtonScript>();
        starter.levelSceneName = c.name;
        std::string failure = nameFailure(c.name);
        log.clear();
        starter.OnStartButtonClicked();
        Lines expected{kClick, "StartButtonScript: Scene yüklenirken hata oluştu! " + failure};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(starterLines(), expected);
        step();
        EXPECT_EQ(world.activeSceneName(), c.loaded.empty() ? "Start" : c.loaded);
    }
}

TEST_F(StartButtonTest, BasicLevelCommandsRenameTheSceneAndAMissingOneIsReportedTwice) {
    build({{"Start", "Scenes/Start"}, {"Basic Level", "Scenes/Basic Level"}});
    world.loadSceneNow("Start");
    world.createObject("StartButton").addComponent<StartButtonScript>();
    log.clear();
    ASSERT_TRUE(world.runDevCommand("StartButtonScript/Set Scene Name to 'Basic Level 1'"));
    ASSERT_TRUE(world.runDevCommand("StartButtonScript/Test Start Button Click"));
    EXPECT_EQ(starterLines(),
              (Lines{"StartButtonScript: Scene adı 'Basic Level 1' olarak ayarlandı!", kClick,
                     "StartButtonScript: Scene yüklenirken hata oluştu! " + nameFailure("Basic Level 1"),
                     "StartButtonScript: Basic Level 1 scene'i bulunamadı!"}));
    ASSERT_TRUE(world.runDevCommand("StartButtonScript/Set Scene Name to 'Basic Level'"));
    ASSERT_TRUE(world.runDevCommand("StartButtonScript/Test Start Button Click"));
    // The log still holds the lines of the first name, so this looks for one line instead of
    // comparing the whole list.
    EXPECT_TRUE(log.contains("StartButtonScript: Basic Level scene'i yükleniyor..."));
    step();
    EXPECT_EQ(world.activeSceneName(), "Basic Level");
}

TEST_F(StartButtonTest, TheClickSoundNeedsTheSettingTheClipAndASource) {
    build({{"Level", "Scenes/Level"}});
    struct Case {
        const char* name;
        bool ownSource;
        bool addClickSound;
        bool clip;
        int sources;
        int plays;
    };
    // A missing source is added when the setting is on, even with no clip to play, which gives one
    // source and no play. With the setting off, an existing source is left in place but stays
    // silent.
    const Case cases[] = {
        {"source added", false, true, true, 1, 1},
        {"own source kept", true, true, true, 1, 1},
        {"no setting, no source", false, false, true, 0, 0},
        {"setting off, own source silent", true, false, true, 1, 0},
        {"no clip", false, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings are made before the object is live, as in a scene set-up.
        engine::Template t("StartButton");
        if (c.ownSource) t.root().addComponent<AudioSource>();
        auto& proto = t.root().addComponent<StartButtonScript>();
        proto.addClickSound = c.addClickSound;
        if (c.clip) proto.clickSound = content::clickSound();
        // copy() puts a live object into the world from the finished template. The component must
        // be looked up on the copy, since proto belongs to the template.
        engine::SceneObject& o = world.copy(t.root());
        o.getComponent<StartButtonScript>()->OnStartButtonClicked();
        auto sources = o.getComponents<AudioSource>();
        EXPECT_EQ(static_cast<int>(sources.size()), c.sources);
        EXPECT_EQ(sources.empty() ? 0 : sources.front()->playCount(), c.plays);
        EXPECT_TRUE(log.contains("StartButtonScript: Level scene'i yükleniyor..."));
        // The click asked for "Level"; the step lets that load and the removal happen before the
        // next case makes its own object.
        world.destroy(o);
        step();
    }
}

}  // namespace
