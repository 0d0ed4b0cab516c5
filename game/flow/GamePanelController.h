// GamePanelController: the win and lose panels of the level scene and their three buttons. The
// crowd controller shows one panel at the end of a level; Next Level raises the panels' level
// counter (the preference "CurrentLevel"), tells the advertising component and reloads the
// level scene, Retry reloads it unchanged, and the rewarded button asks the advertising
// component for a rewarded advert (whose completion reloads the scene on its own).
//
// One lives in each load of the level scene. At creation it checks its five references and
// switches itself off at the first missing one (its buttons then get no handler from code);
// otherwise it looks the level builder and the crowd controller up and binds the buttons. At
// start it hides both panels.
//
// Keep it on an object outside the canvas: the canvas is hidden until a level ends, and a start
// step run at that moment would hide the panel just shown.
//
// "CurrentLevel" is not the progress keeper's level: the two counters are separate. Every write
// saves the preferences store; the counter stops at the top of the int range.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace game {

class PlayerManager;
class ProceduralLevelGenerator;

class GamePanelController : public engine::Component {
  public:
    static constexpr const char* kLevelKey = "CurrentLevel";

    // Panel References: required.
    engine::Ref<engine::SceneObject> winPanel;
    engine::Ref<engine::SceneObject> losePanel;
    // Button References: required.
    engine::Ref<engine::Button> nextLevelButton;
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::Button> showRewardedAdButton;
    // Level Settings: the scene that Next Level and Retry reload.
    std::string levelSceneName = "Level";

    // The crowd controller's calls at the finish line and at the loss of the last stickman. They
    // work on a switched-off controller too.
    void ShowWinPanel();
    void ShowLosePanel();

    // Click handlers of the three buttons.
    void OnNextLevelClicked();
    void OnRetryClicked();
    void OnShowRewardedAdClicked();

    // "CurrentLevel", 1 when absent.
    int GetCurrentLevel() const;
    // Stores and saves any value; no game step calls it.
    void SetCurrentLevel(int level);

    // Developer commands.
    void PrintCurrentLevel();
    void DebugIncreaseLevel();
    std::vector<engine::DevCommand> devCommands() override;

  protected:
    void onCreate() override;
    void onStart() override;

  private:
    bool ValidateRequiredComponents();
    void FindComponents();
    std::string GetObjectPath(const engine::SceneObject* target) const;
    void SetupButtonListeners();
    void bindButton(const engine::Ref<engine::Button>& button, void (GamePanelController::*handler)(),
                    const char* name);
    int IncreaseAndSaveLevel();
    void StartNextLevel();
    void RestartCurrentLevel();
    // Hides both panels and reloads the level scene; `reloadLine` says which reload it is.
    void reloadLevelScene(const char* reloadLine);
    // Shows `show`, hides `hide`; the texts name the two panels as "Win" and "Lose".
    void showPanel(const engine::Ref<engine::SceneObject>& show, const char* showName, const char* operation,
                   const engine::Ref<engine::SceneObject>& hide, const char* hideName);
    // Kept for a level reset without a scene reload; no step calls them.
    void ClearPreviousLevelObstacles();
    void ResetPlayer();

    engine::Ref<ProceduralLevelGenerator> levelGenerator;
    engine::Ref<PlayerManager> playerManager;
};

}  // namespace game
