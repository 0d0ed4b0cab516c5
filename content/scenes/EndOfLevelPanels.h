// The end-of-level panels of the level scene: under the canvas, a win panel with its Next Level
// button and a lose panel with its Retry and rewarded-advert buttons, each titled with the
// panels' level counter ("CurrentLevel") as it stands when the panel shows. Their controller
// sits on a root object of its own, outside the hidden canvas, and binds the three buttons.
#pragma once

#include "engine/core/SceneObject.h"

namespace game {
class GamePanelController;
}

namespace content {

inline constexpr const char* kPanelControllerName = "GamePanelController";
inline constexpr const char* kWinPanelName = "WinPanel";
inline constexpr const char* kLosePanelName = "LosePanel";
// Opaque, behind both panels: the world does not show while the canvas is up.
inline constexpr const char* kBackdropName = "Backdrop";
inline constexpr const char* kNextLevelButtonName = "NextLevelButton";
inline constexpr const char* kRetryButtonName = "RetryButton";
inline constexpr const char* kRewardedButtonName = "ShowRewardedAdButton";
// The title label of each panel, a child of the panel.
inline constexpr const char* kPanelTitleName = "Title";

// Adds the panels under `canvas` and the controller's object to a scene being built; returns
// the controller with its references set.
game::GamePanelController& addEndOfLevelPanels(engine::ObjectStore& store, engine::SceneObject& canvas);

}  // namespace content
