// Software-rendered frame of a crowd: building the triangles of N stick figures on a road and
// rasterising them off screen (the headless front end at the default window size).
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/Frontend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Shape.h"

namespace {

void fillCrowd(engine::World& world, int count) {
    auto& road = world.createObject("Road");
    road.addComponent<engine::Shape>(engine::ShapeKind::GroundQuad, engine::Color{0.45f, 0.45f, 0.5f, 1},
                                     engine::Vec3{6, 0, 80})
        .drawLayer = -1;
    // A spiral, as the crowd forms, widening with the count.
    for (int i = 0; i < count; ++i) {
        float r = 0.12f * std::sqrt(static_cast<float>(i)), a = 2.4f * static_cast<float>(i);
        auto& o = world.createObject("Stickman");
        o.setLocalPosition({r * std::cos(a), 0, 4 + r * std::sin(a)});
        o.addComponent<engine::Shape>(engine::ShapeKind::StickFigure, engine::Color{0.1f, 0.35f, 0.95f, 1},
                                      engine::Vec3{0.3f, 0.6f, 0.3f});
    }
}

void BM_SoftwareFrame(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    frontend::Frontend fe(frontend::FrontendSettings{.headless = true});
    if (!fe.ok()) {
        state.SkipWithError(fe.error().c_str());
        return;
    }
    engine::World world;
    fillCrowd(world, static_cast<int>(state.range(0)));
    world.step(0.02);
    for (auto _ : state) fe.render(world);
    state.counters["triangles"] = static_cast<double>(fe.scene().vertices().size() / 3);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SoftwareFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// The triangle building alone, without rasterising.
void BM_BuildTriangles(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    engine::World world;
    fillCrowd(world, static_cast<int>(state.range(0)));
    world.step(0.02);
    frontend::SceneRenderer scene;
    frontend::View view = frontend::View::ofMainCamera(450, 800);
    for (auto _ : state) scene.build(world, view);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildTriangles)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
