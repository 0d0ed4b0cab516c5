// Timed sequences: first step inline, waits of a frame, of game time and of real time, and
// every way a sequence ends.
#include <new>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;
using testing_support::journal;
using testing_support::Lines;
using testing_support::Probe;

namespace {

// A component whose member sequences write to the journal.
class Walker : public Component {
  public:
    int steps = 0;

    // The id is taken by value, so it is copied into the coroutine's frame and outlives the start
    // call; a reference to a temporary would dangle after the first wait. Numbering begins at 0,
    // with the line written inline.
    Sequence walk(std::string id) {
        for (;;) {
            journal.push_back(id + " " + std::to_string(steps++));
            co_await nextFrame();
        }
    }
    // The host may be this very component, in which case the step asks for the destruction of the
    // object it is running on.
    Sequence destroyHostThenGoOn(Component& host) {
        co_await nextFrame();
        world()->destroy(host.object());
        ++steps;  // the member is still alive until the end of the frame
        co_await nextFrame();
        // Reached only if the sequence is resumed after its host has gone, which the test rules
        // out by finding the journal empty.
        journal.push_back("never");
    }
};

// One wait is taken, according to the kind, and then the number of the frame in which it ended is
// noted.
Sequence waitThenNote(WaitKind kind, double seconds, std::string note) {
    if (kind == WaitKind::GameTime) co_await waitSeconds(seconds);
    if (kind == WaitKind::RealTime) co_await waitRealSeconds(seconds);
    if (kind == WaitKind::Frame) co_await nextFrame();
    journal.push_back(note + " " + std::to_string(Time::frameCount()));
}

}  // namespace

TEST_F(CoreTest, FirstStepRunsInsideTheStartCall) {
    Walker& w = make("w").addComponent<Walker>();
    SequenceHandle h = w.startSequence(w.walk("W"));
    EXPECT_EQ(journal, (Lines{"W 0"}));
    EXPECT_TRUE(h.running());
    step(2);
    EXPECT_EQ(journal, (Lines{"W 0", "W 1", "W 2"}));
}

TEST_F(CoreTest, WaitsEndAtTheFirstResumeOnceTheirClockHasReachedTheEnd) {
    struct Case {
        WaitKind kind;
        double seconds;
        float timeScale;
        long endFrame;  // 0: never within 20 frames
    };
    // With frames of 0.02 s, 0.1 s of game time takes 5 frames at scale 1, 10 at scale 0.5 and
    // never ends at scale 0. Real time ignores the scale and still takes 5. Even a wait of zero
    // seconds ends in frame 1, not inline.
    const Case cases[] = {
        {WaitKind::Frame, 0, 1, 1},          {WaitKind::GameTime, 0, 1, 1},   {WaitKind::GameTime, 0.1, 1, 5},
        {WaitKind::GameTime, 0.1, 0.5f, 10}, {WaitKind::GameTime, 0.1, 0, 0}, {WaitKind::RealTime, 0.1, 0, 5},
        {WaitKind::RealTime, 0.3, 1, 15},    {WaitKind::Frame, 0, 0, 1},
    };
    for (const Case& c : cases) {
        World w;  // a fresh clock per case
        Time::setTimeScale(c.timeScale);
        journal.clear();
        Component& host = w.createObject("h").addComponent<Probe>("H");
        host.startSequence(waitThenNote(c.kind, c.seconds, "done"));
        // Removes what the host wrote on creation. A wait that wrongly ended inside the start call
        // would lose its line here too, and the case would fail for want of it.
        journal.clear();
        // Twenty frames make 0.4 s of real time, enough for the longest wait of 0.3 s.
        w.run(20, testing_support::kFrame);
        Lines expected;
        // The Probe writes frame lines of its own into the same journal, so only the lines
        // beginning with "done" are compared.
        for (const auto& l : journal)
            if (l.rfind("done", 0) == 0) expected.push_back(l);
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " seconds " << c.seconds
                                        << " scale " << c.timeScale);
        if (c.endFrame == 0)
            EXPECT_TRUE(expected.empty());
        else
            EXPECT_EQ(expected, (Lines{"done " + std::to_string(c.endFrame)}));
    }
}

