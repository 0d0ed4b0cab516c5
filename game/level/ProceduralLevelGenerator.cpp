#include "game/level/ProceduralLevelGenerator.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"

namespace game {

using engine::Log;
using engine::Quat;
using engine::SceneObject;
using engine::Sequence;
using engine::Vec3;

namespace {

bool isKeptTag(const SceneObject& o) {
    return o.compareTag("Player") || o.compareTag("Road") || o.compareTag("Finish");
}

bool isObstacleTag(const SceneObject& o) {
    return o.compareTag("obstacle") || o.compareTag("enemy") || o.compareTag("gate") || o.compareTag("spikes");
}

// Same target, even after its destruction (owner identity of the handles).
bool sameTarget(const engine::Ref<SceneObject>& a, const engine::Ref<SceneObject>& b) {
    return !a.weak().owner_before(b.weak()) && !b.weak().owner_before(a.weak());
}

void removeEntry(ProceduralLevelGenerator::ElementList& list, const engine::Ref<SceneObject>& target) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return sameTarget(e, target); });
    if (it != list.end()) list.erase(it);
}

}  // namespace

RoadLayout ProceduralLevelGenerator::layoutFor(float scale) {
    RoadLayout l;
    float a = 32.0f * scale;
    l.max_range = engine::saturatingToInt(a / 6.0f);
    l.num_obstacles = l.max_range - 3;
    l.player_pos = Vec3{0, 0, -16.0f * scale};
    l.sep_by_distance = a / static_cast<float>(l.max_range);
    return l;
}

// --- Creation and start-up ---------------------------------------------------------------

void ProceduralLevelGenerator::onCreate() {
    if (!instance) instance = *this;
}

void ProceduralLevelGenerator::onStart() {
    if (!ValidateRequiredComponents()) {
        Log::error("ProceduralLevelGenerator: Gerekli component'ler eksik! Script devre dışı bırakılıyor.");
        setEnabled(false);
        return;
    }
    if (obstacles->empty()) {
        Log::warning("ProceduralLevelGenerator: Obstacles listesini boş! Otomatik dolduruluyor...");
        FillObstaclesList();
    }
    isFromRewardedAd = engine::Preferences::getInt("FromRewardedAd", 0) == 1;
    if (isFromRewardedAd) {
        Log::info("ProceduralLevelGenerator: Rewarded ad sonrası level yükleniyor!");
        engine::Preferences::deleteKey("FromRewardedAd");
        engine::Preferences::save();
    } else {
        Log::info("ProceduralLevelGenerator: Normal level başlangıcı!");
    }
    Log::info("ProceduralLevelGenerator: Level doğrudan başlatılıyor.");
    resetGameManager();
    if (isFromRewardedAd) {
        Log::info("ProceduralLevelGenerator: Rewarded ad sonrası 50 stickman ekleniyor...");
    } else {
        Log::info("ProceduralLevelGenerator: Normal level başlangıcı, 50 stickman eklenmiyor.");
    }
}

bool ProceduralLevelGenerator::ValidateRequiredComponents() {
    const char* missing = nullptr;
    if (!player)
        missing = "Player";
    else if (!finish_line)
        missing = "Finish Line";
    else if (!road)
        missing = "Road";
    else if (!gate)
        missing = "Gate";
    else if (!follow_camera)
        missing = "Follow Camera";
    else if (!obstacles)
        missing = "Obstacles listesi";
    if (missing) {
        Log::error("ProceduralLevelGenerator: {0} null! Inspector'da atanmalı.", missing);
        return false;
    }
    Log::info("ProceduralLevelGenerator: Tüm gerekli component'ler mevcut!");
    return true;
}

void ProceduralLevelGenerator::FillObstaclesList() {
    static constexpr const char* kNames[] = {"Enemy Area", "Gate Manager", "Obstacle Roller", "Spikes Area"};
    // All four are loaded before anything is reported or appended.
    TemplateRef loaded[4];
    for (int i = 0; i < 4; ++i) loaded[i] = engine::Resources::load(std::string("Prefabs/") + kNames[i]);
    for (int i = 0; i < 4; ++i)
        if (!loaded[i])
            Log::warning("ProceduralLevelGenerator: {0} Resources'tan yüklenemedi! Inspector'da atanmalı!", kNames[i]);
    for (const TemplateRef& t : loaded)
        if (t) obstacles->push_back(t);
    Log::info("ProceduralLevelGenerator: Obstacles listesinde {0} eleman var", obstacles->size());
    std::string names;
    for (const auto& t : *obstacles) {
        if (!names.empty()) names += ", ";
        names += t ? t->name() : std::string("NULL");
    }
    Log::info("ProceduralLevelGenerator: Obstacles: {0}", names);
}

