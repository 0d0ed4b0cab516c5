// Frame cost of a fight: the level scene's crowd inside an enemy area, both sides chasing and
// killing one for one through their contacts. Logic and contacts only (no rendering); the log
// goes to a file, as in play.
//
// Each iteration sets a fresh fight up outside the timing (crowd back to its size and in
// formation, a new area of the level's template filled with its red stickmen and started beside
// the road, then placed onto the crowd). The first fight frame is the one in which the crowd's trigger enters
// the area: the stickmen of both sides that already overlap kill one for one in that frame's contact pass,
// which is most of the fight's kills. BM_FightFirstFrame times that frame alone; BM_FightFrame times every
// frame of the fight, the first included, up to the one that finds the group empty and ends it, and its
// "frame" counter is the mean time of one fight frame.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/Goals.h"
#include "content/templates/ObstacleTemplates.h"
#include "engine/io/Resources.h"
#include "game/crowd/EnemyManager.h"

namespace {

using bench_support::kFrame;
// A fight that has not ended by then counts as failed.
constexpr int kMaxFightFrames = 1000;

class FightBench : public bench_support::LevelSceneBench {
  public:
    FightBench(int blue, int red) : LevelSceneBench("bench_fight.log"), blue_(blue), red_(red) {}

    // Returns false when the fight could not be set up.
    bool setUp() {
        // The last area's red stickmen go first: until the end of a frame they still kill.
        if (engine::SceneObject* old = area.get()) world.destroy(*old);
        world.step(kFrame);
        crowd->attack = false;
        crowd->player_speed_vertical = 0;
        crowd->startSequence(crowd->updateNumberOfPlayerStickman(blue_));
        world.run(30, kFrame);
        if (count() != blue_) return false;
        // Filled beside the road and started there, as an area placed with the level would be,
        // then put onto the crowd.
        const engine::Vec3 onCrowd = crowd->object().position() + engine::Vec3{0, 0, 0.5f};
        engine::SceneObject& copy = world.copy(*engine::Resources::load(content::kEnemyAreaPath));
        copy.setPosition(onCrowd + engine::Vec3{40, 0, 0});
        area = copy;
        enemies = copy.child(2)->getComponent<game::EnemyManager>();
        enemies->initializeEnemyArea(red_ + 10, red_ + 11);
        world.step(kFrame);
        copy.setPosition(onCrowd);
        return enemies->GetEnemyCount() == red_ && !crowd->attack;
    }

    game::EnemyManager* enemies = nullptr;
    engine::Ref<engine::SceneObject> area;

  private:
    int blue_, red_;
};

void BM_FightFirstFrame(benchmark::State& state) {
    const int blue = static_cast<int>(state.range(0));
    FightBench fight(blue, static_cast<int>(state.range(1)));
    int kills = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!fight.setUp()) {
            state.SkipWithError("fight not set up");
            break;
        }
        state.ResumeTiming();
        fight.world.step(kFrame);
        state.PauseTiming();
        if (!fight.crowd->attack) state.SkipWithError("the crowd did not enter the fight");
        kills += blue - fight.count();
        state.ResumeTiming();
    }
    state.counters["kills"] = state.iterations() ? static_cast<double>(kills) / state.iterations() : 0;
}
BENCHMARK(BM_FightFirstFrame)
    ->Args({1000, 90})
    ->Args({10000, 900})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_FightFrame(benchmark::State& state) {
    const int blue = static_cast<int>(state.range(0));
    FightBench fight(blue, static_cast<int>(state.range(1)));
    int kills = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!fight.setUp()) {
            state.SkipWithError("fight not set up");
            break;
        }
        state.ResumeTiming();
        // The first frame enters the fight; the one that finds the group empty ends it.
        int i = 0;
        do {
            fight.world.step(kFrame);
            ++i;
        } while (fight.crowd->attack && i < kMaxFightFrames);
        state.PauseTiming();
        if (fight.crowd->attack) state.SkipWithError("the fight did not end");
        frames += i;
        kills += blue - fight.count();
        state.ResumeTiming();
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(frames),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["frames_per_fight"] =
        state.iterations() ? static_cast<double>(frames) / state.iterations() : 0;
    state.counters["kills_per_fight"] =
        state.iterations() ? static_cast<double>(kills) / state.iterations() : 0;
}
BENCHMARK(BM_FightFrame)->Args({1000, 90})->Args({10000, 900})->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return bench_goals::run(
        argc, argv,
        {{"fight frame, 10,000 v 900, mean over the fight", "BM_FightFrame/10000/900", "frame", 2},
         {"first fight frame, 10,000 v 900", "BM_FightFirstFrame/10000/900", "", 8}},
        {{"fight frame, 10,000 v 900 / 1,000 v 90", "BM_FightFrame/10000/900", "BM_FightFrame/1000/90",
          "frame", 12},
         {"first fight frame, 10,000 v 900 / 1,000 v 90", "BM_FightFirstFrame/10000/900",
          "BM_FightFirstFrame/1000/90", "", 0}});
}
