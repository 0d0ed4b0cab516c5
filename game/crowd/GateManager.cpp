/*
 * Gives a gate its operation and value and applies them to the crowd on contact. Creation checks
 * the scene set-up and starts a delayed draw; selectMethod takes a code from a shrinking list,
 * picks a value that suits the builder's range and writes the label. A contact then reads the
 * stored code and value and hands the crowd a target size, not a difference. The two gates of a
 * pair share the state of their colliders, which either gate can switch for both.
 */
#include "game/crowd/GateManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/TextLabel.h"
#include "game/crowd/PlayerManager.h"
#include "game/level/ProceduralLevelGenerator.h"

using engine::Log;
// Crowd counts and range bounds are ints with no cap; a sum or product beyond int saturates
// instead of wrapping.
using engine::saturatingAdd;
using engine::saturatingMul;
using engine::saturatingSub;

namespace game {

void GateManager::onCreate() {
    if (ValidateRequiredComponents()) {
        startSequence(DelayedSelectMethod());
    } else {
        Log::error("GateManager: Gerekli component'ler eksik! Script devre dışı bırakılıyor.");
        setEnabled(false);
    }
}

bool GateManager::ValidateRequiredComponents() {
    if (!gate_value) {
        Log::error("GateManager: Gate Value Text null! Inspector'da atanmalı!");
        return false;
    }
    engine::SceneObject* pair = object().parent();
    if (!pair) {
        Log::error("GateManager: Parent null! Gate bir parent altında olmalı!");
        return false;
    }
    // Children 0 and 1 are the two gates whose colliders setPairColliders switches together.
    if (pair->childCount() < 2) {
        Log::error("GateManager: Parent'ta yeterli child yok! En az 2 child gerekli.");
        return false;
    }
    Log::info("GateManager: Tüm gerekli component'ler mevcut!");
    return true;
}

void GateManager::setPairColliders(bool enabled) {
    engine::SceneObject* pair = object().parent();
    if (!pair) return;
    for (int i = 0; i < 2; ++i)
        if (engine::SceneObject* gate = pair->child(i))
            if (auto* box = gate->getComponent<engine::BoxCollider>()) box->setEnabled(enabled);
}

void GateManager::onEnable() {
    // Re-arms a spent pair: switching either gate on again turns on the boxes of both.
    setPairColliders(true);
}

engine::Sequence GateManager::DelayedSelectMethod() {
    while (!ProceduralLevelGenerator::instance) co_await engine::nextFrame();
    co_await engine::waitSeconds(0.1);
    selectMethod();
}

void GateManager::selectMethod() {
    ProceduralLevelGenerator* builder = ProceduralLevelGenerator::instance.get();
    if (!builder) {
        Log::warning("GateManager: ProceduralLevelGenerator henüz hazır değil, selectMethod erteleniyor");
        return;
    }
    engine::TextLabel* label = gate_value.get();
    if (!label) {
        Log::error("GateManager: Gate Value null! selectMethod iptal ediliyor.");
        return;
    }
    // The gate works on its own copy of the range; the draw below leaves the builder's values as
    // they are.
    stickman_max = builder->max_stickman_possible;
    stickman_min = builder->min_stickman_possible;
    if (numbers.empty()) {
        Log::warning("GateManager: Numbers listesi boş! Yeni sayılar ekleniyor.");
        numbers = {1, 3, 2, 1, 2, 1};
    }
    // Codes are drawn without being put back. From the full list the first draw is add in 3 of 6
    // cases, multiply in 2 and subtract in 1; after six draws the list is empty and is refilled
    // above.
    int index = engine::Random::range(0, static_cast<int>(numbers.size()));
    select_method = numbers[static_cast<size_t>(index)];
    numbers.erase(numbers.begin() + index);

    // The range's upper bound as it was before this gate changes it; it picks the value bands
    // below. The bands exclude their upper end: at M = 50 an add gives 20 to 39, at M = 101 it
    // gives 10 to 29.
    const int M = stickman_max;
    switch (select_method) {
        case kAdd:
            increase_count = M > 100  ? engine::Random::range(10, 30)
                             : M > 40 ? engine::Random::range(20, 40)
                                      : engine::Random::range(30, 101);
            stickman_max = saturatingAdd(stickman_max, increase_count);
            stickman_min = saturatingAdd(stickman_min, increase_count);
            label->text = "+";
            break;
        case kMultiply:
            // Above 80 the factor is fixed at 1, which leaves the crowd as it is; otherwise it is
            // 1 or 2.
            increase_count = M > 80 ? 1 : engine::Random::range(1, 3);
            stickman_max = saturatingMul(stickman_max, increase_count);
            stickman_min = saturatingMul(stickman_min, increase_count);
            label->text = "x";
            break;
        // The list is filled only with codes 1 to 3, so this branch is the subtraction. The bounds
        // may go below zero here: 30 less 60 gives -30.
        default:
            increase_count = M > 100 ? engine::Random::range(50, 101) : engine::Random::range(1, 101);
            stickman_max = saturatingSub(stickman_max, increase_count);
            stickman_min = saturatingSub(stickman_min, increase_count);
            label->text = "-";
            break;
    }
    label->text += std::to_string(increase_count);
}

void GateManager::onContactEnter(engine::Collider& other) {
    if (!other.object().compareTag("player")) return;
    Log::info("GateManager: Player gate'e girdi! Method: {0}, Increase: {1}", select_method, increase_count);
    // Both gates are spent at once, so the crowd cannot trigger the other one in this pass.
    setPairColliders(false);

    PlayerManager* crowd = PlayerManager::instance.get();
    if (!crowd) {
        Log::error("GateManager: PlayerManager.instance null! Stickman sayısı güncellenemiyor!");
        return;
    }
    // The count the crowd last stored, which it refreshes from its children every frame.
    num_stickman = crowd->num_player_stickman;
    Log::info("GateManager: Mevcut stickman sayısı: {0}", num_stickman);

    int target = 0;
    switch (select_method) {
        case kAdd:
            target = saturatingAdd(increase_count, num_stickman);
            Log::info("GateManager: ADD - Yeni stickman sayısı: {0}", target);
            break;
        case kMultiply:
            target = saturatingMul(increase_count, num_stickman);
            Log::info("GateManager: MULTIPLY - Yeni stickman sayısı: {0}", target);
            break;
        case kSubtract:
            // May be negative: a crowd of 12 at a gate of 20 gives -8, which the resize treats as
            // 0 and so removes the whole crowd.
            target = saturatingSub(num_stickman, increase_count);
            Log::info("GateManager: SUBTRACT - Yeni stickman sayısı: {0}", target);
            break;
        // A gate that has not drawn yet still holds code 0 and starts no resize.
        default:
            Log::info("GateManager: updateNumberOfPlayerStickman başlatıldı");
            return;
    }
    // Runs on this gate: it stops if the gate goes away before the resize ends.
    startSequence(crowd->updateNumberOfPlayerStickman(target));
    Log::info("GateManager: updateNumberOfPlayerStickman başlatıldı");
}

}  // namespace game
