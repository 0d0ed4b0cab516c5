// Design notes.
// - Contacts must be reported in a deterministic order, whatever the grid found first: the
//   pairs of a pass are sorted by the colliders' registration ids before anything is compared
//   or delivered.
// - A remembered overlap carries both colliders' switch-off counts as they were when the pass
//   found it. A collider switched off later (even inside a contact call of the same pass, and
//   on again before the next one) no longer matches, so its overlaps read as new.
// - Each collider's entry (bounds, group, switch-off count) is refreshed only when the collider
//   said it changed: its object's pose or layer (the scene model tells the collider), its own
//   activation or settings. A move that turns nothing keeps the shape's offset from the
//   position and its extent, so the refresh is an addition. The bounds come out bit for bit as
//   a fresh computation gives them.
// - The broad phase runs per pair of groups (layer, trigger flag) that may meet: members of
//   either group outside the other group's overall bounds cannot meet it and drop out; of the
//   rest, the smaller side goes into a uniform grid over x and z, the larger one queries it. A
//   pair spanning several shared cells is tested only in the cell holding the low corner of the
//   two boxes' intersection. Members covering too many cells are tested against everyone
//   instead. Whatever the grid, the pairs found are the same set, sorted before use.
#include "engine/physics/ContactService.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Prefetch.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

constexpr int kMaxCellsPerMember = 256;
constexpr float kMinCellSize = 1e-3f;
constexpr std::int64_t kCellLimit = std::int64_t{1} << 30;

bool finite(const Bounds& b) {
    return b.min.isFinite() && b.max.isFinite();
}

std::int64_t cellOf(float v, float size) {
    double c = std::floor(static_cast<double>(v) / size);
    if (c < -static_cast<double>(kCellLimit)) return -kCellLimit;
    if (c > static_cast<double>(kCellLimit)) return kCellLimit;
    return static_cast<std::int64_t>(c);
}

std::uint64_t cellKey(std::int64_t ix, std::int64_t iz) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix)) << 32) |
           static_cast<std::uint32_t>(iz);
}

struct CellRange {
    std::int64_t x0, x1, z0, z1;
    std::int64_t count() const { return (x1 - x0 + 1) * (z1 - z0 + 1); }
};

CellRange cellsOf(const Bounds& b, float size) {
    return {cellOf(b.min.x, size), cellOf(b.max.x, size), cellOf(b.min.z, size), cellOf(b.max.z, size)};
}

float extent(const Bounds& b) {
    return std::max(b.max.x - b.min.x, b.max.z - b.min.z);
}

float sqr(float v) {
    return v * v;
}

bool intersects(const Bounds& a, const Bounds& b) {
    return !(a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y ||
             a.min.z > b.max.z || b.min.z > a.max.z);
}

void grow(Bounds& into, const Bounds& b) {
    into.min = {std::min(into.min.x, b.min.x), std::min(into.min.y, b.min.y), std::min(into.min.z, b.min.z)};
    into.max = {std::max(into.max.x, b.max.x), std::max(into.max.y, b.max.y), std::max(into.max.z, b.max.z)};
}

}  // namespace

ContactService::ContactService(World& /*world*/) {
    groups_.resize(std::size_t{2} * kLayerCount);
    referenceGroups_.resize(std::size_t{2} * kLayerCount);
}

int ContactService::layerIndex(int layer) {
    return layer >= 0 && layer < kLayerCount ? layer : 0;
}

void ContactService::setLayersCollide(int a, int b, bool collide) {
    int i = layerIndex(a), j = layerIndex(b);
    if (collide) {
        ignored_[i] &= ~(1u << j);
        ignored_[j] &= ~(1u << i);
    } else {
        ignored_[i] |= 1u << j;
        ignored_[j] |= 1u << i;
    }
}

bool ContactService::layersCollide(int a, int b) const {
    return (ignored_[layerIndex(a)] & (1u << layerIndex(b))) == 0;
}

