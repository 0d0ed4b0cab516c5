// Copying a template (or a live object): settings, inner references, poses and the moment of
// the copy.
#include "engine/core/World.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;
using testing_support::expectNear;
using testing_support::journal;
using testing_support::Probe;

namespace {

class Marker : public Component {
  public:
    int value = 0;
};

// Gathers the kinds of member a copy treats differently: plain values, references into the copied
// hierarchy and out of it, references inside a container, and a sequence handle.
class Wiring : public Component {
  public:
    // The defaults differ from what the tests set, so a value that was not copied shows up.
    int speed = 1;
    std::string label = "none";
    Ref<SceneObject> child;
    Ref<Marker> marker;
    Ref<SceneObject> outside;
    std::vector<Ref<SceneObject>> list;
    SequenceHandle running;
};

// Its copy constructor makes and drops a Ref of its own, as a user-written one may.
class Rebuilding : public Component {
  public:
    Rebuilding() = default;
    Rebuilding(const Rebuilding& o) : Component(o), target(o.target) {
        // These references are born and dropped while the copy is being made, and the push may
        // move them to new storage. Pointing inner references at the copy must reach target but
        // must not write to these once they are gone.
        std::vector<Ref<SceneObject>> scratch(3, o.target);
        scratch.push_back(o.target);
    }
    Ref<SceneObject> target;
};

}  // namespace

TEST_F(CoreTest, CopyTakesSettingsAndPointsInnerReferencesAtTheCopy) {
    SceneObject& outside = make("outside");
    Template t("Gate");
    SceneObject& root = t.root();
    root.setTag("gate");
    SceneObject& left = t.createObject("Left", &root);
    SceneObject& right = t.createObject("Right", &root);
    left.setLayer(3);
    right.addComponent<Marker>().value = 7;
    Wiring& w = root.addComponent<Wiring>();
    w.speed = 5;
    w.label = "x2";
    w.child = left;
    w.marker = *right.getComponent<Marker>();
    w.outside = outside;
    // Two references inside the template, one to a world object and an empty one, to show that
    // elements of a container are handled like direct members.
    w.list = {Ref<SceneObject>(left), Ref<SceneObject>(right), Ref<SceneObject>(outside), Ref<SceneObject>()};

    SceneObject& copy = world.copy(root, {1, 2, 3}, Quat::identity());
    Wiring* c = copy.getComponent<Wiring>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(copy.name(), "Gate");
    EXPECT_EQ(copy.tag(), "gate");
    ASSERT_EQ(copy.childCount(), 2);
    SceneObject* copyLeft = copy.child(0);
    SceneObject* copyRight = copy.child(1);
    EXPECT_EQ(copyLeft->name(), "Left");
    EXPECT_EQ(copyLeft->layer(), 3);
    EXPECT_EQ(c->speed, 5);
    EXPECT_EQ(c->label, "x2");
    EXPECT_EQ(c->child.get(), copyLeft);
    // A reference to a component is redirected too: it must name the Marker on the copy's own
    // Right, not the template's.
    EXPECT_EQ(c->marker.get(), copyRight->getComponent<Marker>());
    EXPECT_EQ(c->marker->value, 7);
    // The target is not part of the copied hierarchy, so the reference is carried over as it is.
    EXPECT_EQ(c->outside.get(), &outside);
    ASSERT_EQ(c->list.size(), 4u);
    EXPECT_EQ(c->list[0].get(), copyLeft);
    EXPECT_EQ(c->list[1].get(), copyRight);
    EXPECT_EQ(c->list[2].get(), &outside);
    EXPECT_FALSE(c->list[3]);
    // The template itself is untouched and never runs life-cycle steps.
    EXPECT_EQ(w.child.get(), &left);
    // The two sides differ here: the template's component has not been created in the life-cycle
    // sense, while that of the copy in the world has.
    EXPECT_FALSE(w.created());
    EXPECT_TRUE(c->created());
}

TEST_F(CoreTest, TemporaryRefsMadeByACopyConstructorAreLeftAlone) {
    Template t("T");
    SceneObject& inner = t.createObject("inner", &t.root());
    t.root().addComponent<Rebuilding>().target = inner;
    SceneObject& copy = world.copy(t.root());
    // The template's target was its own child, so the copy's must be the copy's child.
    EXPECT_EQ(copy.getComponent<Rebuilding>()->target.get(), copy.child(0));
}

