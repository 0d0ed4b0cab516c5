// Frame cost of a fight: the level scene's crowd inside an enemy area, both sides chasing and
// killing one for one through their contacts. Logic and contacts only (no rendering); the log
// goes to a file, as in play.
//
// Each iteration sets a fresh fight up outside the timing (crowd back to its size and in
// formation, a new area of the level's template filled with its red stickmen and moved onto
// the crowd, fight mode entered) and times its frames while the fight lasts, at most 8 (the
// smaller fight lasts about 10), so that both sizes time the same opening frames: the sides
// close in and most kills happen. The "frame" counter is the time of one fight frame.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "content/templates/ObstacleTemplates.h"
#include "engine/io/Resources.h"
#include "game/crowd/EnemyManager.h"

namespace {

using bench_support::kFrame;
constexpr int kFramesTimed = 8;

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
        engine::SceneObject& copy = world.copy(*engine::Resources::load(content::kEnemyAreaPath));
        copy.setPosition(crowd->object().position() + engine::Vec3{0, 0, 0.5f});
        area = copy;
        enemies = copy.child(2)->getComponent<game::EnemyManager>();
        enemies->initializeEnemyArea(red_ + 10, red_ + 11);
        if (enemies->GetEnemyCount() != red_) return false;
        world.step(kFrame);
        return crowd->attack;
    }

    game::EnemyManager* enemies = nullptr;
    engine::Ref<engine::SceneObject> area;

  private:
    int blue_, red_;
};

void BM_FightFrame(benchmark::State& state) {
    const int blue = static_cast<int>(state.range(0));
    const int red = static_cast<int>(state.range(1));
    FightBench fight(blue, red);
    int kills = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!fight.setUp()) {
            state.SkipWithError("fight not set up");
            break;
        }
        state.ResumeTiming();
        // Fight frames only: the one that empties the group ends the count.
        for (int i = 0; i < kFramesTimed && fight.crowd->attack; ++i, ++frames) fight.world.step(kFrame);
        state.PauseTiming();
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
BENCHMARK(BM_FightFrame)->Args({1000, 90})->Args({10000, 900})->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
