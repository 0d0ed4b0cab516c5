#include "game/flow/LevelUIManager.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/TextLabel.h"
#include "game/level/JsonLevelGenerator.h"
#include "game/level/ProceduralLevelGenerator.h"

namespace game {

using engine::Log;

namespace {

bool isWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::optional<int> LevelUIManager::parseLevelNumber(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isWhiteSpace(text[begin])) ++begin;
    while (end > begin && isWhiteSpace(text[end - 1])) --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    // from_chars would take a second sign or none at all; the digits are checked here.
    if (begin == end) return std::nullopt;
    for (std::size_t i = begin; i < end; ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // Digits only, so this fails on overflow alone. Read as 64 bits with the sign applied after,
    // so that the lowest int, whose magnitude no int holds, still parses.
    std::uint64_t magnitude = 0;
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, magnitude);
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    const std::uint64_t limit = negative ? std::uint64_t{std::numeric_limits<int>::max()} + 1
                                         : std::uint64_t{std::numeric_limits<int>::max()};
    if (magnitude > limit) return std::nullopt;
    if (negative) return static_cast<int>(-static_cast<std::int64_t>(magnitude));
    return static_cast<int>(magnitude);
}

// --- Start-up ------------------------------------------------------------------------------

void LevelUIManager::onStart() {
    levelGenerator = ProceduralLevelGenerator::instance;
    if (JsonLevelGenerator* found = world()->findComponent<JsonLevelGenerator>())
        jsonGenerator = *found;
    else
        jsonGenerator = object().addComponent<JsonLevelGenerator>();
    SetupUI();
    UpdateUI();
}

void LevelUIManager::SetupUI() {
    listen(nextLevelButton, &LevelUIManager::NextLevel);
    listen(previousLevelButton, &LevelUIManager::PreviousLevel);
    listen(generateLevelsButton, &LevelUIManager::GenerateLevels);
    listen(loadLevelsButton, &LevelUIManager::LoadLevels);
    listen(goToLevelButton, &LevelUIManager::GoToSpecificLevel);
}

void LevelUIManager::listen(const engine::Ref<engine::Button>& button, void (LevelUIManager::*handler)()) {
    if (!button) return;
    // Through a handle: the buttons may outlive this component, and a click must then find it
    // gone rather than call into freed memory.
    engine::Ref<LevelUIManager> self(*this);
    button->onClick.add([self, handler] {
        if (LevelUIManager* screen = self.get()) (screen->*handler)();
    });
}

// --- Refresh -------------------------------------------------------------------------------

void LevelUIManager::UpdateUI() {
    ProceduralLevelGenerator* builder = levelGenerator.get();
    if (!builder) return;
    const int current = builder->GetCurrentLevelNumber();
    const int total = builder->GetTotalLevels();
    if (currentLevelText) currentLevelText->text = Log::format("Level: {0}", current);
    if (totalLevelsText) totalLevelsText->text = Log::format("Toplam: {0}", total);
    if (previousLevelButton) previousLevelButton->interactable = current > 1;
    if (nextLevelButton) nextLevelButton->interactable = current < total;
}

void LevelUIManager::UpdateUIManual() {
    UpdateUI();
}

std::vector<engine::DevCommand> LevelUIManager::devCommands() {
    return {{"Update UI", [this] { UpdateUIManual(); }}};
}

// --- Buttons -------------------------------------------------------------------------------

void LevelUIManager::NextLevel() {
    if (ProceduralLevelGenerator* builder = levelGenerator.get()) {
        builder->NextLevel();
        UpdateUI();
    }
}

void LevelUIManager::PreviousLevel() {
    if (ProceduralLevelGenerator* builder = levelGenerator.get()) {
        builder->PreviousLevel();
        UpdateUI();
    }
}

void LevelUIManager::GenerateLevels() {
    if (JsonLevelGenerator* generator = jsonGenerator.get()) {
        // A failed generation has logged its reason; the hint to load would mislead, so it
        // waits for the file to be written.
        generator->GenerateAllLevels([](bool written) {
            if (written) Log::info("1000 level üretildi! Şimdi Load Levels butonuna tıklayın.");
        });
    }
}

void LevelUIManager::LoadLevels() {
    if (JsonLevelGenerator* generator = jsonGenerator.get()) {
        generator->LoadLevelsFromJson();
        UpdateUI();
    }
}

void LevelUIManager::GoToSpecificLevel() {
    engine::TextInputField* field = levelInputField.get();
    if (!field || field->text().empty()) return;
    std::optional<int> level = parseLevelNumber(field->text());
    if (!level) {
        Log::error("Geçersiz level numarası!");
        return;
    }
    // No range check here: in file mode the builder reports a number outside its records, in
    // procedural mode it ignores the number.
    if (ProceduralLevelGenerator* builder = levelGenerator.get()) {
        builder->LoadLevel(*level);
        UpdateUI();
    }
}

void LevelUIManager::OnLevelInputChanged() {
    engine::Button* goTo = goToLevelButton.get();
    if (!goTo) return;
    engine::TextInputField* field = levelInputField.get();
    std::optional<int> level =
        field && !field->text().empty() ? parseLevelNumber(field->text()) : std::nullopt;
    if (!level || *level < 1) {
        goTo->interactable = false;
        return;
    }
    // Without the builder there is no total to compare with; the flag keeps its state.
    if (ProceduralLevelGenerator* builder = levelGenerator.get())
        goTo->interactable = *level <= builder->GetTotalLevels();
}

}  // namespace game
