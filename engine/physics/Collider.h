// Colliders and the body marker: the shapes that take part in trigger contacts.
//
// A collider takes part while it is switched on (the component's enabled flag) and its object
// is active in the hierarchy. Switching it, or its object, off forgets its overlaps, so switched
// on again while still overlapping it reports its contacts anew. Settings may be changed at
// any time; the next contact pass reads them.
//
// Shapes live in the object's local space: `center` is an offset, sizes are scaled by the
// object's lossy scale (absolute values). A box is tested as the world axis-aligned box that
// encloses it after rotation, which is exact for turns by multiples of 90 degrees about the
// axes and a little generous otherwise. A sphere's radius is scaled by the largest axis of
// the lossy scale.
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

class Collider : public Component {
  public:
    enum class Shape { Box, Sphere };

    Collider() = default;
    // Copies the settings; a copy is a new collider with no overlaps.
    Collider(const Collider& other) : Component(other), center(other.center), trigger(other.trigger) {}

    Vec3 center{};
    // Trigger contacts need at least one trigger in the pair.
    bool trigger = false;

    virtual Shape shape() const = 0;
    // World bounds of the tested shape (the enclosing box for a box), given its object's pose.
    virtual Bounds boundsAt(const WorldPose& pose) const = 0;
    Bounds worldBounds() const;
    // World position of `center`.
    Vec3 worldCenter() const;

  protected:
    void onCreate() final;
    void onDisable() final;
    void onDestroy() final;

  private:
    friend class ContactService;

    // Registration order, the order contacts are delivered in; 0 until registered.
    std::uint32_t contactId_ = 0;
    // Counts switch-offs: an overlap remembered at another count is forgotten.
    std::uint32_t offCount_ = 0;
};

class BoxCollider : public Collider {
  public:
    Vec3 size = Vec3::one();

    Shape shape() const override { return Shape::Box; }
    Bounds boundsAt(const WorldPose& pose) const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    Shape shape() const override { return Shape::Sphere; }
    Bounds boundsAt(const WorldPose& pose) const override;
    float worldRadius() const;
};

// Marks an object as a body: contacts of the colliders on it and below it (down to the next
// body) also reach its components. Holds no state.
class Body : public Component {};

}  // namespace engine
