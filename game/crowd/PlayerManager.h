// PlayerManager: the crowd controller on the crowd root. Each frame it refreshes the crowd
// count and its label, steers after the drag within bounds that narrow as the crowd grows,
// tests for the loss of the last stickman and runs forward. It lays the stickmen out on a
// spiral, resizes the crowd for the gates, and ends the level at the finish line.
//
// Scene layout: child 0 of the root is the visual (hidden at a loss), child 1 the stickman
// container, whose child count is the crowd count everywhere.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

namespace engine {
class TextLabel;
class Camera;
}  // namespace engine

namespace game {

class StickmanSpawner;
class EnemyManager;
class GameStateManager;

class PlayerManager : public engine::Component {
  public:
    // The live crowd controller; claimed at creation when missing, never cleared.
    static inline engine::Ref<PlayerManager> instance;

    // Scene settings.
    engine::Ref<engine::TextLabel> player_stickman_counter;
    // World units per second of game time; 0.4 in a fight, 2.5 after each fight.
    float player_speed_vertical = 0;
    // Each frame the root covers the fraction (frame time x rate, at most 1) of its remaining
    // sideways distance.
    float player_speed_horizontal = 0;
    // Formation spacing; every formation overwrites it from the crowd count.
    float distance_factor = 0;
    // Formation angle step per stickman, in radians (0..1).
    float radius = 0;

    bool attack = false;
    // The level is in play: false after the win or the loss.
    bool gamestate = true;
    int num_player_stickman = 0;
    engine::Ref<engine::SceneObject> parent_stickmans;

    // Sideways bound either side of x = 0 for a crowd of n.
    static float steeringBound(int n);
    // Formation spacing for a crowd of n.
    static float spacingFor(int n);
    // Fight mode: the share of its gap to the first red stickman that a crowd stickman covers
    // per second, by that gap; the nearer, the faster.
    static float chaseRate(float distance);
    // Resting spot of stickman i in the container's space.
    static engine::Vec3 formationSpot(int i, float spacing, float angleStep);

    void checkForLoose();
    void OnStickmanLost();
    void OnStickmanGained(int count);
    void OnRewardedAdCompleted();

    // Brings the crowd to `number` stickmen: growth at once, a shrink one stickman per frame
    // from the last (all at once for 0 or less); then recount, report and re-form. Runs on the
    // component it is started on.
    engine::Sequence updateNumberOfPlayerStickman(int number);
    // Re-forms the crowd 1.5 s after a hazard hit; hits during that wait add nothing.
    engine::Sequence formatAfterObstacle();

    void onContactEnter(engine::Collider& other) override;
    // Answers "formatStickman".
    bool onMessage(std::string_view name) override;

  protected:
    void onCreate() override;
    void onFrame() override;

  private:
    bool ValidateRequiredComponents();
    void moveThePlayerHorizontally();
    // The ground point under the pointer, one unit beyond the plane y = 0; false when none.
    bool pointerGroundPoint(engine::Vec3& point) const;
    void formatStickman();
    void finishLevel();
    // The builder's canvas with one panel, then its clear-all on this component; false when
    // there is no builder.
    bool showEndOfLevel(const char* canvasLine, void (PlayerManager::*showPanel)());
    void ShowWinPanel();
    void ShowLosePanel();
    engine::Sequence exitApplication();
    engine::Sequence DelayedStickmanSpawn();
    engine::Sequence AddStickmanTo50();
    StickmanSpawner* spawnerOfBuilder() const;

    // --- Fight mode -------------------------------------------------------------------
    // Contact with an enemy group's trigger ("enemy_zone").
    void enterEnemyZone(engine::Collider& other);
    // Runs instead of the drag steering while `attack` is set; false ends the whole frame.
    bool fightStep();

    engine::Ref<engine::SceneObject> enemy;
    bool move_by_touch = false;
    engine::Vec3 mouse_start_pos;
    engine::Vec3 player_start_pos;
    engine::Ref<engine::Camera> main_camera;
    engine::Ref<EnemyManager> enemy_manager;
    engine::Ref<StickmanSpawner> stickman_spawner;
    // Receives the completion and the resize reports.
    engine::Ref<GameStateManager> gameStateManager;
    bool is_activated = true;
};

}  // namespace game
