/*
 * Settles what a gate pair does to the builder's stickman range. It finds both gates at creation,
 * so that the start can compare their stored codes, redraw one of them if needed and then merge
 * their bounds. The merge comes last so that it takes in the bounds of a redrawn gate.
 */
#include "game/crowd/GateValueCollector.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/level/ProceduralLevelGenerator.h"

using engine::Log;

namespace game {

namespace {

GateManager* gateAt(const engine::SceneObject& pair, int index) {
    engine::SceneObject* gate = pair.child(index);
    return gate ? gate->getComponent<GateManager>() : nullptr;
}

}  // namespace

void GateValueCollector::onCreate() {
    right_gate = gateAt(object(), 0);
    left_gate = gateAt(object(), 1);
}

engine::Ref<GateManager> GateValueCollector::selectRandomGate() {
    // The draw gives 0 or 1, since the upper bound is exclusive.
    return engine::Random::range(0, 2) == 0 ? left_gate : right_gate;
}

void GateValueCollector::onStart() {
    GateManager* left = left_gate.get();
    GateManager* right = right_gate.get();
    if (!left || !right) {
        Log::warning("GateValueCollector: Gate'ler henüz hazır değil!");
        return;
    }
    // Two gates storing the same multiply or subtract code would offer the same operation.
    if (left->select_method == right->select_method &&
        (left->select_method == GateManager::kSubtract || left->select_method == GateManager::kMultiply)) {
        if (GateManager* again = selectRandomGate().get()) again->selectMethod();
    }
    ProceduralLevelGenerator* builder = ProceduralLevelGenerator::instance.get();
    if (!builder) {
        Log::warning("GateValueCollector: ProceduralLevelGenerator henüz hazır değil!");
        return;
    }
    // The widest span of the two gates is kept: 10 to 40 on the left and 30 to 60 on the right
    // give 10 to 60.
    builder->max_stickman_possible = std::max(left->stickman_max, right->stickman_max);
    builder->min_stickman_possible = std::min(left->stickman_min, right->stickman_min);
    // A bound of exactly 0 stays 0.
    if (builder->min_stickman_possible < 0) builder->min_stickman_possible = 1;
    if (builder->max_stickman_possible < 0) builder->max_stickman_possible = 1;
}

}  // namespace game
