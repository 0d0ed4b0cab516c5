// Parent, children and world pose of scene objects.
#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;
using testing_support::expectNear;

TEST_F(CoreTest, ChildrenAreOrderedReparentingAppendsAndRemovalShifts) {
    SceneObject& root = make("root");
    SceneObject& a = world.createObject("a", &root);
    SceneObject& b = world.createObject("b", &root);
    SceneObject& c = world.createObject("c", &root);
    // With a gone, b moves to index 0 and c to 1. When a returns it goes to the end, at index 2,
    // and not back to its old place.
    a.setParent(nullptr);
    EXPECT_EQ(root.childCount(), 2);
    EXPECT_EQ(root.child(0), &b);
    EXPECT_EQ(c.siblingIndex(), 1);
    a.setParent(&root);
    EXPECT_EQ(root.child(2), &a);
    // An index past either end gives null and does not throw.
    EXPECT_EQ(root.child(3), nullptr);
    EXPECT_EQ(root.child(-1), nullptr);
    EXPECT_EQ(root.findChild("c"), &c);
    // A cycle is refused.
    root.setParent(&a);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_TRUE(a.isChildOf(root));
}

TEST_F(CoreTest, TemplateAndWorldObjectsNeverShareAHierarchy) {
    Template t("T");
    SceneObject& live = make("live");
    // Tried in both directions. A refused move leaves the object where it was and logs one error
    // naming both objects.
    live.setParent(&t.root());
    t.root().setParent(&live);
    // A template cannot be the parent of a world object either. The copy is still made, but it
    // stands in the world without a parent.
    SceneObject& copy = world.copyUnder(t.root(), &t.root());
    EXPECT_EQ(live.parent(), nullptr);
    EXPECT_EQ(t.root().childCount(), 0);
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(log.count("'live' cannot be placed under 'T', which belongs to another store"), 1);
    EXPECT_EQ(log.count("'T' cannot be placed under 'live', which belongs to another store"), 1);
}

TEST_F(CoreTest, WorldPoseUnderAParent) {
    SceneObject& parent = make("parent");
    parent.setLocalPosition({0, 0, 10});
    parent.setLocalRotation(Quat::euler(0, 90, 0));
    parent.setLocalScale({2, 2, 2});
    SceneObject& child = world.createObject("child", &parent);
    child.setLocalPosition({0, 0, 1});
    // From local to world: (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees to (2, 0, 0) and
    // then moved by (0, 0, 10).
    expectNear(child.position(), {2, 0, 10});

    child.setPosition({0, 0, 0});
    // The same path backwards: the offset from the parent is (0, 0, -10), turned back it is (10,
    // 0, 0), and halved (5, 0, 0).
    expectNear(child.localPosition(), {5, 0, 0});
    expectNear(child.position(), {0, 0, 0});

    child.setRotation(Quat::identity());
    EXPECT_LT(Quat::angle(child.rotation(), Quat::identity()), 0.01f);

    SceneObject& other = make("other");
    other.setLocalPosition({1, 1, 1});
    // True keeps the world pose, scale included, by changing the local values. False, used for the
    // next object, keeps the local values and lets the world pose change.
    other.setParent(&parent, true);
    expectNear(other.position(), {1, 1, 1});
    expectNear(other.worldScale(), Vec3::one());
    SceneObject& kept = make("kept");
    kept.setLocalPosition({1, 1, 1});
    kept.setParent(&parent, false);
    expectNear(kept.localPosition(), {1, 1, 1});
}

TEST_F(CoreTest, TranslateAndRotateInOwnAxes) {
    SceneObject& o = make("o");
    o.setLocalRotation(Quat::euler(0, 90, 0));
    // Turned by 90 degrees, the object's own +z points along world +x, so it moves in x. The world
    // version below ignores the rotation and moves in z.
    o.translate({0, 0, 2});
    expectNear(o.position(), {2, 0, 0});
    o.translateWorld({0, 0, 2});
    expectNear(o.position(), {2, 0, 2});
    o.rotate(Vec3::forward(), 90);  // about its own forward (world +x)
    expectNear(o.forward(), {1, 0, 0});
    expectNear(o.up(), {0, 0, 1});
    // Rotations handed in are normalised.
    o.setLocalRotation(Quat{0, 0, 0, 0});
    EXPECT_EQ(o.localRotation(), Quat::identity());
    o.setLocalRotation(Quat{0, 0, 0, 3});
    EXPECT_EQ(o.localRotation(), Quat::identity());
}
