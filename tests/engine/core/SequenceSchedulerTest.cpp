// The scheduler's one test of whether a sequence has ended: for every way a sequence ends (and
// two that do not end it), the handle's running() and the scheduler's count agree at once, from
// inside the destroy steps of the frame that ends it (before the scheduler's clean-up) and
// after each of the next frames.
#include "engine/core/SequenceScheduler.h"

#include <functional>
#include <optional>
#include <stdexcept>

#include "engine/core/World.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Supplies the member sequences, while Host runs them. Keeping the two on separate objects lets a
// case end either side alone.
class Owner : public Component {
  public:
    Sequence loop() {
        for (;;) co_await nextFrame();
    }
    Sequence finishAfterAFrame() { co_await nextFrame(); }
    Sequence failAfterAFrame() {
        co_await nextFrame();
        throw std::runtime_error("no road");
    }
};

class Host : public Component {};

// Asks both from its destroy step.
class Watcher : public Component {
  public:
    // Both pointers lead to locals of the test loop. They must be set before this component is
    // destroyed, and their targets must live until then.
    const SequenceHandle* handle = nullptr;
    std::optional<bool>* agreed = nullptr;

  protected:
    // Comparing the count with 1 is enough because a case never has more than one sequence in the
    // world. Each case must therefore leave none behind.
    void onDestroy() override { *agreed = handle->running() == (world()->runningSequenceCount() == 1); }
};

class SchedulerTest : public testing_support::WorldFixture {};

TEST_F(SchedulerTest, HandleAndSchedulerAgreeOnEveryWayASequenceEnds) {
    using Act = std::function<void(World&, Owner&, Host&, SequenceHandle&)>;
    struct Case {
        const char* how;
        // A pointer to member, since every case makes its sequence from an Owner of its own.
        Sequence (Owner::*sequence)();
        Act act;
        bool endsIt;
    };
    const Act none = [](World&, Owner&, Host&, SequenceHandle&) {};
    const Case cases[] = {
        {"stopped", &Owner::loop, [](World&, Owner&, Host&, SequenceHandle& h) { h.stop(); }, true},
        {"host object destroyed", &Owner::loop,
         [](World& w, Owner&, Host& host, SequenceHandle&) { w.destroy(host.object()); }, true},
        {"host component destroyed", &Owner::loop,
         [](World& w, Owner&, Host& host, SequenceHandle&) { w.destroy(host); }, true},
        {"host object switched off", &Owner::loop,
         [](World&, Owner&, Host& host, SequenceHandle&) { host.object().setActive(false); }, true},
        {"host object switched off and on", &Owner::loop,
         [](World&, Owner&, Host& host, SequenceHandle&) {
             // Switching off ends the sequence at once, and switching on again in the same breath
             // must not bring it back.
             host.object().setActive(false);
             host.object().setActive(true);
         },
         true},
        {"owner object destroyed", &Owner::loop,
         [](World& w, Owner& owner, Host&, SequenceHandle&) { w.destroy(owner.object()); }, true},
        {"owner component destroyed", &Owner::loop,
         [](World& w, Owner& owner, Host&, SequenceHandle&) { w.destroy(owner); }, true},
        {"finished", &Owner::finishAfterAFrame, none, true},
        {"failed", &Owner::failAfterAFrame, none, true},
        {"owner object switched off", &Owner::loop,
         [](World&, Owner& owner, Host&, SequenceHandle&) { owner.object().setActive(false); }, false},
        {"host component switched off", &Owner::loop,
         [](World&, Owner&, Host& host, SequenceHandle&) { host.setEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Held as Ref because some cases destroy one of the two objects. The clean-up at the end
        // of the loop asks each Ref whether there is still something to destroy.
        Ref<SceneObject> ownerObject = world.createObject("owner");
        Ref<SceneObject> hostObject = world.createObject("host");
        Owner& owner = ownerObject->addComponent<Owner>();
        Host& host = hostObject->addComponent<Host>();
        Watcher& watcher = world.createObject("watcher").addComponent<Watcher>();
        step();
        SequenceHandle h = host.startSequence((owner.*c.sequence)());
        // Starts empty, so the check for true below fails both when the two answers differ and
        // when the destroy step never ran.
        std::optional<bool> agreedInDestroy;
        watcher.handle = &h;
        watcher.agreed = &agreedInDestroy;
        EXPECT_TRUE(h.running());
        c.act(world, owner, host, h);
        // Asked before any frame passes: stopping has already ended the sequence here, while a
        // destroy request has not yet taken effect. Either way both sides must give the same
        // answer.
        EXPECT_EQ(h.running(), world.runningSequenceCount() == 1);
        // Destroyed after whatever the case destroyed, in the same frame.
        world.destroy(watcher.object());
        // Frame 0 carries out the destroy requests and also resumes the sequences that finish or
        // fail by themselves. The later frames show that the answer stays settled.
        for (int frame = 0; frame < 3; ++frame) {
            step();
            EXPECT_EQ(h.running(), world.runningSequenceCount() == 1) << "frame " << frame;
        }
        EXPECT_EQ(agreedInDestroy, true);
        EXPECT_EQ(h.running(), !c.endsIt);
        // In the cases that do not end the sequence, destroying the host does so here. That brings
        // the count back to 0, which the next case's comparison with 1 needs.
        for (const Ref<SceneObject>& o : {ownerObject, hostObject})
            if (o) world.destroy(*o);
        step();
        EXPECT_FALSE(h.running());
        EXPECT_EQ(world.runningSequenceCount(), 0);
    }
}

}  // namespace
