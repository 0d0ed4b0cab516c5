// ContactService: trigger contacts between colliders, one pass per frame in the contact phase
// (after the start steps, before the per-frame steps).
//
// Guarantees:
// - Only trigger contacts: a pair counts when at least one of its colliders is a trigger, both
//   take part (switched on, object active) and their layers collide (the layer matrix).
// - A pair reports enter when it overlaps in this pass and did not in the last one; exit when
//   it overlapped in the last pass, no longer does, and neither collider was switched off in
//   between. Switching a collider or its object off forgets its overlaps without an exit, so
//   switched on again while overlapping it reports enter again.
// - Both sides hear of a contact: each collider's object (and its body, where different) gets
//   onContactEnter with the other collider, the earlier-registered collider's side first.
//   Switched-off components receive contact calls too; inactive objects receive none.
// - Order is deterministic: exits, then enters, each in order of the pair's colliders'
//   registration (collider creation order).
// - A contact found by the pass is delivered only while, at that call, both colliders are
//   still switched on and both objects active. A contact call may switch off colliders (for
//   example both gates of a pair, or the red stickman just hit), and later deliveries of the
//   same pass that involve them are dropped.
// - Layers are 0..31; a layer outside that range counts as layer 0.
// Costs: colliders live in packed arrays (world bounds, group of layer and trigger flag, taking
// part or not) refreshed only for the colliders whose pose, activation or settings changed
// since the last pass, so a crowd standing still costs nearly nothing to keep. The broad phase
// runs per pair of groups that may meet: members of either group outside the other's overall
// bounds drop out first, then a uniform grid over x and z finds the candidate pairs; crowds on
// a layer that ignores itself never meet pairwise.
// Safe inside a frame: contact calls may create, destroy, activate and switch off anything;
// a collider created during a pass takes part from the next pass.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace engine {

class ContactService : public WorldService, public PoseSink {
  public:
    static constexpr int kLayerCount = 32;

    explicit ContactService(World& world);

    // The layer matrix: every pair of layers collides until told otherwise. Symmetric.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // One contact pass; the contact phase of each frame runs it.
    void pass();
    // Overlapping pairs remembered from the last pass.
    int overlapCount() const { return static_cast<int>(previous_.size()); }

    // Finds the overlaps of each pass as the first version of this service did: every collider
    // gathered afresh, every pair of groups through the grid. The same contacts, slower; kept
    // so that tests can compare the two.
    void setReferencePass(bool on) { reference_ = on; }

    void runPhase(FramePhase phase) override;

    // Called by colliders.
    void registerCollider(Collider& collider);
    void unregisterCollider(Collider& collider);
    // The collider needs a refresh at the next pass; `frame`: its shape's place relative to
    // its object's position too (its rotation, scale, layer or settings may have changed).
    // Takes note of the collider's part in the pass (switched on, switch-off count) as it is
    // now, so that the refresh reads the packed state and the object, not the collider.
    void markDirty(Collider& collider, bool frame) {
        State& s = state_[collider.slot_];
        s.takingPart = collider.takingPart_;
        s.offCount = collider.offCount_;
        poseChanged(collider.slot_, frame);
    }
    // A collider's object moved (the colliders watch their objects through the service, by
    // slot): marks the slot dirty without a look at the collider.
    void poseChanged(std::uint32_t slot, bool frame) final {
        State& s = state_[slot];
        if (frame) s.frameDirty = true;
        if (s.dirty) return;
        s.dirty = true;
        dirty_.push_back(slot);
    }

  private:
    struct Slot {
        std::uint32_t id;
        // Cleared by the collider's destruction step, before it is freed; none once dead.
        Collider* collider;
        // The collider's object, whose position a moving crowd's refresh reads.
        const SceneObject* object;
    };
    // What the colliders told of themselves at their last change, by slot.
    struct State {
        std::uint32_t offCount = 0;
        // Queued for a refresh at the next pass; with the shape frame too.
        bool dirty = false;
        bool frameDirty = false;
        bool takingPart = false;
    };
    // What the pass knows of each registered collider, by slot. The bounds and the group, read
    // by every walk over a group, live in arrays of their own (bounds_, group_).
    struct Entry {
        Vec3 center;
        float radius;
        ShapeFrame frame;
        std::uint32_t offCount;
        // The group it belongs to when it takes part, kept with the frame.
        int shapeGroup;
        Collider::Shape shape;
    };
    struct Overlap {
        std::uint32_t idA, idB;  // idA < idB
        std::uint32_t offA, offB;
        friend bool operator<(const Overlap& x, const Overlap& y) {
            return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
        }
    };
    struct Contact {
        Ref<Collider> a, b;
    };
    struct Group {
        std::vector<int> members;  // slots
        Bounds bounds;             // of all members
    };

    static int layerIndex(int layer);
    void compactSlots();
    // Brings the entry of a slot up to date; `frame` recomputes the shape's place too.
    void refresh(std::size_t slot, bool frame);
    void refreshDirty();
    void buildGroups();
    void findOverlaps();
    void findBetween(const Group& small, const Group& large);
    void findInGrid(const std::vector<int>& small, const std::vector<int>& large, bool same, float size);
    float medianExtent(const std::vector<int>& members);
    bool overlaps(std::size_t a, std::size_t b) const;
    void addOverlap(int a, int b);
    // The slot of a collider that takes part in this pass, or -1.
    std::ptrdiff_t partById(std::uint32_t id) const;
    void deliver(const std::vector<Contact>& contacts, bool enter);
    // Both colliders switched on with their objects active.
    static bool takesPart(const Collider* c);

    // The first version's gathering and broad phase.
    void referenceGather();
    void referenceFindOverlaps();

    std::array<std::uint32_t, kLayerCount> ignored_{};  // bit b of ignored_[a]: a ignores b
    std::vector<Slot> slots_;
    std::vector<State> state_;    // by slot
    std::vector<Entry> entries_;  // by slot
    std::vector<Bounds> bounds_;  // by slot
    // Layer * 2 + trigger flag, by slot; -1 while it takes no part.
    std::vector<std::int8_t> group_;
    std::uint32_t nextId_ = 1;
    int deadSlots_ = 0;
    // Slots to refresh, each once (the collider's dirty flag).
    std::vector<std::uint32_t> dirty_;
    bool groupsStale_ = true;
    bool reference_ = false;

    std::vector<Group> groups_;  // by group index
    std::vector<Overlap> current_, previous_;

    struct CellEntry {
        std::uint64_t key;
        int member;
    };
    std::vector<CellEntry> cells_;
    std::vector<int> oversized_;
    std::vector<float> extents_;
    std::vector<int> nearSmall_, nearLarge_;
    std::vector<std::vector<int>> referenceGroups_;
};

}  // namespace engine
