// SceneObject: a named, tagged object with a transform, children and components.
//
// Ownership: every object belongs to a store, either the live World or a Template, which
// keeps it alive until its destruction takes effect. Hold other objects through Ref.
//
// Transform: local position, rotation and scale relative to the parent; world position and
// rotation are derived. Children are ordered; re-parenting appends, removal shifts later
// indexes. Removal costs O(1): the gap it leaves closes at the next read of a child by index,
// of the children or of a sibling index. Rotations handed in are normalised (a zero or non-finite one becomes
// identity). The world pose is kept per object and recomputed, with the same arithmetic, only after a change
// of its own or an ancestor's local pose or parent: a read costs O(1) then, a change O(the descendants whose
// world pose had been read since). Each object also keeps its offset from its parent in world axes, so a
// parent that only moves costs its descendants one addition each at their next read, and no rotation.
// Components can ask to hear of every change of their object's world pose (the contact pass does).
//
// Activation: an object is active in the hierarchy when it and all its ancestors are active.
// Activating runs the creation steps that are due and the enable steps, synchronously;
// deactivating runs the disable steps and stops the timed sequences hosted on the subtree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Blocks.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Ref.h"

namespace engine {

class ObjectStore;
class SceneObject;
class World;

namespace detail {

// dynamic_cast<T*>(component), remembered per dynamic type: whether a component type is a T,
// and where its T part lies, never changes, and a scene holds only a few dozen component
// types, while a crowd's thousand copies each ask for their colliders and animators. Each T
// keeps a small table, by the address of the type's type_info; a component derives from
// Component once, so the T part lies at one offset from it in every object of its type.
template <class T>
T* componentAs(Component* c) {
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    static thread_local Known known[8];
    const std::type_info* type = &typeid(*c);
    Known& k = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 8];
    if (k.type != type) {
        T* p = dynamic_cast<T*>(c);
        k = {type, p ? reinterpret_cast<char*>(p) - reinterpret_cast<char*>(c) : 0, p != nullptr};
        return p;
    }
    return k.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset) : nullptr;
}

}  // namespace detail

// The conversion from world space into the local space of one parent's children (or of root
// objects, for none), as setPosition and setRotation make it. Taken once, it serves writes to
// many children while the parent itself does not move: each write then skips the parent's
// inverse rotation.
class LocalSpace {
  public:
    explicit LocalSpace(const SceneObject* parent);
    // The local position of a child at this world position.
    Vec3 point(const Vec3& world) const;
    // The local rotation of a child at this world rotation (normalised).
    Quat rotation(const Quat& world) const;
    // The parent it was taken of (nullptr for root objects).
    const SceneObject* parent() const { return parent_; }

  private:
    const SceneObject* parent_;
    bool root_;
    Vec3 position_{};
    Quat inverse_{};
    Vec3 scale_{};
};

// Turns children of one parent each by the same share of its way towards one world rotation:
// apply(child) is child.setRotationIn(space, Quat::slerpToUnit(child.rotation(), target, t)),
// with the same bits. Children that stand turned alike, as a crowd does, share one result, so
// the interpolation runs once per change of local rotation along the children rather than once
// per child. Valid while the parent's frame stays as it was when `space` was taken; an object
// of another parent is turned on its own, in its own parent's space.
class TurnTowards {
  public:
    TurnTowards(const LocalSpace& space, const Quat& targetUnit, float t)
        : space_(space), target_(targetUnit), t_(t) {}
    void apply(SceneObject& child);

