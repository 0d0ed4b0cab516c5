/*
 * Applies the process-wide settings, brings up the front end, then builds a world and steps and
 * draws it until something ends the loop. Input is fed in before the step and drawing follows it,
 * so a frame shows the effect of its own input. After the loop come the optional screenshot, the
 * quit event and the flushes. A failure during set-up returns 1 before the first frame.
 */
#include "app/Game.h"

#include <cstdio>

#include "app/Frontend.h"
#include "app/ScriptedInput.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"

namespace frontend {

int runGame(const Options& options) {
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    engine::Log::setConsoleVerbose(options.verbose);
    if (!options.logFile.empty() && !engine::Log::setFile(options.logFile)) {
        std::fprintf(stderr, "crowdrun: cannot open the log file %s\n", options.logFile.c_str());
        return 1;
    }
    // Tested for presence, not value, so a seed of 0 counts as given. Seeding comes before the
    // world exists, so random numbers drawn while the scene loads follow it too.
    if (options.seed) engine::Random::seed(*options.seed);
    if (!options.dataDir.empty()) engine::Paths::setDataDirectory(options.dataDir);
    if (!options.saveDir.empty()) engine::Paths::setPersistentDirectory(options.saveDir);

    FrontendSettings settings;
    settings.headless = options.headless;
    settings.width = options.width;
    settings.height = options.height;
    Frontend frontend(settings);
    if (!frontend.ok()) {
        std::fprintf(stderr, "crowdrun: %s\n", frontend.error().c_str());
        return 1;
    }

    int status = 0;
    {
        // The inner block destroys the world while the front end still exists and before the log
        // is flushed.
        engine::World world;
        content::registerContent(world);
        try {
            world.loadSceneNow(options.scene.empty() ? content::firstSceneName() : options.scene);
        } catch (const engine::SceneLoadError& e) {
            std::fprintf(stderr, "crowdrun: %s\n", e.what());
            return 1;
        }

        ScriptedInput script(options.drags);
        const bool fixedStep = options.frames > 0;
        Uint64 last = SDL_GetPerformanceCounter();
        const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        bool captured = false;
        for (long long frame = 1;; ++frame) {
            frontend.pollEvents(world);
            for (const SDL_Event& e : script.eventsFor(frame)) frontend.handleEvent(e, world);
            if (frontend.closeRequested() || world.quitRequested()) break;

            Uint64 now = SDL_GetPerformanceCounter();
            double real = static_cast<double>(now - last) / ticksPerSecond;
            last = now;
            // The clock mark has already moved on, so time spent minimised does not pile up into
            // the first step after restoring. A fixed-step run carries on regardless, since it has
            // a frame count to reach.
            if (frontend.minimised() && !fixedStep) {
                SDL_Delay(50);
                continue;
            }
            // Windowed, a 0.016 s frame steps by 0.016, and a 0.35 s stall steps by only 0.1.
            double dt = fixedStep ? kFixedFrameSeconds : (real < kMaxFrameSeconds ? real : kMaxFrameSeconds);
            world.step(dt);
            if (frame == 1)
                for (const std::string& command : options.commands)
                    if (!world.runDevCommand(command))
                        engine::Log::error("Frontend: no developer command \"{0}\"", command);

            bool lastFrame = fixedStep && frame >= options.frames;
            bool capture = lastFrame && !options.screenshot.empty();
            frontend.render(world, capture);
            captured = captured || capture;
            if (lastFrame) break;
            if (!fixedStep && !frontend.vsync()) {
                // Without vsync, hold the frame to about 60 per second.
                double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
                // With 10 ms spent, 6.67 ms remain and the cast makes that a 6 ms delay.
                if (spent < kFixedFrameSeconds)
                    SDL_Delay(static_cast<Uint32>((kFixedFrameSeconds - spent) * 1000));
            }
        }
        if (!options.screenshot.empty()) {
            // A run that ended before its last counted frame, or had no count, has kept no picture
            // yet, so the world is drawn again without another step.
            if (!captured) frontend.render(world, true);
            if (!frontend.saveScreenshot(options.screenshot)) {
                std::fprintf(stderr, "crowdrun: %s\n", frontend.error().c_str());
                status = 1;
            }
        }
        world.raiseQuit();
        engine::Preferences::flush();
    }
    engine::Log::flush();
    return status;
}

}  // namespace frontend
