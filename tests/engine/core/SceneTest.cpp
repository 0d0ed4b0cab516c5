// Scene loads by name and build index, survivors and their sequences, lookups and messages.
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;
using testing_support::journal;
using testing_support::Lines;
using testing_support::Probe;

namespace {

// A component kept across loads that removes a later copy of itself, with its whole object.
class Keeper : public Component {
  public:
    // Every Keeper shares this, and it is not tied to one test's world, so SceneTest clears it
    // both before and after each test. Otherwise the first Keeper of a test could take itself for
    // a duplicate.
    static inline Ref<Keeper> instance;
    int ticks = 0;

    // Never ends by itself. The first step runs inline in the start call, so ticks is already 1
    // before a frame passes and then rises by one for each frame in which the sequence is resumed.
    Sequence tick() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }

  protected:
    void onCreate() override {
        // A Keeper created by a later load finds the reference set and asks for its own object to
        // be destroyed. It returns before touching instance, so the reference goes on naming the
        // first Keeper.
        if (instance) {
            world()->destroy(object());
            return;
        }
        instance = *this;
        // What is kept is the object, not the component alone, so whatever else sits on it
        // survives too.
        world()->keepAcrossLoads(object());
    }
    void onStart() override { journal.push_back("keeper start"); }
};

class SceneTest : public CoreTest {
  protected:
    // The order of registration gives the build index: Start is 0 and Level is 1. The calls by
    // number in the tests below rely on it.
    SceneTest() {
        Keeper::instance.reset();
        world.registerScene({"Start", "Scenes/Start",
                             [](ObjectStore& s) { s.createObject("Button").addComponent<Probe>("Button"); }});
        world.registerScene({"Level", "Scenes/Level", [](ObjectStore& s) {
                                 // Ads comes first so that the Keeper starts ahead of Road. It
                                 // writes nothing on creation, so the journal of a load begins
                                 // with Road, followed by its child Crowd.
                                 SceneObject& ads = s.createObject("Ads");
                                 ads.addComponent<Keeper>();
                                 SceneObject& road = s.createObject("Road");
                                 road.addComponent<Probe>("Road");
                                 s.createObject("Crowd", &road).addComponent<Probe>("Crowd");
                             }});
    }
    ~SceneTest() override { Keeper::instance.reset(); }
};

class Answering : public Component {
  public:
    int reloads = 0;
    // True marks the message as answered, which is what sendMessage counts. Any other name gives
    // false and leaves the counter alone.
    bool onMessage(std::string_view name) override {
        if (name != "ReloadLevel") return false;
        ++reloads;
        return true;
    }
};

}  // namespace

TEST_F(SceneTest, LoadByNameOrIndexTakesEffectAtTheEndOfTheFrameAndTheLastRequestWins) {
    world.loadSceneNow("Start");
    EXPECT_EQ(journal, (Lines{"Button create", "Button enable"}));
    journal.clear();
    Probe& button = *world.find("Button")->getComponent<Probe>();
    // Both requests are made within one frame. Index 0 is Start and is then replaced by Level. The
    // name noted afterwards is still Start, which shows that neither request has taken effect yet.
    button.onFrameHook = [&](Probe&) {
        world.loadScene(0);
        world.loadScene("Level");
        journal.push_back(world.activeSceneName());
    };
    step();
    EXPECT_EQ(world.activeSceneName(), "Level");
    // Old scene gone, new scene created in scene order; starts before its first frame.
    EXPECT_EQ(journal, (Lines{"Button start", "Button frame", "Start", "Button disable", "Button destroy",
                              "Road create", "Road enable", "Crowd create", "Crowd enable"}));
    journal.clear();
    step();
    // Creation and start fall in different steps: the load created these at the end of the
    // previous frame, and all of them start here before the first frame line is written.
    EXPECT_EQ(journal, (Lines{"keeper start", "Road start", "Crowd start", "Road frame", "Crowd frame"}));
    EXPECT_EQ(world.find("Button"), nullptr);

    EXPECT_EQ(world.sceneCount(), 2);
    EXPECT_EQ(world.scenePath(1), "Scenes/Level");
    // With two scenes the valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(world.scenePath(2), SceneLoadError);
}

