// LevelBot: plays one level of the "Level" scene headless, as a player at the screen would,
// and reports what the road offered and how the run went.
//
// The run is the game's own: a fresh world with the game's content, the random source seeded,
// the engine stepped at a fixed frame time, and the crowd steered only through the input path
// (a held pointer whose screen position the bot moves each frame). What the bot knows it reads
// off the scene as a player reads the screen: the gate labels, the hazards' sides, the enemy
// counts.
//
// Two players:
//   Perfect  sees everything: takes the better gate of each pair (the larger crowd after it)
//            and keeps to the far side of each roller and spike area.
//   Blind    holds the crowd in the middle of the road and never chooses.
//
// The level built for a seed does not depend on the player: every random draw of a build comes
// from the placement and the gates' choices, which are over before the crowd can change them.
//
// Not reentrant: the engine's world and its instance fields are process-wide.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {
class Camera;
}

namespace tools {

enum class BotKind { Perfect, Blind };

const char* botName(BotKind bot);

struct GatePair {
    // Label texts as shown ("+34", "x2", "-60"), left gate then right gate.
    std::string left;
    std::string right;
    // 'L' or 'R' when the crowd went through, else '-'.
    char taken = '-';
    int before = 0;
    int after = 0;
};

struct Fight {
    int crowd = 0;
    int enemy = 0;
    // Crowd left at the end of the fight (0 when it was lost).
    int left = 0;
};

struct LevelPlay {
    unsigned seed = 0;
    BotKind bot = BotKind::Perfect;
    float roadScale = 0;
    int numObstacles = 0;
    // One letter per placed element in road order: G gate pair, R roller, S spike area,
    // E enemy area (with its red stickmen), for example "G E R G S".
    std::string layout;
    std::vector<GatePair> gates;
    std::vector<Fight> fights;
    int hazardLosses = 0;
    bool won = false;
    // "won", "lost in fight 2", "lost at gate 3", "lost to a hazard", "loss limit", "stuck".
    std::string end;
    int finalCount = 0;
    double seconds = 0;
};

struct PlayOptions {
    double frameSeconds = 1.0 / 60.0;
    double timeoutSeconds = 300.0;
    // Off: the run goes on after the level's end until the time-out (for pictures of the end).
    bool stopAtEnd = true;
    int screenWidth = 450;
    int screenHeight = 800;
    // Holds the level file (Resources/GeneratedLevels.json) when file mode is to be played;
    // empty: an empty directory, so the builds are procedural.
    std::string dataDirectory;
    // The level the progress keeper starts at (its record is written before the scene loads).
    int level = 1;
    // Runs after the content is registered and before the level scene loads: a place to try
    // other template values.
    std::function<void()> adjustContent;
    // Runs once the level scene's objects exist, before their start steps: a place to try
    // other scene settings.
    std::function<void(engine::World&)> adjustScene;
    // Runs after every step of the run, with the level's world.
    std::function<void(engine::World&)> afterStep;
};

LevelPlay playLevel(unsigned seed, BotKind bot, const PlayOptions& options = {});

// The ground x under a screen point as the crowd controller takes it (the ray meets y = 0 and
// the point one unit beyond); false when the ray misses the ground.
bool pointerGroundX(const engine::Camera& camera, engine::Vec2 screen, float& x);

}  // namespace tools
