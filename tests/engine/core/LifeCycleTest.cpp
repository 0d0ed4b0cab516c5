// Creation, enable, start and frame steps, and the order of one frame.
#include <new>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;
using testing_support::journal;
using testing_support::Lines;
using testing_support::Probe;

namespace {

// Writes each phase it is called at into the journal.
class PhaseService : public WorldService {
  public:
    explicit PhaseService(World&) {}
    void runPhase(FramePhase phase) override {
        // Indexed by the value of the phase, so the names must stay in the order of the
        // enumerators, and a phase with a value above 3 would read past the end.
        static const char* names[] = {"contacts", "services frame", "late", "end of frame"};
        journal.push_back(names[static_cast<int>(phase)]);
    }
};

}  // namespace

TEST_F(CoreTest, AddedComponentCreatesAndEnablesAtOnceAndStartsBeforeItsFirstFrame) {
    SceneObject& o = make("o");
    o.addComponent<Probe>("A");
    // Create and enable have run before any step; start waits for the first frame and is not
    // repeated in the second.
    EXPECT_EQ(journal, (Lines{"A create", "A enable"}));
    step(2);
    EXPECT_EQ(journal, (Lines{"A create", "A enable", "A start", "A frame", "A frame"}));
}

TEST_F(CoreTest, ObjectsMadeInsideStartStepsStartInTheSameStartPhase) {
    Template t("T");
    // The hook set on the template's component goes along with the copy, so it is the copied B
    // that makes C.
    t.root().addComponent<Probe>("B").onStartHook = [&](Probe&) {
        // A start step that makes an object again: the phase repeats until none is pending.
        SceneObject& c = world.createObject("c");
        c.addComponent<Probe>("C");
    };
    make("a").addComponent<Probe>("A").onStartHook = [&](Probe&) { world.copy(t.root()); };
    journal.clear();
    step();
    // C starts before "A frame" although two start steps had to run one after the other to bring
    // it about: no frame step begins while a start is pending.
    EXPECT_EQ(journal, (Lines{"A start", "B create", "B enable", "B start", "C create", "C enable", "C start",
                              "A frame", "B frame", "C frame"}));
}

TEST_F(CoreTest, ObjectMadeInAFrameStepStartsAtTheNextFrame) {
    make("a").addComponent<Probe>("A").onFrameHook = [&](Probe&) {
        // Without the frame check, A would make another "b" in each frame.
        if (Time::frameCount() == 1) make("b").addComponent<Probe>("B");
    };
    step(2);
    // B is created and enabled inside A's frame step but has no frame in that round; its start
    // opens the second one.
    EXPECT_EQ(journal, (Lines{"A create", "A enable", "A start", "A frame", "B create", "B enable", "B start",
                              "A frame", "B frame"}));
}

TEST_F(CoreTest, ComponentSwitchedOffAtCreationStartsOnlyOnceSwitchedOn) {
    Template t("T");
    t.root().addComponent<Probe>("A").setEnabled(false);
    SceneObject& o = world.copy(t.root());
    Probe& p = *o.getComponent<Probe>();
    step(2);
    // Being switched off holds back enable and start, but not create.
    EXPECT_EQ(journal, (Lines{"A create"}));
    EXPECT_FALSE(p.started());
    p.setEnabled(true);
    step();
    // Switching on continues from where the component stood, so create does not run a second time.
    EXPECT_EQ(journal, (Lines{"A create", "A enable", "A start", "A frame"}));
    p.setEnabled(false);
    step();
    EXPECT_EQ(journal.back(), "A disable");
}

