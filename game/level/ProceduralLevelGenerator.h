// ProceduralLevelGenerator: the level builder. It lays out the road from a random length, copies
// the road, the player object and the finish line, starts the placement of gate pairs and
// obstacles, owns the stickman range and the end-of-level canvas, and clears the level's
// elements when a level ends. With the level file read at its creation it builds a level from
// its stored record when asked for one by number; after a rewarded reload it fills the crowd
// up to 50 stickmen.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/present/FollowCamera.h"
#include "engine/ui/Canvas.h"
#include "game/level/LevelData.h"

namespace game {

// The road slots that follow from one road length (see resetGameManager).
struct RoadLayout {
    int max_range = 0;
    int num_obstacles = 0;
    float sep_by_distance = 0;
    engine::Vec3 player_pos;
};

class ProceduralLevelGenerator : public engine::Component {
  public:
    using TemplateRef = engine::Ref<engine::SceneObject>;
    using ElementList = std::vector<engine::Ref<engine::SceneObject>>;

    // Ceiling of both bounds of the stickman range read from a level record. The level file
    // generator's defaults reach 612 / 306 at level 1000 (difficulty 1.1^19 on 100 / 50); a
    // record above this is no level of the game and is lowered with a warning, so one enemy
    // area cannot be asked for millions of red stickmen.
    static constexpr int kMaxRecordStickman = 1000;

    int num_obstacles = 0;
    // The scene's builder; claimed at creation when missing, never cleared.
    static inline engine::Ref<ProceduralLevelGenerator> instance;

    // Template roots.
    TemplateRef player;
    TemplateRef finish_line;
    TemplateRef road;
    TemplateRef gate;
    // No list at all fails the start-up check; an empty one is filled from the resources.
    std::optional<std::vector<TemplateRef>> obstacles;
    engine::Ref<engine::FollowCamera> follow_camera;
    engine::Ref<engine::Canvas> canvas;
    // Every level element made or adopted, in creation order.
    std::optional<ElementList> elements = ElementList{};
    TemplateRef last_used_object;
    float road_scale = 0;
    engine::Vec3 player_pos;
    float sep_by_distance = 0;
    int max_stickman_possible = 0;
    int min_stickman_possible = 0;

    // Draws the road length; empty draws from engine::Random in [1, 3]. Tests and tools fix
    // the length with it.
    std::function<float()> road_scale_draw;

    // 32 * road_scale split into slots of about 6 units, in single precision.
    static RoadLayout layoutFor(float road_scale);

    void resetGameManager();
    void instantiateElements();
    void instantiateGb(const TemplateRef& original, const engine::Vec3& position,
                       const engine::Quat& rotation);
    // Clear-all sequence, not yet started: as it starts on a component of the caller's choice it
    // stops the placement sequences still running; 0.3 s of real time later it destroys whatever
    // `elements` then holds and empties the list.
    engine::Sequence disableAll();
    // Set form: clears only the entries `elements` holds now; later appends stay.
    engine::Sequence disableAll(ElementList elementsAtCreation);
    void resetLevel();

    // Placement of the first gate pair and the obstacles along the road slots: not yet
    // started; the builder starts it on itself and keeps its handle.
    engine::Sequence instantiateObstacle();
    // Copies an enemy area and fills its group (child 2) from the stickman range.
    void instantiateEnemy(const TemplateRef& original, const engine::Vec3& position,
                          const engine::Quat& rotation);
    // Placement sequences started by this builder that are still running.
    int runningPlacements() const;

    // File mode (the level file was read at creation): builds the record at position
    // `levelNumber`, counting from 1, and refuses a number outside the records with an error.
    // Procedural mode: a fresh random road; the number plays no part. Either way the earlier
    // placement sequences stop first.
    void LoadLevel(int levelNumber);
    // One record forward or back, in file mode only; silent otherwise.
    void NextLevel();
    void PreviousLevel();
    // The file's stored totalLevels (not its number of records) in file mode, else 0.
    int GetTotalLevels() const;
    int GetCurrentLevelNumber() const { return currentLevelNumber; }
    // Only logged: the start-up sets the flag from the preference before reading it.
    void SetRewardedAdFlag(bool fromRewardedAd);

    bool isFromRewardedAdStart() const { return isFromRewardedAd; }
    // For the level tools: the file mode switch and the collection read at creation.
    bool usesJsonLevels() const { return useJsonLevels; }
    const std::optional<LevelCollection>& loadedLevelCollection() const { return loadedLevels; }

  protected:
    void onCreate() override;
    void onStart() override;

  private:
    bool ValidateRequiredComponents();
    void FillObstaclesList();
    // The clear step of a build: drops gate pairs and obstacles, keeps the rest.
    void clearObstacleElements();
    // A repeated build replaces the road copy and finish line this builder made earlier.
    void replaceRoadAndFinish();
    void drawRoadLayout(const char* operation);
    // instantiateGb that also hands back the copy (missing when none was made).
    engine::Ref<engine::SceneObject> copyElement(const TemplateRef& original, const engine::Vec3& position,
                                                 const engine::Quat& rotation);

    // Starts a placement sequence on this builder and keeps its handle.
    void startPlacement();
    // Stops every placement sequence still running, so that no earlier one goes on placing
    // onto a new road or a cleared scene.
    void stopPlacements();
    // Lowers the stickman range for a roller or a spike area placed next.
    void lowerRangeForHazard(const char* what);

    // From the first step of a record build the layout it replaces can no longer touch, or be
    // touched by, anything of the new road; it still goes at the clear-down, 0.3 s later.
    void retireLayout(const ElementList& earlier);
    // The build from a level record (none: the entry of the file was null).
    void LoadLevelFromData(const LevelData* levelData);
    void instantiateElementsFromData(const LevelData* levelData);
    // Places the record's obstacles 0.1 s apart, then hides the canvas. Holds its own copy of
    // the record.
    engine::Sequence instantiateObstaclesFromData(std::optional<LevelData> levelData);
    TemplateRef FindObstacleTemplate(const std::string& obstacleType) const;
    // After a rewarded reload: fills the crowd up to 50 from the pool on this object.
    engine::Sequence Add50StickmanAfterRewardedAd();
    // Copies the player template at player_pos as a level element; missing when it failed.
    engine::Ref<engine::SceneObject> copyPlayer();
    void pointCameraAt(engine::SceneObject& target);

    bool useJsonLevels = true;
    int currentLevelNumber = 1;
    std::optional<LevelCollection> loadedLevels;
    // The record built last; kept for the tools, read by nothing here.
    std::optional<LevelData> currentLevelData;
    bool isFromRewardedAd = false;

    engine::Ref<engine::SceneObject> road_copy_;
    engine::Ref<engine::SceneObject> finish_copy_;
    // The player object this builder copied itself (not one found in the scene).
    engine::Ref<engine::SceneObject> player_copy_;
    std::vector<engine::SequenceHandle> placements_;
};

}  // namespace game
