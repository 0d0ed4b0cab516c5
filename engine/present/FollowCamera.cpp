#include "engine/present/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

namespace {

float approach(float damping, float dt) {
    if (!(damping > 0) || !std::isfinite(damping)) return 1.0f;
    return clamp01(1.0f - std::exp(-damping * dt));
}

}  // namespace

void FollowCamera::snapToTargets() {
    float keepFollow = followDamping, keepLook = lookDamping;
    followDamping = 0;
    lookDamping = 0;
    track(0);
    followDamping = keepFollow;
    lookDamping = keepLook;
}

void FollowCamera::track(float dt) {
    SceneObject& self = object();
    if (SceneObject* f = followTarget.get()) {
        Vec3 goal = f->position() + offset;
        if (!followSideways) goal.x = offset.x;
        self.setPosition(Vec3::lerp(self.position(), goal, approach(followDamping, dt)));
    }
    if (SceneObject* l = lookAtTarget.get()) {
        Vec3 toward = l->position() + lookOffset - self.position();
        if (!followSideways) toward.x = 0;
        // Standing on the target gives no direction: keep the rotation rather than snap.
        if (toward.sqrLength() > 1e-8f) {
            Quat goal = Quat::lookRotation(toward);
            self.setRotation(Quat::slerp(self.rotation(), goal, approach(lookDamping, dt)));
        }
    }
}

void FollowCamera::onEnable() {
    if (World* w = world()) w->service<FollowCameraService>().cameras_.emplace_back(*this);
}

void FollowCamera::onDisable() {
    // findService, not service: a world being torn down must not make a new service.
    World* w = world();
    FollowCameraService* s = w ? w->findService<FollowCameraService>() : nullptr;
    if (!s) return;
    std::erase_if(s->cameras_, [this](const Ref<FollowCamera>& c) { return !c || c.get() == this; });
}

FollowCameraService::FollowCameraService(World& /*world*/) {}

void FollowCameraService::runPhase(FramePhase phase) {
    if (phase != FramePhase::Late) return;
    // A camera's step may switch cameras on or off: walk a copy.
    std::vector<Ref<FollowCamera>> cameras = cameras_;
    for (const Ref<FollowCamera>& ref : cameras) {
        FollowCamera* c = ref.get();
        if (c && c->isActiveAndEnabled())
            World::guarded("follow camera", [&] { c->track(Time::deltaTime()); });
    }
}

}  // namespace engine
