// Handles read as present until the end of the frame of the destruction, then as missing.
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;
using testing_support::journal;
using testing_support::Probe;

namespace {

// Counts a read only after the arrow has succeeded, so a count that stands still shows that the
// step threw on its first line.
class Holder : public Component {
  public:
    Ref<SceneObject> target;
    int reads = 0;

  protected:
    void onFrame() override {
        target->setName("touched");
        ++reads;
    }
};

// Notes in the journal when it is freed.
class Freed : public Component {
  public:
    // Reads the owner's name, so an object has to outlive the destructors of its components.
    ~Freed() override { journal.push_back("freed " + object().name()); }
};

}  // namespace

TEST_F(CoreTest, DestroyedObjectsLeaveInCreationOrderAndTheRestKeepIt) {
    // More objects than a walk asks for ahead of itself, with the dead spread over all of it:
    // the first, the last, a run, a parent whose child was made after it and one alone.
    std::vector<SceneObject*> made;
    for (int i = 0; i < 40; ++i) {
        made.push_back(&make(std::to_string(i)));
        made.back()->addComponent<Freed>();
    }
    SceneObject& child = world.createObject("child of 7", made[7]);
    child.addComponent<Freed>();
    // Destroyed out of creation order, 39 before 0, yet the journal expects 0 first: the order of
    // the calls does not decide the order of freeing. "child of 7" gets no call of its own. It
    // goes with its parent but is freed last, having been made last.
    for (int i : {39, 0, 7, 20, 21, 22, 33}) world.destroy(*made[static_cast<std::size_t>(i)]);
    step();
    std::string left;
    for (const auto& o : world.objects()) left += o->name() + " ";
    EXPECT_EQ(left,
              "1 2 3 4 5 6 8 9 10 11 12 13 14 15 16 17 18 19 23 24 25 26 27 28 29 30 31 32 34 35 36 37 38 ");
    EXPECT_EQ(journal, (std::vector<std::string>{"freed 0", "freed 7", "freed 20", "freed 21", "freed 22",
                                                 "freed 33", "freed 39", "freed child of 7"}));
}

TEST_F(CoreTest, DestroyedSubtreeReadsMissingOnlyAfterTheEndOfTheFrame) {
    SceneObject& parent = make("parent");
    SceneObject& child = make("child");
    child.setParent(&parent);
    SceneObject& grandchild = world.createObject("grandchild", &child);
    // One handle for each level of the subtree and one for a component, though only the child is
    // destroyed directly.
    Ref<SceneObject> childRef = child;
    Ref<SceneObject> grandRef = grandchild;
    Ref<Probe> probeRef = grandchild.addComponent<Probe>("G");

    bool presentInsideFrame = false;
    SceneObject& killer = make("killer");
    killer.addComponent<Probe>("K").onFrameHook = [&](Probe&) {
        // Acts in the second frame alone, which is also the last one stepped, so the handles are
        // checked right at the end of the frame of the destruction.
        if (Time::frameCount() != 2) return;
        world.destroy(child);
        // Read after the destroy call but within the same frame: handles, child count and lookup
        // by name must all still show the subtree.
        presentInsideFrame = childRef && grandRef && probeRef && parent.childCount() == 1 &&
                             world.find("grandchild") == &grandchild;
    };
    step(2);
    EXPECT_TRUE(presentInsideFrame);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandRef);
    EXPECT_FALSE(probeRef);
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_EQ(parent.childCount(), 0);
    EXPECT_EQ(world.find("grandchild"), nullptr);
    // The subtree ran its disable and destroy steps, once.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "G destroy"), 1);
}

TEST_F(CoreTest, DestroyedComponentReadsMissingAndLeavesItsObject) {
    SceneObject& o = make("o");
    Ref<Probe> p = o.addComponent<Probe>("A");
    // Called between frames, the destruction waits for the end of the next one, so the handle and
    // getComponent still find the component until step() has run.
    world.destroy(*p);
    EXPECT_TRUE(p);
    EXPECT_EQ(o.getComponent<Probe>(), p.get());
    step();
    EXPECT_FALSE(p);
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);
    EXPECT_EQ(world.find("o"), &o);
}

TEST_F(CoreTest, ArrowOnMissingHandleThrowsAndTheFrameLogsItAndGoesOn) {
    SceneObject& gone = make("gone");
    SceneObject& a = make("a");
    Holder& holder = a.addComponent<Holder>();
    holder.target = gone;
    SceneObject& b = make("b");
    b.addComponent<Probe>("B");
    step();
    EXPECT_EQ(holder.reads, 1);

    world.destroy(gone);
    step();  // still present during this frame
    EXPECT_EQ(holder.reads, 2);

    // A copy of a missing handle is missing too. Arrow and star throw on it, while get() returns
    // null and is the way to ask without an exception.
    Ref<SceneObject> missing = holder.target;
    EXPECT_THROW(missing->name(), MissingReferenceError);
    EXPECT_THROW(*missing, MissingReferenceError);
    EXPECT_EQ(missing.get(), nullptr);

    journal.clear();
    step();
    // The arrow threw before the increment, so the count stays at 2, and the component after the
    // failing one still gets its frame.
    EXPECT_EQ(holder.reads, 2);
    EXPECT_TRUE(log.contains("frame step failed: the referenced object is none or destroyed"));
    EXPECT_EQ(journal, (std::vector<std::string>{"B frame"}));
}

TEST_F(CoreTest, HandleToATemplateObjectIsPresentWhileTheTemplateLives) {
    Ref<SceneObject> r;
    {
        Template t("T");
        r = t.root();
        EXPECT_TRUE(r);
    }
    // The end of the template's scope is enough; no frame has to pass as it does for objects of
    // the world.
    EXPECT_FALSE(r);
}

TEST_F(CoreTest, DestroyStepsThatReparentNeverLeaveDanglingChildren) {
    SceneObject& live = make("live");
    SceneObject& adopted = make("adopted");
    SceneObject& doomed = make("doomed");
    SceneObject& child = world.createObject("child", &doomed);
    Ref<SceneObject> childRef = child, adoptedRef = adopted;
    // Runs while the subtree is already being taken down. Neither move changes who dies: the child
    // still goes although it now hangs under a living parent, and the adopted object goes with the
    // subtree it joined.
    doomed.addComponent<Probe>("D").onDestroyHook = [&](Probe&) {
        child.setParent(&live);      // moved out while its subtree dies
        adopted.setParent(&doomed);  // moved into a dying subtree
    };
    adopted.addComponent<Probe>("A");
    world.destroy(doomed);
    step();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(adoptedRef);
    EXPECT_EQ(live.childCount(), 0);
    // Joining late does not skip the steps: the adopted object's component still gets its destroy
    // step.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "A destroy"), journal.end());
    // Four objects were made and three are gone; only "live" is left.
    EXPECT_EQ(world.objects().size(), 1u);
}
