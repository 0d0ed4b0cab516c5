// Sequence: a timed sequence of steps written as a C++20 coroutine.
//
//   Sequence Crowd::regroup(float delay) {
//       co_await waitSeconds(delay);      // game time: stands still at time scale 0
//       co_await nextFrame();
//       co_await waitRealSeconds(0.3f);   // real time: goes on at time scale 0
//   }
//   handle = host.startSequence(regroup(1.5f));
//
// A Sequence is created, not started, by calling the coroutine; it runs once started on a
// host component, and its first step runs inside the start call. It ends when its host's
// object is destroyed or switched off, when the component whose member it is (its owner) is
// destroyed, or when stopped through its handle. A step may destroy or switch off its own host
// or owner: the sequence then ends after that step and nothing touches freed memory.
// Lambdas and free functions make sequences too; they have no owner, so whatever they capture
// by reference must outlive them (hold scene objects through Ref).
//
// A wait of t seconds ends at the first resume phase of a later frame at which the clock has
// reached start + t. While its owner is switched on and active but not yet started, a
// sequence is held, so a wait begun at creation never ends before the start step.
// A failure escaping a step is logged as an error and ends the sequence.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

enum class WaitKind { None, Frame, GameTime, RealTime };

namespace detail {
template <class T>
concept CompleteType = requires {
    sizeof(T);
};
}  // namespace detail

class Sequence {
  public:
    struct promise_type {
        promise_type() = default;
        // Member coroutines of a component: the component is the owner. The completeness test
        // comes first because a lambda's closure type is still incomplete inside its body.
        template <class C, class... A>
        requires detail::CompleteType<std::remove_cvref_t<C>> &&
            std::is_base_of_v<Component, std::remove_cvref_t<C>>
        explicit promise_type(C& self, A&&...) : hasOwner(true) {
            auto& c = const_cast<Component&>(static_cast<const Component&>(self));
            owner = Ref<Component>(c.weak_from_this(), &c);
        }

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }

        Ref<Component> owner;
        bool hasOwner = false;
        WaitKind wait = WaitKind::None;
        double until = 0;
        long frame = 0;  // frame in which the wait began
        std::exception_ptr failure;
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    std::coroutine_handle<promise_type> release() { return std::exchange(h_, {}); }

  private:
    explicit Sequence(std::coroutine_handle<promise_type> h) : h_(h) {}
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    std::coroutine_handle<promise_type> h_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the next frame's resume phase.
inline WaitAwaiter nextFrame() {
    return {WaitKind::Frame, 0};
}
// Waits seconds of game time (stands still at time scale 0).
inline WaitAwaiter waitSeconds(double seconds) {
    return {WaitKind::GameTime, seconds};
}
// Waits seconds of real time (goes on at time scale 0).
inline WaitAwaiter waitRealSeconds(double seconds) {
    return {WaitKind::RealTime, seconds};
}

// Stops a running sequence; reads as not running once it ended for any reason. Copyable;
// a default-constructed handle refers to nothing, and so does one copied with its component.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    // A handle copied with a component (template or live-object copy) refers to nothing: the
    // copy must not stop the original's sequence.
    SequenceHandle(const SequenceHandle& o) : state_(RefCopyScope::current() ? nullptr : o.state_) {}
    SequenceHandle& operator=(const SequenceHandle&) = default;
    SequenceHandle(SequenceHandle&&) noexcept = default;
    SequenceHandle& operator=(SequenceHandle&&) noexcept = default;
    bool running() const;
    void stop();
    explicit operator bool() const { return running(); }

  private:
    friend class SequenceScheduler;
    struct State;
    explicit SequenceHandle(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

}  // namespace engine
