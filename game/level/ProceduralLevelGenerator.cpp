/*
 * Builds a playable level by copying templates into the world, either on a road of random length
 * or from a record of the level file. A full build stops the running placement sequences, sets the
 * shared layout fields, copies road, player and finish line at once, and leaves the obstacles to a
 * sequence that spreads them over time. Copies are entered in `elements`, the list the clear-downs
 * walk, while road, finish line and player copies also have handles of their own. Because the
 * random placement reads the layout fields at every pass, the old sequence has to stop before
 * those fields change.
 */
#include "game/level/ProceduralLevelGenerator.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "game/crowd/EnemyManager.h"
#include "game/crowd/PlayerManager.h"
#include "game/crowd/StickmanSpawner.h"
#include "game/level/ObstacleTypes.h"

namespace game {

using engine::Log;
using engine::Quat;
using engine::SceneObject;
using engine::Sequence;
using engine::Vec3;

namespace {

// These tags win over the obstacle tags in clearObstacleElements. An object with a tag from
// neither group is left standing as well, without a log line.
bool isKeptTag(const SceneObject& o) {
    return o.compareTag("Player") || o.compareTag("Road") || o.compareTag("Finish");
}

bool isObstacleTag(const SceneObject& o) {
    return o.compareTag("obstacle") || o.compareTag("enemy") || o.compareTag("gate") ||
           o.compareTag("spikes");
}

// Same target, even after its destruction (owner identity of the handles).
bool sameTarget(const engine::Ref<SceneObject>& a, const engine::Ref<SceneObject>& b) {
    // Two handles match when neither orders before the other. Comparing the objects they point to
    // would not do: once destroyed, different targets all read as null and would pass for the same
    // one.
    return !a.weak().owner_before(b.weak()) && !b.weak().owner_before(a.weak());
}

// Removes the first match only, and leaves the list as it is when the target is not in it.
void removeEntry(ProceduralLevelGenerator::ElementList& list, const engine::Ref<SceneObject>& target) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return sameTarget(e, target); });
    if (it != list.end()) list.erase(it);
}

}  // namespace

// Derives the whole random layout from the road's scale. Scale 1.5 gives 48 units of road and 48 /
// 6 = 8 slots, 6 units apart, with the player starting at z -24. Of the 8 slots, 5 are for drawn
// obstacles: slot 1 belongs to the first gate pair, slot 7 stays free, and slot 8 falls at 8 * 6 -
// 24 = 24, where the finish line stands.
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
    // A builder already held by the shared handle keeps it; a second one does not take over.
    if (!instance) instance = *this;
    // Read once and kept in memory: changing levels later indexes this collection and does not go
    // back to the disk.
    if (useJsonLevels) loadedLevels = LevelFile::loadForBuilder(useJsonLevels);
}

// Start-up builds a random layout even when the level file has been loaded; a stored level is
// built when LoadLevel is called. If a required reference is missing, the component switches
// itself off before anything is cleared or copied.
void ProceduralLevelGenerator::onStart() {
    if (!ValidateRequiredComponents()) {
        Log::error("ProceduralLevelGenerator: Gerekli component'ler eksik! Script devre dışı bırakılıyor.");
        setEnabled(false);
        return;
    }
    // The validation above has shown that the list is present, so it can be dereferenced here; it
    // may still be empty.
    if (obstacles->empty()) {
        Log::warning("ProceduralLevelGenerator: Obstacles listesini boş! Otomatik dolduruluyor...");
        FillObstaclesList();
    }
    isFromRewardedAd = engine::Preferences::getInt("FromRewardedAd", 0) == 1;
    if (isFromRewardedAd) {
        Log::info("ProceduralLevelGenerator: Rewarded ad sonrası level yükleniyor!");
        // Deleted and saved before the build starts, so one reward serves one start and is not
        // granted again at the next.
        engine::Preferences::deleteKey("FromRewardedAd");
        engine::Preferences::save();
    } else {
        Log::info("ProceduralLevelGenerator: Normal level başlangıcı!");
    }
    Log::info("ProceduralLevelGenerator: Level doğrudan başlatılıyor.");
    resetGameManager();
    if (isFromRewardedAd) {
        Log::info("ProceduralLevelGenerator: Rewarded ad sonrası 50 stickman ekleniyor...");
        // Started after the build because the top-up needs a crowd to fill: it waits a second and
        // then looks for the player's crowd, which the build above copies if none was standing.
        startSequence(Add50StickmanAfterRewardedAd());
    } else {
        Log::info("ProceduralLevelGenerator: Normal level başlangıcı, 50 stickman eklenmiyor.");
    }
}

