// Frame cost of the level scene with a crowd in formation (logic and contacts: no rendering),
// standing still and running, and the cost of a gate doubling a crowd of 5,000 in one frame.
// The log goes to a file, as in play.
//
// The road holds only a bare first gate pair, so nothing changes the crowd's size between
// frames: the figures are the steady cost of the crowd, its colliders and its per-frame steps.
// The running crowd is moved back to where it began, outside the timing, before it could reach
// the finish line.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/Goals.h"
#include "game/crowd/PlayerStickmanManager.h"

namespace {

using bench_support::kFrame;

// Repetitions of each case, interleaved at random with the other cases' (see bench/Goals.h).
constexpr int kSideBySide = 9;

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

void crowdFrame(benchmark::State& state, float speed) {
    LevelBench level(static_cast<int>(state.range(0)));
    if (level.count() != state.range(0)) state.SkipWithError("crowd not at the requested size");
    engine::SceneObject& root = level.crowd->object();
    const engine::Vec3 start = root.position();
    level.crowd->player_speed_vertical = speed;
    for (auto _ : state) {
        level.world.step(kFrame);
        if (root.position().z > start.z + 20) {
            state.PauseTiming();
            root.setPosition(start);
            state.ResumeTiming();
        }
    }
    if (level.count() != state.range(0)) state.SkipWithError("the crowd changed size");
    state.counters["stickmen"] = static_cast<double>(level.count());
}

void BM_CrowdFrameStanding(benchmark::State& state) {
    crowdFrame(state, 0);
}
BENCHMARK(BM_CrowdFrameStanding)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// At the crowd's forward speed: every stickman's world pose changes every frame.
void BM_CrowdFrameRunning(benchmark::State& state) {
    crowdFrame(state, 2.5f);
}
BENCHMARK(BM_CrowdFrameRunning)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// What a x2 gate does to a crowd of 5,000: a resize to 10,000 and the frame that follows it.
// The pool makes most of the new stickmen, each is placed (with its log lines) and re-formed,
// and the next frame's contact pass sees them all.
void BM_GateDoublesFiveThousand(benchmark::State& state) {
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
BENCHMARK(BM_GateDoublesFiveThousand)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return bench_goals::run(
        argc, argv,
        {{"crowd frame, 10,000 standing (logic + contacts)", "BM_CrowdFrameStanding/10000", "", 0.5},
         {"crowd frame, 10,000 running (logic + contacts)", "BM_CrowdFrameRunning/10000", "", 0.5},
         {"x2 gate on 5,000 (5,000 new stickmen, log to a file)", "BM_GateDoublesFiveThousand", "", 16.7}},
        {{"crowd frame standing, 20,000 / 10,000", "BM_CrowdFrameStanding/20000",
          "BM_CrowdFrameStanding/10000", "", 2.2},
         {"crowd frame running, 20,000 / 10,000", "BM_CrowdFrameRunning/20000", "BM_CrowdFrameRunning/10000",
          "", 2.2},
         {"crowd frame standing, 10,000 / 1,000", "BM_CrowdFrameStanding/10000", "BM_CrowdFrameStanding/1000",
          "", 0}},
        kSideBySide);
}
