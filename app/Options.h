// Command line of the game executable.
//
// Parsing never exits or prints: it returns the options or a message for the caller to show
// with the usage text. Unknown options and malformed values are errors, not guesses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

// Scripted pointer input for headless runs: press at `from` on frame `startFrame`, move in a
// straight line to `to` over `frames` frames, release on the frame after. Coordinates are
// window pixels, origin top left. A click is a drag of zero frames.
struct ScriptedDrag {
    float fromX = 0, fromY = 0, toX = 0, toY = 0;
    int frames = 0;
    int startFrame = 1;
};

// A developer command of --command: "Component/Label", run after frame `frame` (from 1).
struct ScriptedCommand {
    std::string path;
    int frame = 1;
};

struct Options {
    bool headless = false;
    bool help = false;
    bool verbose = false;
    // 0: run until the window closes (or the game quits).
    int frames = 0;
    int width = 450;
    int height = 800;
    std::optional<std::uint32_t> seed;
    std::string screenshot;
    std::string dataDir;
    std::string saveDir;
    std::string logFile;
    std::string scene;
    std::vector<ScriptedCommand> commands;
    std::vector<ScriptedDrag> drags;
};

struct ParseResult {
    Options options;
    // Empty when the command line was understood.
    std::string error;
};

ParseResult parseOptions(int argc, const char* const* argv);
// Parses "X0,Y0:X1,Y1@N" or "X0,Y0:X1,Y1@N+S" (S: first frame, default 1) and "X,Y@S" for a
// click; nullopt when malformed.
std::optional<ScriptedDrag> parseDrag(const std::string& text);
// Parses "Component/Label" or "Component/Label@F" (F: the frame after which it runs, default
// 1); nullopt when malformed.
std::optional<ScriptedCommand> parseCommand(const std::string& text);
std::string usageText();

}  // namespace frontend
