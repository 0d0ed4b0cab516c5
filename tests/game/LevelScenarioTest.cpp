// A whole level played headless: the level scene from the game's content, a road of fixed
// length holding only its first gate pair (a bare pair here, so that only the run, the drag
// and the finish decide the outcome), a scripted drag, and the run to the win.
#include <algorithm>

#include "engine/input/Input.h"
#include "engine/present/Viewport.h"
#include "game/crowd/PlayerManager.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/LevelSceneFixture.h"

using engine::Input;
using engine::Viewport;
using game::PlayerManager;
using game::ProceduralLevelGenerator;

namespace {

class LevelScenario : public testing_support::LevelSceneFixture {
  protected:
    LevelScenario() {
        bareGate.root().setTag("gate");
        loadLevelScene();
        ProceduralLevelGenerator& builder = *ProceduralLevelGenerator::instance;
        builder.road_scale_draw = [] { return 1.0f; };
        builder.gate = bareGate.root();
        builder.obstacles.emplace(1, bareGate.root());
    }

    engine::Template bareGate{"Gate Manager"};
};

TEST_F(LevelScenario, CrowdRunsSteersAndWinsThenTheLevelIsCleared) {
    engine::Vec2 centre{Viewport::width() / 2.0f, Viewport::height() / 3.0f};
    float widest = 0;
    int frame = 0;
    for (; frame < 1000 && !log.contains("Won"); ++frame) {
        // Hold from 1 s to 3 s, dragging a little to the right.
        if (frame == 50) {
            Input::setMousePosition(centre);
            Input::setMouseButton(true);
        }
        if (frame > 50 && frame < 150)
            Input::setMousePosition({centre.x + 2.0f * static_cast<float>(frame - 50), centre.y});
        if (frame == 150) Input::setMouseButton(false);
        step();
        if (PlayerManager* crowd = PlayerManager::instance.get())
            widest = std::max(widest, crowd->object().position().x);
    }
    ASSERT_TRUE(log.contains("Won"));
    // 32 units at 2.5 per second, minus the half-depth of the finish trigger.
    EXPECT_NEAR(frame * 0.02, 12.8, 0.25);
    EXPECT_GT(widest, 0.1f);
    EXPECT_LE(widest, 1.1f);

    const std::vector<std::string> expected = {
        "ProceduralLevelGenerator: Tüm gerekli component'ler mevcut!",
        "ProceduralLevelGenerator: Normal level başlangıcı!",
        "ProceduralLevelGenerator: resetGameManager başladı!",
        "ProceduralLevelGenerator: resetGameManager - road_scale: 1, sep_by_distance: 6.4, max_range: 5, "
        "num_obstacles: 2",
        "ProceduralLevelGenerator: Player oluşturuluyor...",
        "PlayerManager: Tüm gerekli component'ler mevcut!",
        "PlayerManager: DelayedStickmanSpawn başladı",
        "ProceduralLevelGenerator: instantiateObstacle başladı!",
        "ProceduralLevelGenerator: resetGameManager tamamlandı!",
        "PlayerManager: Spawn sonrası stickman sayısı: 2",
        "Won",
        "=== formatStickman Fonksiyonu Başladı ===",
        "PlayerManager: FINISH TAG'İNE ÇARPILDI - WIN PANELİ GÖSTERİLİYOR!",
        "PlayerManager: GamePanelController ile Win paneli gösterildi!",
    };
    ASSERT_TRUE(testing_support::inOrder(log.texts(), expected));
    EXPECT_EQ(log.count("Won"), 1);
    EXPECT_FALSE(log.contains("PlayerManager: checkForLoose - Stickman sayısı: 0, GameState: True"));

    stepSeconds(0.3);
    for (const char* tag : {"Road", "Finish", "Player", "gate"})
        EXPECT_EQ(world.findWithTag(tag), nullptr) << tag;
    EXPECT_TRUE(ProceduralLevelGenerator::instance->elements->empty());
    EXPECT_TRUE(ProceduralLevelGenerator::instance->canvas->object().activeSelf());
}

}  // namespace
