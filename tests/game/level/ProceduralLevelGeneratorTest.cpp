/*
 * Checks what a ProceduralLevelGenerator sets up around the obstacles: the layout computed from
 * the road length, the scene built in the first frame, the start-up checks and the clearing
 * between builds. The start-up runs at the first step after makeBuilder, so tests change fields or
 * stored preferences before that step. Later builds are started with resetGameManager or
 * resetLevel, often after road_scale_draw has been swapped to fix the new length. Destroyed
 * objects disappear with a step, which is why tests step before they count what is left.
 */
#include "game/level/ProceduralLevelGenerator.h"

#include <algorithm>
#include <memory>

#include "engine/core/Time.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/present/FollowCamera.h"
#include "engine/ui/Canvas.h"
#include "support/BuilderFixture.h"
#include "support/TempDir.h"

using engine::Ref;
using engine::SceneObject;
using engine::Template;
using engine::Vec3;
using game::ProceduralLevelGenerator;

namespace {

// A builder with bare tagged templates and its scene references, started in the first frame.
class BuilderTest : public testing_support::BuilderFixture {
  protected:
    // The list holds only the gate template, so placement ends after the first pair and no
    // obstacle joins the element list while a test looks at it.
    ProceduralLevelGenerator& makeBuilder(float roadScale = 1.0f) {
        return BuilderFixture::makeBuilder({gate}, roadScale);
    }
};

// The figures fit a road 32 * scale long: max_range is how many slots of at least 6 fit,
// num_obstacles is 3 less, and the separation is the length over max_range. Scale 1 gives 32 / 6,
// so 5 slots, 2 obstacles and 32 / 5 = 6.4. At 1.124 the length of 35.968 still gives 5, while
// 1.125 makes it 36 and gives 6.
TEST(RoadLayout, SlotsFollowTheRoadLength) {
    struct Case {
        float scale;
        int maxRange, numObstacles;
        float sep, playerZ, gateZ, lastObstacleZ;
    };
    const Case cases[] = {
        {1.0f, 5, 2, 6.4f, -16, -9.6f, 3.2f},
        {1.5f, 8, 5, 6.0f, -24, -18, 12},
        {2.0f, 10, 7, 6.4f, -32, -25.6f, 19.2f},
        {3.0f, 16, 13, 6.0f, -48, -42, 36},
        // Steps of max_range sit at 1.125, 1.3125, 1.5, then every 0.1875.
        {1.124f, 5, 2, 32 * 1.124f / 5, -16 * 1.124f, 0, 0},
        {1.125f, 6, 3, 6.0f, -18, -12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        game::RoadLayout l = ProceduralLevelGenerator::layoutFor(c.scale);
        EXPECT_EQ(l.max_range, c.maxRange);
        EXPECT_EQ(l.num_obstacles, c.numObstacles);
        EXPECT_FLOAT_EQ(l.sep_by_distance, c.sep);
        EXPECT_EQ(l.player_pos, (Vec3{0, 0, c.playerZ}));
        // Zero stands for a figure the row does not give, so it is not compared.
        if (c.gateZ != 0) {
            EXPECT_NEAR(l.player_pos.z + l.sep_by_distance, c.gateZ, 1e-4f);
        }
        if (c.lastObstacleZ != 0) {
            // The last obstacle stands on slot num_obstacles + 1, since slot 1 belongs to the
            // first gate pair: for scale 1, 6.4 * 3 - 16 = 3.2.
            EXPECT_NEAR(l.sep_by_distance * static_cast<float>(l.num_obstacles + 1) + c.scale * -16.0f,
                        c.lastObstacleZ, 1e-4f);
        }
    }
}

class BuildAtScale : public BuilderTest, public testing::WithParamInterface<float> {};

TEST_P(BuildAtScale, PlacesRoadPlayerFinishAndFirstGateOnTheLayout) {
    {
        float scale = GetParam();
        ProceduralLevelGenerator& b = makeBuilder(scale);
        step();
        game::RoadLayout l = ProceduralLevelGenerator::layoutFor(scale);
        EXPECT_EQ(b.road_scale, scale);
        EXPECT_EQ(b.num_obstacles, l.num_obstacles);
        EXPECT_EQ(b.player_pos, l.player_pos);
        EXPECT_EQ(b.max_stickman_possible, 100);
        EXPECT_EQ(b.min_stickman_possible, 80);
        ASSERT_EQ(tagged("Road").size(), 1u);
        EXPECT_EQ(tagged("Road")[0]->localScale(), (Vec3{1, 1, scale}));
        EXPECT_EQ(tagged("Road")[0]->position(), Vec3::zero());
        EXPECT_EQ(tagged("Player")[0]->position(), l.player_pos);
        EXPECT_EQ(tagged("Finish")[0]->position(), (Vec3{0, 0.294f, 16.0f * scale}));
        // The first gate pair stands on slot 1 at once.
        ASSERT_EQ(tagged("gate").size(), 1u);
        EXPECT_EQ(tagged("gate")[0]->position(), (Vec3{0.06f, 1.12f, l.player_pos.z + l.sep_by_distance}));
        EXPECT_EQ(camera->followTarget.get(), tagged("Player")[0]);
        EXPECT_EQ(camera->lookAtTarget.get(), tagged("Player")[0]);
        EXPECT_FALSE(canvas->object().activeSelf());
        ASSERT_TRUE(b.elements);
        // Road, player, finish line and the first gate pair.
        EXPECT_EQ(b.elements->size(), 4u);
    }
}

INSTANTIATE_TEST_SUITE_P(RoadScales, BuildAtScale, testing::Values(1.0f, 1.5f, 2.0f, 3.0f),
                         [](const testing::TestParamInfo<float>& info) {
                             // "Scale1_5" for 1.5: test names allow no dot.
                             std::string name = "Scale" + testing::PrintToString(info.param);
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// Both references are removed before the start-up, but the check stops at the first one missing,
// so the gate goes unreported. The flag is still stored and no build is logged, which shows that
// the check comes ahead of both; the instance is set all the same.
TEST_F(BuilderTest, MissingRoadAndGateReportOnlyTheRoadAndSwitchOff) {
    engine::Preferences::setInt("FromRewardedAd", 1);
    ProceduralLevelGenerator& b = makeBuilder();
    b.road = nullptr;
    b.gate = nullptr;
    step();
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              (std::vector<std::string>{
                  "ProceduralLevelGenerator: Road null! Inspector'da atanmalı.",
                  "ProceduralLevelGenerator: Gerekli component'ler eksik! Script devre dışı bırakılıyor."}));
    EXPECT_FALSE(b.enabled());
    EXPECT_EQ(ProceduralLevelGenerator::instance.get(), &b);
    EXPECT_TRUE(b.elements->empty());
    EXPECT_TRUE(engine::Preferences::hasKey("FromRewardedAd"));
    EXPECT_FALSE(log.contains("ProceduralLevelGenerator: resetGameManager başladı!"));
}

TEST_F(BuilderTest, NoListAtAllFailsTheCheckButAnEmptyOneIsFilledFromResources) {
    ProceduralLevelGenerator& b = makeBuilder();
    b.obstacles.reset();
    step();
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: Obstacles listesi null! Inspector'da atanmalı."));
    EXPECT_FALSE(b.enabled());
}

// Three of the four templates are registered, so the fourth logs a warning and is left out while
// the start-up goes on. The warnings are compared as a whole list, so an extra one or another
// order fails the test.
TEST_F(BuilderTest, EmptyListIsFilledWithTheTemplatesThatLoad) {
    for (const char* name : {"Enemy Area", "Gate Manager", "Obstacle Roller"})
        engine::Resources::add(std::string("Prefabs/") + name, name);
    ProceduralLevelGenerator& b = makeBuilder();
    b.obstacles->clear();
    step();
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: Obstacles listesini boş! Otomatik dolduruluyor..."));
    EXPECT_EQ(
        log.texts(engine::LogLevel::Warning),
        (std::vector<std::string>{
            "GeneratedLevels.json bulunamadı! Procedural generation kullanılacak.",
            "ProceduralLevelGenerator: Obstacles listesini boş! Otomatik dolduruluyor...",
            "ProceduralLevelGenerator: Spikes Area Resources'tan yüklenemedi! Inspector'da atanmalı!"}));
    std::vector<std::string> names;
    for (const auto& t : *b.obstacles) names.push_back(t->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Enemy Area", "Gate Manager", "Obstacle Roller"}));
}

// The flag counts only at exactly 1 and is then deleted; a stored 2 gives a normal start and
// stays. The kind of start has to be announced before the build, and the 50 stickmen after it.
TEST_F(BuilderTest, RewardedFlagIsConsumedOnlyWhenItHoldsOne) {
    struct Case {
        int stored;
        bool rewarded;
    };
    for (Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        // A new world for each case keeps the first builder and its scene out of the second run,
        // so the references are wired by hand here.
        engine::World fresh;
        log.clear();
        engine::Preferences::setInt("FromRewardedAd", c.stored);
        SceneObject& cam = fresh.createObject("Camera");
        auto& b = fresh.createObject("GameManager").addComponent<ProceduralLevelGenerator>();
        b.player = player->root();
        b.finish_line = finish->root();
        b.road = road->root();
        b.gate = gate->root();
        b.obstacles.emplace(1, gate->root());
        b.follow_camera = cam.addComponent<engine::FollowCamera>();
        fresh.step(0.02);
        EXPECT_EQ(b.isFromRewardedAdStart(), c.rewarded);
        EXPECT_EQ(engine::Preferences::hasKey("FromRewardedAd"), !c.rewarded);
        std::vector<std::string> t = log.texts();
        // A text not in the log gets the position t.size(), which is after every line present.
        auto at = [&](const char* text) { return std::find(t.begin(), t.end(), text) - t.begin(); };
        auto build = at("ProceduralLevelGenerator: resetGameManager başladı!");
        if (c.rewarded) {
            EXPECT_LT(at("ProceduralLevelGenerator: Rewarded ad sonrası level yükleniyor!"), build);
            EXPECT_GT(at("ProceduralLevelGenerator: Rewarded ad sonrası 50 stickman ekleniyor..."), build);
            // A missing line would pass the check above at position t.size(); this one rules that
            // out.
            EXPECT_LT(at("ProceduralLevelGenerator: Rewarded ad sonrası 50 stickman ekleniyor..."),
                      static_cast<long>(t.size()));
        } else {
            EXPECT_LT(at("ProceduralLevelGenerator: Normal level başlangıcı!"), build);
            EXPECT_GT(at("ProceduralLevelGenerator: Normal level başlangıcı, 50 stickman eklenmiyor."),
                      build);
        }
    }
}

// Tags decide, compared with case: "gate" and "obstacle" go, while "Gate", "Untagged" and a
// reference to an object already destroyed stay in the list, which leaves 6 of 8.
TEST_F(BuilderTest, ClearStepDropsGatePairsAndObstaclesOnly) {
    ProceduralLevelGenerator& b = makeBuilder();
    step();
    auto make = [&](const char* name, const char* tag) {
        SceneObject& o = world.createObject(name);
        o.setTag(tag);
        return Ref<SceneObject>(o);
    };
    SceneObject& gone = world.createObject("gone");
    Ref<SceneObject> destroyed(gone);
    world.destroy(gone);
    step();
    std::vector<Ref<SceneObject>> list = {make("road", "Road"),
                                          make("player", "Player"),
                                          make("finish", "Finish"),
                                          make("pair", "gate"),
                                          make("roller", "obstacle"),
                                          make("other", "Untagged"),
                                          destroyed,
                                          make("Pair", "Gate")};
    b.elements = list;
    log.clear();
    b.resetGameManager();
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: 8 önceki element temizleniyor..."));
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: roller temizleniyor (Obstacle)"));
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: pair temizleniyor (Obstacle)"));
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: road korunuyor (Player/Road/Finish)"));
    EXPECT_TRUE(
        log.contains("ProceduralLevelGenerator: Önceki obstacle'lar temizlendi! Kalan element sayısı: 6"));
    EXPECT_TRUE(list[3]->destroyPending());
    EXPECT_TRUE(list[4]->destroyPending());
    EXPECT_FALSE(list[7]->destroyPending());
    // The six survivors keep their order, ahead of the new build's elements.
    ASSERT_GE(b.elements->size(), 6u);
    // With entries 3 and 4 gone the later ones move up two places: entry 5 is now at 3, the dead
    // reference at 4 and entry 7 at 5.
    for (std::size_t i : {0u, 1u, 2u, 5u}) EXPECT_EQ((*b.elements)[i < 3 ? i : i - 2], list[i]);
    EXPECT_FALSE((*b.elements)[4]);
    EXPECT_EQ((*b.elements)[5], list[7]);
}

// A player the builder did not make is adopted but not moved, unlike its own player in the next
// test. The start-up and two resets make three builds, so the line is logged 3 times while the
// element list holds the player once.
TEST_F(BuilderTest, PlayerAlreadyInTheSceneIsReusedWhereItStandsAndRecordedOnce) {
    SceneObject& placed = world.createObject("Player");
    placed.setTag("Player");
    placed.setPosition(Vec3{0.5f, 0, 3});
    ProceduralLevelGenerator& b = makeBuilder();
    step();
    b.resetGameManager();
    b.resetGameManager();
    step();
    EXPECT_EQ(std::count(b.elements->begin(), b.elements->end(), Ref<SceneObject>(placed)), 1);
    EXPECT_EQ(tagged("Player").size(), 1u);
    EXPECT_EQ(placed.position(), (Vec3{0.5f, 0, 3}));
    EXPECT_EQ(camera->followTarget.get(), &placed);
    EXPECT_EQ(log.count("ProceduralLevelGenerator: Player zaten var, tekrar oluşturulmuyor!"), 3);
}

// The builder's own player stays the same object and is moved to -16 * 2 = -32 for the new length.
TEST_F(BuilderTest, RepeatedBuildMovesItsOwnPlayerToTheNewStart) {
    ProceduralLevelGenerator& b = makeBuilder(1.0f);
    step();
    ASSERT_EQ(tagged("Player").size(), 1u);
    SceneObject* crowd = tagged("Player")[0];
    EXPECT_EQ(crowd->position().z, -16.0f);
    b.road_scale_draw = [] { return 2.0f; };
    b.resetGameManager();
    step();
    ASSERT_EQ(tagged("Player").size(), 1u);
    EXPECT_EQ(tagged("Player")[0], crowd);
    EXPECT_EQ(crowd->position().z, -32.0f);
    EXPECT_TRUE(log.contains(
        "ProceduralLevelGenerator: Player yeni başlangıç noktasına taşındı: (0.00, 0.00, -32.00)"));
}

// Unlike the player, the road and finish line are made anew. The old two must leave the list as
// well as the scene, or dead references would pile up in elements with each rebuild.
TEST_F(BuilderTest, RepeatedBuildReplacesTheRoadAndFinishLine) {
    ProceduralLevelGenerator& b = makeBuilder(1.0f);
    step();
    b.road_scale_draw = [] { return 2.0f; };
    b.resetGameManager();
    step();
    ASSERT_EQ(tagged("Road").size(), 1u);
    ASSERT_EQ(tagged("Finish").size(), 1u);
    EXPECT_EQ(tagged("Road")[0]->localScale().z, 2.0f);
    EXPECT_EQ(tagged("Finish")[0]->position().z, 32.0f);
    for (const auto& e : *b.elements) EXPECT_TRUE(e);
    EXPECT_EQ(std::count_if(b.elements->begin(), b.elements->end(),
                            [](const auto& e) { return e->compareTag("Road") || e->compareTag("Finish"); }),
              2);
}

// A sequence ends with the object that runs it: the destroyed host's clear never happens, though
// 0.5 s is longer than its wait. The second clear runs with the time scale at 0 and so shows that
// the wait counts real time: everything stands after 0.28 s and is gone after 0.32 s.
TEST_F(BuilderTest, ClearAllWaitsRealTimeAndStopsWithItsHost) {
    ProceduralLevelGenerator& b = makeBuilder();
    step();
    // A copy, since the clear empties the builder's own list.
    std::vector<Ref<SceneObject>> before = *b.elements;
    ASSERT_EQ(before.size(), 4u);

    SceneObject& doomedHost = world.createObject("host");
    auto& host = doomedHost.addComponent<engine::Canvas>();
    host.startSequence(b.disableAll());
    world.destroy(doomedHost);
    stepSeconds(0.5);
    for (const auto& e : before) EXPECT_TRUE(e);

    engine::Time::setTimeScale(0);
    b.startSequence(b.disableAll());
    step(14);
    for (const auto& e : before) EXPECT_TRUE(e);
    step(2);
    for (const auto& e : before) EXPECT_FALSE(e);
    EXPECT_TRUE(b.elements->empty());
    // The time scale is not tied to this world or builder, so a 0 left here could carry over to
    // later tests.
    engine::Time::setTimeScale(1);
}

// disableAll with a list fixes its targets when it is called, not when the sequence starts. The
// road copy added between the two is therefore spared and stays as the only element.
TEST_F(BuilderTest, SetFormClearsOnlyWhatTheListHeldAtItsCreation) {
    ProceduralLevelGenerator& b = makeBuilder();
    step();
    b.elements->erase(b.elements->begin() + 3);  // keep road copy, player, finish line
    std::vector<Ref<SceneObject>> taken = *b.elements;
    engine::Sequence clear = b.disableAll(*b.elements);
    b.instantiateGb(road->root(), Vec3::zero(), engine::Quat::identity());
    Ref<SceneObject> later = b.elements->back();
    b.startSequence(std::move(clear));
    stepSeconds(0.32);
    for (const auto& e : taken) EXPECT_FALSE(e);
    ASSERT_EQ(b.elements->size(), 1u);
    EXPECT_EQ(b.elements->front(), later);
    EXPECT_TRUE(later);
}

// With no player to move, resetLevel logs the warning and carries on with the placement. The 13
// obstacles belong to the new length of 3, 16 slots less 3, so the layout has been computed again.
TEST_F(BuilderTest, ResetLevelWithoutPlayerWarnsAndStillPlaces) {
    ProceduralLevelGenerator& b = makeBuilder();
    step();
    world.destroy(*tagged("Player")[0]);
    step();
    log.clear();
    b.road_scale_draw = [] { return 3.0f; };
    b.resetLevel();
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: Player bulunamadı, pozisyon güncellenemiyor!"));
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: instantiateObstacle başladı!"));
    EXPECT_EQ(b.num_obstacles, 13);
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: resetLevel tamamlandı!"));
}

}  // namespace
