/*
 * Checks how a ProceduralLevelGenerator fills the slots of a road over time, using bare templates
 * whose exact names choose the placement branch. A test hands some templates to makeBuilder, and
 * stepping the world runs the start-up and then the placement sequence. The first frame puts a
 * gate pair on slot 1, the second handles slot 2, and further attempts follow at 0.3 s intervals.
 * Results are read back from tagged objects, the builder's public fields and the log. Tests that
 * build in a loop destroy the builder and its obstacles between rounds, because the rounds share
 * one world.
 */
#include <algorithm>
#include <memory>

#include "engine/core/Time.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/present/FollowCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/crowd/EnemyManager.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/BuilderFixture.h"
#include "support/TempDir.h"

using engine::Quat;
using engine::SceneObject;
using engine::Template;
using engine::Vec3;
using game::ProceduralLevelGenerator;

namespace {

// An empty component that only lends its object as host for a sequence, so that clearing can run
// from somewhere other than the builder.
struct Host : engine::Component {};

// Slot positions come out of single-precision sums, a unit in the last place off the decimal
// figures.
void expectAt(const Vec3& actual, const Vec3& want) {
    EXPECT_FLOAT_EQ(actual.x, want.x);
    EXPECT_FLOAT_EQ(actual.y, want.y);
    EXPECT_FLOAT_EQ(actual.z, want.z);
}

// A builder over bare obstacle templates named as the placement knows them, started in the
// first frame with a road of length 1 (2 obstacles, slots of 6.4).
class ObstaclePlacementTest : public testing_support::BuilderFixture {
  protected:
    ObstaclePlacementTest() {
        roller = bare("Obstacle Roller", "obstacle");
        roller->root().setLocalRotation(Quat::euler(0, 0, 90));
        spikes = bare("Spikes Area", "spikes");
        red = bare("Red Stickman", "red_stickman");
        enemyArea = bare("Enemy Area", "enemy");
        // The order counts: Enemies has to be the third child, since child(2) gets the
        // EnemyManager below and is where a test counts the spawned enemies.
        for (const char* name : {"Zone", "Hidden", "Enemies"})
            enemyArea->createObject(name, &enemyArea->root());
        auto& enemies = enemyArea->root().child(2)->addComponent<game::EnemyManager>();
        enemies.enemy_stickman = red->root();
    }

    std::shared_ptr<Template> roller, spikes, red, enemyArea;
};

// On a road of length 1, slot k lies at z = -16 + 6.4 * k: the first gate pair on slot 1 at -9.6,
// the roller on slot 2 at -3.2, the second gate pair on slot 3 at 3.2.
TEST_F(ObstaclePlacementTest, GatePairAtOnceThenOneObstacleAFrameLaterThenEvery0_3Seconds) {
    ProceduralLevelGenerator& b = makeBuilder({gate, roller});
    step();
    ASSERT_EQ(tagged("gate").size(), 1u);
    expectAt(tagged("gate")[0]->position(), Vec3{0.06f, 1.12f, -9.6f});
    EXPECT_EQ(tagged("gate")[0]->rotation(), Quat::identity());
    EXPECT_TRUE(tagged("obstacle").empty());
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: instantiateObstacle - available_objects count: 1"));

    // The first draw skips the gate pair's template, so the roller goes first, on slot 2.
    step();
    ASSERT_EQ(tagged("obstacle").size(), 1u);
    EXPECT_FLOAT_EQ(tagged("obstacle")[0]->position().z, -3.2f);
    EXPECT_TRUE(
        log.contains("ProceduralLevelGenerator: Obstacle Roller - max_stickman_possible > 80, SONRA: 98"));
    EXPECT_EQ(b.max_stickman_possible, 98);
    EXPECT_EQ(b.min_stickman_possible, 79);

    step(14);  // 0.28 s after the first obstacle
    EXPECT_EQ(tagged("gate").size(), 1u);
    // With the 14 frames before it this makes 0.32 s, so the check does not hang on rounding at
    // exactly 0.3 s.
    step(2);
    ASSERT_EQ(tagged("gate").size(), 2u);
    expectAt(tagged("gate")[1]->position(), Vec3{0.06f, 1.12f, 3.2f});
    // The last slot is filled, yet the sequence still counts as running: its closing line comes
    // only after one more wait.
    EXPECT_FALSE(log.contains("ProceduralLevelGenerator: instantiateObstacle - For döngüsü tamamlandı!"));
    EXPECT_EQ(b.runningPlacements(), 1);
    stepSeconds(0.3);
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: instantiateObstacle - For döngüsü tamamlandı!"));
    EXPECT_EQ(b.runningPlacements(), 0);
}

// Repeats the builder's draws in their order, one for the template and one for the side, then
// seeds again so that the builder meets the same two. Another draw ahead of the side would make
// the expected x wrong for some seeds.
TEST_F(ObstaclePlacementTest, RollerSideFollowsTheDrawAfterTheRangeIsLowered) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        engine::Random::seed(seed);
        engine::Random::range(0, 1);  // the pick among one candidate
        const int r = engine::Random::range(0, 2);
        engine::Random::seed(seed);
        ProceduralLevelGenerator& b = makeBuilder({roller});
        step(2);
        ASSERT_EQ(tagged("obstacle").size(), 1u);
        SceneObject& placed = *tagged("obstacle")[0];
        SCOPED_TRACE(r);
        expectAt(placed.position(), Vec3{r == 0 ? 0.6f : -0.6f, 0.5f, -3.2f});
        EXPECT_LT(Quat::angle(placed.rotation(), roller->root().localRotation()), 0.01f);
        // The placed roller has to be gone before the next seed, or two obstacles would be found;
        // the step lets the destruction take effect.
        world.destroy(b.object());
        for (SceneObject* o : world.findAllWithTag("obstacle")) world.destroy(*o);
        step();
    }
}

