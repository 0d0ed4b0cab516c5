/*
 * Checks the easing curves as plain functions, then the tweens that a world service advances as
 * frames are stepped. Starting a tween captures the start value and returns a handle; each frame
 * then writes a value on the way to the end, until the time is up, the tween is killed, or its
 * target is gone or inactive. A frame is 0.02 s, so 50 steps make one second, and the expected
 * values follow from that count.
 */
#include "engine/tween/TweenService.h"

#include <cmath>

#include "support/WorldFixture.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::Vec3;

TEST(EaseTest, CurveValuesAtStartMiddleAndEnd) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The ends are the same for every curve here, so the middle value carries the shape: at 0.5,
    // OutQuad gives 1 - 0.5 * 0.5 = 0.75 and OutCubic gives 1 - 0.125 = 0.875. Progress that is
    // not a number counts as 0.
    const Case cases[] = {
        {Ease::Linear, 0, 0},
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 1, 1},
        {Ease::InQuad, 0, 0},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InQuad, 1, 1},
        {Ease::OutQuad, 0, 0},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 1, 1},
        {Ease::InOutQuad, 0, 0},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 1, 1},
        {Ease::OutCubic, 0, 0},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::OutCubic, 1, 1},
        // 1 + 2.70158 * (-0.125) + 1.70158 * 0.25
        {Ease::OutBack, 0, 0},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBack, 1, 1},
        // Progress outside 0..1 is clamped.
        {Ease::OutBack, -1, 0},
        {Ease::OutBack, 2, 1},
        {Ease::Linear, NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << enumName(c.ease) << " at " << c.t);
        EXPECT_NEAR(engine::evaluateEase(c.ease, c.t), c.expected, 1e-6f);
    }
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

class TweenServiceTest : public testing_support::WorldFixture {
  protected:
    engine::TweenService& tweens = world.service<engine::TweenService>();
    engine::SceneObject& target = world.createObject("Target");
};

TEST_F(TweenServiceTest, MovesOverItsDurationOfGameTime) {
    auto h = tweens.moveLocal(target, {10, 0, 0}, 0.5f, Ease::Linear);
    EXPECT_TRUE(h.running());
    step(10);
    EXPECT_NEAR(target.localPosition().x, 4.0f, 1e-4f);
    // After this, 24 of the 25 frames have passed and the tween must still run. The 25th ends it
    // on the exact target, which is why the position is then compared without a tolerance.
    step(14);
    EXPECT_TRUE(h.running());
    step(1);
    EXPECT_EQ(target.localPosition(), (Vec3{10, 0, 0}));
    EXPECT_FALSE(h.running());
    EXPECT_EQ(tweens.runningCount(), 0);
}

TEST_F(TweenServiceTest, StartValueCapturedAtStartAndNewestWins) {
    tweens.moveLocal(target, {10, 0, 0}, 0.5f, Ease::Linear);
    step(10);  // at x = 4
    auto second = tweens.moveLocal(target, {0, 0, 20}, 1.0f, Ease::Linear);
    // The later write wins each frame, from the value captured at its start.
    step(5);  // 0.1 s into the second move
    // The first move is still running and at 0.3 s writes x = 6; the second, started later,
    // overwrites that with 4 * 0.9 = 3.6.
    EXPECT_NEAR(target.localPosition().x, 4.0f * 0.9f, 1e-4f);
    EXPECT_NEAR(target.localPosition().z, 2.0f, 1e-4f);
    step(44);
    EXPECT_TRUE(second.running());
    step(1);
    EXPECT_EQ(target.localPosition(), (Vec3{0, 0, 20}));
    EXPECT_FALSE(second.running());

    // A value set after the call is not the start value.
    target.setLocalPosition({0, 0, 0});
    tweens.scaleTo(target, 2.0f, 1.0f, Ease::Linear);
    target.setLocalScale({5, 5, 5});
    step(25);
    // Halfway from the captured scale 1 to 2 is 1.5; a start from 5 would give 3.5.
    EXPECT_NEAR(target.localScale().y, 1.5f, 1e-4f);
}

TEST_F(TweenServiceTest, EndsSilentlyWhenTargetDestroyedOrInactive) {
    engine::SceneObject& other = world.createObject("Other");
    auto destroyed = tweens.moveLocal(target, {10, 0, 0}, 1.0f);
    auto pooled = tweens.scaleTo(other, Vec3{3, 2, 1}, 1.0f, Ease::OutBack);
    step(5);
    world.destroy(target);
    other.setActive(false);
    Vec3 scaleAtReturn = other.localScale();
    log.clear();
    // A destroyed object counts as present until the end of its frame.
    step(1);
    EXPECT_TRUE(destroyed.running());
    EXPECT_FALSE(pooled.running());
    step(1);
    EXPECT_FALSE(destroyed.running());
    other.setActive(true);
    // Longer than the whole tween: switching the object back on must not revive it.
    step(60);
    EXPECT_EQ(other.localScale(), scaleAtReturn);
    EXPECT_TRUE(log.texts().empty());
}

TEST_F(TweenServiceTest, StandsStillAtTimeScaleZero) {
    tweens.moveLocal(target, {10, 0, 0}, 0.5f, Ease::Linear);
    step(10);
    engine::Time::setTimeScale(0);
    step(100);
    EXPECT_NEAR(target.localPosition().x, 4.0f, 1e-4f);
    engine::Time::setTimeScale(1);
    // The 10 frames before the standstill and these 15 make up the 0.5 s; the 100 in between count
    // for nothing.
    step(15);
    EXPECT_EQ(target.localPosition(), (Vec3{10, 0, 0}));
}

TEST_F(TweenServiceTest, KillByHandleAndByTarget) {
    auto move = tweens.moveLocal(target, {10, 0, 0}, 1.0f, Ease::Linear);
    tweens.scaleTo(target, 2.0f, 1.0f);
    engine::SceneObject& other = world.createObject("Other");
    auto untouched = tweens.moveLocal(other, {1, 0, 0}, 1.0f);
    step(10);
    move.kill();
    EXPECT_FALSE(move.running());
    // The move killed by its handle no longer counts, so only the scale tween is left to stop.
    EXPECT_EQ(tweens.killAll(target), 1);
    Vec3 p = target.localPosition(), s = target.localScale();
    // Long enough for both killed tweens to have finished: their values must stay where the kill
    // left them, while the other object's move runs to its end.
    step(60);
    EXPECT_EQ(target.localPosition(), p);
    EXPECT_EQ(target.localScale(), s);
    EXPECT_EQ(other.localPosition(), (Vec3{1, 0, 0}));
    EXPECT_FALSE(untouched.running());
}

TEST_F(TweenServiceTest, FadesASpriteWhileItLives) {
    auto& sprite = target.addComponent<engine::SpriteRenderer>();
    auto h = tweens.fadeSprite(sprite, Color{1, 0, 0, 0}, 1.0f);
    step(25);
    EXPECT_NEAR(sprite.color.g, 0.25f, 1e-4f);  // OutQuad at 0.5 gives 0.75 of the way
    EXPECT_NEAR(sprite.color.r, 1.0f, 1e-6f);
    step(25);
    EXPECT_EQ(sprite.color, (Color{1, 0, 0, 0}));
    EXPECT_FALSE(h.running());

    sprite.color = Color{};
    h = tweens.fadeSprite(sprite, Color{0, 0, 0, 0}, 1.0f);
    step(5);
    world.destroy(sprite);
    // Only the component was destroyed, not its object. The first step is the frame in which it
    // still counts as present, and the second ends the fade.
    step(2);
    EXPECT_FALSE(h.running());
}

}  // namespace