// Logs the first missing reference and no further ones, so several gaps show up one run at a time.
// An obstacle list that is present but empty passes, since onStart fills it. The canvas is not
// checked here; each use of it tests it first.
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
    // The two arrays run in parallel: one index must name and load the same template. A further
    // template needs an entry in both, and the counts of four below have to follow.
    static constexpr const char* kNames[] = {kEnemyArea, kGateManager, kObstacleRoller, kSpikesArea};
    static constexpr const char* kPaths[] = {kEnemyAreaPath, kGateManagerPath, kObstacleRollerPath,
                                             kSpikesAreaPath};
    // All four are loaded before anything is reported or appended.
    TemplateRef loaded[4];
    for (int i = 0; i < 4; ++i) loaded[i] = engine::Resources::load(kPaths[i]);
    for (int i = 0; i < 4; ++i)
        if (!loaded[i])
            Log::warning("ProceduralLevelGenerator: {0} Resources'tan yüklenemedi! Inspector'da atanmalı!",
                         kNames[i]);
    // Templates that failed to load are left out, so the list can still be empty afterwards. The
    // placement sequence then stops with an error before it places anything.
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
    // An absent list is treated like an empty one: there is nothing to clear.
    if (!elements || elements->empty()) return;
    Log::info("ProceduralLevelGenerator: {0} önceki element temizleniyor...", elements->size());
    // Backwards, so that removing an entry never shifts one still to be visited.
    for (int i = static_cast<int>(elements->size()) - 1; i >= 0; --i) {
        SceneObject* e = (*elements)[static_cast<std::size_t>(i)].get();
        // An entry whose object is already gone is passed over and stays in the list; later walks
        // have to allow for such dead handles.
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

// The clear-down by tag spares road and finish line, so the copies of the previous full build are
// removed here through their own handles. Without this step an old road would stay in place
// underneath the new one. On the first build both handles are empty and nothing is destroyed.
void ProceduralLevelGenerator::replaceRoadAndFinish() {
    for (engine::Ref<SceneObject>* copy : {&road_copy_, &finish_copy_}) {
        // The handle is copied out before it is reset, because it is still needed to find the list
        // entry and the object. The entry goes even if the object was destroyed earlier, as the
        // match is by handle.
        engine::Ref<SceneObject> earlier = *copy;
        copy->reset();
        if (elements) removeEntry(*elements, earlier);
        if (SceneObject* o = earlier.get()) {
            Log::info("ProceduralLevelGenerator: Önceki {0} yenisiyle değiştiriliyor", o->name());
            world()->destroy(*o);
        }
    }
}

// Sets every layout field the random placement reads, so it has to run before a placement starts.
void ProceduralLevelGenerator::drawRoadLayout(const char* operation) {
    // When road_scale_draw is set it decides the length, and no number is taken from the shared
    // random source here. Otherwise the scale lies between 1 and 3, a road of 32 to 96 units.
    road_scale = road_scale_draw ? road_scale_draw() : engine::Random::range(1.0f, 3.0f);
    // Copies take the template's state when they are made: this sets the next road copy's length.
    road->setLocalScale(Vec3{1, 1, road_scale});
    RoadLayout l = layoutFor(road_scale);
    num_obstacles = l.num_obstacles;
    player_pos = l.player_pos;
    sep_by_distance = l.sep_by_distance;
    // `operation` becomes part of the format text, so it must not contain braces; both callers
    // pass a plain method name.
    Log::info(std::string("ProceduralLevelGenerator: ") + operation +
                  " - road_scale: {0}, sep_by_distance: {1}, max_range: {2}, num_obstacles: {3}",
              road_scale, sep_by_distance, l.max_range, num_obstacles);
}

// The full random rebuild, whose order matters. Sequences stop first, or one could add obstacles
// of the old layout after the clear-down. The old road goes before the new one is copied, and the
// layout is drawn before instantiateElements, which places the player and finish line by it.
void ProceduralLevelGenerator::resetGameManager() {
    Log::info("ProceduralLevelGenerator: resetGameManager başladı!");
    if (!road) {
        Log::error("ProceduralLevelGenerator: Road null! resetGameManager iptal ediliyor.");
        return;
    }
    stopPlacements();
    clearObstacleElements();
    replaceRoadAndFinish();
    // Every random build starts again from this range. Rollers and spike areas lower it as they
    // are placed, and enemy areas are filled from whatever is left of it.
    max_stickman_possible = 100;
    min_stickman_possible = 80;
    Log::info(
        "ProceduralLevelGenerator: resetGameManager - max_stickman_possible: {0}, min_stickman_possible: {1}",
        max_stickman_possible, min_stickman_possible);
    drawRoadLayout("resetGameManager");
    instantiateElements();
    // Hidden as soon as road, player and finish line are handled, while the obstacles are still to
    // come over the next seconds.
    if (canvas) canvas->object().setActive(false);
    Log::info("ProceduralLevelGenerator: resetGameManager tamamlandı!");
}

// Copies road and finish line, finds or copies the player, and starts the obstacle sequence. All
// four references are tested before the first copy is made, so a missing one does not leave half a
// level behind.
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
    // The road stands at the origin, so start and finish lie at equal distances on either side of
    // it: -32 and 32 for a scale of 2.
    road_copy_ = copyElement(road, Vec3{0, 0, 0}, road->localRotation());

    // The clear-down spares the player by its tag, so on a rebuild one is usually still standing.
    // It is reused, as a further copy would put two crowds on the road.
    SceneObject* playerObject = w.findWithTag("Player");
    if (!playerObject) {
        Log::info("ProceduralLevelGenerator: Player oluşturuluyor...");
        playerObject = copyPlayer().get();
    } else {
        Log::info("ProceduralLevelGenerator: Player zaten var, tekrar oluşturulmuyor!");
        // A crowd this builder copied for an earlier layout would otherwise start off the new
        // road (behind it, or past its first gate pair); a player placed in the scene by hand
        // stays where it stands.
        if (playerObject == player_copy_.get()) {
            playerObject->setPosition(player_pos);
            Log::info("ProceduralLevelGenerator: Player yeni başlangıç noktasına taşındı: {0}", player_pos);
        }
        // A player placed by hand is not in the list yet. Entering it lets disableAll destroy it
        // with the rest, and the search first keeps repeated builds from listing it twice.
        if (elements && std::none_of(elements->begin(), elements->end(),
                                     [&](const auto& e) { return e.get() == playerObject; }))
            elements->push_back(*playerObject);
    }
    if (playerObject) pointCameraAt(*playerObject);

    finish_copy_ =
        copyElement(finish_line, Vec3{0, 0.294f, 16.0f * road_scale}, finish_line->localRotation());

    Log::info("ProceduralLevelGenerator: instantiateObstacle başlatılıyor...");
    startPlacement();
}

