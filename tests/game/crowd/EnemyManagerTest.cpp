/*
 * Tests the EnemyManager on a small hand-built area: the draw that decides how many red stickmen
 * are made, their spiral layout, the attack and the removal of a beaten area. The fixture supplies
 * the parts that a test combines: a level builder holding the stickman range, an area with its
 * enemy group, and a crowd. The tests fill the area with initializeEnemyArea, then read the
 * group's children, the label, the builder's range and the log. Time moves only when a test steps
 * the world.
 */
#include "game/crowd/EnemyManager.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/present/AnimationController.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/ui/TextLabel.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/WorldFixture.h"

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Runs disableEnemyArea from an object outside the area, since that sequence destroys the area it
// works on.
struct Host : engine::Component {};

// A seed under which the next draw from [min, max) gives `want`.
std::uint32_t seedForDraw(int min, int max, int want) {
    // The loop ends only on a match, so want must lie in [min, max), where max itself is excluded.
    // The matching draw is used up by the test, so the caller has to seed again with the result.
    for (std::uint32_t s = 1;; ++s) {
        engine::Random::seed(s);
        if (engine::Random::range(min, max) == want) return s;
    }
}

class EnemyManagerTest : public testing_support::WorldFixture {
  protected:
    EnemyManagerTest() : redTemplate("Red Stickman") {
        redTemplate.root().setTag("red_stickman");
        // Copies take this controller along; the attack test reads its run flag on one of them.
        redTemplate.root().addComponent<engine::AnimationController>();
    }
    ~EnemyManagerTest() override { engine::Time::setTimeScale(1); }

    void makeBuilder(int min, int max) {
        builder = &world.createObject("GameManager").addComponent<game::ProceduralLevelGenerator>();
        builder->min_stickman_possible = min;
        builder->max_stickman_possible = max;
    }

    // Area root, zone visual, hidden child, enemy group; the count label outside the group.
    // `preset` red stickmen already stand in the group.
    game::EnemyManager& makeArea(int preset = 0) {
        area = &world.createObject("Enemy Area");
        area->setTag("enemy");
        // Puts the group at z = 10, five units short of the crowd that the attack test places at z
        // = 15.
        area->setPosition({0, 0, 10});
        visual = &world.createObject("Zone", area);
        visual->addComponent<engine::AnimationController>();
        visual->addComponent<engine::SpriteRenderer>();
        // The order of creation fixes the child indices: the removal test reaches this object as
        // child 1 of the area.
        world.createObject("Hidden", area);
        group = &world.createObject("Enemies", area);
        group->setTag("enemy_zone");
        // The place (5, 0, 5) is far from the start of the spiral, so a test can tell whether a
        // preset stickman was moved.
        for (int i = 0; i < preset; ++i)
            world.createObject("Preset " + std::to_string(i), group).setLocalPosition({5, 0, 5});
        label = &world.createObject("Count", area).addComponent<engine::WorldTextLabel>();
        auto& enemies = group->addComponent<game::EnemyManager>();
        enemies.enemy_stickman = redTemplate.root();
        // The spiral tests compute with the same two numbers: distance 0.2 x sqrt(i) and angle 0.5
        // x i.
        enemies.distance_factor = 0.2f;
        enemies.radius = 0.5f;
        enemies.enemy_zone_target_color = {1, 0, 0, 0.2f};
        enemies.enemy_stickman_counter = label;
        return enemies;
    }

    // A crowd root: child 0 a visual, child 1 the stickman container with one stickman.
    SceneObject& makeCrowd(const Vec3& at) {
        SceneObject& root = world.createObject("Player");
        root.setPosition(at);
        world.createObject("Visual", &root);
        SceneObject& container = world.createObject("Stickmans", &root);
        world.createObject("Stickman", &container);
        return root;
    }

    engine::Template redTemplate;
    game::ProceduralLevelGenerator* builder = nullptr;
    // These four point into the area made last. Once a test has destroyed it they dangle until
    // makeArea runs again.
    SceneObject* area = nullptr;
    SceneObject* visual = nullptr;
    SceneObject* group = nullptr;
    engine::TextLabel* label = nullptr;
};

// A draw of 95 makes 85 and moves the range 80 to 100 down to -5 to 15. A draw of 5 would give -5,
// so the floor of 20 applies and 5 to 21 becomes -15 to 1.
TEST_F(EnemyManagerTest, CountFromTheDrawLowersTheBuilderRange) {
    struct Case {
        int min, max, draw, made, minAfter, maxAfter;
    };
    // r - 10, at least 20; the range falls by the count with no floor.
    for (const Case& c : {Case{80, 100, 95, 85, -5, 15}, Case{80, 100, 80, 70, 10, 30},
                          Case{5, 21, 20, 20, -15, 1}, Case{5, 21, 5, 20, -15, 1}}) {
        SCOPED_TRACE(c.draw);
        makeBuilder(c.min, c.max);
        game::EnemyManager& enemies = makeArea();
        // Seeding comes last before the call, so that the chosen number is the first one drawn.
        engine::Random::seed(seedForDraw(c.min, c.max, c.draw));
        enemies.initializeEnemyArea(c.min, c.max);
        EXPECT_EQ(group->childCount(), c.made);
        EXPECT_EQ(enemies.numEnemyStickman(), c.made);
        EXPECT_EQ(label->text, std::to_string(c.made));
        EXPECT_EQ(builder->min_stickman_possible, c.minAfter);
        EXPECT_EQ(builder->max_stickman_possible, c.maxAfter);
        EXPECT_TRUE(
            log.contains("EnemyManager: " + std::to_string(c.made) + " enemy stickman spawn edilecek"));
        // Both objects go, and a frame passes, before the next case, so that its manager meets
        // only its own builder.
        world.destroy(*area);
        world.destroy(builder->object());
        step();
    }
}

