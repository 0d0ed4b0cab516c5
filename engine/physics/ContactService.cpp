// Design notes.
// - Contacts must be reported in a deterministic order, whatever the grid found first: the
//   pairs of a pass are sorted by the colliders' registration ids before anything is compared
//   or delivered.
// - A remembered overlap carries both colliders' switch-off counts as they were when the pass
//   found it. A collider switched off later (even inside a contact call of the same pass, and
//   on again before the next one) no longer matches, so its overlaps read as new.
// - The broad phase runs per pair of groups (layer, trigger flag) that may meet: the smaller
//   group goes into a uniform grid over x and z, the larger one queries it. A pair spanning
//   several shared cells is tested only in the cell holding the low corner of the two boxes'
//   intersection. Members covering too many cells are tested against everyone instead.
#include "engine/physics/ContactService.h"

#include <algorithm>
#include <cmath>
#include <memory>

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

}  // namespace

ContactService::ContactService(World& /*world*/) {
    groups_.resize(2 * kLayerCount);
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
    slots_.push_back({collider.contactId_, Ref<Collider>(collider)});
}

void ContactService::unregisterCollider(Collider& collider) {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), collider.contactId_,
                               [](const Slot& s, std::uint32_t id) { return s.id < id; });
    if (it != slots_.end() && it->id == collider.contactId_ && it->collider) {
        it->collider.reset();
        ++deadSlots_;
    }
}

void ContactService::runPhase(FramePhase phase) {
    if (phase == FramePhase::Contacts) pass();
}

bool ContactService::takesPart(const Collider* c) {
    return c && c->isActiveAndEnabled();
}

void ContactService::gather() {
    if (deadSlots_ > 64 && deadSlots_ * 2 > static_cast<int>(slots_.size())) {
        slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.collider; }),
                     slots_.end());
        deadSlots_ = 0;
    }
    live_.clear();
    for (auto& g : groups_) g.clear();
    for (const Slot& s : slots_) {
        Collider* c = s.collider.get();
        if (!takesPart(c)) continue;
        WorldPose pose = WorldPose::of(c->object());
        Bounds b = c->boundsAt(pose);
        if (!finite(b)) continue;
        int group = layerIndex(c->object().layer()) * 2 + (c->trigger ? 1 : 0);
        Vec3 center = (b.min + b.max) * 0.5f;
        float radius = (b.max.x - b.min.x) * 0.5f;
        groups_[static_cast<std::size_t>(group)].push_back(static_cast<int>(live_.size()));
        live_.push_back({c, s.id, c->offCount_, group, b, c->shape(), center, radius});
    }
}

bool ContactService::overlaps(const Live& a, const Live& b) const {
    if (a.bounds.min.x > b.bounds.max.x || b.bounds.min.x > a.bounds.max.x ||
        a.bounds.min.y > b.bounds.max.y || b.bounds.min.y > a.bounds.max.y ||
        a.bounds.min.z > b.bounds.max.z || b.bounds.min.z > a.bounds.max.z)
        return false;
    bool sa = a.shape == Collider::Shape::Sphere, sb = b.shape == Collider::Shape::Sphere;
    if (sa && sb) return (a.center - b.center).sqrLength() <= sqr(a.radius + b.radius);
    if (!sa && !sb) return true;
    const Live& sphere = sa ? a : b;
    const Bounds& box = sa ? b.bounds : a.bounds;
    Vec3 c = sphere.center;
    Vec3 nearest{clampf(c.x, box.min.x, box.max.x), clampf(c.y, box.min.y, box.max.y),
                 clampf(c.z, box.min.z, box.max.z)};
    return (c - nearest).sqrLength() <= sqr(sphere.radius);
}

void ContactService::addOverlap(int a, int b) {
    const Live& x = live_[static_cast<std::size_t>(a)];
    const Live& y = live_[static_cast<std::size_t>(b)];
    if (!overlaps(x, y)) return;
    if (x.id < y.id)
        current_.push_back({x.id, y.id, x.offCount, y.offCount});
    else
        current_.push_back({y.id, x.id, y.offCount, x.offCount});
}

void ContactService::findBetween(const std::vector<int>& small, const std::vector<int>& large, bool same) {
    auto bounds = [this](int i) -> const Bounds& { return live_[static_cast<std::size_t>(i)].bounds; };
    // Cells about as large as a typical member of either group: the median, so that a few
    // huge members (a road-wide trigger) do not coarsen the grid for everyone.
    auto median = [&](const std::vector<int>& members) {
        extents_.clear();
        for (int i : members) extents_.push_back(extent(bounds(i)));
        auto mid = extents_.begin() + static_cast<std::ptrdiff_t>(extents_.size() / 2);
        std::nth_element(extents_.begin(), mid, extents_.end());
        return *mid;
    };
    float size = std::max(median(small), median(large));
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

void ContactService::findOverlaps() {
    current_.clear();
    for (int i = 0; i < 2 * kLayerCount; ++i) {
        const auto& gi = groups_[static_cast<std::size_t>(i)];
        if (gi.empty()) continue;
        for (int j = i; j < 2 * kLayerCount; ++j) {
            const auto& gj = groups_[static_cast<std::size_t>(j)];
            if (gj.empty()) continue;
            bool anyTrigger = (i % 2 == 1) || (j % 2 == 1);
            if (!anyTrigger || !layersCollide(i / 2, j / 2)) continue;
            if (i == j)
                findBetween(gi, gi, true);
            else if (gi.size() <= gj.size())
                findBetween(gi, gj, false);
            else
                findBetween(gj, gi, false);
        }
    }
    std::sort(current_.begin(), current_.end());
}

void ContactService::pass() {
    gather();
    findOverlaps();

    auto liveById = [this](std::uint32_t id) -> const Live* {
        auto it = std::lower_bound(live_.begin(), live_.end(), id,
                                   [](const Live& l, std::uint32_t v) { return l.id < v; });
        return it != live_.end() && it->id == id ? &*it : nullptr;
    };
    auto contactOf = [&](const Overlap& o) {
        return Contact{Ref<Collider>(*liveById(o.idA)->collider), Ref<Collider>(*liveById(o.idB)->collider)};
    };
    std::vector<Contact> exits, enters;
    auto cur = current_.begin();
    auto prev = previous_.begin();
    while (cur != current_.end() || prev != previous_.end()) {
        if (prev == previous_.end() || (cur != current_.end() && *cur < *prev)) {
            enters.push_back(contactOf(*cur++));
        } else if (cur == current_.end() || *prev < *cur) {
            // Gone from this pass: an exit only when both still take part, unswitched.
            const Live* a = liveById(prev->idA);
            const Live* b = liveById(prev->idB);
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