void ContactService::registerCollider(Collider& collider) {
    if (collider.contactId_ != 0) return;
    collider.contactId_ = nextId_++;
    collider.service_ = this;
    collider.slot_ = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({collider.contactId_, &collider, &collider.object()});
    state_.push_back(State{});
    entries_.push_back(Entry{});
    bounds_.push_back(Bounds{});
    group_.push_back(-1);
    markDirty(collider, true);
}

void ContactService::unregisterCollider(Collider& collider) {
    std::size_t slot = collider.slot_;
    if (slot < slots_.size() && slots_[slot].id == collider.contactId_ && slots_[slot].collider) {
        slots_[slot].collider = nullptr;
        slots_[slot].object = nullptr;
        group_[slot] = -1;
        ++deadSlots_;
        groupsStale_ = true;
    }
}

void ContactService::runPhase(FramePhase phase) {
    if (phase == FramePhase::Contacts) pass();
}

bool ContactService::takesPart(const Collider* c) {
    return c && c->isActiveAndEnabled();
}

// --- Packed entries -----------------------------------------------------------------------

void ContactService::refresh(std::size_t slot, bool frame) {
    Collider* c = slots_[slot].collider;
    const State& s = state_[slot];
    Entry& e = entries_[slot];
    // Its enable and disable steps keep this flag: true exactly while it is switched on with
    // its object active. They mark the collider dirty, so the state holds it as it stands.
    if (!c || !s.takingPart) {
        // Its shape's place is unknown until it takes part again.
        group_[slot] = -1;
        e.frame.extent = {-1, -1, -1};
        return;
    }
    const SceneObject& o = *slots_[slot].object;
    Vec3 position = o.position();
    if (frame || e.frame.extent.x < 0) {
        e.frame = c->frameAt(o.rotation(), o.worldScale());
        e.shapeGroup = layerIndex(o.layer()) * 2 + (c->trigger ? 1 : 0);
        e.shape = c->shape();
    }
    Vec3 centre = position + e.frame.offset;
    Bounds b{centre - e.frame.extent, centre + e.frame.extent};
    if (!finite(b)) {
        group_[slot] = -1;
        return;
    }
    bounds_[slot] = b;
    e.center = (b.min + b.max) * 0.5f;
    e.radius = (b.max.x - b.min.x) * 0.5f;
    e.offCount = s.offCount;
    group_[slot] = static_cast<std::int8_t>(e.shapeGroup);
}

void ContactService::refreshDirty() {
    if (dirty_.empty()) return;
    groupsStale_ = true;
    // The objects of a moving crowd lie all over the heap: each is asked for some steps
    // ahead. The colliders themselves are read only when their shape's place changed.
    const std::size_t n = dirty_.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (k + kPrefetchAhead < n)
            if (const SceneObject* ahead = slots_[dirty_[k + kPrefetchAhead]].object)
                ahead->prefetchPosition();
        const std::uint32_t slot = dirty_[k];
        State& s = state_[slot];
        const bool frame = s.frameDirty || !slots_[slot].collider;
        s.dirty = false;
        s.frameDirty = false;
        refresh(slot, frame);
    }
    dirty_.clear();
}

void ContactService::compactSlots() {
    if (deadSlots_ <= 64 || deadSlots_ * 2 <= static_cast<int>(slots_.size())) return;
    std::size_t to = 0;
    for (std::size_t from = 0; from < slots_.size(); ++from) {
        Collider* c = slots_[from].collider;
        if (!c) continue;
        c->slot_ = static_cast<std::uint32_t>(to);
        c->setPoseKey(c->slot_);
        if (to != from) {
            slots_[to] = slots_[from];
            state_[to] = state_[from];
            entries_[to] = entries_[from];
            bounds_[to] = bounds_[from];
            group_[to] = group_[from];
        }
        ++to;
    }
    slots_.resize(to);
    state_.resize(to);
    entries_.resize(to);
    bounds_.resize(to);
    group_.resize(to);
    deadSlots_ = 0;
    groupsStale_ = true;
}

