// Colliders and the body marker: the shapes that take part in trigger contacts.
//
// A collider takes part while it is switched on (the component's enabled flag) and its object
// is active in the hierarchy. Switching it, or its object, off forgets its overlaps, so switched
// on again while still overlapping it reports its contacts anew. Settings may be changed at
// any time; the next contact pass reads them.
//
// Shapes live in the object's local space: `center` is an offset, sizes are scaled by the
// object's lossy scale (absolute values). A collider hears of every change of its object's
// pose and of its own settings, so the contact pass refreshes only the colliders that changed. A box is
// tested as the world axis-aligned box that encloses it after rotation, which is exact for turns by multiples
// of 90 degrees about the axes and a little generous otherwise. A sphere's radius is scaled by the largest
// axis of the lossy scale.
//
// Contacts of a collider go to every component of its own object and, where different, of its
// body: the nearest object, itself or an ancestor, that carries a Body. See ContactService.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

class ContactService;

// World-space bounds (closed: touching counts as overlapping).
struct Bounds {
    Vec3 min, max;
};

// An object's world position, rotation and lossy scale, as the scene model keeps them.
struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();

    static WorldPose of(const SceneObject& object);
    Vec3 transformPoint(const Vec3& local) const { return position + rotation * local.scaled(scale); }
};

class Collider;

// A shape setting of a collider: reads as its value; assigning it reaches the contact pass at its
// next run (the collider is refreshed there).
template <class T>
class ColliderSetting {
  public:
    ColliderSetting(Collider& owner, const T& value) : owner_(&owner), value_(value) {}
    ColliderSetting(const ColliderSetting&) = delete;
    ColliderSetting& operator=(const ColliderSetting&) = delete;
    ColliderSetting& operator=(const T& value);
    operator const T&() const { return value_; }
    const T& get() const { return value_; }

  private:
    Collider* owner_;
    T value_;
};

// Where a collider's tested shape lies relative to its object's world position, for a given
// world rotation and scale: the bounds are position + offset -/+ extent.
struct ShapeFrame {
    Vec3 offset;
    Vec3 extent;
};

class Collider : public Component {
    // First, next to the type: what a moving crowd's walk reads of every collider when its
    // object moves (see SceneObject::kWatcherBytes).
    ContactService* service_ = nullptr;
    // Counts switch-offs: an overlap remembered at another count is forgotten.
    std::uint32_t offCount_ = 0;
    // Index of its entry in the service's arrays.
    std::uint32_t slot_ = 0;
    // Between its enable and its disable step: switched on, object active.
    bool takingPart_ = false;
    // Registration order, the order contacts are delivered in; 0 until registered.
    std::uint32_t contactId_ = 0;

  public:
    enum class Shape { Box, Sphere };

    Collider() = default;
    // Copies the settings; a copy is a new collider with no overlaps.
    Collider(const Collider& other)
        : Component(other), center(*this, other.center), trigger(*this, other.trigger) {}

    ColliderSetting<Vec3> center{*this, Vec3{}};
    // Trigger contacts need at least one trigger in the pair.
    ColliderSetting<bool> trigger{*this, false};

    virtual Shape shape() const = 0;
    // World bounds of the tested shape (the enclosing box for a box), given its object's pose.
    Bounds boundsAt(const WorldPose& pose) const {
        ShapeFrame f = frameAt(pose.rotation, pose.scale);
        Vec3 c = pose.position + f.offset;
        return {c - f.extent, c + f.extent};
    }
    virtual ShapeFrame frameAt(const Quat& rotation, const Vec3& scale) const = 0;
    Bounds worldBounds() const;
    // World position of `center`.
    Vec3 worldCenter() const;

  protected:
    void onCreate() final;
    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;
    void onPoseChanged(bool frame) final;

  private:
    friend class ContactService;
    template <class T>
    friend class ColliderSetting;

    // A setting changed.
    void settingsChanged();
};

template <class T>
ColliderSetting<T>& ColliderSetting<T>::operator=(const T& value) {
    value_ = value;
    owner_->settingsChanged();
    return *this;
}

class BoxCollider : public Collider {
  public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other) : Collider(other), size(*this, other.size) {}

    ColliderSetting<Vec3> size{*this, Vec3::one()};

    Shape shape() const override { return Shape::Box; }
    ShapeFrame frameAt(const Quat& rotation, const Vec3& scale) const override;
};

class SphereCollider : public Collider {
  public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider& other) : Collider(other), radius(*this, other.radius) {}

    ColliderSetting<float> radius{*this, 0.5f};

    Shape shape() const override { return Shape::Sphere; }
    ShapeFrame frameAt(const Quat& rotation, const Vec3& scale) const override;
    float worldRadius() const;
};

// Marks an object as a body: contacts of the colliders on it and below it (down to the next
// body) also reach its components. Holds no state.
class Body : public Component {};

}  // namespace engine
