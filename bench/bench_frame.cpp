// Frame cost of the bare engine: many components with a per-frame step.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

class Spinner : public engine::Component {
  protected:
    void onFrame() override { object().rotate(engine::Vec3::up(), 1.0f); }
};

void BM_FrameWithComponents(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) world.createObject("o").addComponent<Spinner>();
    // This step runs outside the timed loop, so whatever the first frame does once for new objects
    // stays out of the figure.
    world.step(0.02);
    for (auto _ : state) world.step(0.02);
    // N is the number of components, one per object; Complexity() below fits the growth from 1,000
    // to 10,000.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Arg(10000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
