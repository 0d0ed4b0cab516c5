/*
 * Sets the process up, loads the first scene and repeats passes of input, step, commands and
 * drawing until one of them ends the run. The start time of the current pass is shared state: it
 * gives the length of the step and later the time left to wait. Leaving the loop by any break
 * leads to the same closing work, which also settles the exit code. Set-up failures return 1
 * without entering the loop.
 */
#include "app/MainLoop.h"

#include <algorithm>
#include <cstdio>

#include "app/Frontend.h"
#include "app/ScriptedInput.h"
#include "app/Signals.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"

namespace frontend {

// The lower bound keeps a negative time from reaching the world. Real times of 0.02 and 0.5 give
// steps of 0.02 and 0.1; with a fixed step the real time is ignored.
double frameSeconds(bool fixedStep, double realSeconds) {
    if (fixedStep) return kFixedFrameSeconds;
    return std::clamp(realSeconds, 0.0, kMaxFrameSeconds);
}

// The front end, world and options are held by reference and must outlive the loop.
MainLoop::MainLoop(Frontend& frontend, engine::World& world, const Options& options)
    : frontend_(frontend),
      world_(world),
      options_(options),
      script_(options.drags),
      fixedStep_(options.frames > 0) {}

int MainLoop::run() {
    // The clock starts here rather than at construction, so the first step measures only the time
    // since the loop began.
    last_ = SDL_GetPerformanceCounter();
    ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
    bool captured = false;
    for (long long frame = 1;; ++frame) {
        if (!readInput(frame)) break;
        double real = realSecondsSincePrevious();
        // The time was measured before this test, so each skipped pass discards its own share and
        // restoring the window brings no long step.
        if (frontend_.minimised() && !fixedStep_) {
            SDL_Delay(50);
            continue;
        }
        advance(frame, frameSeconds(fixedStep_, real));
        // A command that does not exist is a bad command line: the run stops here, with the
        // quit event as any other end.
        if (badCommand_) break;
        bool lastFrame = fixedStep_ && frame >= options_.frames;
        bool capture = lastFrame && !options_.screenshot.empty();
        frontend_.render(world_, capture);
        captured = captured || capture;
        if (lastFrame) break;
        holdPace();
    }
    return finish(captured);
}

// Both feeds run before the quit checks, so a close request arriving in this pass ends the run
// without another step.
bool MainLoop::readInput(long long frame) {
    frontend_.pollEvents(world_);
    for (const SDL_Event& e : script_.eventsFor(frame)) frontend_.handleEvent(e, world_);
    return !frontend_.closeRequested() && !world_.quitRequested() && !quitSignalled();
}

// Must be called once per pass: it moves the mark that the next call and holdPace() measure from.
double MainLoop::realSecondsSincePrevious() {
    Uint64 now = SDL_GetPerformanceCounter();
    double real = static_cast<double>(now - last_) / ticksPerSecond_;
    last_ = now;
    return real;
}

void MainLoop::advance(long long frame, double seconds) {
    world_.step(seconds);
    runCommandsDue(frame);
}

// Runs after the step, so a command acts on a world that has already taken this frame's step and
// its effect can show in this frame's picture. The loop does not stop at a bad name, so each one
// due on the same frame is reported.
void MainLoop::runCommandsDue(long long frame) {
    for (const ScriptedCommand& command : options_.commands)
        if (command.frame == frame && !world_.runDevCommand(command.path)) {
            engine::Log::error("Frontend: no developer command \"{0}\"", command.path);
            std::fprintf(stderr, "crowdrun: no developer command \"%s\"\n", command.path.c_str());
            badCommand_ = true;
        }
}

void MainLoop::holdPace() const {
    if (fixedStep_ || frontend_.vsync()) return;
    // Without vsync, hold the pass to about 60 per second.
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - last_) / ticksPerSecond_;
    // The remainder is cut to whole milliseconds: 4 ms spent leaves 12.67, so the delay is 12. A
    // pass that already took longer gets no delay.
    if (spent < kFixedFrameSeconds) SDL_Delay(static_cast<Uint32>((kFixedFrameSeconds - spent) * 1000));
}

// A failed screenshot replaces the 2 of a bad command with 1. When no frame was captured, as after
// an early end, the world is drawn once more without a step.
int MainLoop::finish(bool captured) {
    int status = badCommand_ ? 2 : 0;
    if (!options_.screenshot.empty()) {
        if (!captured) frontend_.render(world_, true);
        if (!frontend_.saveScreenshot(options_.screenshot)) {
            std::fprintf(stderr, "crowdrun: %s\n", frontend_.error().c_str());
            status = 1;
        }
    }
    // The quit event precedes the flush so that preferences changed in response to it are
    // included.
    world_.raiseQuit();
    engine::Preferences::flush();
    return status;
}

namespace {

// Logging, the random seed and the directories; false (with the reason on stderr) when the
// run cannot go on.
bool configureProcess(const Options& options) {
    engine::Log::setConsoleVerbose(options.verbose);
    if (!options.logFile.empty() && !engine::Log::setFile(options.logFile)) {
        std::fprintf(stderr, "crowdrun: cannot open the log file %s\n", options.logFile.c_str());
        return false;
    }
    if (options.seed) engine::Random::seed(*options.seed);
    if (!options.dataDir.empty()) engine::Paths::setDataDirectory(options.dataDir);
    if (!options.saveDir.empty()) engine::Paths::setPersistentDirectory(options.saveDir);
    return true;
}

FrontendSettings frontendSettings(const Options& options) {
    FrontendSettings settings;
    settings.headless = options.headless;
    settings.width = options.width;
    settings.height = options.height;
    return settings;
}

// The scene of --scene, else the game's first; false (with the reason on stderr) when unknown.
bool loadFirstScene(engine::World& world, const Options& options) {
    try {
        world.loadSceneNow(options.scene.empty() ? content::firstSceneName() : options.scene);
        return true;
    } catch (const engine::SceneLoadError& e) {
        std::fprintf(stderr, "crowdrun: %s\n", e.what());
        return false;
    }
}

}  // namespace

// The order matters: settings come before anything that may log, read files or draw random
// numbers, and the front end is declared outside the block so that it outlives the world and the
// loop using it.
int runGame(const Options& options) {
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (!configureProcess(options)) return 1;
    // Before SDL starts, which then leaves these signals alone.
    installQuitSignals();
    Frontend frontend(frontendSettings(options));
    if (!frontend.ok()) {
        std::fprintf(stderr, "crowdrun: %s\n", frontend.error().c_str());
        return 1;
    }
    int status = 0;
    {
        engine::World world;
        content::registerContent(world);
        if (!loadFirstScene(world, options)) return 1;
        status = MainLoop(frontend, world, options).run();
    }
    // Placed after the block, so file writes begun by the closing flush or by the world's
    // destruction are covered as well.
    engine::Files::finishWrites();
    engine::Log::flush();
    return status;
}

}  // namespace frontend
