// Ref: a handle to a scene object or component that can be destroyed.
//
// A Ref reads as missing ("none or destroyed") once the destruction of its target has taken
// effect at the end of a frame, and as present before that. Reading a missing Ref through
// `->` or `*` throws MissingReferenceError, which the frame catches and logs like any other
// failure of a step; it never touches freed memory. Test with `if (ref)` or `ref.get()`
// wherever the target may be gone.
//
// Template copies: while a hierarchy is being copied, every Ref copied with it is recorded
// and afterwards pointed at the counterpart of its target inside the copy (when the target
// lies inside the copied hierarchy). That is how a copied component keeps references to its
// own children.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class MissingReferenceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class RefBase;

// Built by the copy of a hierarchy: original target (by ownership identity) -> counterpart.
// A flat list; a small one (a stickman's object and its components) is searched in order, a
// larger one is sorted once before the first lookup. clear() keeps its room, so a copier that
// reuses one map allocates nothing for it after the first copy.
class CopyMap {
  public:
    struct Entry {
        std::weak_ptr<void> original;
        const char* originalBase;           // address the original was registered with
        std::shared_ptr<void> counterpart;  // the copy, aliased to the same base type
    };

    template <class T, class U>
    void add(const std::shared_ptr<T>& original, const void* originalBase, const std::shared_ptr<U>& copy) {
        entries_.push_back(Entry{std::weak_ptr<void>(original), static_cast<const char*>(originalBase),
                                 std::shared_ptr<void>(copy, static_cast<void*>(copy.get()))});
        sorted_ = false;
    }
    template <class T>
    const Entry* find(const std::weak_ptr<T>& original) const {
        auto same = [&](const Entry& e) {
            return !e.original.owner_before(original) && !original.owner_before(e.original);
        };
        if (entries_.size() <= kSearchedInOrder) {
            for (const Entry& e : entries_)
                if (same(e)) return &e;
            return nullptr;
        }
        if (!sorted_) sort();
        auto it = std::lower_bound(entries_.begin(), entries_.end(), original,
                                   [](const Entry& e, const auto& o) { return e.original.owner_before(o); });
        if (it == entries_.end() || original.owner_before(it->original)) return nullptr;
        return &*it;
    }
    void clear() {
        entries_.clear();
        sorted_ = true;
    }

  private:
    static constexpr std::size_t kSearchedInOrder = 16;
    void sort() const {
        // Each original is added once.
        std::sort(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.original.owner_before(b.original); });
        sorted_ = true;
    }
    mutable std::vector<Entry> entries_;
    mutable bool sorted_ = true;
};

// While alive, records every Ref that is copy-constructed on this thread (the copy of a
// hierarchy runs inside one).
class RefCopyScope {
  public:
    RefCopyScope();
    // Records into `storage` (emptied first), so that a copier can reuse its room.
    explicit RefCopyScope(std::vector<RefBase*>& storage);
    ~RefCopyScope();
    RefCopyScope(const RefCopyScope&) = delete;
    RefCopyScope& operator=(const RefCopyScope&) = delete;
    void remapAll(const CopyMap& map);
    static RefCopyScope* current();
    void forget(const RefBase* ref);

  private:
    friend class RefBase;
    std::vector<RefBase*> own_;
    std::vector<RefBase*>& refs_;
    RefCopyScope* previous_;
};

class RefBase {
  public:
    // A copy constructor may make and drop temporaries while a hierarchy is copied; those must
    // not be remapped after they are gone.
    virtual ~RefBase() {
        if (RefCopyScope* s = RefCopyScope::current()) s->forget(this);
    }

  protected:
    RefBase() = default;
    RefBase(const RefBase&) {
        if (RefCopyScope* s = RefCopyScope::current()) s->refs_.push_back(this);
    }
    RefBase& operator=(const RefBase&) = default;

  private:
    friend class RefCopyScope;
    virtual void remap(const CopyMap& map) = 0;
};

template <class T>
class Ref final : public RefBase {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a live object or component; works for anything owned through shared_ptr.
    Ref(T* target) {
        if (target) *this = Ref(*target);
    }
    Ref(T& target) : weak_(target.template sharedAs<T>()), ptr_(&target) {}
    Ref(std::weak_ptr<T> weak, T* ptr) : weak_(std::move(weak)), ptr_(ptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : RefBase(other), weak_(other.weak()), ptr_(other.get()) {}
    Ref(const Ref& other) : RefBase(other), weak_(other.weak_), ptr_(other.ptr_) {}
    Ref& operator=(const Ref& other) {
        if (this == &other) return *this;
        weak_ = other.weak_;
        ptr_ = other.ptr_;
        return *this;
    }

    // The target, or nullptr when none or destroyed.
    T* get() const { return weak_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }
    T& require() const {
        T* p = get();
        if (!p) throw MissingReferenceError("the referenced object is none or destroyed");
        return *p;
    }
    void reset() {
        weak_.reset();
        ptr_ = nullptr;
    }
    const std::weak_ptr<T>& weak() const { return weak_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    void remap(const CopyMap& map) override {
        if (!get()) return;
        const CopyMap::Entry* e = map.find(weak_);
        if (!e) return;
        // Original and copy share one dynamic type, so the target's offset from the
        // registered base is the same in both.
        std::ptrdiff_t delta = reinterpret_cast<const char*>(ptr_) - e->originalBase;
        T* counterpart = reinterpret_cast<T*>(static_cast<char*>(e->counterpart.get()) + delta);
        weak_ = std::shared_ptr<T>(e->counterpart, counterpart);
        ptr_ = counterpart;
    }

    std::weak_ptr<T> weak_;
    T* ptr_ = nullptr;
};

}  // namespace engine
