// MainLoop: the executable's frame loop, and runGame, which sets the run up from the parsed
// options and hands it to the loop.
//
// One pass of the loop: read the input (SDL events, then the scripted input of --drag), step
// the world once, run the developer commands due after this frame, draw, and hold the pace.
// Windowed, the step is the real time since the previous pass, clamped to kMaxFrameSeconds so
// that a stall (a dragged window, a breakpoint) does not move the crowd through a gate in one
// jump; passes are paced by vsync or, without it, capped at 60 per second. With --frames every
// step is kFixedFrameSeconds and the run ends after that many passes. While the application is
// paused (an advert or the developer menu over the game) the loop keeps passing: the world
// then only lets real time pass, so the overlay plays and the first game frame after it is an
// ordinary one. A minimised window neither steps nor draws. Every way out (window closed, a quit
// signal, the game quitting, the frame count reached, a --command that names no developer
// command) raises the world's quit event once, so a headless run logs what a windowed one does.
// A --command that names no command ends the run after its frame with exit code 2, as a bad
// option does.
#pragma once

#include <SDL.h>

#include "app/Options.h"
#include "app/ScriptedInput.h"

namespace engine {
class World;
}

namespace frontend {

class Frontend;

inline constexpr double kMaxFrameSeconds = 0.1;
inline constexpr double kFixedFrameSeconds = 1.0 / 60.0;

// The step the loop gives the world for a pass that took `realSeconds` (see above).
double frameSeconds(bool fixedStep, double realSeconds);

class MainLoop {
  public:
    MainLoop(Frontend& frontend, engine::World& world, const Options& options);

    // Runs to the end of the game; returns the process exit code.
    int run();

  private:
    // Feeds this pass's events and scripted input; false when the run is to end before stepping.
    bool readInput(long long frame);
    // The real seconds since the previous pass; this pass starts now.
    double realSecondsSincePrevious();
    void advance(long long frame, double seconds);
    void runCommandsDue(long long frame);
    // Without vsync, waits out the rest of a 60th of a second from the start of the pass.
    void holdPace() const;
    // The screenshot, the quit event and the last flush; returns the exit code.
    int finish(bool captured);

    Frontend& frontend_;
    engine::World& world_;
    const Options& options_;
    ScriptedInput script_;
    const bool fixedStep_;
    Uint64 last_ = 0;
    double ticksPerSecond_ = 1;
    // Set when a --command named no developer command.
    bool badCommand_ = false;
};

// Runs the game; returns the process exit code (0 on success).
int runGame(const Options& options);

}  // namespace frontend