// The tier is chosen by the upper bound as it stands before the subtraction. At 81 the roller
// takes only 2 and logs the > 80 line, though the result is 79; at 80 it takes 3. Spikes take 3
// and 1 off the two bounds at 51, but 5 and 2 at 50.
TEST_F(ObstaclePlacementTest, HazardsLowerTheRangeByTierJudgedBeforeTheChange) {
    struct Row {
        bool spikes;
        int max, wantMax, wantMin;
        const char* line;
    };
    const Row rows[] = {
        {false, 81, 79, 59,
         "ProceduralLevelGenerator: Obstacle Roller - max_stickman_possible > 80, SONRA: 79"},
        {false, 80, 77, 59,
         "ProceduralLevelGenerator: Obstacle Roller - max_stickman_possible > 50, SONRA: 77"},
        {true, 51, 48, 59, "ProceduralLevelGenerator: Spikes Area - max_stickman_possible > 50, SONRA: 48"},
        {true, 50, 45, 58, "ProceduralLevelGenerator: Spikes Area - max_stickman_possible <= 50, SONRA: 45"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        ProceduralLevelGenerator& b = makeBuilder({row.spikes ? spikes : roller});
        // The start-up in this frame sets the range itself, so the row's values can go in only
        // after it and before the obstacle of the next frame.
        step();
        b.max_stickman_possible = row.max;
        b.min_stickman_possible = 60;
        step();
        EXPECT_EQ(b.max_stickman_possible, row.wantMax);
        EXPECT_EQ(b.min_stickman_possible, row.wantMin);
        EXPECT_TRUE(log.contains(row.line));
        if (row.spikes) {
            ASSERT_EQ(tagged("spikes").size(), 1u);
            EXPECT_EQ(std::abs(tagged("spikes")[0]->position().x), 1.0f);
            EXPECT_EQ(tagged("spikes")[0]->position().y, 0.0f);
        }
        world.destroy(b.object());
        for (const char* tag : {"obstacle", "spikes", "gate"})
            for (SceneObject* o : world.findAllWithTag(tag)) world.destroy(*o);
        step();
    }
}

TEST_F(ObstaclePlacementTest, EnemyAreaOnlyWhileTheUpperBoundIsAbove20) {
    ProceduralLevelGenerator& b = makeBuilder({enemyArea});
    step();
    b.max_stickman_possible = 20;
    b.min_stickman_possible = 5;
    step();
    EXPECT_TRUE(
        log.contains("ProceduralLevelGenerator: Enemy Area bulundu ama max_stickman_possible (20) <= 20, "
                     "spawn edilmiyor!"));
    EXPECT_TRUE(tagged("enemy").empty());
    // Nothing placed: the same slot is tried again 0.3 s later.
    b.max_stickman_possible = 21;
    stepSeconds(0.32);
    ASSERT_EQ(tagged("enemy").size(), 1u);
    SceneObject& area = *tagged("enemy")[0];
    expectAt(area.position(), Vec3{0, 0, -3.2f});
    // The 20 spawned enemies come off both bounds, 21 to 1 and 5 to -15, so the lower bound is not
    // held at zero.
    EXPECT_EQ(area.child(2)->childCount(), 20);
    EXPECT_EQ(b.max_stickman_possible, 1);
    EXPECT_EQ(b.min_stickman_possible, -15);
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: instantiateObstacle - Obstacle spawn edildi, i: 1"));
    EXPECT_NE(
        std::find_if(b.elements->begin(), b.elements->end(), [&](const auto& e) { return e.get() == &area; }),
        b.elements->end());
}

// The first draw leaves out the template of the pair just placed, so nothing remains to choose
// from. The loop breaks, but its closing line is still logged.
TEST_F(ObstaclePlacementTest, ListHoldingOnlyTheGateTemplateEndsAfterTheFirstPair) {
    makeBuilder({gate});
    step(2);
    EXPECT_EQ(tagged("gate").size(), 1u);
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: Available objects listesi boş! Döngü kırılıyor."));
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: instantiateObstacle - For döngüsü tamamlandı!"));
}

// Names are matched with case, so this one fits no branch: the range stays as it was and the draw
// is repeated after the 0.3 s wait.
TEST_F(ObstaclePlacementTest, NameDifferingInCasePlacesNothingAndDrawsAgain) {
    auto odd = bare("spikes area", "spikes");
    ProceduralLevelGenerator& b = makeBuilder({odd});
    step(2);
    EXPECT_EQ(log.count("ProceduralLevelGenerator: Hiçbir koşul sağlanmadı: spikes area"), 1);
    stepSeconds(0.32);
    EXPECT_EQ(log.count("ProceduralLevelGenerator: Hiçbir koşul sağlanmadı: spikes area"), 2);
    EXPECT_TRUE(tagged("spikes").empty());
    EXPECT_EQ(b.max_stickman_possible, 100);
}

// The copy lacks the third child that would hold the EnemyManager. It still stands in the scene
// and in elements, but with no enemies to count the range keeps its starting values.
TEST_F(ObstaclePlacementTest, EnemyAreaCopyWithTwoChildrenIsRecordedWithoutTouchingTheRange) {
    auto shortArea = bare("Enemy Area", "enemy");
    shortArea->createObject("Zone", &shortArea->root());
    shortArea->createObject("Hidden", &shortArea->root());
    ProceduralLevelGenerator& b = makeBuilder({shortArea});
    step(2);
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: EnemyManager child bulunamadı! Child count: 2"));
    ASSERT_EQ(tagged("enemy").size(), 1u);
    EXPECT_EQ(b.elements->back().get(), tagged("enemy")[0]);
    EXPECT_EQ(b.max_stickman_possible, 100);
    EXPECT_EQ(b.min_stickman_possible, 80);
}

TEST_F(ObstaclePlacementTest, MissingEnemyAreaTemplateIsRefusedAndNothingRecorded) {
    ProceduralLevelGenerator& b = makeBuilder({roller});
    step(2);
    std::size_t before = b.elements->size();
    log.clear();
    b.instantiateEnemy({}, Vec3{0, 0, 10}, Quat{});
    EXPECT_EQ(log.texts(), std::vector<std::string>{"ProceduralLevelGenerator: instantiateEnemy - Enemy Area "
                                                    "şablonu null! İşlem iptal ediliyor."});
    EXPECT_EQ(b.elements->size(), before);
    EXPECT_TRUE(tagged("enemy").empty());
}

// A road of length 3 has 13 obstacles at 0.3 s intervals, nearly 4 s in all, so the first sequence
// is still busy after 1 s. The rebuild has to stop it, or two sequences would place onto the new
// road and both would log the closing line.
TEST_F(ObstaclePlacementTest, RebuildStopsTheEarlierPlacement) {
    ProceduralLevelGenerator& b = makeBuilder({roller, spikes}, 3.0f);
    step();
    stepSeconds(1.0);
    EXPECT_EQ(b.runningPlacements(), 1);
    b.road_scale_draw = [] { return 1.0f; };
    b.resetGameManager();
    EXPECT_EQ(b.runningPlacements(), 1);
    stepSeconds(2.0);
    // Only the new road's two obstacles stand; the earlier sequence placed nothing more.
    EXPECT_EQ(tagged("obstacle").size() + tagged("spikes").size(), 2u);
    EXPECT_EQ(log.count("ProceduralLevelGenerator: instantiateObstacle - For döngüsü tamamlandı!"), 1);
    EXPECT_EQ(b.runningPlacements(), 0);
}

// The clear waits 0.3 s before it acts. A placement left running would add obstacles to the list
// just emptied; the 2 s at the end cover several of its waits, on a road long enough to keep it
// busy.
TEST_F(ObstaclePlacementTest, ClearAllStopsTheRunningPlacementBeforeClearing) {
    ProceduralLevelGenerator& b = makeBuilder({roller, spikes}, 3.0f);
    Host& crowd = world.createObject("Crowd").addComponent<Host>();
    step(2);
    crowd.startSequence(b.disableAll());
    stepSeconds(0.32);
    EXPECT_EQ(b.runningPlacements(), 0);
    EXPECT_TRUE(b.elements->empty());
    stepSeconds(2.0);
    // Nothing is placed onto the cleared scene.
    EXPECT_TRUE(b.elements->empty());
    EXPECT_TRUE(tagged("obstacle").empty());
    EXPECT_TRUE(tagged("spikes").empty());
}

}  // namespace