// --- The procedural build ----------------------------------------------------------------

void ProceduralLevelGenerator::clearObstacleElements() {
    if (!elements || elements->empty()) return;
    Log::info("ProceduralLevelGenerator: {0} önceki element temizleniyor...", elements->size());
    // Backwards, so that removing an entry never shifts one still to be visited.
    for (int i = static_cast<int>(elements->size()) - 1; i >= 0; --i) {
        SceneObject* e = (*elements)[static_cast<std::size_t>(i)].get();
        if (!e) continue;
        if (isKeptTag(*e)) {
            Log::info("ProceduralLevelGenerator: {0} korunuyor (Player/Road/Finish)", e->name());
        } else if (isObstacleTag(*e)) {
            Log::info("ProceduralLevelGenerator: {0} temizleniyor (Obstacle)", e->name());
            world()->destroy(*e);
            elements->erase(elements->begin() + i);
        }
    }
    Log::info("ProceduralLevelGenerator: Önceki obstacle'lar temizlendi! Kalan element sayısı: {0}",
              elements->size());
}

void ProceduralLevelGenerator::replaceRoadAndFinish() {
    for (engine::Ref<SceneObject>* copy : {&road_copy_, &finish_copy_}) {
        engine::Ref<SceneObject> earlier = *copy;
        copy->reset();
        if (elements) removeEntry(*elements, earlier);
        if (SceneObject* o = earlier.get()) {
            Log::info("ProceduralLevelGenerator: Önceki {0} yenisiyle değiştiriliyor", o->name());
            world()->destroy(*o);
        }
    }
}

void ProceduralLevelGenerator::drawRoadLayout(const char* operation) {
    road_scale = road_scale_draw ? road_scale_draw() : engine::Random::range(1.0f, 3.0f);
    // Copies take the template's state when they are made: this sets the next road copy's length.
    road->setLocalScale(Vec3{1, 1, road_scale});
    RoadLayout l = layoutFor(road_scale);
    num_obstacles = l.num_obstacles;
    player_pos = l.player_pos;
    sep_by_distance = l.sep_by_distance;
    Log::info(std::string("ProceduralLevelGenerator: ") + operation +
                  " - road_scale: {0}, sep_by_distance: {1}, max_range: {2}, num_obstacles: {3}",
              road_scale, sep_by_distance, l.max_range, num_obstacles);
}

void ProceduralLevelGenerator::resetGameManager() {
    Log::info("ProceduralLevelGenerator: resetGameManager başladı!");
    if (!road) {
        Log::error("ProceduralLevelGenerator: Road null! resetGameManager iptal ediliyor.");
        return;
    }
    clearObstacleElements();
    replaceRoadAndFinish();
    max_stickman_possible = 100;
    min_stickman_possible = 80;
    Log::info("ProceduralLevelGenerator: resetGameManager - max_stickman_possible: {0}, min_stickman_possible: {1}",
              max_stickman_possible, min_stickman_possible);
    drawRoadLayout("resetGameManager");
    instantiateElements();
    if (canvas) canvas->object().setActive(false);
    Log::info("ProceduralLevelGenerator: resetGameManager tamamlandı!");
}

void ProceduralLevelGenerator::instantiateElements() {
    Log::info("ProceduralLevelGenerator: instantiateElements başladı");
    if (!road) {
        Log::error("ProceduralLevelGenerator: Road null! instantiateElements iptal ediliyor.");
        return;
    }
    if (!player) {
        Log::error("ProceduralLevelGenerator: Player null! instantiateElements iptal ediliyor.");
        return;
    }
    if (!finish_line) {
        Log::error("ProceduralLevelGenerator: Finish Line null! instantiateElements iptal ediliyor.");
        return;
    }
    if (!follow_camera) {
        Log::error("ProceduralLevelGenerator: Follow Camera null! instantiateElements iptal ediliyor.");
        return;
    }
    engine::World& w = *world();
    road_copy_ = copyElement(road, Vec3{0, 0, 0}, road->localRotation());

    SceneObject* playerObject = w.findWithTag("Player");
    if (!playerObject) {
        Log::info("ProceduralLevelGenerator: Player oluşturuluyor...");
        playerObject = &w.copy(*player, player_pos, player->localRotation());
        if (elements) elements->push_back(*playerObject);
    } else {
        Log::info("ProceduralLevelGenerator: Player zaten var, tekrar oluşturulmuyor!");
        if (elements && std::none_of(elements->begin(), elements->end(),
                                     [&](const auto& e) { return e.get() == playerObject; }))
            elements->push_back(*playerObject);
    }
    follow_camera->followTarget = *playerObject;
    follow_camera->lookAtTarget = *playerObject;
    follow_camera->snapToTargets();

    finish_copy_ = copyElement(finish_line, Vec3{0, 0.294f, 16.0f * road_scale}, finish_line->localRotation());

    Log::info("ProceduralLevelGenerator: instantiateObstacle başlatılıyor...");
    startSequence(instantiateObstacle());
}