void ContactService::buildGroups() {
    if (!groupsStale_) return;
    groupsStale_ = false;
    for (Group& g : groups_) g.members.clear();
    for (std::size_t i = 0; i < group_.size(); ++i) {
        if (group_[i] < 0) continue;
        Group& g = groups_[static_cast<std::size_t>(group_[i])];
        if (g.members.empty())
            g.bounds = bounds_[i];
        else
            grow(g.bounds, bounds_[i]);
        g.members.push_back(static_cast<int>(i));
    }
}

std::ptrdiff_t ContactService::partById(std::uint32_t id) const {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                               [](const Slot& s, std::uint32_t v) { return s.id < v; });
    if (it == slots_.end() || it->id != id) return -1;
    std::ptrdiff_t slot = it - slots_.begin();
    return group_[static_cast<std::size_t>(slot)] >= 0 ? slot : -1;
}

// --- Broad phase ---------------------------------------------------------------------------

bool ContactService::overlaps(std::size_t ia, std::size_t ib) const {
    if (!intersects(bounds_[ia], bounds_[ib])) return false;
    const Entry& a = entries_[ia];
    const Entry& b = entries_[ib];
    bool sa = a.shape == Collider::Shape::Sphere, sb = b.shape == Collider::Shape::Sphere;
    if (sa && sb) return (a.center - b.center).sqrLength() <= sqr(a.radius + b.radius);
    if (!sa && !sb) return true;
    const Entry& sphere = sa ? a : b;
    const Bounds& box = sa ? bounds_[ib] : bounds_[ia];
    Vec3 c = sphere.center;
    Vec3 nearest{clampf(c.x, box.min.x, box.max.x), clampf(c.y, box.min.y, box.max.y),
                 clampf(c.z, box.min.z, box.max.z)};
    return (c - nearest).sqrLength() <= sqr(sphere.radius);
}

void ContactService::addOverlap(int a, int b) {
    if (!overlaps(static_cast<std::size_t>(a), static_cast<std::size_t>(b))) return;
    const Entry& x = entries_[static_cast<std::size_t>(a)];
    const Entry& y = entries_[static_cast<std::size_t>(b)];
    std::uint32_t ix = slots_[static_cast<std::size_t>(a)].id, iy = slots_[static_cast<std::size_t>(b)].id;
    if (ix < iy)
        current_.push_back({ix, iy, x.offCount, y.offCount});
    else
        current_.push_back({iy, ix, y.offCount, x.offCount});
}

float ContactService::medianExtent(const std::vector<int>& members) {
    extents_.clear();
    for (int i : members) extents_.push_back(extent(bounds_[static_cast<std::size_t>(i)]));
    auto mid = extents_.begin() + static_cast<std::ptrdiff_t>(extents_.size() / 2);
    std::nth_element(extents_.begin(), mid, extents_.end());
    return *mid;
}

void ContactService::findInGrid(const std::vector<int>& small, const std::vector<int>& large, bool same,
                                float size) {
    auto bounds = [this](int i) -> const Bounds& { return bounds_[static_cast<std::size_t>(i)]; };
    if (!(size >= kMinCellSize)) size = kMinCellSize;

    cells_.clear();
    oversized_.clear();
    for (int k = 0; k < static_cast<int>(small.size()); ++k) {
        CellRange r = cellsOf(bounds(small[static_cast<std::size_t>(k)]), size);
        if (r.count() > kMaxCellsPerMember) {
            oversized_.push_back(k);
            continue;
        }
        for (std::int64_t ix = r.x0; ix <= r.x1; ++ix)
            for (std::int64_t iz = r.z0; iz <= r.z1; ++iz) cells_.push_back({cellKey(ix, iz), k});
    }
    std::sort(cells_.begin(), cells_.end(), [](const CellEntry& a, const CellEntry& b) {
        return a.key != b.key ? a.key < b.key : a.member < b.member;
    });

    // In one group, positions order the members so that each pair is tested once.
    const std::vector<int>& queries = same ? small : large;
    for (int kq = 0; kq < static_cast<int>(queries.size()); ++kq) {
        int q = queries[static_cast<std::size_t>(kq)];
        const Bounds& bq = bounds(q);
        CellRange r = cellsOf(bq, size);
        if (r.count() > kMaxCellsPerMember) {
            for (int k = same ? kq + 1 : 0; k < static_cast<int>(small.size()); ++k)
                addOverlap(q, small[static_cast<std::size_t>(k)]);
            continue;
        }
        for (std::int64_t ix = r.x0; ix <= r.x1; ++ix) {
            for (std::int64_t iz = r.z0; iz <= r.z1; ++iz) {
                std::uint64_t key = cellKey(ix, iz);
                auto it = std::lower_bound(cells_.begin(), cells_.end(), key,
                                           [](const CellEntry& e, std::uint64_t k) { return e.key < k; });
                for (; it != cells_.end() && it->key == key; ++it) {
                    if (same && it->member <= kq) continue;
                    int m = small[static_cast<std::size_t>(it->member)];
                    const Bounds& bm = bounds(m);
                    if (cellOf(std::max(bq.min.x, bm.min.x), size) != ix ||
                        cellOf(std::max(bq.min.z, bm.min.z), size) != iz)
                        continue;
                    addOverlap(q, m);
                }
            }
        }
        for (int k : oversized_)
            if (!same || k > kq) addOverlap(q, small[static_cast<std::size_t>(k)]);
    }
}

