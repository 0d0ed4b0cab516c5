// Frame hitches of a whole level played headless: 3,600 frames of 1/60 s on the level scene,
// with the progress keeper's periodic save after 30 s of game clock and the win at the finish
// line (three progress writes and the next level's build) on the way. The progress file lives
// on the machine's disk, not in memory, so every write pays for its syncs.
//
// Two cases: the world's step alone, and the step with the software-rendered frame that the
// executable draws headless (--headless --frames 3600).
//
// Goal: the slowest frame takes at most twice the median frame. The counters give the median,
// the slowest frame and its number, the frames of the periodic save and of the win, and the
// ratio slowest / median that the goal bounds (the slowest of the periodic-save frames is
// autosave_frame_ms), taken from the iteration where it is highest.
//
// On a shared machine a frame now and then loses the processor or meets an interrupt, which
// can cost more than a whole frame. Such a frame is slow in one iteration and not in the
// others, while a hitch of the game's own (a save, the win, a first draw) comes back at the
// same frame in each, since every iteration plays a level of the same length and saves on the
// same clock. So the counters also give, for each frame number, its fastest time over the
// iterations: repeated_slowest_over_median is the slowest of those over their median, and
// repeated_slowest_frame its number.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "app/Frontend.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "game/flow/LevelProgressManager.h"

namespace {

constexpr int kFrames = 3600;
constexpr double kStep = 1.0 / 60.0;

void BM_LevelFrames_Goal_SlowestAtMost2xMedian(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const bool rendered = state.range(0) != 0;
    std::unique_ptr<frontend::Frontend> fe;
    if (rendered) {
        fe = std::make_unique<frontend::Frontend>(frontend::FrontendSettings{.headless = true});
        if (!fe->ok()) {
            state.SkipWithError(fe->error().c_str());
            return;
        }
    }
    std::vector<double> ms(kFrames);
    std::vector<double> fastest(kFrames, std::numeric_limits<double>::infinity());
    double worstRatio = 0, median = 0, slowest = 0, slowestFrame = 0, saveFrameMs = 0, winFrameMs = 0;
    bool won = false;
    for (auto _ : state) {
        state.PauseTiming();
        bench_support::LevelSceneBench level("bench_frame_hitch.log");
        engine::LogCapture log;
        std::vector<int> saveFrames;
        int winFrame = -1;
        // The keeper's periodic save, found as the keeper finds it: the first frame more than
        // its interval after the last one.
        double lastSave = 0;
        const double interval = game::LevelProgressManager::instance->autoSaveInterval;
        // The set-up's last frame is drawn as well: in play the level's first frames are, so
        // the first timed frame is not the front end's first sight of the level (the world's
        // own first frames are left out of both cases alike).
        if (fe) fe->render(level.world);
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            std::size_t before = log.lines().size();
            Clock::time_point t0 = Clock::now();
            level.world.step(kStep);
            if (fe) fe->render(level.world);
            ms[i] = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (engine::Time::time() - lastSave > interval) {
                saveFrames.push_back(i);
                lastSave = engine::Time::time();
            }
            for (std::size_t l = before; l < log.lines().size(); ++l)
                if (log.lines()[l].text == "Won") winFrame = i;
        }
        state.PauseTiming();
        engine::Files::finishWrites();
        std::vector<double> sorted = ms;
        std::nth_element(sorted.begin(), sorted.begin() + kFrames / 2, sorted.end());
        double runMedian = sorted[kFrames / 2];
        auto worst = std::max_element(ms.begin(), ms.end());
        double ratio = *worst / runMedian;
        if (ratio > worstRatio) {
            worstRatio = ratio;
            median = runMedian;
            slowest = *worst;
            slowestFrame = static_cast<double>(worst - ms.begin());
            saveFrameMs = -1;
            for (int f : saveFrames) saveFrameMs = std::max(saveFrameMs, ms[f]);
            winFrameMs = winFrame >= 0 ? ms[winFrame] : -1;
        }
        won = won || winFrame >= 0;
        for (int i = 0; i < kFrames; ++i) fastest[i] = std::min(fastest[i], ms[i]);
        state.ResumeTiming();
    }
    {
        std::vector<double> sorted = fastest;
        std::nth_element(sorted.begin(), sorted.begin() + kFrames / 2, sorted.end());
        auto worst = std::max_element(fastest.begin(), fastest.end());
        state.counters["repeated_slowest_over_median"] = *worst / sorted[kFrames / 2];
        state.counters["repeated_slowest_frame"] = static_cast<double>(worst - fastest.begin());
    }
    state.counters["median_ms"] = median;
    state.counters["slowest_ms"] = slowest;
    state.counters["slowest_frame"] = slowestFrame;
    state.counters["autosave_frame_ms"] = saveFrameMs;
    state.counters["win_frame_ms"] = winFrameMs;
    state.counters["slowest_over_median"] = worstRatio;
    state.counters["goal_ratio"] = 2.0;
    state.counters["won"] = won ? 1 : 0;
}
BENCHMARK(BM_LevelFrames_Goal_SlowestAtMost2xMedian)
    ->ArgName("rendered")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