TEST_F(CoreTest, ChildOfAnInactiveParentWaitsForTheParent) {
    SceneObject& parent = make("parent");
    parent.setActive(false);
    SceneObject& child = world.createObject("child", &parent);
    child.addComponent<Probe>("C");
    step();
    // An inactive parent holds back even the create step, unlike a component that is merely
    // switched off.
    EXPECT_TRUE(journal.empty());
    parent.setActive(true);
    step();
    EXPECT_EQ(journal, (Lines{"C create", "C enable", "C start", "C frame"}));
    // Re-parenting under an inactive object deactivates.
    SceneObject& off = make("off");
    off.setActive(false);
    child.setParent(&off);
    // The disable step runs inside setParent; no frame passes in between.
    EXPECT_EQ(journal.back(), "C disable");
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(CoreTest, FrameRunsItsPhasesInOrder) {
    world.service<PhaseService>();
    SceneObject& doomed = make("doomed");
    world.registerScene({"Next", "Scenes/Next", [](ObjectStore& s) { s.createObject("next"); }});
    Probe& a = make("a").addComponent<Probe>("A");
    // Destroyed in the start phase, D still gets its own start and frame steps, because the
    // removal waits for the end of the frame.
    a.onStartHook = [&](Probe&) { world.destroy(doomed); };
    a.onFrameHook = [&](Probe&) { world.loadScene("Next"); };
    doomed.addComponent<Probe>("D").onDestroyHook = [&](Probe&) {
        // Notes which scene is active while destroy steps run. The name is empty until "Next" is
        // loaded, so "old scene" shows that destroyed objects go before the load.
        journal.push_back(world.activeSceneName().empty() ? "old scene" : "new scene");
    };
    // Captures nothing, so the running sequence does not depend on the lambda object. Its line is
    // written only after the wait, which places it between the services and the late phase.
    auto seq = [](std::string) -> Sequence {
        co_await nextFrame();
        journal.push_back("sequence");
    };
    a.startSequence(seq("s"));
    journal.clear();
    step();
    // After the end of the frame D goes first, as destroyed; A follows because the requested load
    // clears the old scene.
    EXPECT_EQ(journal, (Lines{"A start", "D start", "contacts", "A frame", "D frame", "services frame",
                              "sequence", "late", "end of frame", "D disable", "D destroy", "old scene",
                              "A disable", "A destroy"}));
    EXPECT_EQ(world.activeSceneName(), "Next");
    EXPECT_NE(world.find("next"), nullptr);
}

TEST_F(CoreTest, FailingStepIsLoggedAndTheFrameGoesOn) {
    make("a").addComponent<Probe>("A").onFrameHook = [](Probe&) { throw std::runtime_error("boom"); };
    // Memory running out is a failure of the step like any other, not the end of the process.
    make("m").addComponent<Probe>("M").onFrameHook = [](Probe&) { throw std::bad_alloc(); };
    make("b").addComponent<Probe>("B");
    EXPECT_NO_THROW(step(2));
    // Two failures in two frames: a step that throws is called again in the next frame, not
    // switched off.
    EXPECT_EQ(log.count("frame step failed: boom"), 2);
    EXPECT_EQ(log.count("frame step failed: std::bad_alloc"), 2);
    EXPECT_EQ(journal.back(), "B frame");
}

TEST_F(CoreTest, SwitchedOffComponentKeepsContactsAndSequencesButNotItsFrameStep) {
    SceneObject& o = make("o");
    Probe& p = o.addComponent<Probe>("A");
    int ticks = 0;
    // The sequence reads `ticks` through this lambda's captures, so the lambda must outlive it;
    // hence a named local and not a temporary.
    auto tick = [&]() -> Sequence {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    };
    SequenceHandle h = p.startSequence(tick());
    step();
    p.setEnabled(false);
    journal.clear();
    step(3);
    EXPECT_TRUE(journal.empty());
    // One tick at the start of the sequence and one in each of the four frames, three of them with
    // the component switched off.
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(h.running());
    EXPECT_FALSE(p.isActiveAndEnabled());
    // The contact service calls a switched-off component like any other.
    SceneObject& gate = make("gate");
    gate.setTag("gate");
    p.onContactEnter(gate.addComponent<BoxCollider>());
    EXPECT_EQ(journal, (Lines{"A contact gate"}));
    // Deactivating the object ends the sequence, which switching off the component did not, so the
    // count stays at 5.
    o.setActive(false);
    step();
    EXPECT_FALSE(h.running());
    EXPECT_EQ(ticks, 5);
}