TEST_F(SceneTest, UnknownSceneFailsAtOnceWithAMessage) {
    try {
        world.loadScene("Levle");
        FAIL() << "no failure";
    } catch (const SceneLoadError& e) {
        EXPECT_STREQ(e.what(),
                     "Scene 'Levle' couldn't be loaded because it has not been added to the build list");
    }
    // One below and one above the valid range of 0 to 1. Both throw at the call, and a refused
    // request must leave no load pending.
    for (int index : {-1, 2}) EXPECT_THROW(world.loadScene(index), SceneLoadError);
    EXPECT_FALSE(world.sceneLoadPending());
}

TEST_F(SceneTest, SurvivorKeepsItsObjectAndSequencesAndItsDuplicateRemovesItself) {
    world.loadSceneNow("Level");
    Keeper* keeper = Keeper::instance.get();
    ASSERT_NE(keeper, nullptr);
    SequenceHandle kept = keeper->startSequence(keeper->tick());
    Probe& road = *world.find("Road")->getComponent<Probe>();
    // The same member sequence of the Keeper, but hosted by Road. Road goes with the old scene, so
    // this one must end, although the Keeper whose member it runs survives.
    SequenceHandle lost = road.startSequence(keeper->tick());
    Time::setTimeScale(0.5f);
    step();
    // Drops the survivor's own start line, so that a "keeper start" found later could come only
    // from the duplicate.
    journal.clear();

    world.loadScene("Level");
    step();
    EXPECT_TRUE(kept.running());
    EXPECT_FALSE(lost.running());
    EXPECT_EQ(Keeper::instance.get(), keeper);
    // The kept Ads plus the new Road and Crowd make three. A duplicate Ads still present would
    // make four.
    EXPECT_EQ(world.findAllWithTag("Untagged").size(), 3u);
    // The duplicate is gone before the new scene's first frame and never starts.
    int before = keeper->ticks;
    step(2);
    // Both sequences raised the same counter before the load. Only the kept one is left, so two
    // frames add exactly two.
    EXPECT_EQ(keeper->ticks, before + 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "keeper start"), 0);
    // The time scale was set before the load and must come through it unchanged.
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(world.findComponents<Keeper>().size(), 1u);

    // Going to another scene keeps it as well.
    world.loadScene("Start");
    step();
    EXPECT_EQ(world.findComponent<Keeper>(), keeper);
    EXPECT_NE(world.find("Button"), nullptr);
}

TEST_F(SceneTest, LoadRequestedInsideASequenceStepHappensAtTheEndOfTheFrame) {
    world.loadSceneNow("Start");
    Probe& button = *world.find("Button")->getComponent<Probe>();
    // A coroutine lambda reads its captures through the closure object, not from its own frame.
    // The closure therefore stays in a local that outlives the last resume; a temporary would be
    // gone by then.
    auto load = [&]() -> Sequence {
        // The first step runs inside startSequence, outside any frame, where loadSceneNow would
        // load at once. This wait moves the call into a frame.
        co_await nextFrame();
        world.loadSceneNow("Level");  // inside a frame this is a request
        journal.push_back("after request " + world.activeSceneName());
        // The button can still be renamed after the request because its scene is alive until the
        // end of the frame. The new name is then found nowhere, since the button went with the old
        // scene.
        button.object().setName("still here");
    };
    button.startSequence(load());
    step();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "after request Start"), journal.end());
    EXPECT_EQ(world.activeSceneName(), "Level");
    EXPECT_EQ(world.find("still here"), nullptr);
}

TEST_F(SceneTest, SurvivorSequenceRequestsALoadAndGoesOnInTheNewScene) {
    world.loadSceneNow("Level");
    Keeper& keeper = *Keeper::instance;
    auto reload = [&]() -> Sequence {
        // With frames of 0.02 s this wait ends in frame 5. The load follows at the end of that
        // frame and the last part runs in frame 6, which is why the test takes six steps.
        co_await waitSeconds(0.1);
        world.loadScene("Level");
        journal.push_back("requested in " + world.activeSceneName());
        co_await nextFrame();
        journal.push_back("road " + std::to_string(world.findAllWithTag("Untagged").size()));
    };
    SequenceHandle h = keeper.startSequence(reload());
    SceneObject* oldRoad = world.find("Road");
    // A Ref turns false once its object is destroyed. The plain pointer cannot tell, so it is used
    // only to make the Ref.
    Ref<SceneObject> oldRoadRef = *oldRoad;
    journal.clear();
    step(6);
    EXPECT_FALSE(oldRoadRef);
    EXPECT_FALSE(h.running());
    auto has = [&](const std::string& l) {
        return std::find(journal.begin(), journal.end(), l) != journal.end();
    };
    EXPECT_TRUE(has("requested in Level"));
    EXPECT_TRUE(has("road 3"));
}

