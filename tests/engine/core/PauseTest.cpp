// The paused application: what pauses it, the events and flushes of each change, and the frame
// that does not run meanwhile.
#include <filesystem>

#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenService.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;
using testing_support::journal;
using testing_support::Lines;
using testing_support::Probe;

namespace {

// Writes the application events into the shared journal, so their order against each other and
// against probe lines can be checked.
class AppEvents : public Component {
  public:
    void onPause(bool paused) override { journal.push_back(paused ? "pause" : "resume"); }
    void onFocus(bool focused) override { journal.push_back(focused ? "focus" : "blur"); }
};

// The note is taken by value because the coroutine keeps its parameters across the wait; a
// reference to the caller's temporary would dangle by the time it resumes.
Sequence noteAfter(WaitKind kind, double seconds, std::string note) {
    if (kind == WaitKind::GameTime) co_await waitSeconds(seconds);
    if (kind == WaitKind::RealTime) co_await waitRealSeconds(seconds);
    journal.push_back(note + " at frame " + std::to_string(Time::frameCount()));
}

// The journal is shared by all probes. Emptying it on each take makes an expectation cover just
// what happened since the previous one.
class PauseTest : public CoreTest {
  protected:
    // The journal from here on, emptied.
    Lines take() { return std::exchange(journal, {}); }
};

TEST_F(PauseTest, WhilePausedNoGameFrameRunsAndRealTimeGoesOn) {
    make("events").addComponent<AppEvents>();
    SceneObject& hostObject = make("host");
    Probe& host = hostObject.addComponent<Probe>("P");
    SceneObject& mover = make("mover");
    mover.addComponent<SphereCollider>().trigger = true;
    SceneObject& gate = make("gate");
    gate.addComponent<Probe>("G");
    gate.addComponent<SphereCollider>().trigger = true;
    // Starts out of the gate's reach, so that the contact can first arise during the pause.
    mover.setPosition({0, 0, 10});
    SceneObject& doomed = make("doomed");
    // Runs one ordinary frame first, so the start-up lines of these objects are out of the way
    // before the pause.
    step();
    host.startSequence(noteAfter(WaitKind::RealTime, 0.5, "real-time wait"));
    // 0.03 s is longer than one frame of 0.02 s but shorter than two, so this wait must still be
    // open after the first frame that follows the pause.
    host.startSequence(noteAfter(WaitKind::GameTime, 0.03, "game-time wait"));
    world.service<TweenService>().moveLocal(hostObject, {10, 0, 0}, 1.0f, Ease::Linear);
    take();

    world.setPaused(PauseCause::Advert, true);
    EXPECT_EQ(take(), (Lines{"pause", "blur"}));
    EXPECT_TRUE(log.contains("World: application paused (Advert)"));
    // Taken after the pause has begun; the frame count and game time must stay at these values,
    // and real time must move on from its own.
    double gameTime = Time::time(), realTime = Time::realTime();
    long frames = Time::frameCount();
    // What would happen in a frame waits: a contact, a destruction, a start, a scene load.
    mover.setPosition({0, 0, 0});
    world.destroy(doomed);
    make("late").addComponent<Probe>("L");
    world.registerScene({"Next", "Scenes/Next", [](ObjectStore&) {}});
    world.loadScene("Next");
    // Drops anything the calls above wrote themselves, so that what is left can come only from the
    // steps.
    take();
    // A hundred steps of 0.02 s make 2 s of real time, well past the 0.5 s wait, which still may
    // not resume.
    step(100);
    EXPECT_EQ(take(), Lines{});
    EXPECT_EQ(Time::frameCount(), frames);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_NEAR(Time::realTime(), realTime + 2.0, 1e-9);
    EXPECT_EQ(hostObject.localPosition().x, 0.0f);
    EXPECT_NE(world.find("doomed"), nullptr);
    EXPECT_TRUE(world.sceneLoadPending());

    world.setPaused(PauseCause::Advert, false);
    EXPECT_EQ(take(), (Lines{"resume", "focus"}));
    EXPECT_TRUE(log.contains("World: application resumed"));
    // The first frame after is an ordinary one: one frame time of game time, and the real-time
    // wait that came due during the pause ends on it. (Its scene load then clears the scene.)
    const std::string moverTag = mover.tag();
    step();
    // The first frame gets one frame time and not the 2 s spent paused, so nothing driven by game
    // time jumps.
    EXPECT_FLOAT_EQ(Time::deltaTime(), static_cast<float>(testing_support::kFrame));
    EXPECT_NEAR(Time::time(), gameTime + testing_support::kFrame, 1e-9);
    Lines first = take();
    // Looks for single lines and leaves their order open. The start, the contact and the real-time
    // wait belong to this frame; the game-time wait must be absent, having had 0.02 of its 0.03 s.
    EXPECT_NE(std::find(first.begin(), first.end(), "L start"), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "G contact " + moverTag), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "real-time wait at frame " + std::to_string(frames + 1)),
              first.end());
    EXPECT_EQ(std::find(first.begin(), first.end(), "game-time wait at frame " + std::to_string(frames + 1)),
              first.end());
    EXPECT_EQ(world.activeSceneName(), "Next");
}