// Needs `player` and player_pos to be set; both callers check the first and rely on the layout for
// the second. The handle kept in player_copy_ is how a later instantiateElements tells its own
// crowd, which it may move, from one placed by hand. The result is empty only when there is no
// world.
engine::Ref<SceneObject> ProceduralLevelGenerator::copyPlayer() {
    engine::World* w = world();
    if (!w) return {};
    SceneObject& copy = w->copy(*player, player_pos, player->localRotation());
    if (elements) elements->push_back(copy);
    player_copy_ = copy;
    return copy;
}

// Both targets are replaced before the snap, so the camera jumps to the new object and not to the
// one it followed before. follow_camera must be set; the callers test it.
void ProceduralLevelGenerator::pointCameraAt(SceneObject& target) {
    follow_camera->followTarget = target;
    follow_camera->lookAtTarget = target;
    follow_camera->snapToTargets();
}

void ProceduralLevelGenerator::instantiateGb(const TemplateRef& original, const Vec3& position,
                                             const Quat& rotation) {
    copyElement(original, position, rotation);
}

// Makes a copy and enters it in `elements`, so that the clear-downs can find it. A missing
// template or world is logged and gives an empty handle. For an obstacle the caller carries on
// regardless, and its slot counts as used.
engine::Ref<SceneObject> ProceduralLevelGenerator::copyElement(const TemplateRef& original,
                                                               const Vec3& position, const Quat& rotation) {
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
    // At once, not after the wait: a placement still running would go on placing onto the
    // ended scene, and a record's placement hides the canvas, with the end-of-level panel on
    // it, when it ends.
    stopPlacements();
    // Real time: the level ends with the game often paused behind the panel.
    co_await engine::waitRealSeconds(0.3);
    // The list is read after the wait, so anything that joined it during the 0.3 s is destroyed
    // too. A record build, which adds new copies in that time, uses the overload below instead.
    if (!elements) co_return;
    engine::World* w = world();
    for (const auto& e : *elements)
        if (SceneObject* o = e.get(); o && w) w->destroy(*o);
    elements->clear();
}

// The list is taken by value, so the sequence owns it through the wait while `elements` goes on
// receiving the next build's copies. Objects that another clear-down destroyed in the meantime are
// not destroyed twice; their entries are still removed.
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

// Prepares the earlier layout for the 0.3 s in which old and new road stand in the same place.
// Whether a root's own components have started decides between hiding the object and merely making
// it inert. A root without components cannot show that it is new, so it takes the second way.
void ProceduralLevelGenerator::retireLayout(const ElementList& earlier) {
    for (const auto& e : earlier) {
        SceneObject* o = e.get();
        if (!o) continue;
        const auto& parts = o->components();
        // Made in this same start phase (the start-up's build just before a record build): never
        // on screen, so it goes off whole, and its gate pair's start, which writes the stickman
        // range, and its crowd's delayed stickman never run.
        if (!parts.empty() &&
            std::none_of(parts.begin(), parts.end(), [](const auto& c) { return c->started(); })) {
            o->setActive(false);
            continue;
        }
        // On screen: it stays in view until its clear-down, but nothing of it can touch or be
        // touched by the new road, and its crowd can no longer win or lose.
        for (engine::Collider* c : o->getComponentsInChildren<engine::Collider>(true)) c->setEnabled(false);
        if (PlayerManager* crowd = o->getComponent<PlayerManager>()) {
            crowd->gamestate = false;
            crowd->attack = false;
        }
    }
}

// --- Rebuild on the existing road ---------------------------------------------------------

void ProceduralLevelGenerator::resetLevel() {
    // Rebuilds the obstacles and moves the player, and neither copies nor removes a road, a finish
    // line or a player. As in the full rebuild, running sequences stop before the clear-down, so
    // none can add to the list afterwards.
    Log::info("ProceduralLevelGenerator: resetLevel başladı!");
    if (!road) {
        Log::error("ProceduralLevelGenerator: Road null! resetLevel iptal ediliyor.");
        return;
    }
    if (!follow_camera) {
        Log::error("ProceduralLevelGenerator: Follow Camera null! resetLevel iptal ediliyor.");
        return;
    }
    stopPlacements();
    clearObstacleElements();
    max_stickman_possible = 100;
    min_stickman_possible = 80;
    Log::info("ProceduralLevelGenerator: resetLevel - max_stickman_possible: {0}, min_stickman_possible: {1}",
              max_stickman_possible, min_stickman_possible);
    drawRoadLayout("resetLevel");
    // A missing player costs only a warning: the obstacles are placed all the same.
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
    // Started after the layout draw and the player's move, as the sequence computes its slots from
    // the fields set above.
    startPlacement();
    if (canvas) canvas->object().setActive(false);
    Log::info("ProceduralLevelGenerator: resetLevel tamamlandı!");
}

