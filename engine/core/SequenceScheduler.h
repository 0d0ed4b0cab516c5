// SequenceScheduler: the timed sequences of one world. The world owns one and calls it in the
// sequence phase of each frame; game code reaches it through Component::startSequence and
// the SequenceHandle it returns (docs/engine.md: "Timed sequences", "One frame").
//
// Has it ended? A sequence has ended once it finished or failed, once it was stopped, once its
// host component or the host's object is gone or destroyed, once the host's object has left the
// active hierarchy since the start (even if it came back), or once its owner (the component
// whose member coroutine it is) is gone or destroyed. That one test answers both
// SequenceHandle::running() and the scheduler's choice to resume, so the two always agree.
//
// Cost: a sequence phase looks at every sequence once; starting one allocates its bookkeeping.
#pragma once

#include <coroutine>
#include <memory>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Component;

class SequenceScheduler {
  public:
    SequenceScheduler();
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Starts `sequence` on `host`: its first step runs inside this call. On a host whose object
    // is inactive (or gone) it is refused with an error line and an empty handle.
    SequenceHandle start(Component& host, Sequence sequence);
    // The frame's sequence phase: resumes every sequence whose wait has ended.
    void resumeDue();
    // Drops the sequences that have ended (after the frame's destructions).
    void dropEnded();
    // Sequences that have not ended.
    int runningCount() const;
    // Ends every sequence, destroying its coroutine frame (the world's end).
    void clear();

    static bool hasEnded(const SequenceHandle::State& state);

  private:
    struct Running;
    void resume(Running& r);
    void eraseDone();

    std::vector<std::unique_ptr<Running>> sequences_;
};

}  // namespace engine