TEST_F(PauseTest, EachChangeOfTheCausesAndTheFocusRaisesItsEventsOnce) {
    make("events").addComponent<AppEvents>();
    struct Change {
        const char* what;
        std::function<void(World&)> apply;
        Lines events;
    };
    // The rows build on each other, so their order matters. A pause also takes the focus away, and
    // the application has focus only while the window has it and no cause is left. That is why
    // closing the advert with the window unfocused gives "resume" alone, and minimising then gives
    // "pause" without a second "blur". A cause set twice counts once.
    const Change changes[] = {
        // The window starts focused: a first "gained" changes nothing.
        {"window focused", [](World& w) { w.setWindowFocused(true); }, {}},
        {"menu opens", [](World& w) { w.setPaused(PauseCause::DeveloperMenu, true); }, {"pause", "blur"}},
        {"advert opens under it", [](World& w) { w.setPaused(PauseCause::Advert, true); }, {}},
        {"menu closes", [](World& w) { w.setPaused(PauseCause::DeveloperMenu, false); }, {}},
        {"window loses focus", [](World& w) { w.setWindowFocused(false); }, {}},
        {"advert closes", [](World& w) { w.setPaused(PauseCause::Advert, false); }, {"resume"}},
        {"minimised", [](World& w) { w.setPaused(PauseCause::Minimised, true); }, {"pause"}},
        {"minimised again", [](World& w) { w.setPaused(PauseCause::Minimised, true); }, {}},
        {"restored", [](World& w) { w.setPaused(PauseCause::Minimised, false); }, {"resume"}},
        {"window focused again", [](World& w) { w.setWindowFocused(true); }, {"focus"}},
    };
    for (const Change& c : changes) {
        c.apply(world);
        EXPECT_EQ(take(), c.events) << c.what;
    }
    EXPECT_FALSE(world.applicationPaused());
    EXPECT_TRUE(world.applicationFocused());
}

TEST_F(PauseTest, APauseAndAFocusLossFlushThePreferences) {
    const std::string file = Preferences::filePath();
    Preferences::setInt("CurrentLevel", 4);
    world.setPaused(PauseCause::Minimised, true);
    EXPECT_TRUE(std::filesystem::exists(file));
    world.setPaused(PauseCause::Minimised, false);
    // Removed after the resume, so that when the file exists again further down, the focus loss
    // must have written it.
    std::filesystem::remove(file);
    Preferences::setInt("CurrentLevel", 5);
    world.setWindowFocused(false);
    ASSERT_TRUE(std::filesystem::exists(file));
    // Opens the store again so that the value is read back from the file. The default of 1 differs
    // from both stored values, so a lost write cannot pass.
    Preferences::open(scratch / "save");
    EXPECT_EQ(Preferences::getInt("CurrentLevel", 1), 5);
}

TEST_F(PauseTest, APauseBegunInsideAStepTakesEffectAtItsEnd) {
    make("events").addComponent<AppEvents>();
    Probe& p = make("p").addComponent<Probe>("P");
    p.onFrameHook = [&](Probe&) {
        // The first step is frame 1, so this pauses in the middle of the second one.
        if (Time::frameCount() == 2) world.setPaused(PauseCause::Advert, true);
    };
    step();
    // Comes due on frame 2, after the hook has asked for the pause, and so shows whether the rest
    // of that frame still runs.
    p.startSequence(noteAfter(WaitKind::GameTime, 0.02, "wait"));
    take();
    step();
    // The frame in progress completes (its sequences run), then the events come.
    EXPECT_EQ(take(), (Lines{"P frame", "wait at frame 2", "pause", "blur"}));
    // The probe writes a line in each frame that runs, so an empty journal means that none did.
    step(3);
    EXPECT_EQ(take(), Lines{});
}

}  // namespace
