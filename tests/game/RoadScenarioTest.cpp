// A seeded level played headless from the game's content, hands off: the first gate pair adds
// to the crowd, a spike area cuts it down, a second pair adds again, an enemy area is fought
// and beaten, two rollers take stickmen, and the crowd reaches the finish line.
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
        engine::Random::seed(157);
        loadLevelScene();
        ProceduralLevelGenerator::instance->road_scale_draw = [] { return 1.5f; };
    }
};

TEST_F(RoadScenario, GatesFightAndRollerOnTheWayToTheFinish) {
    // Crowd counts as the crowd passes these z, between the slots (6 units apart from -24):
    // spike area at -12, second pair at -6, enemy area at 0, rollers at 6 and 12.
    const float marks[] = {-14, -9, -3, 3, 9, 14};
    std::vector<int> counts;
    bool areaGoneAfterFight = false;
    for (int frame = 0; frame < 1500 && !log.contains("Won"); ++frame) {
        step();
        PlayerManager* crowd = PlayerManager::instance.get();
        ASSERT_NE(crowd, nullptr);
        ASSERT_TRUE(crowd->gamestate || log.contains("Won")) << "lost at frame " << frame;
        const float z = crowd->object().position().z;
        if (counts.size() < std::size(marks) && z >= marks[counts.size()]) {
            counts.push_back(crowd->parent_stickmans->childCount());
            if (counts.size() == 4) areaGoneAfterFight = world.findWithTag("enemy") == nullptr;
        }
    }
    ASSERT_TRUE(log.contains("Won"));

    const std::vector<std::string> expected = {
        "ProceduralLevelGenerator: instantiateObstacle başladı!",
        // The first pair stores a range too low for an enemy area to follow it.
        "ProceduralLevelGenerator: Spikes Area koşulu sağlandı - ÖNCE max_stickman_possible: 20",
        "ProceduralLevelGenerator: Gate Manager koşulu sağlandı",
        "ProceduralLevelGenerator: Enemy Area koşulu sağlandı - max_stickman_possible: 35",
        "ProceduralLevelGenerator: Enemy Area spawn ediliyor - Position: (0.00, 0.00, 0.00)",
        "ProceduralLevelGenerator: instantiateEnemy tamamlandı, is_spawned = true",
        "ProceduralLevelGenerator: Obstacle Roller koşulu sağlandı - ÖNCE max_stickman_possible: 15",
        "ProceduralLevelGenerator: Obstacle Roller koşulu sağlandı - ÖNCE max_stickman_possible: 10",
        "ProceduralLevelGenerator: instantiateObstacle - For döngüsü tamamlandı!",
        // Both pairs store 40 or less, so their add gates give from the widest tier.
        "GateManager: Player gate'e girdi! Method: 1, Increase: 72",
        "GateManager: ADD - Yeni stickman sayısı: 74",
        "GateManager: Player gate'e girdi! Method: 1, Increase: 75",
        "GateManager: ADD - Yeni stickman sayısı: 77",
        "PlayerManager: Enemy Zone'a girildi! Zone: Enemies",
        "PlayerManager: Attack modu aktif!",
        "EnemyManager: disableEnemyArea başladı!",
        "EnemyManager: disableEnemyArea tamamlandı!",
        "Won",
    };
    ASSERT_TRUE(testing_support::inOrder(log.texts(), expected));
    EXPECT_EQ(log.countContaining("GateManager: Player gate'e girdi!"), 2);
    EXPECT_TRUE(areaGoneAfterFight);
    // No hand steers: the spike area and the rollers each reach past the middle of the road.
    EXPECT_EQ(counts, (std::vector<int>{74, 2, 77, 57, 31, 20}));
}

}  // namespace
