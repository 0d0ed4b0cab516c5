// The level-state text, read by the level-state keeper from the preferences store: it loads
// what the mapping reads, or fails with the mapping's message; the mapping reads as the
// reference does.
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "fuzz/FuzzSupport.h"
#include "game/flow/LevelStateManager.h"

namespace {
using game::LevelStateManager;
engine::World* world;
LevelStateManager* keeper;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setConsoleEnabled(false);
    engine::Preferences::open(fuzzing::scratchDirectory("level-state"));
    world = new engine::World;
    keeper = &world->createObject("LevelStateManager").addComponent<LevelStateManager>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzzing::asText(data, size);
    std::optional<LevelStateManager::LevelState> read =
        fuzzing::readAsReference<LevelStateManager::LevelState>(text);
    engine::Result<std::optional<LevelStateManager::LevelState>> direct =
        engine::Json::read<LevelStateManager::LevelState>(text);

    engine::Preferences::setString("CurrentLevelState", text);
    engine::Result<LevelStateManager::StateRef> loaded = keeper->LoadLevelState();
    if (!direct) {
        if (loaded || loaded.error != direct.error)
            fuzzing::broken("the keeper loads what does not read", loaded.error);
    } else if (!direct.value) {
        if (loaded) fuzzing::broken("the keeper loads a text that holds no record");
    } else if (!loaded || !loaded.value || !fuzzing::same(*loaded.value, *read)) {
        fuzzing::broken("the keeper loads another record", loaded.error);
    }
    return 0;
}
