/*
 * Moves one level snapshot between memory and the preference store as JSON text. Saving serialises
 * first and loading parses first, so a failure in either leaves the earlier record in memory.
 * Clearing drops both copies. The existence query looks at the store and the printout at memory,
 * so after a restart the first can say yes while the second finds nothing until a load has run.
 */
#include "game/flow/LevelStateManager.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"

namespace game {

using engine::Log;
using engine::Preferences;

void LevelStateManager::onCreate() {
    if (instance_) {
        // The whole object goes, with every other component on it; returning here leaves the first
        // one's claim untouched.
        if (engine::World* w = world()) w->destroy(object());
        return;
    }
    instance_ = *this;
    if (engine::World* w = world()) w->keepAcrossLoads(object());
    Log::info("LevelStateManager: Başlatıldı!");
}

void LevelStateManager::SaveLevelState(const engine::Vec3& playerPos, int stickmanCount, int level,
                                       float roadScale, bool losing) {
    // Filled by position, so the order must match the members of LevelState: stickmanCount and
    // level are both int, and swapping them would still compile.
    LevelState snapshot{playerPos, stickmanCount, level, roadScale, losing};
    engine::Result<std::string> text = engine::Json::write(snapshot, engine::JsonStyle::Compact);
    if (!text) {
        // The record in memory stays the one the store holds.
        Log::error("LevelStateManager: Level durumu kaydedilirken hata: {0}", text.error);
        return;
    }
    // A new object instead of writing into the old one: a pointer handed out earlier keeps the
    // values it had.
    currentLevelState = std::make_shared<LevelState>(snapshot);
    Preferences::setString(LEVEL_STATE_KEY, text.value);
    Preferences::save();
    Log::info(
        "LevelStateManager: Level durumu kaydedildi! Player Pos: {0}, Stickman: {1}, Level: {2}, Road Scale: "
        "{3}, "
        "Losing: {4}",
        playerPos, stickmanCount, level, roadScale, losing);
}

engine::Result<LevelStateManager::StateRef> LevelStateManager::LoadLevelState() {
    if (!Preferences::hasKey(LEVEL_STATE_KEY)) {
        Log::warning("LevelStateManager: Kaydedilmiş level durumu bulunamadı!");
        // A successful result holding a null pointer, so callers must test the pointer as well as
        // the result.
        return StateRef{};
    }
    engine::Result<std::optional<LevelState>> read =
        engine::Json::read<LevelState>(Preferences::getString(LEVEL_STATE_KEY));
    if (!read) return engine::Result<StateRef>::failure(read.error);
    // Parsing can succeed without yielding a record, and the optional is dereferenced just below.
    if (!read.value) return engine::Result<StateRef>::failure("the stored level state holds no record");
    currentLevelState = std::make_shared<LevelState>(*read.value);
    const LevelState& s = *currentLevelState;
    Log::info("LevelStateManager: Level durumu yüklendi! Player Pos: {0}, Stickman: {1}, Level: {2}",
              s.playerPosition, s.currentStickmanCount, s.currentLevel);
    // The caller shares this object with the manager. Changes made through it show in the printout
    // but do not reach the store, since saving builds its snapshot from its arguments alone.
    return currentLevelState;
}

void LevelStateManager::ClearLevelState() {
    Preferences::deleteKey(LEVEL_STATE_KEY);
    currentLevelState.reset();
    Log::info("LevelStateManager: Level durumu temizlendi!");
}

bool LevelStateManager::HasLevelState() const {
    // True as soon as an entry exists, even one that LoadLevelState would fail to parse.
    return Preferences::hasKey(LEVEL_STATE_KEY);
}

void LevelStateManager::PrintCurrentLevelState() {
    if (!currentLevelState) {
        Log::info("LevelStateManager: Mevcut level durumu yok!");
        return;
    }
    const LevelState& s = *currentLevelState;
    Log::info("LevelStateManager: Mevcut Level Durumu:");
    Log::info("  Player Position: {0}", s.playerPosition);
    Log::info("  Stickman Count: {0}", s.currentStickmanCount);
    Log::info("  Level: {0}", s.currentLevel);
    Log::info("  Road Scale: {0}", s.roadScale);
    Log::info("  Was Losing: {0}", s.wasLosing);
}

std::vector<engine::DevCommand> LevelStateManager::devCommands() {
    return {{"Print Current Level State", [this] { PrintCurrentLevelState(); }}};
}

}  // namespace game