// A range one wide fixes the draw without a seed: 1010 gives exactly 1000 and no warning, 1011
// gives 1001 and is cut. INT_MAX at both ends is an empty range that yields its lower end, and
// 2147483647 - 10 = 2147483637.
TEST_F(EnemyManagerTest, OneAreaMakesAtMostAThousandRedStickmen) {
    struct Case {
        int min, max, made;
        const char* warning;
    };
    const Case cases[] = {
        {1010, 1011, 1000, nullptr},
        {1011, 1012, 1000, "EnemyManager: 1001 enemy stickman çok fazla, 1000 ile sınırlandı"},
        {INT_MAX, INT_MAX, 1000, "EnemyManager: 2147483637 enemy stickman çok fazla, 1000 ile sınırlandı"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min);
        makeBuilder(2000, 2000);
        game::EnemyManager& enemies = makeArea();
        // The warnings are compared as a complete list, so lines from earlier must go.
        log.clear();
        enemies.initializeEnemyArea(c.min, c.max);
        EXPECT_EQ(group->childCount(), c.made);
        EXPECT_EQ(builder->max_stickman_possible, 2000 - c.made);
        EXPECT_EQ(log.texts(engine::LogLevel::Warning),
                  c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
        EXPECT_TRUE(
            log.contains("EnemyManager: " + std::to_string(c.made) + " enemy stickman spawn edilecek"));
        world.destroy(*area);
        world.destroy(builder->object());
        step();
    }
}

TEST_F(EnemyManagerTest, EmptyOrReversedRangeDrawsItsLowerEnd) {
    makeBuilder(0, 0);
    game::EnemyManager& enemies = makeArea();
    // The draw is 45, so 45 - 10 = 35 stickmen are made and the builder's 0 falls to -35.
    enemies.initializeEnemyArea(45, 30);
    EXPECT_EQ(group->childCount(), 35);
    EXPECT_EQ(builder->max_stickman_possible, -35);
}

TEST_F(EnemyManagerTest, RangeAtTheEdgeOfIntSaturates) {
    makeBuilder(std::numeric_limits<int>::min() + 5, 40);
    game::EnemyManager& enemies = makeArea();
    // The draw is 30, so 20 are made. The lower end would pass the smallest int by 15 and stops
    // there, while the upper end falls normally from 40 to 20.
    enemies.initializeEnemyArea(30, 31);
    EXPECT_EQ(builder->min_stickman_possible, std::numeric_limits<int>::min());
    EXPECT_EQ(builder->max_stickman_possible, 20);
}

TEST_F(EnemyManagerTest, RedStickmenStandOnASpiralFacingTheCrowd) {
    makeBuilder(5, 21);
    makeArea().initializeEnemyArea(5, 21);
    ASSERT_EQ(group->childCount(), 20);
    EXPECT_EQ(group->child(0)->localPosition(), Vec3::zero());
    // For i = 1 the distance is 0.2 and the angle 0.5 radians; 19 is the last of the 20.
    for (int i : {1, 7, 19}) {
        float d = 0.2f * std::sqrt(static_cast<float>(i));
        Vec3 p = group->child(i)->localPosition();
        EXPECT_FLOAT_EQ(p.x, d * std::cos(0.5f * i));
        EXPECT_FLOAT_EQ(p.z, d * std::sin(0.5f * i));
        EXPECT_EQ(p.y, 0.0f);
    }
    // (0, 180, 0, 1) normalised: 0.64 degrees short of a half turn about the up axis.
    Quat q = group->child(3)->rotation();
    // The half angle has the tangent 180 / 1, so the whole angle is 2 x atan(180), about 179.36
    // degrees.
    EXPECT_NEAR(Quat::angle(Quat::identity(), q), 179.36f, 0.01f);
    EXPECT_NEAR((q * Vec3::forward()).z, -1.0f, 1e-3f);
    EXPECT_EQ(group->child(3)->tag(), "red_stickman");
}

TEST_F(EnemyManagerTest, RedStickmenAlreadyInTheGroupCount) {
    makeBuilder(5, 21);
    makeArea(2).initializeEnemyArea(5, 21);
    EXPECT_EQ(group->childCount(), 22);
    EXPECT_EQ(label->text, "22");
    // Child 0, the template's own, keeps its place; child 1 joins the spiral.
    EXPECT_EQ(group->child(0)->name(), "Preset 0");
    EXPECT_EQ(group->child(0)->localPosition(), (Vec3{5, 0, 5}));
    // Index 1 gives 0.2 x cos(0.5), about 0.18, in place of the preset 5.
    EXPECT_FLOAT_EQ(group->child(1)->localPosition().x, 0.2f * std::cos(0.5f));
}

// Without a builder the error is logged but the 20 stickmen are still made. Without a template
// both calls log and add nothing.
TEST_F(EnemyManagerTest, MissingTemplateOrBuilderIsLogged) {
    game::EnemyManager& enemies = makeArea();
    enemies.initializeEnemyArea(5, 21);
    EXPECT_TRUE(log.contains("EnemyManager: ProceduralLevelGenerator bulunamadı!"));
    EXPECT_EQ(group->childCount(), 20);

    enemies.enemy_stickman = nullptr;
    enemies.initializeEnemyArea(5, 21);
    enemies.SpawnEnemy();
    EXPECT_EQ(log.count("EnemyManager: enemy_stickman template null! Inspector'da atanmalı!"), 2);
    EXPECT_EQ(group->childCount(), 20);
}

TEST_F(EnemyManagerTest, AttackDrawsTheRedStickmenTowardsTheFirstCrowdStickman) {
    makeBuilder(5, 21);
    game::EnemyManager& enemies = makeArea();
    enemies.initializeEnemyArea(5, 21);
    SceneObject& crowd = makeCrowd({0, 0, 15});
    step();
    enemies.startAttack(crowd);
    EXPECT_TRUE(log.contains("EnemyManager: VS savaşı başladı! 20 enemy vs 1 player"));
    EXPECT_TRUE(group->child(5)->getComponent<engine::AnimationController>()->getBool("run"));

    Vec3 before = group->child(0)->position();
    step();
    // 5 units away: the slow rate, 1 x frame time of the gap.
    Vec3 after = group->child(0)->position();
    // The gap is 15 - 10 = 5 and a frame is 0.02 s, so the stickman moves 0.1.
    EXPECT_NEAR(after.z, before.z + (15 - before.z) * 0.02f, 1e-4f);
    // The crowd lies along +z, the identity facing. One frame closes 0.06 of the angle, from
    // 179.36 to about 168.6 degrees.
    EXPECT_NEAR(Quat::angle(Quat::identity(), group->child(0)->rotation()), 179.36f * 0.94f, 0.05f);
}

TEST_F(EnemyManagerTest, CrowdOverTheGroupCentreGivesADefinedFacing) {
    makeBuilder(5, 21);
    game::EnemyManager& enemies = makeArea();
    enemies.initializeEnemyArea(5, 21);
    // With the crowd exactly on the centre the direction to it has no length, and a facing
    // computed from that could become NaN. The loop below therefore checks each component.
    SceneObject& crowd = makeCrowd(group->position());
    crowd.child(1)->child(0)->setPosition(group->position());
    enemies.startAttack(crowd);
    step(3);
    for (int i = 0; i < group->childCount(); ++i) {
        Quat q = group->child(i)->rotation();
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
        ASSERT_TRUE(group->child(i)->position().isFinite());
    }
}

TEST_F(EnemyManagerTest, BeatenAreaIsRemovedAfterRealTimeEvenWhenPaused) {
    game::EnemyManager& enemies = makeArea();
    enemies.initializeEnemyArea(5, 21);
    Host& host = world.createObject("Crowd").addComponent<Host>();
    step();
    // The Ref turns false when the area is destroyed, which the raw pointer could not show.
    engine::Ref<SceneObject> areaRef(area);
    engine::Time::setTimeScale(0);
    host.startSequence(enemies.disableEnemyArea());
    // Starting the sequence runs it up to its first wait, so these changes show before any step.
    EXPECT_FALSE(area->child(1)->activeSelf());
    EXPECT_FALSE(visual->getComponent<engine::AnimationController>()->enabled());
    step(60);  // 1.2 s of real time
    ASSERT_TRUE(areaRef);
    // The fade and the shrink run on game time and stand still.
    EXPECT_EQ(visual->localScale(), Vec3::one());
    EXPECT_EQ(visual->getComponent<engine::SpriteRenderer>()->color, (engine::Color{1, 1, 1, 1}));
    // The area still stands after 1.2 s and is gone by 1.4 s.
    step(10);
    EXPECT_FALSE(areaRef);
    EXPECT_TRUE(log.contains("EnemyManager: disableEnemyArea tamamlandı!"));
}

TEST_F(EnemyManagerTest, AreaDestroyedDuringTheFadeEndsTheSequenceQuietly) {
    game::EnemyManager& enemies = makeArea();
    enemies.initializeEnemyArea(5, 21);
    Host& host = world.createObject("Crowd").addComponent<Host>();
    host.startSequence(enemies.disableEnemyArea());
    step(10);
    world.destroy(*area);
    // Together with the 10 frames before, this is 1.8 s, past the time by which an undisturbed
    // removal has finished. The sequence lives on the host, so it has to notice by itself that the
    // area is gone.
    step(80);
    EXPECT_FALSE(log.contains("EnemyManager: disableEnemyArea tamamlandı!"));
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

}  // namespace