// --- Placement ---------------------------------------------------------------------------
// The placement sequence: the first gate pair on slot 1 at once, then one obstacle per road
// slot every 0.3 s of game time. It reads the builder's fields at every use: a rebuild, a gate
// pair's start or an enemy area may change them between two passes.

namespace {

// The candidates of the next draw: the template list without the first entry that is the
// template placed last (so two placements in a row never repeat one template).
std::vector<engine::Ref<SceneObject>> withoutFirst(
    const std::optional<std::vector<engine::Ref<SceneObject>>>& all, const engine::Ref<SceneObject>& last) {
    // With gate, roller, spikes and enemy area in the list and the roller placed last, the next
    // draw is among the other three. Only live templates are compared, so a dead entry stays among
    // the candidates until a draw meets it and drops it. A list of a single template comes back
    // empty once that template has been placed, which ends the sequence.
    std::vector<engine::Ref<SceneObject>> out;
    if (!all) return out;
    out = *all;
    auto it = std::find_if(out.begin(), out.end(), [&](const engine::Ref<SceneObject>& t) {
        return t.get() && t.get() == last.get();
    });
    if (it != out.end()) out.erase(it);
    return out;
}

std::string templateNames(const std::vector<engine::Ref<SceneObject>>& list) {
    std::string out;
    for (const auto& t : list) {
        if (!out.empty()) out += ", ";
        SceneObject* o = t.get();
        out += o && !o->name().empty() ? o->name() : std::string("NULL");
    }
    return out;
}

}  // namespace

// Handles of finished sequences are dropped here, so the list does not grow with each rebuild.
// Running ones are kept and not stopped: a caller that replaces a layout calls stopPlacements
// beforehand.
void ProceduralLevelGenerator::startPlacement() {
    std::erase_if(placements_, [](const engine::SequenceHandle& h) { return !h.running(); });
    placements_.push_back(startSequence(instantiateObstacle()));
}

void ProceduralLevelGenerator::stopPlacements() {
    // Moved out first: stopping may run while one of them is the sequence being resumed.
    std::vector<engine::SequenceHandle> running = std::move(placements_);
    placements_.clear();
    // By now placements_ is empty, so whatever a stop sets off finds no half-processed list.
    for (engine::SequenceHandle& h : running) h.stop();
}

// Counts by state and not by the list's size, because finished handles stay listed until the next
// start or stop.
int ProceduralLevelGenerator::runningPlacements() const {
    return static_cast<int>(std::count_if(placements_.begin(), placements_.end(),
                                          [](const engine::SequenceHandle& h) { return h.running(); }));
}

// Takes a roller's or spike area's toll from the range, with the tier chosen by the maximum before
// the cut. From 100 and 80, ten hazards at 2 and 1 each lead to 80 and 70. The eleventh finds 80,
// which is no longer above 80, and takes 3 and 1, leaving 77 and 69. The subtractions saturate, so
// they cannot overflow.
void ProceduralLevelGenerator::lowerRangeForHazard(const char* what) {
    const int before = max_stickman_possible;
    const char* tier;
    if (before > 80) {
        max_stickman_possible = engine::saturatingSub(max_stickman_possible, 2);
        min_stickman_possible = engine::saturatingSub(min_stickman_possible, 1);
        tier = "max_stickman_possible > 80";
    } else if (before > 50) {
        max_stickman_possible = engine::saturatingSub(max_stickman_possible, 3);
        min_stickman_possible = engine::saturatingSub(min_stickman_possible, 1);
        tier = "max_stickman_possible > 50";
    } else {
        max_stickman_possible = engine::saturatingSub(max_stickman_possible, 5);
        min_stickman_possible = engine::saturatingSub(min_stickman_possible, 2);
        tier = "max_stickman_possible <= 50";
    }
    Log::info("ProceduralLevelGenerator: {0} - {1}, SONRA: {2}", what, tier, max_stickman_possible);
}