void ContactService::findBetween(const Group& a, const Group& b) {
    if (!intersects(a.bounds, b.bounds)) return;
    // Only members that reach into the other group's bounds can meet it.
    auto near = [this](const Group& g, const Bounds& other, std::vector<int>& out, Bounds& reach) {
        out.clear();
        for (int i : g.members) {
            const Bounds& bi = bounds_[static_cast<std::size_t>(i)];
            if (!intersects(bi, other)) continue;
            if (out.empty())
                reach = bi;
            else
                grow(reach, bi);
            out.push_back(i);
        }
    };
    Bounds reachA{}, reachB{};
    near(a, b.bounds, nearSmall_, reachA);
    if (nearSmall_.empty()) return;
    near(b, reachA, nearLarge_, reachB);
    if (nearLarge_.empty()) return;
    if (nearSmall_.size() > nearLarge_.size()) nearSmall_.swap(nearLarge_);
    // Cells about as large as a typical member of either side: the median, so that a few
    // huge members (a road-wide trigger) do not coarsen the grid for everyone.
    float size = std::max(medianExtent(nearSmall_), medianExtent(nearLarge_));
    findInGrid(nearSmall_, nearLarge_, false, size);
}

void ContactService::findOverlaps() {
    current_.clear();
    for (int i = 0; i < 2 * kLayerCount; ++i) {
        const Group& gi = groups_[static_cast<std::size_t>(i)];
        if (gi.members.empty()) continue;
        for (int j = i; j < 2 * kLayerCount; ++j) {
            const Group& gj = groups_[static_cast<std::size_t>(j)];
            if (gj.members.empty()) continue;
            bool anyTrigger = (i % 2 == 1) || (j % 2 == 1);
            if (!anyTrigger || !layersCollide(i / 2, j / 2)) continue;
            if (i == j)
                findInGrid(gi.members, gi.members, true, medianExtent(gi.members));
            else
                findBetween(gi, gj);
        }
    }
    std::sort(current_.begin(), current_.end());
}

// --- The first version's pass, kept as the reference -----------------------------------------

void ContactService::referenceGather() {
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        Entry& e = entries_[slot];
        group_[slot] = -1;
        e.frame.extent = {-1, -1, -1};
        Collider* c = slots_[slot].collider;
        state_[slot].dirty = state_[slot].frameDirty = false;
        if (!takesPart(c)) continue;
        WorldPose pose = WorldPose::of(c->object());
        Bounds b = c->boundsAt(pose);
        if (!finite(b)) continue;
        bounds_[slot] = b;
        e.center = (b.min + b.max) * 0.5f;
        e.radius = (b.max.x - b.min.x) * 0.5f;
        e.offCount = c->offCount_;
        group_[slot] = static_cast<std::int8_t>(layerIndex(c->object().layer()) * 2 + (c->trigger ? 1 : 0));
        e.shape = c->shape();
    }
    dirty_.clear();
    groupsStale_ = true;
    for (auto& g : referenceGroups_) g.clear();
    for (std::size_t slot = 0; slot < slots_.size(); ++slot)
        if (group_[slot] >= 0)
            referenceGroups_[static_cast<std::size_t>(group_[slot])].push_back(static_cast<int>(slot));
}

