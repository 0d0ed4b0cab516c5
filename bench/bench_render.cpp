// Software-rendered frame of a crowd: building the triangles of N stick figures on a road and
// rasterising them off screen (the headless front end at the default window size), and the
// level scene drawn as in play: 1,000 running crowd stickmen at 1280x720 through the scene's
// follow camera, with the crowd's counter label.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/Frontend.h"
#include "bench/BenchSupport.h"
#include "bench/Goals.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Shape.h"

namespace {

void fillCrowd(engine::World& world, int count) {
    auto& road = world.createObject("Road");
    road.addComponent<engine::Shape>(engine::ShapeKind::GroundQuad, engine::Color{0.45f, 0.45f, 0.5f, 1},
                                     engine::Vec3{6, 0, 80})
        .drawOrder = -1;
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

// The level scene's crowd resized to N, running; the world steps between frames outside the
// timing, so legs, camera and crowd move as in play.
void BM_RenderLevelCrowd(benchmark::State& state) {
    bench_support::LevelSceneBench level("bench_render.log");
    frontend::Frontend fe(frontend::FrontendSettings{.headless = true, .width = 1280, .height = 720});
    if (!fe.ok()) {
        state.SkipWithError(fe.error().c_str());
        return;
    }
    const int n = static_cast<int>(state.range(0));
    level.crowd->startSequence(level.crowd->updateNumberOfPlayerStickman(n));
    level.world.run(30, bench_support::kFrame);
    if (level.count() != n) state.SkipWithError("crowd not at the requested size");
    engine::SceneObject& root = level.crowd->object();
    const engine::Vec3 start = root.position();
    for (auto _ : state) {
        state.PauseTiming();
        level.world.step(bench_support::kFrame);
        if (root.position().z > start.z + 20) root.setPosition(start);
        state.ResumeTiming();
        fe.render(level.world);
    }
    state.counters["triangles"] = static_cast<double>(fe.scene().vertices().size() / 3);
    state.counters["labels"] = static_cast<double>(fe.scene().labels().size());
}
BENCHMARK(BM_RenderLevelCrowd)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_goals::run(
        argc, argv,
        {{"render 1,000 running figures at 1280x720 with text, software renderer", "BM_RenderLevelCrowd/1000",
          "", 16.7}},
        {{"software frame, 5,000 / 1,000 figures", "BM_SoftwareFrame/5000", "BM_SoftwareFrame/1000", "", 0}});
}