TEST_F(CoreTest, LookupsSeeActiveObjectsInCreationOrder) {
    SceneObject& a = make("enemy");
    a.setTag("enemy");
    SceneObject& b = make("enemy");
    b.setTag("enemy");
    SceneObject& off = make("hidden");
    off.setTag("enemy");
    off.setActive(false);
    SceneObject& zone = make("zone");
    zone.setTag("enemy_zone");
    Probe& switchedOff = zone.addComponent<Probe>("Z");
    // Switching off a component does not hide it from lookups; only an inactive object does. So
    // this Probe is found below, while the one on the hidden object is not.
    switchedOff.setEnabled(false);
    off.addComponent<Probe>("H");

    EXPECT_EQ(world.find("enemy"), &a);
    EXPECT_EQ(world.find("hidden"), nullptr);
    EXPECT_EQ(world.findWithTag("enemy"), &a);
    // Tags are matched with regard to case.
    EXPECT_EQ(world.findWithTag("Enemy"), nullptr);
    EXPECT_EQ(world.findAllWithTag("enemy"), (std::vector<SceneObject*>{&a, &b}));
    EXPECT_EQ(world.findComponent<Probe>(), &switchedOff);
    EXPECT_EQ(world.findComponents<Probe>().size(), 1u);
    EXPECT_TRUE(zone.compareTag("enemy_zone"));
    // The whole tag must match; sharing the beginning of "enemy_zone" is not enough.
    EXPECT_FALSE(zone.compareTag("enemy"));
}

namespace {

// A component whose Component part is its second base, so that it lies away from the start.
struct Tally {
    // The virtual destructor makes Tally polymorphic. It is not a Component, yet lookups ask for
    // it by type.
    virtual ~Tally() = default;
    int count = 0;
};
class TalliedProbe : public Tally, public Probe {};

}  // namespace

TEST_F(CoreTest, ComponentLookupsByTypeAnswerAsACastWouldInAnyOrder) {
    // Asked in turns, so that every type's remembered answer is used again after the others.
    SceneObject& o = make("mixed");
    // Added before the box, so it is the answer to a lookup by the base type Collider, while the
    // list of colliders holds both.
    SphereCollider& sphere = o.addComponent<SphereCollider>();
    TalliedProbe& tallied = o.addComponent<TalliedProbe>();
    o.addComponent<BoxCollider>();
    SceneObject& plain = make("plain");
    Probe& probe = plain.addComponent<Probe>();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(o.getComponent<Collider>(), &sphere);
        EXPECT_EQ(o.getComponent<Probe>(), &tallied);
        // The Tally part and the Component part of this object lie at different addresses. The
        // lookup has to return the adjusted pointer, not the component's address under another
        // type.
        EXPECT_EQ(o.getComponent<Tally>(), static_cast<Tally*>(&tallied));
        EXPECT_EQ(o.getComponents<Collider>().size(), 2u);
        EXPECT_EQ(plain.getComponent<Tally>(), nullptr);
        EXPECT_EQ(plain.getComponent<Probe>(), &probe);
        EXPECT_EQ(plain.getComponent<Collider>(), nullptr);
    }
    // Writing through the pointer found and reading through the full type shows that both reach
    // the same count.
    o.getComponent<Tally>()->count = 3;
    EXPECT_EQ(tallied.count, 3);
}

TEST_F(CoreTest, SendMessageByNameReachesEveryAnsweringComponent) {
    SceneObject& o = make("GameManager");
    Answering& first = o.addComponent<Answering>();
    Answering& second = o.addComponent<Answering>();
    o.addComponent<Probe>();
    // The result is the number of components that returned true. The Probe on the same object adds
    // nothing to it.
    EXPECT_EQ(o.sendMessage("ReloadLevel"), 2);
    EXPECT_EQ(first.reloads, 1);
    EXPECT_EQ(second.reloads, 1);
    EXPECT_EQ(o.sendMessage("NoSuchMessage"), 0);
    // A message nobody answers gives 0 and is not logged as a failure.
    EXPECT_FALSE(log.contains("message failed"));
}
