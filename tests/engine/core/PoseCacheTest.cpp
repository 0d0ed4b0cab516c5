// The kept world pose: after any mix of changes and reads it equals, bit for bit, the pose
// derived afresh from the local poses up the parent chain.
#include <vector>

#include "engine/core/Random.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;

namespace {

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The derivation from local poses, in the scene model's arithmetic.
Pose derived(const SceneObject& o) {
    if (!o.parent()) return {o.localPosition(), o.localRotation(), o.localScale()};
    Pose p = derived(*o.parent());
    return {p.position + p.rotation * o.localPosition().scaled(p.scale),
            (p.rotation * o.localRotation()).normalized(), p.scale.scaled(o.localScale())};
}

Vec3 anyVec(float span) {
    return {Random::range(-span, span), Random::range(-span, span), Random::range(-span, span)};
}

}  // namespace

TEST_F(CoreTest, KeptWorldPoseFollowsEveryChangeOfTheChain) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 24; ++i) {
        SceneObject* parent = i == 0 ? nullptr : objects[static_cast<std::size_t>(Random::range(0, i))];
        objects.push_back(&world.createObject("o", parent));
    }
    auto pick = [&] {
        return objects[static_cast<std::size_t>(Random::range(0, static_cast<int>(objects.size())))];
    };
    for (int round = 0; round < 1500; ++round) {
        SceneObject& o = *pick();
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
                o.setParent(Random::range(0, 4) == 0 ? nullptr : pick(), Random::range(0, 2) == 0);
                break;
            case 8:
                objects.push_back(&world.copy(o, anyVec(5), Quat::euler(anyVec(180)), pick()));
                break;
            default:
                break;
        }
        // Reads of a few objects only, so that kept and stale poses mix in the hierarchy.
        for (int k = 0; k < 3; ++k) (void)pick()->position();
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
