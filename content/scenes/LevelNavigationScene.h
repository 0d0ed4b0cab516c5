// The level navigation screen: a strip along the top of a canvas with the current level and the
// total, the previous and next buttons, the buttons that write the level file and list it, and a
// level number field with its go-to button. The field's change event is bound in the scene to
// the screen's OnLevelInputChanged, so the go-to button greys out for an unusable number.
//
// The screen component binds the buttons itself at its start; wire it before that start (during
// the scene's build, or right after adding the component at run time). No game scene holds the
// screen; the developer scene "Level Navigation" is the level scene with it on a canvas of its
// own, above the end-of-level canvas (which every build hides).
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {
class LevelUIManager;
}

namespace content {

inline constexpr const char* kLevelNavigationSceneName = "Level Navigation";
inline constexpr const char* kLevelNavigationScreenName = "LevelNavigationScreen";
inline constexpr const char* kLevelUIManagerName = "LevelUIManager";
inline constexpr const char* kCurrentLevelTextName = "CurrentLevelText";
inline constexpr const char* kTotalLevelsTextName = "TotalLevelsText";
inline constexpr const char* kPreviousLevelRecordButtonName = "PreviousLevelRecordButton";
inline constexpr const char* kNextLevelRecordButtonName = "NextLevelRecordButton";
inline constexpr const char* kGenerateLevelsButtonName = "GenerateLevelsButton";
inline constexpr const char* kLoadLevelsButtonName = "LoadLevelsButton";
inline constexpr const char* kLevelInputFieldName = "LevelInputField";
inline constexpr const char* kGoToLevelButtonName = "GoToLevelButton";

// Builds the screen's widgets under `canvas` (an object with a Canvas) and sets them into
// `screen`, binding the field's change event to it.
void wireLevelNavigationScreen(game::LevelUIManager& screen, engine::ObjectStore& store,
                               engine::SceneObject& canvas);

// The same with a screen component of its own, on a new root object outside the canvas (so
// that it starts and is found even while the canvas is hidden); returns it.
game::LevelUIManager& addLevelNavigationScreen(engine::ObjectStore& store, engine::SceneObject& canvas);

// Registers "Level Navigation" at the end of the build list.
void registerLevelNavigationScene(engine::World& world);

}  // namespace content
