// Clocks, deltas and the time scale, and the application events.
#include "engine/core/Time.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;

namespace {

// Records the events in the order they arrive, so that one comparison covers both which came and
// when.
class AppEvents : public Component {
  public:
    std::vector<std::string> seen;
    void onPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void onFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
    void onQuit() override { seen.push_back("quit"); }
};

}  // namespace

TEST_F(CoreTest, ClocksAdvanceScaledAndUnscaled) {
    step(5);
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_NEAR(Time::time(), 0.1, 1e-12);
    Time::setTimeScale(0.5f);
    step(10);
    // Five frames of 0.02 s give 0.1, and ten more at half speed add another 0.1. Real time counts
    // all fifteen in full and stands at 0.3.
    EXPECT_NEAR(Time::time(), 0.2, 1e-12);
    EXPECT_NEAR(Time::realTime(), 0.3, 1e-12);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
    // A scale that is negative, not a number or infinite is stored as 0, which halts game time.
    for (float bad : {-1.0f, NAN, INFINITY}) {
        Time::setTimeScale(bad);
        EXPECT_EQ(Time::timeScale(), 0.0f) << bad;
    }
    world.step(-1);  // a negative frame time counts as none
    EXPECT_NEAR(Time::realTime(), 0.3, 1e-12);
    // Fifteen frames before and this one: a frame without time still counts as a frame.
    EXPECT_EQ(Time::frameCount(), 16);
}

TEST_F(CoreTest, ApplicationEventsReachActiveObjects) {
    AppEvents& on = make("on").addComponent<AppEvents>();
    AppEvents& switchedOff = make("switched off").addComponent<AppEvents>();
    switchedOff.setEnabled(false);
    SceneObject& inactive = make("inactive");
    AppEvents& hidden = inactive.addComponent<AppEvents>();
    inactive.setActive(false);
    world.raisePause(true);
    world.raiseFocus(false);
    world.raiseQuit();
    EXPECT_EQ(on.seen, (testing_support::Lines{"pause", "blur", "quit"}));
    // A component that is switched off still receives these events. What shuts them out is its
    // object being inactive.
    EXPECT_EQ(switchedOff.seen, on.seen);
    EXPECT_TRUE(hidden.seen.empty());
    EXPECT_TRUE(world.quitRequested());
}