void ProceduralLevelGenerator::instantiateGb(const TemplateRef& original, const Vec3& position,
                                             const Quat& rotation) {
    copyElement(original, position, rotation);
}

engine::Ref<SceneObject> ProceduralLevelGenerator::copyElement(const TemplateRef& original, const Vec3& position,
                                                               const Quat& rotation) {
    if (!original) {
        Log::error("ProceduralLevelGenerator: instantiateGb - Template null! İşlem iptal ediliyor.");
        return {};
    }
    engine::World* w = world();
    if (!w) {
        Log::error("ProceduralLevelGenerator: instantiateGb - Instantiate başarısız!");
        return {};
    }
    SceneObject& copy = w->copy(*original, position, rotation);
    if (elements) elements->push_back(copy);
    return copy;
}

// --- Clear-all ---------------------------------------------------------------------------

Sequence ProceduralLevelGenerator::disableAll() {
    // Real time: the level ends with the game often paused behind the panel.
    co_await engine::waitRealSeconds(0.3);
    if (!elements) co_return;
    engine::World* w = world();
    for (const auto& e : *elements)
        if (SceneObject* o = e.get(); o && w) w->destroy(*o);
    elements->clear();
}

Sequence ProceduralLevelGenerator::disableAll(ElementList elementsAtCreation) {
    co_await engine::waitRealSeconds(0.3);
    engine::World* w = world();
    for (const auto& e : elementsAtCreation) {
        SceneObject* o = e.get();
        if (o && w) w->destroy(*o);
        // A destroyed entry still has to leave the list, so entries are matched by handle.
        if (elements) removeEntry(*elements, e);
    }
}

// --- Rebuild on the existing road ---------------------------------------------------------

void ProceduralLevelGenerator::resetLevel() {
    Log::info("ProceduralLevelGenerator: resetLevel başladı!");
    if (!road) {
        Log::error("ProceduralLevelGenerator: Road null! resetLevel iptal ediliyor.");
        return;
    }
    if (!follow_camera) {
        Log::error("ProceduralLevelGenerator: Follow Camera null! resetLevel iptal ediliyor.");
        return;
    }
    clearObstacleElements();
    max_stickman_possible = 100;
    min_stickman_possible = 80;
    Log::info("ProceduralLevelGenerator: resetLevel - max_stickman_possible: {0}, min_stickman_possible: {1}",
              max_stickman_possible, min_stickman_possible);
    drawRoadLayout("resetLevel");
    if (SceneObject* p = world()->findWithTag("Player")) {
        p->setPosition(player_pos);
        Log::info("ProceduralLevelGenerator: Player pozisyonu güncellendi: {0}", player_pos);
        follow_camera->followTarget = *p;
        follow_camera->lookAtTarget = *p;
        Log::info("ProceduralLevelGenerator: Camera player'a yönlendirildi!");
    } else {
        Log::warning("ProceduralLevelGenerator: Player bulunamadı, pozisyon güncellenemiyor!");
    }
    Log::info("ProceduralLevelGenerator: Sadece obstacle'lar yeniden oluşturuluyor...");
    startSequence(instantiateObstacle());
    if (canvas) canvas->object().setActive(false);
    Log::info("ProceduralLevelGenerator: resetLevel tamamlandı!");
}

// --- Placement ---------------------------------------------------------------------------
// The placement sequence: the first gate pair on slot 1 at once, then the obstacles slot by
// slot. Only its first step is in place so far.

Sequence ProceduralLevelGenerator::instantiateObstacle() {
    Log::info("ProceduralLevelGenerator: instantiateObstacle başladı!");
    Log::info("ProceduralLevelGenerator: instantiateObstacle - BAŞLANGIÇ max_stickman_possible: {0}",
              max_stickman_possible);
    Log::info("ProceduralLevelGenerator: instantiateObstacle - obstacles count: {0}",
              obstacles ? obstacles->size() : 0);
    if (!gate) {
        Log::error("ProceduralLevelGenerator: Gate null! instantiateObstacle iptal ediliyor.");
        co_return;
    }
    if (!obstacles || obstacles->empty()) {
        Log::error("ProceduralLevelGenerator: Obstacles listesi boş! instantiateObstacle iptal ediliyor.");
        co_return;
    }
    instantiateGb(gate, Vec3{0.06f, 1.12f, player_pos.z + sep_by_distance}, Quat::identity());
    last_used_object = gate;
    co_await engine::nextFrame();
}

}  // namespace game
