/*
 * Feeds mouse, touch and pointer-capture events into the static Input functions and checks what a
 * component sees of them in its onFrame step. The fixture puts the recorder in its world; a test
 * then feeds events, calls step to run frames and compares the recorder's lists by frame index, so
 * the order of feeds and steps matters. Some tests read Input directly between frames instead. The
 * state read belongs to the current world: without one the reads are idle, and a second world
 * starts with its own.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/WorldFixture.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

// What game code saw in its per-frame step.
struct Seen {
    bool down, held, up;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Each frame appends one entry to all three lists, so the same index means the same frame in each.
// touch0 gets an entry even when there is no touch.
class InputRecorder : public engine::Component {
  public:
    std::vector<Seen> mouse;
    std::vector<engine::Touch> touch0;
    std::vector<int> touchCounts;

  protected:
    void onFrame() override {
        mouse.push_back({Input::mouseButtonDown(0), Input::mouseButton(0), Input::mouseButtonUp(0)});
        touchCounts.push_back(Input::touchCount());
        touch0.push_back(Input::touch(0));
    }
};

class InputTest : public testing_support::WorldFixture {
  protected:
    InputRecorder& recorder = world.createObject("Recorder").addComponent<InputRecorder>();
};

TEST_F(InputTest, MouseEdgesHoldForExactlyOneFrame) {
    step();  // the recorder starts
    Input::setMouseButton(true);
    step(2);
    Input::setMouseButton(false);
    step(2);
    // Press and release fed before one frame: both edges in that frame, nothing after.
    Input::setMouseButton(true);
    Input::setMouseButton(false);
    step(2);
    // Seven frames: one before any feed, then two after each of the press, the release and the
    // pair. In the pair's frame down and up are both true while held is false, because the release
    // came last.
    std::vector<Seen> expected = {{false, false, false}, {true, true, false},   {false, true, false},
                                  {false, false, true},  {false, false, false}, {true, false, true},
                                  {false, false, false}};
    EXPECT_EQ(recorder.mouse, expected);
}

TEST_F(InputTest, OnlyButtonZeroIsTracked) {
    Input::setMouseButton(true);
    // No frame has run yet: a feed shows in direct reads at once.
    EXPECT_TRUE(Input::mouseButtonDown(0));
    EXPECT_FALSE(Input::mouseButtonDown(1));
    EXPECT_FALSE(Input::mouseButton(2));
    Input::setMousePosition({12, 34});
    EXPECT_EQ(Input::mousePosition(), (Vec2{12, 34}));
}

TEST_F(InputTest, TouchPhasesFollowTheFeeds) {
    step();
    Input::touchBegin(7, {10, 10});
    step();
    step();
    Input::touchMove(7, {15, 12});
    step();
    Input::touchEnd(7, {15, 12});
    step();
    step();
    ASSERT_EQ(recorder.touch0.size(), 6u);
    EXPECT_EQ(recorder.touchCounts, (std::vector<int>{0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(recorder.touch0[1].phase, TouchPhase::Began);
    EXPECT_EQ(recorder.touch0[2].phase, TouchPhase::Stationary);
    EXPECT_EQ(recorder.touch0[3].phase, TouchPhase::Moved);
    // The move from (10, 10) to (15, 12) gives the delta (5, 2).
    EXPECT_EQ(recorder.touch0[3].deltaPosition, (Vec2{5, 2}));
    EXPECT_EQ(recorder.touch0[4].phase, TouchPhase::Ended);
    EXPECT_EQ(recorder.touch0[4].position, (Vec2{15, 12}));
    // Out of range: a defined, idle touch.
    EXPECT_EQ(recorder.touch0[5].fingerId, -1);
    EXPECT_EQ(recorder.touch0[5].phase, TouchPhase::Canceled);
}

TEST_F(InputTest, TouchBegunAndEndedBeforeOneFrameShowsBothPhases) {
    step();
    Input::touchBegin(1, {5, 5});
    Input::touchEnd(1, {5, 5});
    step(3);
    // The end waits a frame so that game code can see the beginning: one touch is counted in two
    // frames, though both feeds came before the first.
    EXPECT_EQ(recorder.touchCounts, (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(recorder.touch0[1].phase, TouchPhase::Began);
    EXPECT_EQ(recorder.touch0[2].phase, TouchPhase::Ended);
}

TEST_F(InputTest, CapturedPointerHidesPressAndReleaseFromTheGame) {
    step();
    Input::setPointerCaptured(true);
    Input::setMouseButton(true);
    Input::touchBegin(0, {1, 1});
    step();
    Input::setPointerCaptured(false);
    // The release arrives with the capture already lifted, yet no up edge may follow, since the
    // game did not see the press it would end.
    Input::setMouseButton(false);
    step();
    EXPECT_EQ(recorder.mouse[1], (Seen{false, false, false}));
    EXPECT_EQ(recorder.mouse[2], (Seen{false, false, false}));
    EXPECT_EQ(recorder.touchCounts[1], 0);
}

TEST(InputWithoutWorld, ReadsIdleAndIgnoresFeeds) {
    // A plain TEST has no fixture to make a world, and the idle reads below depend on that.
    ASSERT_EQ(engine::World::current(), nullptr);
    Input::setMouseButton(true);
    EXPECT_FALSE(Input::mouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, NewWorldStartsIdle) {
    Input::setMouseButton(true);
    {
        // The new world is current until the block ends; then the fixture's world is current
        // again, with its press still held.
        engine::World other;
        EXPECT_FALSE(Input::mouseButton(0));
    }
    EXPECT_TRUE(Input::mouseButton(0));
}

}  // namespace

namespace {

// An advert or the developer menu over the game: the game's press ends, and the pointer stands
// still for it until the cover goes.
TEST_F(InputTest, APauseReleasesTheHeldPressAndTheTouchesAndFreezesThePointer) {
    step();
    Input::setMousePosition({10, 20});
    Input::setMouseButton(true);
    Input::touchBegin(3, {10, 20});
    step();
    // touchCounts is not cleared and keeps its earlier entries, so just its last one is checked
    // below.
    recorder.mouse.clear();
    recorder.touch0.clear();

    world.setPaused(engine::PauseCause::Advert, true);
    Input::setMousePosition({300, 400});
    Input::setMouseButton(false);
    Input::setMouseButton(true);
    Input::touchBegin(4, {300, 400});
    Input::touchMove(3, {300, 400});
    step(5);
    EXPECT_TRUE(recorder.mouse.empty());
    world.setPaused(engine::PauseCause::Advert, false);
    step(2);

    // The release reported after the pause belongs to the press made before it. The press fed
    // during the pause gives no down edge.
    EXPECT_EQ(recorder.mouse, (std::vector<Seen>{{false, false, true}, {false, false, false}}));
    EXPECT_EQ(Input::mousePosition(), (Vec2{10, 20}));
    ASSERT_EQ(recorder.touch0.size(), 2u);
    EXPECT_EQ(recorder.touch0[0].fingerId, 3);
    EXPECT_EQ(recorder.touch0[0].phase, TouchPhase::Ended);
    EXPECT_EQ(recorder.touch0[0].position, (Vec2{10, 20}));
    EXPECT_EQ(recorder.touchCounts.back(), 0);
}

}  // namespace
