#include <cmath>

#include "content/templates/ObstacleTemplates.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/ui/TextLabel.h"
#include "game/crowd/EnemyManager.h"
#include "game/crowd/PlayerManager.h"
#include "support/CrowdFixture.h"

using engine::SceneObject;
using engine::Vec3;
using game::PlayerManager;

namespace {

TEST(FightTables, ChaseRateRisesAsTheRedStickmanNears) {
    const std::pair<float, float> cases[] = {{0.49f, 2.5f}, {0.5f, 1.5f},   {1.29f, 1.5f},
                                             {1.3f, 0.75f}, {1.99f, 0.75f}, {2.0f, 0.2f}};
    for (auto [d, k] : cases) EXPECT_EQ(PlayerManager::chaseRate(d), k) << d;
}

// The level scene's crowd with an enemy area of the level's template ahead of it.
class FightTest : public testing_support::CrowdFixture {
  protected:
    // An area of exactly `reds` red stickmen (at least 20) two units ahead of the crowd.
    SceneObject& areaAhead(int reds) {
        SceneObject& area = world.copy(*engine::Resources::load(content::kEnemyAreaPath));
        area.setPosition(root().position() + Vec3{0, 0, 2.5f});
        enemies = area.child(2)->getComponent<game::EnemyManager>();
        enemies->initializeEnemyArea(reds + 10, reds + 11);
        return area;
    }
    void run() { crowd->player_speed_vertical = 2.5f; }
    // Steps until `done` holds or `seconds` have passed.
    template <class F>
    void stepUntil(F done, double seconds = 20) {
        for (int i = 0; i < static_cast<int>(seconds / testing_support::kFrame) && !done(); ++i) step();
    }

    void fight(int blue, int red);

    game::EnemyManager* enemies = nullptr;
};

TEST_F(FightTest, EnteringTheZoneSlowsTheCrowdAndStartsTheAttack) {
    resizeTo(30);
    areaAhead(20);
    run();
    stepUntil([&] { return crowd->attack; });
    ASSERT_TRUE(crowd->attack);
    EXPECT_EQ(crowd->player_speed_vertical, 0.4f);
    EXPECT_TRUE(enemies->isAttacking());
    EXPECT_TRUE(log.contains("PlayerManager: EnemyManager component bulundu: True"));
    EXPECT_TRUE(log.contains("EnemyManager: VS savaşı başladı! 20 enemy vs 30 player"));
}

// N crowd stickmen against M red ones, one for one: the crowd wins only with more.
void FightTest::fight(int blue, int red) {
    resizeTo(blue);
    step();
    SceneObject& area = areaAhead(red);
    engine::Ref<SceneObject> areaRef(area);
    run();
    stepUntil([&] { return crowd->attack; });
    ASSERT_TRUE(crowd->attack);
    stepUntil([&] { return !crowd->attack || !crowd->gamestate; });
    if (blue > red) {
        EXPECT_TRUE(crowd->gamestate);
        EXPECT_EQ(count(), blue - red);
        EXPECT_EQ(crowd->player_speed_vertical, 2.5f);
        EXPECT_TRUE(log.contains("EnemyManager: disableEnemyArea başladı!"));
        // The count stands on the frame and hides with it at once, not when the area goes.
        EXPECT_FALSE(area.child(1)->activeSelf());
        EXPECT_FALSE(enemies->enemy_stickman_counter->object().activeInHierarchy());
        stepSeconds(1.2);
        EXPECT_TRUE(areaRef);
        stepSeconds(0.2);
        EXPECT_FALSE(areaRef);
    } else {
        EXPECT_FALSE(crowd->gamestate);
        EXPECT_EQ(count(), 0);
        ASSERT_TRUE(areaRef);
        EXPECT_EQ(area.child(2)->childCount(), red - blue);
        EXPECT_TRUE(enemies->isAttacking());
        EXPECT_FALSE(log.contains("EnemyManager: disableEnemyArea başladı!"));
    }
}

TEST_F(FightTest, MoreStickmenWinAndTheAreaFadesAway) {
    fight(25, 20);
}
TEST_F(FightTest, FewerStickmenLoseTheLevel) {
    fight(15, 20);
}
// The last contact empties the crowd at once; the last red one leaves only at the end of the
// frame, so the crowd finds itself empty while still fighting.
TEST_F(FightTest, EqualNumbersLoseTheLevel) {
    fight(20, 20);
}

TEST_F(FightTest, CrowdRightOverTheGroupCentreTurnsToADefinedFacing) {
    resizeTo(30);
    SceneObject& area = areaAhead(20);
    area.setPosition(root().position());
    step(5);
    ASSERT_TRUE(log.contains("PlayerManager: Attack modu aktif!"));
    for (SceneObject* b : container().children()) {
        const engine::Quat q = b->rotation();
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
        ASSERT_TRUE(b->position().isFinite());
    }
}

TEST_F(FightTest, ZoneWithoutEnemyManagerStartsNoFight) {
    SceneObject& zone = world.createObject("Bare Zone");
    zone.setTag("enemy_zone");
    auto& box = zone.addComponent<engine::BoxCollider>();
    box.trigger = true;
    box.size = {3, 1, 1};
    zone.setPosition(root().position() + Vec3{0, 0.5f, 1});
    run();
    stepSeconds(0.6);
    EXPECT_TRUE(log.contains("PlayerManager: EnemyManager component bulunamadı! VS savaşı başlatılamıyor!"));
    EXPECT_FALSE(crowd->attack);
    EXPECT_EQ(crowd->player_speed_vertical, 2.5f);
}

TEST_F(FightTest, AttackWithoutEnemyEndsFightModeAndSkipsTheFrame) {
    run();
    const Vec3 before = root().position();
    crowd->attack = true;
    step();
    EXPECT_TRUE(log.contains("PlayerManager: Enemy null! Attack modu kapatılıyor."));
    EXPECT_FALSE(crowd->attack);
    EXPECT_EQ(root().position(), before);
    step();
    EXPECT_GT(root().position().z, before.z);
}

}  // namespace
