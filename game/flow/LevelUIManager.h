// LevelUIManager: the level navigation screen, a developer screen. It shows the level builder's
// current level and its total, steps the builder through the level records (next, previous, a
// typed level number) and has the level file generator write the level file and list it.
//
// At start it takes the builder's static instance once and finds a level file generator in the
// scene, adding one to its own object when there is none; neither reference is refreshed later,
// so a builder made after this start is not seen. Then it adds its click listeners to the
// buttons that are set (listeners already there stay) and refreshes the labels.
//
// The widgets are scene data and each may be left missing: the step that uses it is skipped.
// The labels and the two step buttons change only on a refresh (start, next, previous, load, a
// go-to that parsed, the developer command "Update UI"); after a generation, or after another
// component moved the builder, they show the old values until then. The step operations take
// effect in file mode only; in procedural mode the go-to button rebuilds a random road whatever
// number was typed.
//
// The input field's change event is not bound by code: a scene that wants the go-to button
// greyed out for an unusable number binds it to OnLevelInputChanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class TextInputField;
class TextLabel;
}  // namespace engine

namespace game {

class JsonLevelGenerator;
class ProceduralLevelGenerator;

class LevelUIManager : public engine::Component {
  public:
    // UI References.
    // "Level: {0}" with the builder's current level.
    engine::Ref<engine::TextLabel> currentLevelText;
    // "Toplam: {0}" with the builder's total.
    engine::Ref<engine::TextLabel> totalLevelsText;
    engine::Ref<engine::Button> nextLevelButton;
    engine::Ref<engine::Button> previousLevelButton;
    engine::Ref<engine::Button> generateLevelsButton;
    engine::Ref<engine::Button> loadLevelsButton;
    // Level Navigation.
    engine::Ref<engine::TextInputField> levelInputField;
    engine::Ref<engine::Button> goToLevelButton;

    // Button handlers; each does nothing (and logs nothing) while what it needs is missing.
    void NextLevel();
    void PreviousLevel();
    // Writes the level file; the labels keep their values (the builder reads the file only at
    // its creation).
    void GenerateLevels();
    // Lists the level file in the log, then refreshes.
    void LoadLevels();
    // Loads the typed level; a text that is no whole number in the int range logs an error.
    void GoToSpecificLevel();
    // For the input's change event: the go-to button is interactable only for a number from 1
    // to the builder's total.
    void OnLevelInputChanged();

    // Developer command "Update UI".
    void UpdateUIManual();
    std::vector<engine::DevCommand> devCommands() override;

    // A level number as typed: decimal digits with an optional leading sign, white space
    // around allowed; none for anything else, a value outside the int range included.
    static std::optional<int> parseLevelNumber(std::string_view text);

  protected:
    void onStart() override;

  private:
    void SetupUI();
    void UpdateUI();
    // Adds a click listener that reaches this component through a handle.
    void listen(const engine::Ref<engine::Button>& button, void (LevelUIManager::*handler)());

    // Set once, at start.
    engine::Ref<ProceduralLevelGenerator> levelGenerator;
    engine::Ref<JsonLevelGenerator> jsonGenerator;
};

}  // namespace game
