// The per-frame list: components without a per-frame step leave it after their first call,
// and the others keep creation order whatever leaves around them.
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;
using testing_support::journal;
using testing_support::Lines;
using testing_support::Probe;

namespace {

class Plain : public Component {};

// Overrides the step through a class that does not: still a per-frame step.
class Middle : public Component {};
class Leaf : public Middle {
  protected:
    void onFrame() override { journal.push_back("leaf frame"); }
};

}  // namespace

TEST_F(CoreTest, ComponentsWithoutAFrameStepLeaveTheListAndTheRestKeepTheirOrder) {
    make("a").addComponent<Probe>("A");
    make("p").addComponent<Plain>();
    make("b").addComponent<Probe>("B");
    make("q").addComponent<Plain>();
    make("l").addComponent<Leaf>();
    EXPECT_EQ(world.frameListSize(), 5u);
    step();
    journal.clear();
    step(3);
    EXPECT_EQ(world.frameListSize(), 3u);
    EXPECT_EQ(journal, (Lines{"A frame", "B frame", "leaf frame", "A frame", "B frame", "leaf frame",
                              "A frame", "B frame", "leaf frame"}));
}

TEST_F(CoreTest, ComponentLeavesTheListOnlyOnceItsStepWasCalled) {
    SceneObject& held = make("held");
    held.setActive(false);
    SceneObject& off = make("off");
    // Created while inactive: registered at its first activation.
    held.addComponent<Plain>();
    off.addComponent<Plain>().setEnabled(false);
    held.setActive(true);
    held.setActive(false);
    step(2);
    EXPECT_EQ(world.frameListSize(), 2u);
    held.setActive(true);
    step();
    EXPECT_EQ(world.frameListSize(), 1u);
    off.getComponent<Plain>()->setEnabled(true);
    step();
    EXPECT_EQ(world.frameListSize(), 0u);
}

TEST_F(CoreTest, ComponentsMadeAndDestroyedWhileTheListShrinksKeepCreationOrder) {
    make("p").addComponent<Plain>();
    SceneObject& a = make("a");
    a.addComponent<Probe>("A");
    make("b").addComponent<Probe>("B").onFrameHook = [&](Probe&) {
        // Made in the frame in which the plain component leaves: appended behind the others.
        if (Time::frameCount() == 1) make("c").addComponent<Probe>("C");
    };
    step();
    world.destroy(a);
    journal.clear();
    step(2);
    EXPECT_EQ(journal, (Lines{"C start", "A frame", "B frame", "C frame", "A disable", "A destroy", "B frame",
                              "C frame"}));
    EXPECT_EQ(world.frameListSize(), 2u);
}

TEST_F(CoreTest, ComponentsOfATypeSeenWithoutAFrameStepNeverJoinTheList) {
    make("p").addComponent<Plain>();
    step();
    EXPECT_EQ(world.frameListSize(), 0u);
    make("q").addComponent<Plain>();
    make("l").addComponent<Leaf>();
    EXPECT_EQ(world.frameListSize(), 1u);
    journal.clear();
    step();
    EXPECT_EQ(journal, (Lines{"leaf frame"}));
}
