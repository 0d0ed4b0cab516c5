/*
 * Keeps a tree of objects whose world poses are worked out from local ones on demand. A write to a
 * local pose or a parent link marks derived values stale through positionChanged and frameChanged;
 * a read goes through updatePose and updateFrame, which climb to the nearest valid ancestor and
 * store results on the way back down. World pose setters convert through a LocalSpace of the
 * parent, which holds only while that parent stays still. Removing a child leaves a gap in its
 * parent's list, which reads by index close first. Activation changes run down the same tree,
 * parents before children.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

World* SceneObject::world() const {
    return store_ ? store_->asWorld() : nullptr;
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // The flag alone does not decide: under an inactive ancestor both readings are false, so the
    // flag is stored and no component step runs.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was != now && world()) propagateActivation(now);
}

void SceneObject::propagateActivation(bool nowActive) {
    // Callbacks may change the hierarchy: walk a snapshot and let every component re-check
    // its own state, so that a nested change is never applied twice.
    if (!nowActive) ++deactivations_;
    std::vector<std::shared_ptr<Component>> comps = components_;
    for (auto& c : comps) {
        if (nowActive) c->ensureCreated();
        c->refreshEnabledState();
    }
    std::vector<SceneObject*> kids = children();
    for (SceneObject* k : kids) {
        // The steps of earlier components or siblings may have moved this child elsewhere or
        // switched it off, so both conditions are checked again just before descending.
        if (k->parent_ != this || !k->activeSelf_) continue;
        k->propagateActivation(nowActive);
    }
}

void SceneObject::frameChanged() {
    // The own position does not depend on the own frame. A stale frame has stale frames,
    // offsets and positions below it already.
    if (!frameValid_) return;
    frameValid_ = false;
    notifyPoseWatchers(true);
    for (SceneObject* c : children_)
        if (c) c->parentFrameChanged();
}

void SceneObject::parentFrameChanged() {
    // Cleared ahead of the early return, because the offset was built from the parent's rotation
    // and scale, which have just changed.
    offsetValid_ = false;
    bool frame = frameValid_, position = positionValid_;
    if (!frame && !position) return;
    frameValid_ = false;
    positionValid_ = false;
    notifyPoseWatchers(true);
    for (SceneObject* c : children_) {
        if (!c) continue;
        // A valid frame here means children may hold frames and offsets built on it, so the full
        // walk is needed. If only the position was valid, the frames and offsets below are already
        // stale and positions are all that is left to mark.
        if (frame)
            c->parentFrameChanged();
        else if (c->positionValid_)
            c->invalidatePositions();
    }
}

void SceneObject::invalidatePositions() {
    positionValid_ = false;
    notifyPoseWatchers(false);
    // A crowd's container reaches thousands of children here whenever it moves.
    const std::size_t n = children_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) prefetchBytes<kPositionBytes>(children_[i + kPrefetchAhead]);
        if (i + kPrefetchAhead / 2 < n)
            if (const SceneObject* ahead = children_[i + kPrefetchAhead / 2]) ahead->prefetchPoseWatcher();
        SceneObject* c = children_[i];
        // A child with a stale position has no valid position beneath it, so its whole branch can
        // be skipped.
        if (c && c->positionValid_) c->invalidatePositions();
    }
}

void SceneObject::notifyPoseWatchersNow(bool frame) {
    if (poseSink_) {
        poseSink_->poseChanged(poseKey_, frame);
        return;
    }
    // poseWatcher_ stands for the whole set only when the count is one; with more, the components
    // are scanned for those that asked.
    if (poseWatchers_ == 1) {
        poseWatcher_->onPoseChanged(frame);
        return;
    }
    for (const auto& c : components_)
        if (c->watchesPose_) c->onPoseChanged(frame);
}

void SceneObject::updateFrame() const {
    if (frameValid_) return;
    if (!parent_) {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        parent_->updateFrame();
        // Normalising at each level keeps rounding errors from building up along a deep chain.
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = parent_->worldScale_.scaled(localScale_);
    }
    frameValid_ = true;
}

void SceneObject::updatePose() const {
    if (positionValid_) return;
    if (!parent_) {
        worldPosition_ = localPosition_;
    } else {
        parent_->updatePose();
        // The offset survives a plain move of the parent. With an offset of (1, 0, 0), a parent
        // going from (10, 0, 0) to (12, 0, 0) takes the child from 11 to 13 on x by the addition
        // below alone.
        if (!offsetValid_) {
            // updatePose on the parent may leave its frame stale, so the frame is refreshed before
            // it is used.
            parent_->updateFrame();
            offset_ = parent_->worldRotation_ * localPosition_.scaled(parent_->worldScale_);
            offsetValid_ = true;
        }
        // The parent's transformPoint of the local position, term for term.
        worldPosition_ = parent_->worldPosition_ + offset_;
    }
    positionValid_ = true;
}

Vec3 SceneObject::position() const {
    updatePose();
    return worldPosition_;
}

Vec3 SceneObject::transformPoint(const Vec3& local) const {
    updatePose();
    updateFrame();
    return worldPosition_ + worldRotation_ * local.scaled(worldScale_);
}

LocalSpace::LocalSpace(const SceneObject* parent) : parent_(parent), root_(!parent) {
    if (!parent) return;
    // Taken once: a space serves every point and rotation moved into it.
    inverse_ = parent->rotation().inverse();
    position_ = parent->position();
    scale_ = parent->worldScale();
}

Vec3 LocalSpace::point(const Vec3& world) const {
    if (root_) return world;
    // Undoes transformPoint in reverse order: position first, then rotation, then scale.
    Vec3 d = inverse_ * (world - position_);
    // A division by exactly 1 changes no bit: skipped.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : (b == 1.0f ? a : a / b); };
    // An axis of zero scale yields 0 instead of infinity or NaN: (6, 5, 4) with scale (2, 0, 1)
    // gives (3, 0, 4).
    return {safeDiv(d.x, scale_.x), safeDiv(d.y, scale_.y), safeDiv(d.z, scale_.z)};
}

Quat LocalSpace::rotation(const Quat& world) const {
    Quat n = world.normalized();
    return root_ ? n : (inverse_ * n).normalized();
}

void TurnTowards::apply(SceneObject& child) {
    // A child's world rotation follows from its local one and its parent's frame alone, so
    // the same local rotation under the same, unchanged parent turns to the same result.
    if (child.parent_ != space_.parent()) {
        child.setRotation(Quat::slerpToUnit(child.rotation(), target_, t_));
        return;
    }
    if (!known_ || !SceneObject::sameBits(child.localRotation_, from_)) {
        from_ = child.localRotation_;
        // Kept as a local rotation, so the next child with the same local bits takes it without
        // interpolating.
        to_ = space_.rotation(Quat::slerpToUnit(child.rotation(), target_, t_));
        known_ = true;
    }
    child.setLocalRotationNormalized(to_);
}

Vec3 SceneObject::inverseTransformPoint(const Vec3& worldPoint) const {
    return LocalSpace(this).point(worldPoint);
}

void SceneObject::setPosition(const Vec3& p) {
    setPositionIn(LocalSpace(parent_), p);
}

void SceneObject::setPositionIn(const LocalSpace& parentSpace, const Vec3& worldPosition) {
    setLocalPosition(parentSpace.point(worldPosition));
}

Quat SceneObject::rotation() const {
    updateFrame();
    return worldRotation_;
}

void SceneObject::setRotation(const Quat& q) {
    setRotationIn(LocalSpace(parent_), q);
}

void SceneObject::setRotationIn(const LocalSpace& parentSpace, const Quat& worldRotation) {
    setLocalRotationNormalized(parentSpace.rotation(worldRotation));
}

Vec3 SceneObject::worldScale() const {
    updateFrame();
    return worldScale_;
}

void SceneObject::translate(const Vec3& delta) {
    setPosition(position() + rotation() * delta);
}

void SceneObject::rotate(const Vec3& axis, float degrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    setLocalRotationNormalized((localRotation_ * Quat::angleAxis(degrees, axis)).normalized());
}

void SceneObject::detachFromParent() {
    if (!parent_) return;
    SceneObject& p = *parent_;
    auto& sib = p.children_;
    auto at = static_cast<std::size_t>(indexInParent_);
    // The stored index is trusted only if the slot really holds this object; otherwise the list is
    // closed up and searched.
    if (at >= sib.size() || sib[at] != this) {
        p.closeGaps();
        at = static_cast<std::size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
    }
    if (at < sib.size()) {
        // A gap instead of a shift: crowds lose many children a frame.
        sib[at] = nullptr;
        ++p.holes_;
        // Keeps the back of the list free of gaps. Removing B from [A, gap, B] makes two gaps,
        // both are popped, and [A] remains with holes_ at 0.
        while (!sib.empty() && !sib.back()) {
            sib.pop_back();
            --p.holes_;
        }
    }
    parent_ = nullptr;
    indexInParent_ = -1;
    offsetValid_ = false;
    positionChanged();
    frameChanged();
}

void SceneObject::closeGapsNow() const {
    auto end = std::remove(children_.begin(), children_.end(), nullptr);
    children_.erase(end, children_.end());
    holes_ = 0;
    // Renumbering waits until the gaps are erased, since every entry is dereferenced. In [A, gap,
    // B], B goes from index 2 to 1.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (i + kPrefetchAhead < children_.size())
            prefetchBytes<1>(&children_[i + kPrefetchAhead]->indexInParent_);
        children_[i]->indexInParent_ = static_cast<int>(i);
    }
}

void SceneObject::attachTo(SceneObject* parent) {
    parent_ = parent;
    if (parent) {
        // The size counts gaps, as indexInParent_ does. The object must already be detached,
        // because nothing here removes it from an earlier parent's list.
        indexInParent_ = static_cast<int>(parent->children_.size());
        parent->children_.push_back(this);
    }
    offsetValid_ = false;
    positionChanged();
    frameChanged();
}

bool SceneObject::acceptsParent(const SceneObject* parent) const {
    if (!parent || parent->store_ == store_) return true;
    Log::error("'{0}' cannot be placed under '{1}', which belongs to another store", name_, parent->name_);
    return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_ || !acceptsParent(parent)) return;
    // Refuse cycles: parenting under one's own descendant.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;
    bool was = activeInHierarchy();
    // The world pose is read before detaching; afterwards it would be derived from the local
    // values alone.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = worldScale();
    detachFromParent();
    attachTo(parent);
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent ? parent->worldScale() : Vec3::one();
        // World scale 4 under a parent of scale 2 becomes local 2. Under a zero scale the world
        // value is kept as the local one, unlike in LocalSpace, which gives 0.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        setLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    bool now = activeInHierarchy();
    if (was != now && world()) propagateActivation(now);
}

SceneObject* SceneObject::child(int index) const {
    // Gaps count towards the size, so they must go before the range check and the lookup.
    closeGaps();
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int SceneObject::siblingIndex() const {
    if (!parent_) return -1;
    parent_->closeGaps();
    return indexInParent_;
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (SceneObject* c : children())
        if (c->name_ == name) return c;
    return nullptr;
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void SceneObject::attach(const std::shared_ptr<Component>& c, Component::Cloner cloner) {
    c->object_ = this;
    c->cloner_ = cloner;
    components_.push_back(c);
    // On a template or inactive object the component is only stored; its creation and enable steps
    // wait for propagateActivation.
    if (world() && activeInHierarchy()) {
        c->ensureCreated();
        c->refreshEnabledState();
    }
}

int SceneObject::sendMessage(std::string_view message) {
    int receivers = 0;
    // The copy holds shared ownership, so a handler may add or remove components without
    // disturbing this loop.
    std::vector<std::shared_ptr<Component>> comps = components_;
    for (auto& c : comps) {
        // An earlier handler may have destroyed this one during the same message.
        if (c->destroyed_) continue;
        bool answered = false;
        World::guarded("message", [&] { answered = c->onMessage(message); });
        if (answered) ++receivers;
    }
    return receivers;
}

ObjectStore::~ObjectStore() = default;

SceneObject& ObjectStore::createObject(std::string name, SceneObject* parent) {
    auto o = std::allocate_shared<SceneObject>(BlockAllocator<SceneObject>{}, std::move(name));
    o->store_ = this;
    objects_.push_back(o);
    // acceptsParent compares stores, so store_ has to be set by now. If the parent is refused, the
    // object still exists in this store, as a root.
    if (parent && o->acceptsParent(parent)) o->attachTo(parent);
    return *o;
}

Template::Template(std::string rootName) {
    // Creating the root here guarantees that objects_ has a first entry for root() to return.
    createObject(std::move(rootName));
}

}  // namespace engine
