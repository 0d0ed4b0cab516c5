// Cost of one trigger-contact pass: N crowd colliders in a spiral formation on a layer that
// ignores itself, among 100 box triggers along the road. The pass should grow linearly with N;
// the last lines print the time ratio between 10,000 and 1,000 colliders.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/Goals.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/ContactService.h"

namespace {

constexpr int kCrowdLayer = 8;
constexpr int kTriggers = 100;

struct Scene {
    engine::World world;
    engine::ContactService& contacts = world.service<engine::ContactService>();
    engine::SceneObject* root = nullptr;

    explicit Scene(int crowd) {
        contacts.setLayersCollide(kCrowdLayer, kCrowdLayer, false);
        for (int i = 0; i < kTriggers; ++i) {
            auto& gate = world.createObject("Trigger");
            gate.setPosition({0, 0, -150.0f + 3.0f * static_cast<float>(i)});
            auto& box = gate.addComponent<engine::BoxCollider>();
            box.size = {3, 1, 0.5f};
            box.trigger = true;
        }
        root = &world.createObject("Crowd");
        auto& container = world.createObject("Stickmen", root);
        // The crowd's spiral at a fixed spacing, so its area (and its contacts) grow with N.
        for (int i = 0; i < crowd; ++i) {
            auto& s = world.createObject("Stickman", &container);
            s.setLayer(kCrowdLayer);
            float r = 0.1f * std::sqrt(static_cast<float>(i)), a = 0.5f * static_cast<float>(i);
            s.setLocalPosition({r * std::cos(a), 0, r * std::sin(a)});
            s.addComponent<engine::SphereCollider>().radius = 0.15f;
        }
        contacts.pass();
    }
};

void BM_ContactPass(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.contacts.pass();
    state.counters["overlaps"] = scene.contacts.overlapCount();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContactPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// The crowd runs forward, so pairs enter and leave every pass.
void BM_ContactPassMoving(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    Scene scene(static_cast<int>(state.range(0)));
    float z = 0;
    for (auto _ : state) {
        z = z > 100 ? -100 : z + 0.05f;
        scene.root->setPosition({0, 0, z});
        scene.contacts.pass();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContactPassMoving)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    return bench_goals::run(
        argc, argv, {},
        {{"contact pass, 10,000 / 1,000", "BM_ContactPass/10000", "BM_ContactPass/1000", "", 0},
         {"moving contact pass, 10,000 / 1,000", "BM_ContactPassMoving/10000", "BM_ContactPassMoving/1000",
          "", 0}});
}
