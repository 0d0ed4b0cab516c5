/*
 * Turns a collider's settings and its object's pose into world bounds, and keeps the contact
 * service informed of changes. Creation registers the collider; after that, pose, activation and
 * setting changes only mark its slot dirty, and the shape is recomputed through frameAt when the
 * next pass needs it.
 */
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
    if (World* w = world()) {
        ContactService& contacts = w->service<ContactService>();
        contacts.registerCollider(*this);
        // Must follow registration, which assigns slot_.
        watchPoseThrough(contacts, slot_);
    }
}

void Collider::onEnable() {
    takingPart_ = true;
    // No new frame is needed: a refresh while switched off invalidates the kept one.
    if (service_) service_->markDirty(*this, false);
}

void Collider::onDisable() {
    takingPart_ = false;
    // Counted before markDirty, which copies the count. Off and on between passes turns 0 into 1,
    // so overlaps remembered at 0 count as new.
    ++offCount_;
    if (service_) service_->markDirty(*this, false);
}

void Collider::onDestroy() {
    watchPose(false);
    if (World* w = world())
        if (auto* s = w->findService<ContactService>()) s->unregisterCollider(*this);
    service_ = nullptr;
}

void Collider::onPoseChanged(bool frame) {
    if (service_) service_->markDirty(*this, frame);
}

void Collider::settingsChanged() {
    // Passes true because the service caches offset, extent and trigger group with the frame.
    if (service_) service_->markDirty(*this, true);
}

ShapeFrame BoxCollider::frameAt(const Quat& q, const Vec3& s) const {
    const Vec3& sz = size.get();
    // Extents must not be negative, even under mirrored scale: the service reads a negative
    // extent.x as "frame unknown".
    Vec3 h{std::fabs(sz.x * s.x) / 2, std::fabs(sz.y * s.y) / 2, std::fabs(sz.z * s.z) / 2};
    // Half extent of the rotated box along each world axis: the sum of its rotated half axes'
    // absolute components.
    Vec3 ax = q * Vec3{h.x, 0, 0}, ay = q * Vec3{0, h.y, 0}, az = q * Vec3{0, 0, h.z};
    Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
           std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
           std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    // The object's transformPoint of the centre, less the position.
    return {q * center.get().scaled(s), e};
}

namespace {

float scaledRadius(float radius, const Vec3& s) {
    // Radius 0.5 at scale (1, -3, 2) gives 1.5.
    return std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace

float SphereCollider::worldRadius() const {
    return scaledRadius(radius, object().worldScale());
}

ShapeFrame SphereCollider::frameAt(const Quat& q, const Vec3& s) const {
    float r = scaledRadius(radius, s);
    return {q * center.get().scaled(s), Vec3{r, r, r}};
}

}  // namespace engine
