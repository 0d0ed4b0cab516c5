/*
 * Drives the crowd through its start, resizing, formation, loss, win and steering, and checks the
 * stickman count, the log and the shared game state. resizeTo starts a resize whose first effect
 * shows before any step, while the rest of a shrink, the recount and the formation follow in later
 * frames. Many expectations therefore depend on the exact number of steps between calls, at 0.02 s
 * each. Log counts cover the whole test unless the log is cleared, so formations from the setup
 * are included in them.
 */
#include "game/crowd/PlayerManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/present/AnimationController.h"
#include "engine/present/Viewport.h"
#include "engine/ui/TextLabel.h"
#include "game/crowd/StickmanSpawner.h"
#include "support/CrowdFixture.h"

using engine::Input;
using engine::SceneObject;
using engine::Vec3;
using engine::Viewport;
using game::PlayerManager;

namespace {

class PlayerManagerTest : public testing_support::CrowdFixture {
  protected:
    PlayerManagerTest() = default;
    // The time scale is global, and a test that sets it to 0 would otherwise freeze the tests
    // after it.
    ~PlayerManagerTest() override { engine::Time::setTimeScale(1); }

    void expectInOrder(const std::vector<std::string>& texts) {
        EXPECT_TRUE(testing_support::inOrder(log.texts(), texts));
    }
};

TEST_F(PlayerManagerTest, LevelStartsWithTwoStickmenAtTheContainerOrigin) {
    ASSERT_EQ(count(), 2);
    for (SceneObject* s : container().children()) EXPECT_EQ(s->localPosition(), Vec3::zero());
    EXPECT_EQ(crowd->num_player_stickman, 2);
    step();
    EXPECT_EQ(crowd->player_stickman_counter->text, "2");
    expectInOrder({"PlayerManager: DelayedStickmanSpawn başladı",
                   "PlayerManager: ProceduralLevelGenerator bulundu",
                   "PlayerManager: Spawn sonrası stickman sayısı: 2"});
}

TEST(PlayerManagerTables, SteeringBoundNarrowsAsTheCrowdGrows) {
    // Each pair of neighbours marks a limit: the bound changes above 100, 70, 50, 20 and 5. Counts
    // of zero or less take the widest bound.
    const std::pair<int, float> cases[] = {{101, 0.35f}, {100, 0.42f}, {71, 0.42f}, {70, 0.5f},
                                           {51, 0.5f},   {50, 0.6f},   {21, 0.6f},  {20, 0.8f},
                                           {6, 0.8f},    {5, 1.1f},    {0, 1.1f},   {-3, 1.1f}};
    for (auto [n, bound] : cases) EXPECT_EQ(PlayerManager::steeringBound(n), bound) << n;
}

TEST_F(PlayerManagerTest, FormationSpacingFollowsTheCountAndStickmenReachTheirSpots) {
    struct Case {
        int n;
        float spacing;
        const char* line;
    };
    // The spacing changes between 10 and 11 and between 90 and 91, so a crowd of 90 still uses
    // 0.12.
    const Case cases[] = {{10, 0.18f, "PlayerManager: 10- stickman için distance_factor: 0.18"},
                          {11, 0.12f, "PlayerManager: 11-89 stickman için distance_factor: 0.12"},
                          {90, 0.12f, "PlayerManager: 11-89 stickman için distance_factor: 0.12"},
                          {91, 0.095f, "PlayerManager: 90+ stickman için distance_factor: 0.095"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Two cases expect the same line, so the earlier one must not satisfy the later.
        log.clear();
        resizeTo(c.n);
        // Gives the stickmen 0.6 s to travel from the container origin to their spots, which are
        // then compared for the first two and the last.
        step(30);
        ASSERT_EQ(count(), c.n);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(crowd->distance_factor, c.spacing);
        for (int i : {0, 1, c.n - 1})
            EXPECT_EQ(container().child(i)->localPosition(),
                      PlayerManager::formationSpot(i, c.spacing, 1.0f));
    }
    EXPECT_EQ(PlayerManager::formationSpot(0, 0.12f, 1.0f), Vec3::zero());
}

TEST_F(PlayerManagerTest, ShrinkRemovesOneStickmanPerFrameFromTheLast) {
    resizeTo(10);
    step(2);
    // The pointers are kept because removed stickmen drop out of the container, where an index
    // would then miss them.
    std::vector<SceneObject*> before = container().children();
    log.clear();
    resizeTo(7);
    // The first removal happens inside the resize call itself, so 10 is already 9 before any step;
    // the next two steps bring 8 and 7.
    EXPECT_EQ(count(), 9);
    EXPECT_FALSE(before[9]->activeSelf());
    step();
    EXPECT_EQ(count(), 8);
    EXPECT_FALSE(before[8]->activeSelf());
    step();
    EXPECT_EQ(count(), 7);
    // The formation waits for the frame after the last removal, when the count has settled.
    EXPECT_FALSE(log.contains("=== formatStickman Fonksiyonu Başladı ==="));
    step();
    EXPECT_EQ(log.count("=== formatStickman Fonksiyonu Başladı ==="), 1);
    EXPECT_EQ(crowd->num_player_stickman, 7);
    // A shrink that was asked for counts neither as a loss nor as a gain.
    EXPECT_EQ(gameState->GetStickmanLost() + gameState->GetStickmanGained(), 0);
    // Each removed stickman left a blue splash.
    EXPECT_EQ(log.texts(engine::LogLevel::Warning), std::vector<std::string>{});
}

TEST_F(PlayerManagerTest, ResizeToZeroOrBelowRemovesEveryoneAtOnceAndGrowthAddsAtTheOrigin) {
    for (int request : {0, -4}) {
        SCOPED_TRACE(request);
        resizeTo(10);
        step(2);
        // Zero and negative targets skip the removal of one per frame: all ten are gone when the
        // call returns.
        resizeTo(request);
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(crowd->num_player_stickman, 0);
        crowd->gamestate = false;  // keep the empty crowd from losing the level
    }
    resizeTo(15);
    // No step has run since the resize, so this shows that growth is immediate and that newcomers
    // start at the origin, already running, before any formation moves them.
    EXPECT_EQ(count(), 15);
    for (SceneObject* s : container().children()) {
        EXPECT_EQ(s->localPosition(), Vec3::zero());
        EXPECT_TRUE(s->activeSelf());
        EXPECT_TRUE(s->getComponent<engine::AnimationController>()->getBool("run"));
    }
}

TEST_F(PlayerManagerTest, HazardKillDuringAShrinkCancelsALaterRemoval) {
    resizeTo(10);
    step(2);
    // The resize leaves 9 and the kill 8, so only one more removal is needed to reach 7. Had the
    // shrink kept to its three planned removals, it would have ended at 6.
    resizeTo(7);
    container().child(0)->getComponent<game::PlayerStickmanManager>()->destroySelf();
    step(3);
    EXPECT_EQ(count(), 7);
    // One formation belongs to the growth to 10 and one to the shrink; the kill adds none of its
    // own.
    EXPECT_EQ(log.count("=== formatStickman Fonksiyonu Başladı ==="), 2);
    EXPECT_EQ(gameState->GetStickmanLost(), 0);

    // A kill after the last removal, before the recount: one stickman short, one loss.
    resizeTo(5);
    step();
    container().child(0)->getComponent<game::PlayerStickmanManager>()->destroySelf();
    step();
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(gameState->GetStickmanLost(), 1);
}

TEST_F(PlayerManagerTest, ContainerGoneDuringAShrinkEndsTheResizeWithALine) {
    resizeTo(10);
    step(2);
    resizeTo(5);
    // The first removal is done by now and four are still due, so the running sequence meets the
    // missing container in a later frame.
    world.destroy(container());
    step(5);
    EXPECT_TRUE(
        log.contains("PlayerManager: Parent Stickmans null! updateNumberOfPlayerStickman iptal ediliyor."));
    // This single formation comes from the growth to 10; the broken-off shrink does not form up.
    EXPECT_EQ(log.count("=== formatStickman Fonksiyonu Başladı ==="), 1);
}

TEST_F(PlayerManagerTest, GrowthWithoutSpawnerWarnsKeepsTheCountAndReforms) {
    // Only the spawner component goes; the builder object stays.
    world.destroy(*builder->object().getComponent<game::StickmanSpawner>());
    step();
    log.clear();
    resizeTo(6);
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(log.contains("PlayerManager: StickmanSpawner bulunamadı, stickman eklenemiyor!"));
    // The recount finds 2 instead of the 6 requested. The four missing stickmen count as one loss,
    // not four.
    EXPECT_EQ(gameState->GetStickmanLost(), 1);
    EXPECT_TRUE(log.contains("=== formatStickman Fonksiyonu Başladı ==="));
}

TEST_F(PlayerManagerTest, HazardHitsWithinTheWaitGiveOneFormation) {
    log.clear();
    // The hits come 0.4 s apart, at 0, 0.4 and 0.8 s, and the loop ends at 1.2 s.
    for (int hit = 0; hit < 3; ++hit) {
        crowd->startSequence(crowd->formatAfterObstacle());
        step(20);
    }
    // Stops 0.02 s short of 1.5 s after the first hit. The formation is due from that hit; if each
    // hit restarted the wait, it would come only at 2.3 s.
    stepSeconds(1.5 - 1.2 - 0.02);
    EXPECT_FALSE(log.contains("=== formatStickman Fonksiyonu Başladı ==="));
    step(2);
    EXPECT_EQ(log.count("=== formatStickman Fonksiyonu Başladı ==="), 1);
    // Once the formation has run, a new hit starts a wait of its own.
    crowd->startSequence(crowd->formatAfterObstacle());
    stepSeconds(1.6);
    EXPECT_EQ(log.count("=== formatStickman Fonksiyonu Başladı ==="), 2);
}

TEST_F(PlayerManagerTest, LastStickmanLostEndsTheLevelOnceAndClearsAfterRealTime) {
    // A copy of the list, so the references can still be checked after the builder's own list
    // changes; each turns false when its object is destroyed.
    std::vector<engine::Ref<SceneObject>> elements = *builder->elements;
    resizeTo(0);
    log.clear();
    step();
    EXPECT_FALSE(crowd->gamestate);
    expectInOrder({"PlayerManager: checkForLoose - Stickman sayısı: 0, GameState: True",
                   "PlayerManager: CHECKFORLOOSE ÇAĞRILDI - LOSE PANELİ GÖSTERİLİYOR!",
                   "PlayerManager: GamePanelController ile Lose paneli gösterildi!"});
    EXPECT_TRUE(builder->canvas->object().activeSelf());
    EXPECT_FALSE(root().child(0)->activeSelf());
    EXPECT_FALSE(root().child(1)->activeSelf());
    step();
    // The loss is announced in the first step only, though the crowd is still empty in the second.
    EXPECT_EQ(log.countContaining("checkForLoose"), 1);
    // With game time stopped, only real time can bring the clearing about. One step has passed
    // since the loss, so 13 more make 0.28 s with everything still there, and the next one reaches
    // 0.3 s.
    engine::Time::setTimeScale(0);
    step(13);
    for (const auto& e : elements) EXPECT_TRUE(e);
    step();
    for (const auto& e : elements) EXPECT_FALSE(e);
}

TEST_F(PlayerManagerTest, FinishContactWinsOnceAndRemovesTheCrowd) {
    resizeTo(12);
    step();
    SceneObject* finish = world.findWithTag("finish");
    ASSERT_NE(finish, nullptr);
    log.clear();
    // Put the crowd on the line: the contact pass of the next frame reports it.
    root().setPosition(Vec3{0, 0, finish->position().z});
    step();
    expectInOrder({"Won", "=== formatStickman Fonksiyonu Başladı ===",
                   "PlayerManager: FINISH TAG'İNE ÇARPILDI - WIN PANELİ GÖSTERİLİYOR!",
                   "PlayerManager: GamePanelController ile Win paneli gösterildi!"});
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(crowd->gamestate);
    EXPECT_TRUE(builder->canvas->object().activeSelf());
    // A second contact (the crowd passes the line again) completes nothing more. The win's
    // level load has rebuilt the road: the finish line is the new one.
    root().setPosition(Vec3{0, 0, -5});
    step();
    // Looked up again because the pointer from before the win belongs to the old road.
    finish = world.findWithTag("finish");
    ASSERT_NE(finish, nullptr);
    crowd->onContactEnter(*finish->getComponent<engine::Collider>());
    EXPECT_EQ(log.count("Won"), 1);
    // The win empties the crowd too, so the loss check must stay silent once the game state is
    // off.
    EXPECT_FALSE(log.contains("PlayerManager: checkForLoose - Stickman sayısı: 0, GameState: False"));
    // Just past the delay after which the road elements are cleared.
    stepSeconds(0.32);
    EXPECT_TRUE(builder->elements->empty());
}

class SteeringTest : public PlayerManagerTest {
  protected:
    // The starting point of each drag; the tests then move the pointer in x only.
    engine::Vec2 centre() { return {Viewport::width() / 2.0f, Viewport::height() / 3.0f}; }
};

TEST_F(SteeringTest, DragFollowsThePointerWithinTheBound) {
    // The pointer is placed before the press so that the drag starts from here and the first frame
    // sees no movement.
    Input::setMousePosition(centre());
    Input::setMouseButton(true);
    step();
    float x0 = root().position().x;
    // Far to the right: the target is clamped to the bound for a crowd of 2.
    Input::setMousePosition({centre().x + 2000, centre().y});
    step();
    // The share of the remaining way covered in one frame. With a share of 0.1, for example, a
    // crowd at 0 would move to 0.11 on its way to 1.1.
    float t = 0.02f * crowd->player_speed_horizontal;
    EXPECT_NEAR(root().position().x, x0 + (1.1f - x0) * t, 1e-5f);
    // Each frame covers only a part of what is left, so it takes many frames to arrive at the
    // bound within the tolerance.
    step(200);
    EXPECT_NEAR(root().position().x, 1.1f, 1e-5f);
    Input::setMouseButton(false);
    step();
    // After the release the pointer goes back to the centre, and a drag still running would pull
    // the crowd off the bound.
    Input::setMousePosition(centre());
    step(10);
    EXPECT_NEAR(root().position().x, 1.1f, 1e-5f);
}

// Both button changes happen before the step, so a single frame gets the press and the release
// together. The release has to win, or the later pointer move would steer the crowd.
TEST_F(SteeringTest, PressAndReleaseInOneFrameLeaveNoDrag) {
    Input::setMousePosition(centre());
    Input::setMouseButton(true);
    Input::setMouseButton(false);
    step();
    Input::setMousePosition({centre().x + 2000, centre().y});
    step(10);
    EXPECT_EQ(root().position().x, 0.0f);
}

TEST_F(SteeringTest, PressAfterTheEndStartsNoDrag) {
    resizeTo(0);
    step();
    ASSERT_FALSE(crowd->gamestate);
    // The resize left the drag flag on; a release ends that drag first.
    Input::setMouseButton(true);
    Input::setMouseButton(false);
    step();
    // Taken after the release has been handled, so the exact comparison at the end covers only the
    // new press.
    float x = root().position().x;
    Input::setMousePosition(centre());
    Input::setMouseButton(true);
    step();
    Input::setMousePosition({centre().x + 2000, centre().y});
    step(10);
    EXPECT_EQ(root().position().x, x);
}

}  // namespace