// Each pass draws a template and either places it and advances i, or leaves i alone so that the
// slot is tried again. Pass i fills slot i + 2, because slot 1 has the first gate pair: with slots
// 6 apart and a scale of 1.5, i = 0 stands at 12 - 24 = -12 and i = 4 at 36 - 24 = 12.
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
    // Slot 1 is one spacing ahead of the player: -24 + 6 = -18 for a scale of 1.5. The placement
    // can be dereferenced untested, since the name is one it knows.
    instantiateGb(gate, *obstaclePlacement(kGateManager, player_pos.z + sep_by_distance), Quat::identity());
    // Counting the gate as the last template placed keeps it out of the first draw when the list
    // holds that same template.
    last_used_object = gate;
    std::vector<TemplateRef> available_objects = withoutFirst(obstacles, last_used_object);
    Log::info("ProceduralLevelGenerator: instantiateObstacle - available_objects count: {0}",
              available_objects.size());
    co_await engine::nextFrame();

    Log::info("ProceduralLevelGenerator: instantiateObstacle - For döngüsü başlıyor - num_obstacles: {0}",
              num_obstacles);
    int i = 0;
    // The limit is read afresh at each pass. With zero or less, the first gate pair is all that
    // gets placed.
    while (i < num_obstacles) {
        Log::info("ProceduralLevelGenerator: instantiateObstacle - For döngüsü iterasyon {0}", i);
        Log::info("ProceduralLevelGenerator: instantiateObstacle - available_objects count: {0}",
                  available_objects.size());
        Log::info("ProceduralLevelGenerator: instantiateObstacle - available_objects: {0}",
                  templateNames(available_objects));
        if (available_objects.empty()) {
            Log::error("ProceduralLevelGenerator: Available objects listesi boş! Döngü kırılıyor.");
            break;
        }
        // The upper bound is exclusive, so the result is always a valid index; the check for an
        // empty list above guarantees at least one candidate.
        const int drawn = engine::Random::range(0, static_cast<int>(available_objects.size()));
        TemplateRef t = available_objects[static_cast<std::size_t>(drawn)];
        if (!t) {
            Log::error("ProceduralLevelGenerator: Seçilen obstacle null! Sonraki obstacle'a geçiliyor.");
            // Dropped from the candidates only, not from `obstacles`, so it can turn up again
            // after the next refill. The retry follows without a wait, and it cannot go on for
            // ever: each one shortens the list, until a live template is drawn or the empty list
            // ends the loop.
            available_objects.erase(available_objects.begin() + drawn);
            continue;
        }
        last_used_object = t;
        const std::string name = t->name();
        const bool isEnemyArea = name == kEnemyArea;
        Log::info("ProceduralLevelGenerator: instantiateObstacle - Seçilen obstacle: {0}", name);
        Log::info("ProceduralLevelGenerator: instantiateObstacle - Koşul kontrolü: {0}", name);
        Log::info(
            "ProceduralLevelGenerator: instantiateObstacle - Enemy Area karşılaştırması: '{0}' == 'Enemy "
            "Area' = {1}",
            name, isEnemyArea);
        if (isEnemyArea)
            Log::info("ProceduralLevelGenerator: Enemy Area seçildi! max_stickman_possible: {0}, > 20: {1}",
                      max_stickman_possible, max_stickman_possible > 20);

        // The slot of this placement, with the layout as it is now (a rebuild may have
        // changed it since the last pass).
        const float z =
            sep_by_distance * static_cast<float>(static_cast<long long>(i) + 2) + road_scale * -16.0f;
        // The two branches that place nothing clear this flag, and it decides below whether the
        // slot is used up.
        bool placed = true;
        // Templates are told apart by name, and each placing branch has matched a name
        // obstaclePlacement knows, which is why the result is dereferenced without a test. A new
        // kind of obstacle needs its position defined there before it gets a branch here. Gate
        // pairs are placed without rotation, the other kinds with their template's own.
        if (name == kGateManager) {
            Log::info("ProceduralLevelGenerator: Gate Manager koşulu sağlandı");
            instantiateGb(t, *obstaclePlacement(name, z), Quat::identity());
        } else if (name == kObstacleRoller) {
            Log::info(
                "ProceduralLevelGenerator: Obstacle Roller koşulu sağlandı - ÖNCE max_stickman_possible: {0}",
                max_stickman_possible);
            // A hazard has its effect further along the road: an enemy area placed afterwards is
            // initialized with the lowered range.
            lowerRangeForHazard(kObstacleRoller);
            const Vec3 position = *obstaclePlacement(name, z);
            instantiateGb(t, position, t->localRotation());
        } else if (name == kSpikesArea) {
            Log::info(
                "ProceduralLevelGenerator: Spikes Area koşulu sağlandı - ÖNCE max_stickman_possible: {0}",
                max_stickman_possible);
            lowerRangeForHazard(kSpikesArea);
            const Vec3 position = *obstaclePlacement(name, z);
            instantiateGb(t, position, t->localRotation());
        } else if (isEnemyArea && max_stickman_possible > 20) {
            // The limit is strict: a maximum of 21 still gets its enemy area, while 20 falls
            // through to the refusal below.
            Log::info("ProceduralLevelGenerator: Enemy Area koşulu sağlandı - max_stickman_possible: {0}",
                      max_stickman_possible);
            const Vec3 position = *obstaclePlacement(name, z);
            Log::info("ProceduralLevelGenerator: Enemy Area spawn ediliyor - Position: {0}", position);
            Log::info("ProceduralLevelGenerator: instantiateEnemy çağrılıyor...");
            instantiateEnemy(t, position, t->localRotation());
            Log::info("ProceduralLevelGenerator: instantiateEnemy tamamlandı, is_spawned = true");
        } else if (isEnemyArea) {
            Log::warning(
                "ProceduralLevelGenerator: Enemy Area bulundu ama max_stickman_possible ({0}) <= 20, spawn "
                "edilmiyor!",
                max_stickman_possible);
            // The slot stays open. i does not move and the candidates are not refilled, so the
            // next pass draws again from the same set.
            placed = false;
        } else {
            Log::info("ProceduralLevelGenerator: Hiçbir koşul sağlanmadı: {0}", name);
            placed = false;
        }

        if (placed) {
            ++i;
            // Refilled from the full list after each placement, so a template that was held back
            // for one draw is available again for the one after.
            available_objects = withoutFirst(obstacles, last_used_object);
            Log::info("ProceduralLevelGenerator: instantiateObstacle - Obstacle spawn edildi, i: {0}", i);
        }
        // Passes that placed nothing wait here too. The 13 obstacles of a road of scale 3
        // therefore take at least 13 * 0.3 = 3.9 s.
        co_await engine::waitSeconds(0.3);
        Log::info("ProceduralLevelGenerator: instantiateObstacle - Bekleme bitti, i: {0}", i);
    }
    Log::info("ProceduralLevelGenerator: instantiateObstacle - For döngüsü tamamlandı!");
}

