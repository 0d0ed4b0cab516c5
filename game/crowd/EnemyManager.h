// EnemyManager: the enemy group of an enemy area (child 2 of the area, carrying the trigger
// tagged "enemy_zone"). It fills the group with red stickmen sized from the level builder's
// stickman range and lowers that range, lays them out on a sunflower spiral, shows their count,
// and once the crowd has entered it turns them towards the crowd and draws them towards its
// first stickman every frame. Every child of the group counts as a red stickman.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

namespace engine {
class AnimationController;
class SpriteRenderer;
class TextLabel;
}  // namespace engine

namespace game {

class EnemyManager : public engine::Component {
  public:
    // Scene settings.
    engine::Ref<engine::SceneObject> enemy_stickman;
    float distance_factor = 0;
    float radius = 0;
    engine::Color enemy_zone_target_color;
    engine::Ref<engine::TextLabel> enemy_stickman_counter;

    // Most red stickmen one area makes at its set-up. A level record's range is held to 1000
    // (ProceduralLevelGenerator::kMaxRecordStickman), which gives at most 989; the procedural
    // road's range starts at 100.
    static constexpr int kMaxEnemiesPerArea = 1000;

    // Fills the group with max(r - 10, 20) red stickmen, r drawn from [random_min_num,
    // random_max_num), at most kMaxEnemiesPerArea (a warning names a larger count), and lowers
    // both bounds of the builder's range by that number.
    void initializeEnemyArea(int random_min_num, int random_max_num);
    // `player_stickman` is the crowd root.
    void startAttack(const engine::Ref<engine::SceneObject>& player_stickman);
    // Ends a beaten area: fades the zone and destroys the whole area 1.3 s of real time later.
    // Start it on a component that outlives the area (the crowd controller); it ends early,
    // leaving the area alone, when this group is destroyed first.
    engine::Sequence disableEnemyArea();
    void SpawnEnemy();
    int GetEnemyCount() const { return object().childCount(); }
    void SetEnemyCount(int count);

    int numEnemyStickman() const { return num_enemy_stickman; }
    bool isAttacking() const { return attack; }
    const engine::Ref<engine::SceneObject>& attackedPlayer() const { return player; }

  protected:
    void onFrame() override;

  private:
    void formatEnemyStickMan();
    // One red stickman at the group's origin, facing the oncoming crowd; returns the copy.
    engine::SceneObject& copyEnemyStickman();
    void showCount();
    bool liveAndActive() const;

    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::AnimationController> enemy_zone_animator;
    engine::Ref<engine::SpriteRenderer> enemy_zone_sprite;
    int num_enemy_stickman = 0;
    bool attack = false;
};

}  // namespace game