TEST_F(CoreTest, SequenceEndsWithItsHostObjectAndByItsHandle) {
    struct Case {
        const char* how;
        std::function<void(World&, Walker&, SequenceHandle&)> end;
        bool endsAtOnce;  // false: at the end of the frame of the request
    };
    // Stopping and switching off act at once, also when it is a parent that is switched off.
    // Destruction waits for the end of the frame, so the sequence gets one more resume.
    const Case cases[] = {
        {"stop", [](World&, Walker&, SequenceHandle& h) { h.stop(); }, true},
        {"switch object off", [](World&, Walker& w, SequenceHandle&) { w.object().setActive(false); }, true},
        {"switch parent off",
         [](World&, Walker& w, SequenceHandle&) { w.object().parent()->setActive(false); }, true},
        {"destroy object", [](World& wd, Walker& w, SequenceHandle&) { wd.destroy(w.object()); }, false},
        {"destroy component", [](World& wd, Walker& w, SequenceHandle&) { wd.destroy(w); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        journal.clear();
        SceneObject& parent = make("parent");
        Walker& w = world.createObject("w", &parent).addComponent<Walker>();
        SequenceHandle h = w.startSequence(w.walk("W"));
        step();
        c.end(world, w, h);
        EXPECT_EQ(h.running(), !c.endsAtOnce);
        step(2);
        EXPECT_FALSE(h.running());
        // "W 0" comes from the start call and "W 1" from the step before the end was requested. "W
        // 2" is the extra resume in the frame of a destroy request.
        EXPECT_EQ(journal, c.endsAtOnce ? (Lines{"W 0", "W 1"}) : (Lines{"W 0", "W 1", "W 2"}));
        // Takes the Walker's object along if it is still there, so that each case begins without
        // the previous one's objects.
        world.destroy(parent);
        step();
    }
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

TEST_F(CoreTest, SwitchedOffObjectDoesNotResumeItsSequenceWhenSwitchedOnAgain) {
    SceneObject& o = make("o");
    Walker& w = o.addComponent<Walker>();
    SequenceHandle h = w.startSequence(w.walk("W"));
    // Off and on happen with no frame between them. The sequence is ended by the switch itself,
    // not by a check in the next frame, so "W 0" stays the only line.
    o.setActive(false);
    o.setActive(true);
    step(2);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(journal, (Lines{"W 0"}));
    // Starting on an inactive object is refused with an error.
    o.setActive(false);
    EXPECT_FALSE(w.startSequence(w.walk("X")).running());
    EXPECT_EQ(log.count("Walker: a timed sequence cannot start while its object 'o' is inactive"), 1);
}

TEST_F(CoreTest, StepMayDestroyItsOwnHostAndOwner) {
    Walker& w = make("w").addComponent<Walker>();
    // The Walker is host, owner and target of the destruction at once.
    SequenceHandle h = w.startSequence(w.destroyHostThenGoOn(w));
    step();
    EXPECT_EQ(w.steps, 1);
    step(3);
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

TEST_F(CoreTest, SequenceEndsWhenItsOwnerIsDestroyedWhileHostedElsewhere) {
    Walker& owner = make("owner").addComponent<Walker>();
    Probe& host = make("host").addComponent<Probe>("H");
    SequenceHandle h = host.startSequence(owner.walk("W"));
    step();
    // Takes effect at the end of the next frame, so "W 2" is still written in that frame and "W 3"
    // never is, although the host lives on.
    world.destroy(owner.object());
    step(3);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "W 2"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "W 3"), 0);
    // The owner's object being switched off does not stop a sequence hosted elsewhere.
    Walker& owner2 = make("owner2").addComponent<Walker>();
    SequenceHandle h2 = host.startSequence(owner2.walk("V"));
    owner2.object().setActive(false);
    step();
    EXPECT_TRUE(h2.running());
    // One step ran inline in the start call and one in the frame after the owner's object was
    // switched off.
    EXPECT_EQ(owner2.steps, 2);
}

TEST_F(CoreTest, FailingSequenceStepIsLoggedAndEndsTheSequence) {
    Probe& host = make("h").addComponent<Probe>("H");
    auto failing = []() -> Sequence {
        // Waits first, so that the exception comes out of a resume within a frame and not out of
        // the start call.
        co_await nextFrame();
        throw std::runtime_error("no road");
    };
    // Memory running out ends the sequence alone; the others go on.
    auto exhausted = []() -> Sequence {
        co_await nextFrame();
        throw std::bad_alloc();
    };
    int ticks = 0;
    auto ticking = [&]() -> Sequence {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    };
    SequenceHandle h = host.startSequence(failing());
    SequenceHandle oom = host.startSequence(exhausted());
    SequenceHandle other = host.startSequence(ticking());
    EXPECT_NO_THROW(step(3));
    EXPECT_FALSE(h.running());
    EXPECT_FALSE(oom.running());
    EXPECT_TRUE(other.running());
    // One tick inline and one for each of three frames: the two failures beside it cost this
    // sequence no resume.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(log.count("timed sequence failed: no road"), 1);
    EXPECT_EQ(log.count("timed sequence failed: std::bad_alloc"), 1);
}

TEST_F(CoreTest, WaitBegunAtCreationNeverEndsBeforeTheStartStep) {
    class Early : public Component {
      public:
        Sequence zeroWait() {
            // The first step runs inline from onCreate, so this wait begins before the component
            // has started. Being zero seconds long it is due at once, and only the scheduler can
            // hold it back until after the start.
            co_await waitSeconds(0);
            journal.push_back(started() ? "after start" : "before start");
        }

      protected:
        void onCreate() override { startSequence(zeroWait()); }
    };
    // Made during the resume phase of a frame (by another sequence), so that the wait is
    // begun after that frame's start phase.
    Probe& maker = make("maker").addComponent<Probe>("M");
    auto makeLater = [&]() -> Sequence {
        co_await nextFrame();
        // The new component has missed this frame's start phase. If its wait ended in the same
        // resume phase, the line would read "before start"; it has to wait for the next frame,
        // where starts come first.
        world.createObject("early").addComponent<Early>();
    };
    maker.startSequence(makeLater());
    step(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "after start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "before start"), 0);
}
