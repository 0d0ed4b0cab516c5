// ObjectPool: a generic pool of reusable elements (usually Ref<SceneObject> or component refs).
//
// Take hands out one held element (the most recently returned), or a new one from the create
// callback when none is held, then runs the take callback on it. Give back runs the return
// callback, then holds the element while fewer than `maxHeld` are held, otherwise runs the
// destroy callback on it. Nothing limits how many elements are out at once; the default
// capacity only reserves room and makes nothing.
//
// The create callback may hand out "none" (a missing Ref): the pool passes it on unchanged,
// so the take callback, and the caller, must test for missing. Held elements are handed out
// as they are, even when their target was destroyed meanwhile.
//
// Costs: take and give back are O(1) plus the callbacks; the duplicate-return check, when
// made, is a linear search of the held elements.
// Safe inside a frame. The callbacks may create, activate, re-parent or destroy objects; they
// must not take from or give back to the same pool. Destroying the pool runs no callback (its
// owner may already be half gone); call clear() first to run the destroy callback on the held.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class ObjectPoolChecks {
  public:
    // The duplicate-return check is a development aid: made in debug builds, not in release
    // builds. Tests may switch it either way.
    static bool developmentChecks() { return enabled_; }
    static void setDevelopmentChecks(bool on) { enabled_ = on; }

  private:
#ifdef NDEBUG
    static inline bool enabled_ = false;
#else
    static inline bool enabled_ = true;
#endif
};

template <class T>
struct PoolCallbacks {
    std::function<T()> create;
    std::function<void(const T&)> onTake;
    std::function<void(const T&)> onReturn;
    std::function<void(const T&)> onDestroy;
};

struct PoolSettings {
    // Asks for the duplicate-return check; it is made only while development checks are on
    // (ObjectPoolChecks).
    bool duplicateCheck = true;
    // Room reserved for held elements; makes none. Negative counts as 0.
    int defaultCapacity = 10;
    // Most elements held; a give back beyond it destroys the element. Negative counts as 0.
    int maxHeld = 10000;
};

template <class T>
class ObjectPool {
  public:
    using Callbacks = PoolCallbacks<T>;
    using Settings = PoolSettings;

    explicit ObjectPool(Callbacks callbacks, Settings settings = {})
        : callbacks_(std::move(callbacks)), settings_(settings) {
        settings_.defaultCapacity = std::max(settings_.defaultCapacity, 0);
        settings_.maxHeld = std::max(settings_.maxHeld, 0);
        held_.reserve(static_cast<std::size_t>(std::min(settings_.defaultCapacity, settings_.maxHeld)));
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // A held element, or a new one from the create callback (possibly none), after the take
    // callback has run on it. Without a create callback an empty pool hands out T{}.
    T take() {
        T element{};
        if (!held_.empty()) {
            element = std::move(held_.back());
            held_.pop_back();
        } else if (callbacks_.create) {
            element = callbacks_.create();
        }
        if (callbacks_.onTake) callbacks_.onTake(element);
        return element;
    }

    // Returns an element. With the duplicate-return check made, an element that is already
    // held is refused with an error and no callback runs; false then.
    bool giveBack(const T& element) {
        if (settings_.duplicateCheck && ObjectPoolChecks::developmentChecks() &&
            std::find(held_.begin(), held_.end(), element) != held_.end()) {
            Log::error("ObjectPool: an element that the pool already holds was returned again; ignored");
            return false;
        }
        if (callbacks_.onReturn) callbacks_.onReturn(element);
        if (static_cast<int>(held_.size()) < settings_.maxHeld) {
            held_.push_back(element);
        } else if (callbacks_.onDestroy) {
            callbacks_.onDestroy(element);
        }
        return true;
    }

    // Runs the destroy callback on every held element and holds none.
    void clear() {
        std::vector<T> held;
        held.swap(held_);
        if (callbacks_.onDestroy)
            for (const T& e : held) callbacks_.onDestroy(e);
    }

    int heldCount() const { return static_cast<int>(held_.size()); }
    int maxHeld() const { return settings_.maxHeld; }
    std::size_t reservedCapacity() const { return held_.capacity(); }

  private:
    Callbacks callbacks_;
    Settings settings_;
    std::vector<T> held_;
};

}  // namespace engine