void ContactService::referenceFindOverlaps() {
    current_.clear();
    for (int i = 0; i < 2 * kLayerCount; ++i) {
        const auto& gi = referenceGroups_[static_cast<std::size_t>(i)];
        if (gi.empty()) continue;
        for (int j = i; j < 2 * kLayerCount; ++j) {
            const auto& gj = referenceGroups_[static_cast<std::size_t>(j)];
            if (gj.empty()) continue;
            bool anyTrigger = (i % 2 == 1) || (j % 2 == 1);
            if (!anyTrigger || !layersCollide(i / 2, j / 2)) continue;
            if (i == j)
                findInGrid(gi, gi, true, medianExtent(gi));
            else if (gi.size() <= gj.size())
                findInGrid(gi, gj, false, std::max(medianExtent(gi), medianExtent(gj)));
            else
                findInGrid(gj, gi, false, std::max(medianExtent(gj), medianExtent(gi)));
        }
    }
    std::sort(current_.begin(), current_.end());
}

// --- The pass ------------------------------------------------------------------------------

void ContactService::pass() {
    if (reference_) {
        referenceGather();
        referenceFindOverlaps();
    } else {
        refreshDirty();
        compactSlots();
        buildGroups();
        findOverlaps();
    }

    auto colliderById = [this](std::uint32_t id) {
        auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                                   [](const Slot& s, std::uint32_t v) { return s.id < v; });
        return Ref<Collider>(*it->collider);
    };
    auto contactOf = [&](const Overlap& o) { return Contact{colliderById(o.idA), colliderById(o.idB)}; };
    std::vector<Contact> exits, enters;
    auto cur = current_.begin();
    auto prev = previous_.begin();
    while (cur != current_.end() || prev != previous_.end()) {
        if (prev == previous_.end() || (cur != current_.end() && *cur < *prev)) {
            enters.push_back(contactOf(*cur++));
        } else if (cur == current_.end() || *prev < *cur) {
            // Gone from this pass: an exit only when both still take part, unswitched.
            std::ptrdiff_t sa = partById(prev->idA), sb = partById(prev->idB);
            const Entry* a = sa < 0 ? nullptr : &entries_[static_cast<std::size_t>(sa)];
            const Entry* b = sb < 0 ? nullptr : &entries_[static_cast<std::size_t>(sb)];
            if (a && b && a->offCount == prev->offA && b->offCount == prev->offB)
                exits.push_back(contactOf(*prev));
            ++prev;
        } else {
            if (cur->offA != prev->offA || cur->offB != prev->offB) enters.push_back(contactOf(*cur));
            ++cur;
            ++prev;
        }
    }
    previous_.swap(current_);
    deliver(exits, false);
    deliver(enters, true);
}

void ContactService::deliver(const std::vector<Contact>& contacts, bool enter) {
    for (const Contact& contact : contacts) {
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& self = side == 0 ? contact.a : contact.b;
            const Ref<Collider>& other = side == 0 ? contact.b : contact.a;
            if (!takesPart(self.get()) || !takesPart(other.get())) break;
            SceneObject& own = self->object();
            Body* body = own.getComponentInParent<Body>();
            SceneObject* receivers[2] = {&own, body && &body->object() != &own ? &body->object() : nullptr};
            for (SceneObject* receiver : receivers) {
                if (!receiver) continue;
                // A snapshot: a contact call may add components to the object.
                std::vector<std::shared_ptr<Component>> components = receiver->components();
                for (const auto& component : components) {
                    if (!takesPart(self.get()) || !takesPart(other.get()) || !receiver->activeInHierarchy())
                        break;
                    Collider& with = *other.get();
                    World::guarded(enter ? "contact enter call" : "contact exit call", [&] {
                        if (enter)
                            component->onContactEnter(with);
                        else
                            component->onContactExit(with);
                    });
                }
            }
        }
    }
}

}  // namespace engine
