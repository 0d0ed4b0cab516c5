#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/ContactService.h"

namespace engine {

WorldPose WorldPose::of(const SceneObject& object) {
    return {object.position(), object.rotation(), object.worldScale()};
}

Bounds Collider::worldBounds() const {
    return boundsAt(WorldPose::of(object()));
}

Vec3 Collider::worldCenter() const {
    return WorldPose::of(object()).transformPoint(center);
}

void Collider::onCreate() {
    if (World* w = world()) w->service<ContactService>().registerCollider(*this);
}

void Collider::onDisable() {
    ++offCount_;
}

void Collider::onDestroy() {
    if (World* w = world())
        if (auto* s = w->findService<ContactService>()) s->unregisterCollider(*this);
}

Bounds BoxCollider::boundsAt(const WorldPose& pose) const {
    const Vec3& s = pose.scale;
    Vec3 h{std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2};
    const Quat& q = pose.rotation;
    // Half extent of the rotated box along each world axis: the sum of its rotated half axes'
    // absolute components.
    Vec3 ax = q * Vec3{h.x, 0, 0}, ay = q * Vec3{0, h.y, 0}, az = q * Vec3{0, 0, h.z};
    Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
           std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
           std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    Vec3 c = pose.transformPoint(center);
    return {c - e, c + e};
}

namespace {

float scaledRadius(float radius, const Vec3& s) {
    return std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace

float SphereCollider::worldRadius() const {
    return scaledRadius(radius, object().worldScale());
}

Bounds SphereCollider::boundsAt(const WorldPose& pose) const {
    Vec3 c = pose.transformPoint(center);
    float r = scaledRadius(radius, pose.scale);
    Vec3 e{r, r, r};
    return {c - e, c + e};
}

}  // namespace engine
