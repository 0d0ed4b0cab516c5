// Content: the game's scenes and templates as data, registered with the world.
#pragma once

#include "engine/core/World.h"

namespace content {

// Registers every scene of the build list (in build order) and every resource template, and sets
// the world's contact layer matrix.
void registerContent(engine::World& world);

// The scene the game opens with.
const char* firstSceneName();

// The game's names, which the engine takes from it: the application name, under which the
// player's files are kept ("crowdrun"), and the environment variable of the ads game
// identifier ("CROWDRUN_ADS_GAME_ID"). Process-wide: the executable and the tools call it once
// at start-up, before the first save; the tests' base fixture does too.
inline constexpr const char* kApplicationName = "crowdrun";
inline constexpr const char* kAdsGameIdVariable = "CROWDRUN_ADS_GAME_ID";
void nameApplication();

}  // namespace content
