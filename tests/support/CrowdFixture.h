// The level scene loaded from the game's content with a fixed road length, started, and run
// until the crowd holds its two starting stickmen. The crowd stands still unless given a speed.
#pragma once

#include "engine/core/World.h"
#include "game/crowd/PlayerManager.h"
#include "game/flow/GameStateManager.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/LevelSceneFixture.h"

namespace testing_support {

class CrowdFixture : public LevelSceneFixture {
  protected:
    explicit CrowdFixture(float roadScale = 1.0f, float speed = 0.0f) {
        loadLevelScene();
        // The scene's game state receives the resize reports.
        gameState = game::GameStateManager::instance.get();
        builder = game::ProceduralLevelGenerator::instance.get();
        builder->road_scale_draw = [roadScale] { return roadScale; };
        // Start-up builds the road; the second stickman comes 0.1 s after the builder exists.
        step(1);
        crowd = game::PlayerManager::instance.get();
        // Tests that need the run switch it back on; on the spot nothing else reaches the crowd.
        crowd->player_speed_vertical = speed;
        step(11);
    }

    engine::SceneObject& root() { return crowd->object(); }
    engine::SceneObject& container() { return *crowd->parent_stickmans; }
    int count() { return container().childCount(); }
    // Starts a resize on the crowd controller itself, as the finish steps do.
    void resizeTo(int number) { crowd->startSequence(crowd->updateNumberOfPlayerStickman(number)); }

    game::ProceduralLevelGenerator* builder = nullptr;
    game::PlayerManager* crowd = nullptr;
    game::GameStateManager* gameState = nullptr;
};

}  // namespace testing_support
