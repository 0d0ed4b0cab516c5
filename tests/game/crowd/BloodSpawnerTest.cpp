/*
 * Runs a BloodSpawner in a stepped world and checks its two effect pools from outside, by counting
 * the scene objects that carry each template's name. The fixture builds both templates and a wired
 * spawner; the tests then request effects, step frames and compare the objects found with the
 * spawner's own counts. The last test builds a second spawner with one template left out and reads
 * the log instead.
 */
#include "game/crowd/BloodSpawner.h"

#include <memory>

#include "engine/core/Time.h"
#include "game/crowd/Blood.h"
#include "support/WorldFixture.h"

using engine::Vec3;
using game::Blood;
using game::BloodSpawner;

namespace {

class BloodSpawnerTest : public testing_support::WorldFixture {
  protected:
    BloodSpawnerTest() {
        redBlue.root().addComponent<Blood>();
        blue.root().addComponent<Blood>();
        engine::SceneObject& gm = world.createObject("GameManager");
        // Settings go in before the creation step, as a scene build does.
        gm.setActive(false);
        spawner = &gm.addComponent<BloodSpawner>();
        spawner->blood_red_blue = *redBlue.root().getComponent<Blood>();
        spawner->blood_blue = *blue.root().getComponent<Blood>();
        // Switching the object on runs the creation step at once: the first test finds both pools
        // full before any frame is stepped.
        gm.setActive(true);
    }
    // The time scale is static state, so the paused test must not leave 0 behind for the tests
    // after it.
    ~BloodSpawnerTest() override { engine::Time::setTimeScale(1); }

    // Leaves out effects that rest in a pool, because those are inactive.
    int liveEffects(const char* name) {
        int n = 0;
        for (const auto& o : world.objects())
            if (o->name() == name && o->activeInHierarchy()) ++n;
        return n;
    }
    // Counts resting effects too, which shows whether a request took one from the pool or made a
    // new object.
    int madeEffects(const char* name) {
        int n = 0;
        for (const auto& o : world.objects())
            if (o->name() == name) ++n;
        return n;
    }

    engine::Template redBlue{"Red Blue Blood"};
    engine::Template blue{"Blue Blood"};
    BloodSpawner* spawner = nullptr;
};

TEST_F(BloodSpawnerTest, SetUpMakesBothPoolsInAdvanceWithNothingLive) {
    EXPECT_EQ(spawner->pool_red_blue->heldCount(), 35);
    EXPECT_EQ(spawner->pool_blue->heldCount(), 20);
    EXPECT_EQ(liveEffects("Red Blue Blood") + liveEffects("Blue Blood"), 0);
    stepSeconds(2);
    EXPECT_EQ(spawner->activeRedBlueCount(), 0);
    EXPECT_EQ(spawner->activeBlueCount(), 0);
    EXPECT_EQ(spawner->pool_red_blue->heldCount(), 35);
    EXPECT_EQ(log.texts(engine::LogLevel::Error), std::vector<std::string>{});
}

// Of 25 blue requests 21 show and 4 show nothing. Of 40 red-blue requests 31 show, which is still
// within the 35 made in advance, so no object is added.
TEST_F(BloodSpawnerTest, BurstsShowOneMoreThanTheCap) {
    struct Case {
        bool redBlue;
        int requests, shown, made;
    };
    for (Case c : {Case{false, 25, 21, 21}, Case{true, 40, 31, 35}}) {
        SCOPED_TRACE(c.redBlue);
        const char* name = c.redBlue ? "Red Blue Blood" : "Blue Blood";
        // No frame is stepped between requests, so no effect can return and free a place.
        for (int i = 0; i < c.requests; ++i) {
            if (c.redBlue)
                spawner->getRedBlueBlood(Vec3{1, 0.4f, 2});
            else
                spawner->getBlueBlood(Vec3{1, 0.4f, 2});
        }
        EXPECT_EQ(liveEffects(name), c.shown);
        EXPECT_EQ(c.redBlue ? spawner->activeRedBlueCount() : spawner->activeBlueCount(), c.shown);
        // Only 20 blue effects are made in advance: the 21st is made on the spot.
        EXPECT_EQ(madeEffects(name), c.made);
    }
}

TEST_F(BloodSpawnerTest, EffectShowsAtThePointAndReturnsAfterRealTimeEvenWhenPaused) {
    engine::Time::setTimeScale(0);
    spawner->getBlueBlood(Vec3{0.25f, 0.4f, -3});
    engine::SceneObject* shown = nullptr;
    for (const auto& o : world.objects())
        if (o->name() == "Blue Blood" && o->activeInHierarchy()) shown = o.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->position(), (Vec3{0.25f, 0.4f, -3}));
    EXPECT_EQ(shown->rotation(), engine::Quat::identity());
    // At 0.02 s a frame, 74 steps are 1.48 s and the two below make 1.52 s, so the return is
    // pinned between those times.
    step(74);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(spawner->activeBlueCount(), 1);
    step(2);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(spawner->activeBlueCount(), 0);
    EXPECT_EQ(spawner->pool_blue->heldCount(), 20);
}

// Only the blue template is set, yet both requests report a null pool: one missing template leaves
// the component without either.
TEST_F(BloodSpawnerTest, MissingTemplateSwitchesOffAndEveryRequestReportsThePool) {
    engine::SceneObject& gm = world.createObject("Other");
    gm.setActive(false);
    auto& broken = gm.addComponent<BloodSpawner>();
    broken.blood_blue = *blue.root().getComponent<Blood>();
    gm.setActive(true);
    EXPECT_FALSE(broken.enabled());
    EXPECT_TRUE(log.contains("BloodSpawner: Gerekli component'ler eksik! Script devre dışı bırakılıyor."));
    broken.getRedBlueBlood(Vec3::zero());
    broken.getBlueBlood(Vec3::zero());
    EXPECT_TRUE(log.contains("BloodSpawner: Pool Red Blue null! getRedBlueBlood iptal ediliyor."));
    EXPECT_TRUE(log.contains("BloodSpawner: Pool Blue null! getBlueBlood iptal ediliyor."));
}

}  // namespace
