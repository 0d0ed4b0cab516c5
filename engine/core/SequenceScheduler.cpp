/*
 * Turns a suspended coroutine into a scheduled record, runs its first step inside start(), and
 * resumes it in later frames once its wait is over. A co_await writes the wait into the
 * coroutine's promise, where resumeDue() reads it. The record and its handles share one State, so
 * a handle can still answer after the coroutine frame is freed. Stopping or ending only marks that
 * State; the sweep in eraseDone() frees the frame later.
 */
#include "engine/core/SequenceScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Waits compare clocks with a little slack so that sums of fixed frame times (0.02 + 0.02 + ...)
// end a wait on the frame a person would count, not one later.
constexpr double kClockSlack = 1e-9;

}  // namespace

struct SequenceHandle::State {
    Ref<Component> host;
    SceneObject* hostObject = nullptr;
    // The object's deactivation count at the start. If it was 2 then and the object goes off and
    // on again, it reads 3 and the sequence has ended although the object is active.
    unsigned hostEpoch = 0;
    // The component whose member coroutine the sequence is, if any.
    Ref<Component> owner;
    // Tells a sequence that never had an owner from one whose owner is gone; both have an empty
    // reference.
    bool hasOwner = false;
    bool done = false;
    bool stopRequested = false;
};

struct SequenceScheduler::Running {
    std::coroutine_handle<Sequence::promise_type> handle;
    std::shared_ptr<SequenceHandle::State> state;
    // True while the coroutine is on the call stack; destroying a coroutine that is not suspended
    // is undefined behaviour.
    bool resuming = false;

    ~Running() {
        if (handle) handle.destroy();
        state->done = true;
    }
    Sequence::promise_type& promise() { return handle.promise(); }
    bool ended() const { return hasEnded(*state); }
};

// The host is tested before hostObject is read, since that plain pointer keeps nothing alive.
bool SequenceScheduler::hasEnded(const SequenceHandle::State& s) {
    if (s.done || s.stopRequested) return true;
    Component* host = s.host.get();
    if (!host || host->destroyed_ || !s.hostObject || s.hostObject->dead_) return true;
    if (s.hostObject->deactivations_ != s.hostEpoch || !s.hostObject->activeInHierarchy()) return true;
    if (s.hasOwner) {
        Component* owner = s.owner.get();
        if (!owner || owner->destroyed_) return true;
    }
    return false;
}

bool SequenceHandle::running() const {
    return state_ && !SequenceScheduler::hasEnded(*state_);
}

// Sets a flag and frees nothing, so a step may stop its own sequence and still run on to its next
// co_await.
void SequenceHandle::stop() {
    if (state_) state_->stopRequested = true;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.frame = Time::frameCount();
    // Negative and NaN waits become 0, which still lasts until a later frame.
    double s = seconds > 0 ? seconds : 0;
    if (kind == WaitKind::GameTime) p.until = Time::time() + s;
    if (kind == WaitKind::RealTime) p.until = Time::realTime() + s;
}

SequenceScheduler::SequenceScheduler() = default;

SequenceScheduler::~SequenceScheduler() {
    clear();
}

void SequenceScheduler::clear() {
    sequences_.clear();
}

SequenceHandle SequenceScheduler::start(Component& host, Sequence sequence) {
    if (!sequence.valid()) return {};
    if (!host.object_ || host.destroyed_ || !host.object_->activeInHierarchy()) {
        Log::error("{0}: a timed sequence cannot start while its object '{1}' is inactive", host.typeName(),
                   host.object_ ? host.object_->name() : std::string());
        return {};
    }
    auto r = std::make_unique<Running>();
    r->handle = sequence.release();
    r->state = std::make_shared<SequenceHandle::State>();
    r->state->host = Ref<Component>(std::weak_ptr<Component>(host.weak_from_this()), &host);
    r->state->hostObject = host.object_;
    r->state->hostEpoch = host.object_->deactivations_;
    r->state->owner = r->promise().owner;
    r->state->hasOwner = r->promise().hasOwner;
    SequenceHandle handle(r->state);
    // The record lives on the heap, so this reference holds when the first step starts more
    // sequences and the vector grows.
    Running& ref = *r;
    sequences_.push_back(std::move(r));
    resume(ref);
    return handle;
}

void SequenceScheduler::resume(Running& r) {
    if (r.ended() || r.handle.done()) {
        r.state->done = true;
        return;
    }
    r.resuming = true;
    // A step that suspends without setting a wait leaves None and is resumed in the next sequence
    // phase.
    r.promise().wait = WaitKind::None;
    // A failure escaping a step is caught by the coroutine's promise; it is reported as
    // component code's failures are, after the step.
    World::guarded("timed sequence", [&r] {
        r.handle.resume();
        r.resuming = false;
        // Rethrown inside guarded(), so the failure is logged there and does not reach the caller
        // of start() or the loop over the other sequences.
        if (std::exception_ptr failure = std::exchange(r.promise().failure, nullptr)) {
            r.state->done = true;
            std::rethrow_exception(failure);
        }
    });
    r.resuming = false;
    if (r.handle.done()) r.state->done = true;
}

void SequenceScheduler::resumeDue() {
    // The size is read anew each turn because steps may append sequences; erasing waits until
    // after the loop so that indices stay valid.
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        Running& r = *sequences_[i];
        if (r.state->done) continue;
        if (r.ended()) {
            r.state->done = true;
            continue;
        }
        auto& p = r.promise();
        bool due = false;
        long frame = Time::frameCount();
        switch (p.wait) {
            case WaitKind::None:
                due = true;
                break;
            case WaitKind::Frame:
                due = frame > p.frame;
                break;
            case WaitKind::GameTime:
                // A 0.1 s wait begun in frame 50 at time 1.0 has until = 1.1; with 0.02 s frames
                // it ends in frame 55, even if the sum falls a rounding error short.
                due = frame > p.frame && Time::time() + kClockSlack >= p.until;
                break;
            case WaitKind::RealTime:
                due = frame > p.frame && Time::realTime() + kClockSlack >= p.until;
                break;
        }
        if (!due) continue;
        if (p.hasOwner) {
            // Held until its owner has started, so no wait begun at creation ends before it.
            Component* owner = p.owner.get();
            // Being held does not move p.until, so an expired wait ends in the first phase after
            // the owner has started.
            if (owner && !owner->started_ && owner->isActiveAndEnabled()) continue;
        }
        resume(r);
    }
    eraseDone();
}

int SequenceScheduler::runningCount() const {
    int n = 0;
    for (const auto& r : sequences_)
        if (!r->ended()) ++n;
    return n;
}

void SequenceScheduler::dropEnded() {
    for (auto& r : sequences_)
        if (!r->state->done && r->ended()) r->state->done = true;
    eraseDone();
}

void SequenceScheduler::eraseDone() {
    // A sequence whose step is running (a step that ended a sequence started a nested resume)
    // stays until that step has returned.
    std::erase_if(sequences_,
                  [](const std::unique_ptr<Running>& r) { return r->state->done && !r->resuming; });
}

}  // namespace engine