  private:
    const LocalSpace& space_;
    Quat target_;
    float t_;
    // The last local rotation turned, and the local rotation it was turned to.
    bool known_ = false;
    Quat from_{};
    Quat to_{};
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
  public:
    explicit SceneObject(std::string name = "Object");
    virtual ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    // Exact, case-sensitive comparison.
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) {
        if (layer_ == layer) return;
        layer_ = layer;
        notifyPoseWatchers(true);
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // The live world, or nullptr for an object of a template.
    World* world() const;
    ObjectStore* store() const { return store_; }
    // True from the destroy request on (the object still counts as present until the end of
    // the frame).
    bool destroyPending() const { return destroyPending_; }

    // --- Transform -------------------------------------------------------------------
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) {
        if (sameBits(p, localPosition_)) return;
        localPosition_ = p;
        positionChanged();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) { setLocalRotationNormalized(q.normalized()); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) {
        if (sameBits(s, localScale_)) return;
        localScale_ = s;
        frameChanged();
    }

    Vec3 position() const;
    void setPosition(const Vec3& worldPosition);
    Quat rotation() const;
    void setRotation(const Quat& worldRotation);
    // As setPosition and setRotation, for an object whose parent's local space, `parentSpace`,
    // was taken since the parent last moved (LocalSpace(parent())).
    void setPositionIn(const LocalSpace& parentSpace, const Vec3& worldPosition);
    void setRotationIn(const LocalSpace& parentSpace, const Quat& worldRotation);
    Vec3 worldScale() const;
    // Local point to world point.
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    // Moves by `delta` given in this object's own axes (not scaled).
    void translate(const Vec3& delta);
    // Moves by `delta` in world axes.
    void translateWorld(const Vec3& delta) { setPosition(position() + delta); }
    // Rotates about one of its own axes.
    void rotate(const Vec3& axis, float degrees);

    // A walk over the children by index that reads or writes their poses calls this at each
    // index: it asks for the pose of the child kPrefetchAhead further on, and for what hears of
    // pose changes (a collider) of the child half as far on (see Prefetch.h). Changes nothing.
    void prefetchChildren(int index) const {
        closeGaps();
        if (index < 0) return;
        const auto far = static_cast<std::size_t>(index) + kPrefetchAhead;
        const auto near = static_cast<std::size_t>(index) + kPrefetchAhead / 2;
        if (far < children_.size()) children_[far]->prefetchPose();
        if (near < children_.size()) children_[near]->prefetchPoseWatcher();
    }
    // The same for one object: its pose and place among its siblings.
    void prefetchPose() const { prefetchBytes<kHotBytes>(this); }
    // Only what a move of its position reads and writes (see kPositionBytes).
    void prefetchPosition() const { prefetchBytes<kPositionBytes>(this); }
    // And the component told of its pose changes; it reads this object, so a walk calls it on
    // an object whose pose it asked for some steps before.
    void prefetchPoseWatcher() const {
        if (poseWatchers_ == 1 && !poseSink_) prefetchBytes<kWatcherBytes>(poseWatcher_);
    }

    SceneObject* parent() const { return parent_; }
    // Re-parents (nullptr: to the root). keepWorldPose keeps the world position and rotation.
    // Appends to the new parent's children. Refused under one's own descendant, and with an
    // error line under an object of another store (a template and the world).
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()) - holes_; }
    // Child by index; nullptr when out of range.
    SceneObject* child(int index) const;
    const std::vector<SceneObject*>& children() const {
        closeGaps();
        return children_;
    }
    // Index among the parent's children (or -1 at the root).
    int siblingIndex() const;
    // First child (direct) with this name.
    SceneObject* findChild(std::string_view name) const;
    bool isChildOf(const SceneObject& ancestor) const;

    // --- Components -------------------------------------------------------------------
    // Adds a component; on a live, active object its creation and enable steps run inside
    // this call and its start step before its first frame.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::allocate_shared<T>(BlockAllocator<T>{}, std::forward<Args>(args)...);
        T& ref = *c;
        attach(c, [](const Component& src) -> std::shared_ptr<Component> {
            return std::allocate_shared<T>(BlockAllocator<T>{}, static_cast<const T&>(src));
        });
        return ref;
    }
    // First component of type T (switched-off ones included), or nullptr.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto p = detail::componentAs<T>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto p = detail::componentAs<T>(c.get())) out.push_back(p);
        return out;
    }
    // On this object or the nearest ancestor that has one.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto p = o->getComponent<T>()) return p;
        return nullptr;
    }
    // On this object or a descendant (depth first); only active objects unless asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy() && world()) return nullptr;
        if (auto p = getComponent<T>()) return p;
        for (SceneObject* c : children())
            if (includeInactive || c->activeSelf_)
                if (auto p = c->getComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Calls the named message on every component that answers it; no receiver is no error.
    // Returns the number of receivers.
    int sendMessage(std::string_view message);

    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

  private:
    friend class ObjectStore;
    friend class World;
    friend class Component;
    friend class SequenceScheduler;
    friend class TurnTowards;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && world() && !activeInHierarchy()) return;
        for (auto* p : getComponents<T>()) out.push_back(p);
        for (SceneObject* c : children())
            if (includeInactive || c->activeSelf_) c->collectInChildren<T>(out, includeInactive);
    }

    void attach(const std::shared_ptr<Component>& c, Component::Cloner cloner);
    // A parent must belong to the same store (a live object under a template object would
    // outlive its place in the template's hierarchy). Logs and returns false otherwise.
    bool acceptsParent(const SceneObject* parent) const;
    void detachFromParent();
    // Closes the gaps that removals left in children_, keeping order.
    void closeGaps() const {
        if (holes_) closeGapsNow();
    }
    void closeGapsNow() const;
    // Sets the parent pointer and appends to its children (no activation or pose keeping).
    void attachTo(SceneObject* parent);
    // Pose bookkeeping. The world rotation and scale (the frame) and the world position are
    // kept apart: a changed frame makes the frames, offsets and positions below it stale, a
    // changed position only the positions. A kept value implies a kept value of the same kind
    // in the parent, a kept offset a kept parent frame and a stale offset a stale position, so
    // the walks that mark a subtree stop at a node already stale.
    // A write of the same bits changes nothing, so it marks nothing stale.
    template <class T>
    static bool sameBits(const T& a, const T& b) {
        // Bits, not values, are compared on purpose (a -0 or NaN written is a change); the float
        // structs compared have no padding.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    void setLocalRotationNormalized(const Quat& q) {
        if (sameBits(q, localRotation_)) return;
        localRotation_ = q;
        frameChanged();
    }
    // The local position changed.
    void positionChanged() {
        offsetValid_ = false;
        if (positionValid_) invalidatePositions();
    }
    // The local rotation or scale, or the parent, changed.
    void frameChanged();
    void invalidatePositions();
    // The parent's frame changed.
    void parentFrameChanged();
    void notifyPoseWatchers(bool frame) {
        if (poseWatchers_) notifyPoseWatchersNow(frame);
    }
    void notifyPoseWatchersNow(bool frame);
    // The world rotation and scale, recomputed from the parent's when stale.
    void updateFrame() const;
    // The world position, recomputed from the parent's when stale.
    void updatePose() const;
    // Runs creation / enable / disable steps over the subtree after an activation change.
    void propagateActivation(bool nowActive);

    // What a moving crowd's walks read of each stickman comes first, in under two cache lines:
    // the flags, the pose sink, the parent and children, the world position and the offset
    // from the parent (marking positions stale, then reading them afresh). The rest of the
    // pose follows, then what the walks never read.
    mutable bool positionValid_ = false;
    mutable bool offsetValid_ = false;
    mutable bool frameValid_ = false;
    bool activeSelf_ = true;
    // Components told of pose changes (Component::watchPose): how many, and the first, so that
    // the usual single watcher is reached without a look at every component; and the sink
    // told in its place, with its key, where it named one (Component::watchPoseThrough).
    std::uint8_t poseWatchers_ = 0;
    bool destroyPending_ = false;
    bool dead_ = false;
    bool survivor_ = false;
    PoseSink* poseSink_ = nullptr;
    SceneObject* parent_ = nullptr;
    // May hold nullptr gaps left by removals (holes_ of them); never one at the back.
    mutable std::vector<SceneObject*> children_;
    // Derived world pose, each part valid only while its flag is set; offset_ is the world
    // position minus the parent's.
    mutable Vec3 worldPosition_{};
    mutable Vec3 offset_{};
    std::uint32_t poseKey_ = 0;
    mutable int holes_ = 0;
    Component* poseWatcher_ = nullptr;
    // Position in the parent's children_, gaps counted.
    mutable int indexInParent_ = -1;
    int layer_ = 0;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_ = Vec3::one();
    // The fields above, read by the walks over a crowd, in bytes from the object's start, and
    // the part of them a walk that only moves positions reads.
    static constexpr std::size_t kHotBytes = 176;
    static constexpr std::size_t kPositionBytes = 104;
    // What those walks read of a pose watcher: a collider's head (its type and its place in
    // the contact service).
    static constexpr std::size_t kWatcherBytes = 80;
    std::string name_;
    std::string tag_ = "Untagged";
    // Incremented each time the object leaves the active hierarchy; sequences hosted on it
    // compare it to stop themselves.
    unsigned deactivations_ = 0;
    ObjectStore* store_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
};

// Owns objects: the base of the World and of Template.
class ObjectStore {
  public:
    ObjectStore() = default;
    virtual ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    // A new empty object (under `parent` when given, at its local origin).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Objects in creation order (destroyed ones are gone after the end of their frame).
    const std::vector<std::shared_ptr<SceneObject>>& objects() const { return objects_; }
    virtual World* asWorld() { return nullptr; }

  protected:
    friend class SceneObject;
    std::vector<std::shared_ptr<SceneObject>> objects_;
};

// An object hierarchy outside any scene, copied into the world with World::copy. Its root is
// the first object created in it. Changing a template changes later copies only.
class Template : public ObjectStore {
  public:
    explicit Template(std::string rootName);
    SceneObject& root() const { return *objects_.front(); }
};

}  // namespace engine
