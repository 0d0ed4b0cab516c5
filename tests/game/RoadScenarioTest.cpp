// A seeded level played headless from the game's content, hands off: the first gate pair adds
// to the crowd, an enemy area is fought and beaten, a roller takes stickmen, a second gate pair
// multiplies by one, and the crowd reaches the finish line.
#include <algorithm>

#include "game/crowd/PlayerManager.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/LevelSceneFixture.h"

using game::PlayerManager;
using game::ProceduralLevelGenerator;

namespace {

class RoadScenario : public testing_support::LevelSceneFixture {
  protected:
    RoadScenario() {
        engine::Random::seed(47);
        loadLevelScene();
        ProceduralLevelGenerator::instance->road_scale_draw = [] { return 1.5f; };
    }
};

TEST_F(RoadScenario, GatesFightAndRollerOnTheWayToTheFinish) {
    // Crowd counts as the crowd passes z = 3 and z = 9, either side of the roller on slot 5.
    int beforeRoller = -1, afterRoller = -1;
    bool areaGoneAfterFight = false;
    for (int frame = 0; frame < 1500 && !log.contains("Won"); ++frame) {
        step();
        PlayerManager* crowd = PlayerManager::instance.get();
        ASSERT_NE(crowd, nullptr);
        ASSERT_TRUE(crowd->gamestate || log.contains("Won")) << "lost at frame " << frame;
        const float z = crowd->object().position().z;
        if (beforeRoller < 0 && z >= 3) beforeRoller = crowd->parent_stickmans->childCount();
        if (afterRoller < 0 && z >= 9) {
            afterRoller = crowd->parent_stickmans->childCount();
            areaGoneAfterFight = world.findWithTag("enemy") == nullptr;
        }
    }
    ASSERT_TRUE(log.contains("Won"));

    const std::vector<std::string> expected = {
        "ProceduralLevelGenerator: instantiateObstacle başladı!",
        "ProceduralLevelGenerator: Enemy Area koşulu sağlandı - max_stickman_possible: 100",
        "ProceduralLevelGenerator: Enemy Area spawn ediliyor - Position: (0.00, 0.00, -12.00)",
        "ProceduralLevelGenerator: instantiateEnemy tamamlandı, is_spawned = true",
        "ProceduralLevelGenerator: Obstacle Roller koşulu sağlandı - ÖNCE max_stickman_possible: 13",
        "ProceduralLevelGenerator: Spikes Area koşulu sağlandı - ÖNCE max_stickman_possible: 8",
        "ProceduralLevelGenerator: Obstacle Roller koşulu sağlandı - ÖNCE max_stickman_possible: 3",
        "ProceduralLevelGenerator: Gate Manager koşulu sağlandı",
        "ProceduralLevelGenerator: instantiateObstacle - For döngüsü tamamlandı!",
        // The enemy area placed right after the first pair lowered the range, so the gate's
        // choice, 0.1 s after the pair, adds from the widest tier.
        "GateManager: Player gate'e girdi! Method: 1, Increase: 94",
        "GateManager: ADD - Yeni stickman sayısı: 96",
        "PlayerManager: Enemy Zone'a girildi! Zone: Enemies",
        "PlayerManager: Attack modu aktif!",
        "EnemyManager: disableEnemyArea başladı!",
        "EnemyManager: disableEnemyArea tamamlandı!",
        "GateManager: MULTIPLY - Yeni stickman sayısı: 3",
        "Won",
    };
    ASSERT_TRUE(testing_support::inOrder(log.texts(), expected));
    EXPECT_EQ(log.countContaining("GateManager: Player gate'e girdi!"), 2);
    EXPECT_TRUE(areaGoneAfterFight);
    EXPECT_EQ(beforeRoller, 9);
    EXPECT_EQ(afterRoller, 3);
}

}  // namespace
