// The kept world pose: after any mix of changes and reads it equals, bit for bit, the pose
// derived afresh from the local poses up the parent chain.
#include <cstring>
#include <vector>

#include "engine/core/Random.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;

namespace {

// Position, rotation and scale in world space, as worked out by the test itself.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The derivation from local poses, in the scene model's arithmetic.
Pose derived(const SceneObject& o) {
    // A root has no parent to combine with, so its local pose is its world pose. This ends the
    // recursion.
    if (!o.parent()) return {o.localPosition(), o.localRotation(), o.localScale()};
    // Recurses on local poses alone and never reads a kept world pose, so a stale one cannot slip
    // into the expected value.
    Pose p = derived(*o.parent());
    // The offset is scaled, then turned, then shifted: under an unturned parent at (1, 0, 0) with
    // scale 2, a child at (0, 0, 3) lands at (1, 0, 6). The comparison is exact, so the order of
    // operations and the normalizing at each level must stay as they are.
    return {p.position + p.rotation * o.localPosition().scaled(p.scale),
            (p.rotation * o.localRotation()).normalized(), p.scale.scaled(o.localScale())};
}

// A braced list is evaluated from left to right, so the same seed gives the same vector.
Vec3 anyVec(float span) {
    return {Random::range(-span, span), Random::range(-span, span), Random::range(-span, span)};
}

}  // namespace

TEST_F(CoreTest, KeptWorldPoseFollowsEveryChangeOfTheChain) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 24; ++i) {
        // The upper bound is excluded, so a parent is always an object made earlier and the first
        // tree has no loops.
        SceneObject* parent = i == 0 ? nullptr : objects[static_cast<std::size_t>(Random::range(0, i))];
        objects.push_back(&world.createObject("o", parent));
    }
    auto pick = [&] {
        return objects[static_cast<std::size_t>(Random::range(0, static_cast<int>(objects.size())))];
    };
    for (int round = 0; round < 1500; ++round) {
        SceneObject& o = *pick();
        // Draws 0 to 9. The 9 changes nothing, which leaves some rounds with reads only.
        switch (Random::range(0, 10)) {
            case 0:
                o.setLocalPosition(anyVec(5));
                break;
            case 1:
                o.setLocalRotation(Quat::euler(anyVec(180)));
                break;
            case 2:
                o.setLocalScale(anyVec(2));
                break;
            case 3:
                o.setPosition(anyVec(5));
                break;
            case 4:
                o.setRotation(Quat::euler(anyVec(180)));
                break;
            case 5:
                o.translate(anyVec(1));
                break;
            case 6:
                o.rotate(Vec3::up(), Random::range(-90.0f, 90.0f));
                break;
            case 7:
                // Detaches about one time in four. Otherwise the pick may be the object itself or
                // one of its own descendants; the tree must stay free of loops even then, or
                // derived would never return.
                o.setParent(Random::range(0, 4) == 0 ? nullptr : pick(), Random::range(0, 2) == 0);
                break;
            case 8:
                // The copy joins the pool and can be changed, copied or made a parent later. The
                // list holds pointers, so its growth does not disturb o.
                objects.push_back(&world.copy(o, anyVec(5), Quat::euler(anyVec(180)), pick()));
                break;
            default:
                break;
        }
        // Reads of a few objects only, so that kept and stale poses mix in the hierarchy.
        for (int k = 0; k < 3; ++k) (void)pick()->position();
        // A full check reads every pose and so brings them all up to date. Doing it each round
        // would leave hardly any stale poses to find.
        if (round % 100 == 0) {
            for (SceneObject* x : objects) {
                Pose want = derived(*x);
                ASSERT_EQ(x->position(), want.position) << "round " << round;
                ASSERT_EQ(x->rotation(), want.rotation) << "round " << round;
                ASSERT_EQ(x->worldScale(), want.scale) << "round " << round;
            }
        }
    }
}

TEST_F(CoreTest, TurningChildrenTogetherGivesEachTheBitsOfItsOwnTurn) {
    // Two copies of one crowd: children in runs of shared local rotations and some of their
    // own, under a turned parent; one more object of another parent goes through the same turn.
    auto crowd = [&](const char* name) {
        SceneObject& parent = make(name);
        parent.setLocalRotation(Quat::euler(0, 30, 0));
        parent.setLocalPosition({1, 0, 2});
        for (int i = 0; i < 40; ++i) {
            SceneObject& c = world.createObject("c", &parent);
            // Children 0 to 14 face 0 degrees, 15 to 29 face 75, and 30 to 39 each have a yaw of
            // their own, from 330 to 429. This gives two runs of equal rotations and then
            // neighbours that all differ.
            float yaw = i < 15 ? 0.0f : (i < 30 ? 75.0f : static_cast<float>(i) * 11.0f);
            c.setLocalRotation(Quat::euler(0, yaw, 0));
        }
        return &parent;
    };
    SceneObject* together = crowd("together");
    SceneObject* oneByOne = crowd("oneByOne");
    SceneObject& other = make("other");
    other.setLocalRotation(Quat::euler(0, -45, 0));
    SceneObject& stray = world.createObject("stray", &other);
    SceneObject& strayCopy = world.createObject("strayCopy", &other);
    for (int round = 0; round < 30; ++round) {
        // The target changes at round 20 and the factor at round 10, so the turn is checked in
        // three settings, each starting from the poses the last one left.
        const Quat target = Quat::euler(0, round < 20 ? -120.0f : 170.0f, 0).normalized();
        const float t = round < 10 ? 0.06f : 0.3f;
        // Made anew in each round, one for each parent, and used for that round's turns only.
        LocalSpace space(together), spaceOne(oneByOne);
        TurnTowards turning(space, target, t);
        for (int i = 0; i < together->childCount(); ++i) {
            turning.apply(*together->child(i));
            SceneObject& c = *oneByOne->child(i);
            // The reference: each child computes its own slerp from its own world rotation, with
            // nothing carried over from the one before.
            c.setRotationIn(spaceOne, Quat::slerpToUnit(c.rotation(), target, t));
        }
        // This object's parent is not the one the space was made for, so the result must match a
        // plain setRotation through its real parent.
        turning.apply(stray);
        strayCopy.setRotation(Quat::slerpToUnit(strayCopy.rotation(), target, t));
        auto sameBits = [](const SceneObject& a, const SceneObject& b) {
            Quat qa = a.localRotation(), qb = b.localRotation();
            // Compares memory and not values, so even a zero of the other sign counts as a
            // difference.
            return std::memcmp(&qa, &qb, sizeof(Quat)) == 0;
        };
        for (int i = 0; i < together->childCount(); ++i)
            ASSERT_TRUE(sameBits(*together->child(i), *oneByOne->child(i)))
                << "round " << round << ", child " << i;
        ASSERT_TRUE(sameBits(stray, strayCopy)) << "round " << round;
    }
}