TEST_F(CoreTest, TemplateChangedAtRunTimeReachesLaterCopiesOnly) {
    Template t("Road");
    Marker& m = t.root().addComponent<Marker>();
    SceneObject& first = world.copy(t.root());
    // The template is changed between two copies. The first keeps scale one and value 0, so a copy
    // shares no settings with its template afterwards.
    t.root().setLocalScale({1, 1, 4});
    m.value = 9;
    SceneObject& second = world.copy(t.root());
    EXPECT_EQ(first.localScale(), Vec3::one());
    EXPECT_EQ(first.getComponent<Marker>()->value, 0);
    EXPECT_EQ(second.localScale(), (Vec3{1, 1, 4}));
    EXPECT_EQ(second.getComponent<Marker>()->value, 9);
}

TEST_F(CoreTest, CopyPoses) {
    Template t("T");
    t.root().setLocalPosition({5, 0, 0});
    t.root().setLocalRotation(Quat::euler(0, 90, 0));
    SceneObject& parent = make("parent");
    parent.setLocalPosition({0, 0, 10});
    parent.setLocalRotation(Quat::euler(0, 90, 0));
    parent.setLocalScale({2, 2, 2});

    // Without a pose given, the template root's own one is used.
    SceneObject& own = world.copy(t.root());
    expectNear(own.position(), {5, 0, 0});
    EXPECT_EQ(own.parent(), nullptr);

    SceneObject& placed = world.copy(t.root(), {1, 2, 3}, Quat::identity());
    expectNear(placed.position(), {1, 2, 3});
    EXPECT_LT(Quat::angle(placed.rotation(), Quat::identity()), 0.01f);

    // The pose handed in is in world space even with a parent. This parent is moved, turned and
    // scaled, so the local pose has to be worked out from it for the object to end up at (4, 0,
    // 10).
    SceneObject& under = world.copy(t.root(), {4, 0, 10}, Quat::identity(), &parent);
    EXPECT_EQ(under.parent(), &parent);
    EXPECT_EQ(parent.child(0), &under);
    expectNear(under.position(), {4, 0, 10});
    EXPECT_LT(Quat::angle(under.rotation(), Quat::identity()), 0.01f);

    // Here the template's local pose is kept and read relative to the parent. (5, 0, 0) doubled is
    // (10, 0, 0), turned it is (0, 0, -10), and with the parent's offset it lands at the world
    // origin.
    SceneObject& local = world.copyUnder(t.root(), &parent);
    expectNear(local.localPosition(), {5, 0, 0});
    expectNear(local.position(), parent.transformPoint({5, 0, 0}));
}

TEST_F(CoreTest, CopyOfALiveObjectStartsFreshAndOwnsNoSequenceOfTheOriginal) {
    SceneObject& live = make("live");
    Wiring& w = live.addComponent<Wiring>();
    w.speed = 3;
    auto loop = []() -> Sequence {
        for (;;) co_await nextFrame();
    };
    w.running = w.startSequence(loop());
    step();
    ASSERT_TRUE(w.running.running());

    SceneObject& copy = world.copy(live);
    Wiring* c = copy.getComponent<Wiring>();
    EXPECT_EQ(c->speed, 3);
    // The original has already started, but the copy begins its life cycle anew and starts in the
    // next step.
    EXPECT_FALSE(c->started());
    EXPECT_FALSE(c->running.running());
    // The copied handle must not stand for the original's sequence: it reports nothing running,
    // and stopping it leaves the original's going.
    c->running.stop();
    step();
    EXPECT_TRUE(w.running.running());
    EXPECT_TRUE(c->started());
}

TEST_F(CoreTest, InactiveCopyCreatesAtItsFirstActivation) {
    Template t("Pooled");
    t.root().addComponent<Probe>("P");
    t.root().setActive(false);
    // The copy takes over the inactive state, so a whole frame passes without a single life-cycle
    // step.
    SceneObject& copy = world.copy(t.root());
    step();
    EXPECT_TRUE(journal.empty());
    copy.setActive(true);
    // Creation and enabling happen inside the call that activates the object; the start waits for
    // the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"P create", "P enable"}));
    step();
    copy.setActive(false);
    copy.setActive(true);
    // The second activation adds only an enable line: create and start happen once in a
    // component's life.
    EXPECT_EQ(journal, (std::vector<std::string>{"P create", "P enable", "P start", "P frame", "P disable",
                                                 "P enable"}));
}