// Copies an enemy area and hands its enemy crowd the current stickman range. If the crowd cannot
// be found, the error is logged but the copy stays on the road and is still listed, so that a
// clear-down removes it.
void ProceduralLevelGenerator::instantiateEnemy(const TemplateRef& original, const Vec3& position,
                                                const Quat& rotation) {
    if (!original) {
        Log::error(
            "ProceduralLevelGenerator: instantiateEnemy - Enemy Area şablonu null! İşlem iptal ediliyor.");
        return;
    }
    Log::info("ProceduralLevelGenerator: instantiateEnemy başladı - Enemy: {0}, Position: {1}",
              original->name(), position);
    engine::World* w = world();
    if (!w) {
        Log::error("ProceduralLevelGenerator: instantiateEnemy - Enemy instantiate başarısız!");
        return;
    }
    SceneObject& copy = w->copy(*original, position, rotation);
    Log::info("ProceduralLevelGenerator: Enemy Area instantiate edildi: {0}", copy.name());
    // The crowd is looked up by position, as the third child, so the order of children in the
    // template must not change. The count is tested first, since index 2 exists only from three
    // children on.
    SceneObject* group = copy.childCount() >= 3 ? copy.child(2) : nullptr;
    if (!group) {
        Log::error("ProceduralLevelGenerator: EnemyManager child bulunamadı! Child count: {0}",
                   copy.childCount());
    } else if (EnemyManager* enemies = group->getComponent<EnemyManager>()) {
        Log::info(
            "ProceduralLevelGenerator: EnemyManager bulundu, initializeEnemyArea çağrılıyor - Min: {0}, Max: "
            "{1}",
            min_stickman_possible, max_stickman_possible);
        // The range is passed as it stands at this moment: from 100 and 80, three hazards placed
        // earlier make it 94 and 77.
        enemies->initializeEnemyArea(min_stickman_possible, max_stickman_possible);
    } else {
        Log::error("ProceduralLevelGenerator: EnemyManager component bulunamadı! Child: {0}", group->name());
    }
    if (elements) elements->push_back(copy);
    Log::info("ProceduralLevelGenerator: Enemy Area elements listesine eklendi");
}

// --- Levels by number ------------------------------------------------------------------------

namespace {

// Counts the entries actually in the list, null ones included, and not the total the file states.
// An absent collection or list counts as zero, so LoadLevel's range check then refuses every
// number before anything is indexed.
int recordCount(const std::optional<LevelCollection>& collection) {
    if (!collection || !collection->levels) return 0;
    return engine::saturatingToInt(static_cast<double>(collection->levels->size()));
}

}  // namespace

void ProceduralLevelGenerator::LoadLevel(int levelNumber) {
    // Without stored levels the number is ignored: a random layout is built and currentLevelNumber
    // keeps its value.
    if (!useJsonLevels || !loadedLevels) {
        resetGameManager();
        return;
    }
    const int n = recordCount(loadedLevels);
    // A number outside 1 to n is refused before anything changes, so the level on screen goes on.
    if (levelNumber < 1 || levelNumber > n) {
        Log::error("Level {0} bulunamadı! Toplam level sayısı: {1}", levelNumber, n);
        return;
    }
    // Set before the record is looked at. If the entry is null, the level on screen stays, but
    // NextLevel and PreviousLevel count from the new number and can step past the gap.
    currentLevelNumber = levelNumber;
    // By position: the record's own levelNumber is not consulted.
    currentLevelData = (*loadedLevels->levels)[static_cast<std::size_t>(levelNumber) - 1];
    LoadLevelFromData(currentLevelData ? &*currentLevelData : nullptr);
}

// With three records, levels 1 and 2 move on, while level 3 only logs that the end is reached.
// Without stored levels the call does nothing, where LoadLevel would build a random layout.
void ProceduralLevelGenerator::NextLevel() {
    if (!useJsonLevels || !loadedLevels) return;
    if (currentLevelNumber < recordCount(loadedLevels))
        LoadLevel(currentLevelNumber + 1);
    else
        Log::info("Son level'e ulaşıldı!");
}

void ProceduralLevelGenerator::PreviousLevel() {
    if (!useJsonLevels || !loadedLevels) return;
    // There is no level before the first, so at 1 the call ends silently.
    if (currentLevelNumber > 1) LoadLevel(currentLevelNumber - 1);
}

// Returns the total stated in the file, which can differ from the number of records that bounds
// LoadLevel and NextLevel.
int ProceduralLevelGenerator::GetTotalLevels() const {
    return useJsonLevels && loadedLevels ? loadedLevels->totalLevels : 0;
}

// Changes the field and starts no top-up by itself. onStart overwrites it from the saved
// preference, so a value set before start-up does not last.
void ProceduralLevelGenerator::SetRewardedAdFlag(bool fromRewardedAd) {
    isFromRewardedAd = fromRewardedAd;
    Log::info("ProceduralLevelGenerator: Rewarded Ad Flag: {0}", fromRewardedAd);
}

