// Frame cost of the level scene with a crowd in formation (logic only: no rendering), and the
// cost of a gate doubling a crowd of 5,000 in one frame. The log goes to a file, as in play.
//
// The road holds only a bare first gate pair and the crowd stands still, so nothing changes
// its size between frames: the figures are the steady cost of the crowd, its colliders and
// its per-frame steps.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "game/crowd/PlayerStickmanManager.h"

namespace {

using bench_support::kFrame;

// A started level scene whose crowd has been resized to `crowd` and has re-formed.
class LevelBench : public bench_support::LevelSceneBench {
  public:
    explicit LevelBench(int crowd) : LevelSceneBench("bench_crowd.log") {
        this->crowd->player_speed_vertical = 0;
        resize(crowd);
        // Long enough for the formation's eased moves to end.
        world.run(30, kFrame);
    }

    void resize(int number) { crowd->startSequence(crowd->updateNumberOfPlayerStickman(number)); }
};

void BM_LevelFrameWithCrowd(benchmark::State& state) {
    LevelBench level(static_cast<int>(state.range(0)));
    if (level.count() != state.range(0)) state.SkipWithError("crowd not at the requested size");
    for (auto _ : state) level.world.step(kFrame);
    state.counters["stickmen"] = static_cast<double>(level.count());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LevelFrameWithCrowd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

// A resize from 5,000 to 10,000 and the frame that follows it: the pool makes most of the new
// stickmen, each is placed and re-formed, and the next frame's contact pass sees them all.
void BM_GrowthFiveToTenThousand(benchmark::State& state) {
    LevelBench level(5000);
    for (auto _ : state) {
        level.resize(10000);
        level.world.step(kFrame);
        state.PauseTiming();
        if (level.count() != 10000) state.SkipWithError("growth did not reach 10,000");
        // Back to 5,000 at once: removal one per frame would take 5,000 frames.
        engine::SceneObject& container = *level.crowd->parent_stickmans;
        for (int i = container.childCount() - 1; i >= 5000; --i)
            container.child(i)->getComponent<game::PlayerStickmanManager>()->destroySelf();
        level.world.run(80, kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GrowthFiveToTenThousand)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