// --- The build from a level record ---------------------------------------------------------

void ProceduralLevelGenerator::LoadLevelFromData(const LevelData* levelData) {
    // Both checks come before the first change, so a null record or a missing road leaves the
    // level on screen running.
    if (!levelData) {
        Log::error("ProceduralLevelGenerator: LevelData null! LoadLevelFromData iptal ediliyor.");
        return;
    }
    if (!road) {
        Log::error("ProceduralLevelGenerator: Road null! LoadLevelFromData iptal ediliyor.");
        return;
    }
    // Old sequences stop before the list is copied; otherwise one could add an obstacle that the
    // clear-down does not know of.
    stopPlacements();
    ElementList earlier = elements ? *elements : ElementList{};
    retireLayout(earlier);
    // Only what stands now goes, 0.3 s of real time later; this build's copies stay.
    startSequence(disableAll(std::move(earlier)));

    // Fills from the record the same fields that drawRoadLayout computes. They must be in place
    // before the copies are made: the road copy takes the template's scale, and the player copy
    // starts at player_pos.
    road_scale = levelData->roadScale;
    road->setLocalScale(Vec3{1, 1, road_scale});
    player_pos = Vec3{0, 0, levelData->playerStartZ};
    sep_by_distance = levelData->separationDistance;
    max_stickman_possible = levelData->maxStickmanPossible;
    min_stickman_possible = levelData->minStickmanPossible;
    // Independent floors: nothing keeps the minimum below the maximum.
    if (levelData->maxStickmanPossible < 50) {
        // A low value is replaced by the default and not raised to the limit: 49 becomes 100,
        // while 50 stays 50. The minimum works alike, with 39 becoming 80 and 40 staying 40.
        max_stickman_possible = 100;
        Log::warning("JSON level'da maxStickmanPossible çok düşük ({0}), 100 olarak ayarlandı",
                     levelData->maxStickmanPossible);
    }
    if (levelData->minStickmanPossible < 40) {
        min_stickman_possible = 80;
        Log::warning("JSON level'da minStickmanPossible çok düşük ({0}), 80 olarak ayarlandı",
                     levelData->minStickmanPossible);
    }
    // Ceilings as well: an enemy area makes up to the range's maximum in red stickmen at once,
    // so a record must not be able to ask for millions.
    if (levelData->maxStickmanPossible > kMaxRecordStickman) {
        // The ceiling, unlike the floor, cuts to the limit itself. These tests read the record and
        // not the field, so a default put in above does not affect them.
        max_stickman_possible = kMaxRecordStickman;
        Log::warning("JSON level'da maxStickmanPossible çok yüksek ({0}), {1} olarak ayarlandı",
                     levelData->maxStickmanPossible, kMaxRecordStickman);
    }
    if (levelData->minStickmanPossible > kMaxRecordStickman) {
        min_stickman_possible = kMaxRecordStickman;
        Log::warning("JSON level'da minStickmanPossible çok yüksek ({0}), {1} olarak ayarlandı",
                     levelData->minStickmanPossible, kMaxRecordStickman);
    }
    // The record's placement does not count by this number; it walks the record's own obstacle
    // list to the end.
    num_obstacles = levelData->numObstacles;
    Log::info(
        "ProceduralLevelGenerator: LoadLevelFromData - max_stickman_possible: {0}, min_stickman_possible: "
        "{1}",
        max_stickman_possible, min_stickman_possible);
    instantiateElementsFromData(levelData);
}

// Expects the layout fields to have been set from the same record, as LoadLevelFromData does just
// before the call. The references are tested together before the first copy.
void ProceduralLevelGenerator::instantiateElementsFromData(const LevelData* levelData) {
    if (!levelData) {
        Log::error("ProceduralLevelGenerator: LevelData null! instantiateElementsFromData iptal ediliyor.");
        return;
    }
    if (!road || !player || !finish_line || !follow_camera) {
        Log::error(
            "ProceduralLevelGenerator: Road, Player, Finish Line veya Follow Camera null! "
            "instantiateElementsFromData iptal ediliyor.");
        return;
    }
    // The handle is simply overwritten. The earlier road copy is in the list handed to the delayed
    // clear-down and goes with it, so replaceRoadAndFinish is not needed here; the finish line
    // below works the same way.
    road_copy_ = copyElement(road, Vec3{0, 0, 0}, road->localRotation());
    // Always a new player: the one standing now goes with the clear-down of this build.
    engine::Ref<SceneObject> playerCopy = copyPlayer();
    if (!playerCopy) return;
    // The crowd claims the handle only when it is empty, and the previous crowd still stands
    // for 0.3 s: without this the gates and stickmen would go on naming the crowd that goes.
    if (PlayerManager* crowd = playerCopy->getComponent<PlayerManager>()) PlayerManager::instance = *crowd;
    pointCameraAt(*playerCopy);
    // The record gives the finish line's z itself; it is not derived from the road's scale as in a
    // random build.
    finish_copy_ =
        copyElement(finish_line, Vec3{0, 0.294f, levelData->finishLineZ}, finish_line->localRotation());
    // Kept with the placement sequences, so a later build or the clear-all stops it too.
    placements_.push_back(startSequence(instantiateObstaclesFromData(*levelData)));
}

// The record is taken by value, so the sequence has its own obstacle list across the waits, even
// if another LoadLevel replaces currentLevelData meanwhile.
Sequence ProceduralLevelGenerator::instantiateObstaclesFromData(std::optional<LevelData> levelData) {
    // An absent list is an error and leaves the canvas as it is. An empty list is valid: the loop
    // has nothing to do and the canvas is hidden straight away.
    if (!levelData || !levelData->obstacles) {
        Log::error(
            "ProceduralLevelGenerator: LevelData veya obstacles null! instantiateObstaclesFromData iptal "
            "ediliyor.");
        co_return;
    }
    for (const std::optional<ObstacleData>& entry : *levelData->obstacles) {
        if (!entry) {
            Log::warning("ProceduralLevelGenerator: ObstacleData null, atlanıyor.");
            continue;
        }
        // An entry whose template is not found is skipped, but still takes its 0.1 s wait below. A
        // null entry moves on at once.
        if (TemplateRef t = FindObstacleTemplate(entry->obstacleType)) {
            // enemyCount is not read: an enemy area sizes itself from the stickman range.
            if (entry->isEnemyArea)
                instantiateEnemy(t, entry->position, entry->rotation);
            else
                instantiateGb(t, entry->position, entry->rotation);
        }
        // At this pace ten entries take about a second, a third of the time the random placement
        // needs.
        co_await engine::waitSeconds(0.1);
    }
    // Hidden only after the last entry has been handled, whereas a random build hides it before
    // its obstacles appear. A sequence that is stopped early does not get this far.
    if (canvas) canvas->object().setActive(false);
}

ProceduralLevelGenerator::TemplateRef ProceduralLevelGenerator::FindObstacleTemplate(
    const std::string& obstacleType) const {
    // An empty name is an error worth logging; a name that matches no template just gives an empty
    // result.
    if (obstacleType.empty() || !obstacles) {
        Log::error("ProceduralLevelGenerator: ObstacleType veya obstacles listesi null!");
        return {};
    }
    // The match is exact, including case and spaces, and the first live template with the name
    // wins.
    for (const TemplateRef& t : *obstacles)
        if (t && t->name() == obstacleType) return t;
    return {};
}

// --- Crowd top-up after a rewarded advert ----------------------------------------------------

Sequence ProceduralLevelGenerator::Add50StickmanAfterRewardedAd() {
    // Fills the crowd up to 50, and does not add 50: with one stickman standing, 49 join. The
    // level may be cleared during any of the waits, so the handles are tested again before they
    // are used.
    Log::info("ProceduralLevelGenerator: Level başlangıcında 50 stickman ekleniyor...");
    co_await engine::waitSeconds(1.0);
    engine::World* w = world();
    // Looked up after the wait and not before it, so the crowd found is one that stands now. A
    // missing world or crowd leads to an empty container and so to the warning below.
    engine::Ref<PlayerManager> crowd = w ? w->findComponent<PlayerManager>() : nullptr;
    engine::Ref<SceneObject> container = crowd ? crowd->parent_stickmans : engine::Ref<SceneObject>();
    if (!container) {
        Log::warning("ProceduralLevelGenerator: PlayerManager veya parent_stickmans bulunamadı!");
    } else if (const int toAdd = 50 - container->childCount(); toAdd <= 0) {
        Log::info("ProceduralLevelGenerator: Stickman sayısı zaten 50 veya üzerinde!");
    } else {
        Log::info("ProceduralLevelGenerator: {0} stickman ekleniyor...", toAdd);
        // The pool is expected on the builder's own object, not on the crowd.
        engine::Ref<StickmanSpawner> pool = object().getComponent<StickmanSpawner>();
        if (!pool) {
            Log::warning("ProceduralLevelGenerator: StickmanSpawner bulunamadı!");
        } else {
            // Fixed at the start: stickmen gained or lost meanwhile do not change it.
            for (int index = 0; index < toAdd; ++index) {
                // A level cleared under the fill ends it without a word.
                if (!crowd || !container || !pool) co_return;
                // The container's position is read anew for each stickman, so they join a crowd
                // that is moving where it is by then. Adding 49 takes about 49 * 0.05 = 2.45 s.
                pool->getBlueStickman(container->position(), container.get());
                co_await engine::waitSeconds(0.05);
            }
            if (!crowd || !container) co_return;
            Log::info("ProceduralLevelGenerator: 50 stickman eklendi! Yeni sayı: {0}",
                      container->childCount());
            Log::info("ProceduralLevelGenerator: Stickman'lar format ediliyor...");
            // The method is reached by its name as text, so the compiler does not notice if the
            // crowd's side is renamed.
            crowd->object().sendMessage("formatStickman");
            // This wait and what follows it serve the log alone; the stickmen are already in
            // place.
            co_await engine::waitSeconds(0.5);
            if (!container) co_return;
            Log::info("ProceduralLevelGenerator: Format sonrası stickman sayısı: {0}",
                      container->childCount());
            // The first child is fetched only if there is one, as the crowd may have lost all its
            // stickmen during the wait.
            if (SceneObject* first = container->childCount() > 0 ? container->child(0) : nullptr)
                Log::info("ProceduralLevelGenerator: İlk stickman pozisyonu: {0}", first->position());
        }
    }
    // Also logged when nothing was added because the crowd was full or a part was missing; the
    // early exits above skip it.
    Log::info("ProceduralLevelGenerator: Add50StickmanAfterRewardedAd tamamlandı!");
}

}  // namespace game
