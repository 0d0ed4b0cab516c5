/*
 * Runs the crowd: each frame it counts the stickmen, then steers the root after the pointer or
 * fights an enemy group, checks for a loss and moves the root forward. Contacts change the course:
 * an enemy zone sets attack, which fightStep drops once the group is empty or gone, and the finish
 * closes the level. While gamestate is true the level is in play; both endings clear it, so a
 * level ends once, as a win or as a loss. Resizes and delayed layouts are sequences that can span
 * frames, so they check their refs again after waiting.
 */
#include "game/crowd/PlayerManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/present/AnimationController.h"
#include "engine/present/Camera.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/ads/AdsManager.h"
#include "game/crowd/EnemyManager.h"
#include "game/crowd/PlayerStickmanManager.h"
#include "game/crowd/StickmanSpawner.h"
#include "game/flow/GamePanelController.h"
#include "game/flow/GameStateManager.h"
#include "game/level/ProceduralLevelGenerator.h"

namespace game {

using engine::Input;
using engine::Log;
using engine::Quat;
using engine::SceneObject;
using engine::Sequence;
using engine::Time;
using engine::Vec3;

// --- Tables --------------------------------------------------------------------------------

float PlayerManager::steeringBound(int n) {
    // How far the root may move from the middle of the road. A larger crowd is wider and so gets
    // less room. The limits are strict: 50 stickmen still have 0.6, 51 have 0.5.
    if (n > 100) return 0.35f;
    if (n > 70) return 0.42f;
    if (n > 50) return 0.5f;
    if (n > 20) return 0.6f;
    if (n > 5) return 0.8f;
    return 1.1f;
}

float PlayerManager::spacingFor(int n) {
    // Larger crowds stand closer together. The limits belong to the looser step: 10 stickmen get
    // 0.18, 90 get 0.12 and 91 get 0.095.
    if (n <= 10) return 0.18f;
    if (n <= 90) return 0.12f;
    return 0.095f;
}

Vec3 PlayerManager::formationSpot(int i, float spacing, float angleStep) {
    // The square root keeps the density even from the centre outwards, as the area of a disc grows
    // with the square of its radius. Index 0 stands in the centre; with a spacing of 0.12, index 4
    // is 0.24 out and index 9 is 0.36 out. The angle step is in radians.
    float r = spacing * std::sqrt(static_cast<float>(i));
    float a = angleStep * static_cast<float>(i);
    return Vec3{r * std::cos(a), 0, r * std::sin(a)};
}

// --- Creation ------------------------------------------------------------------------------

StickmanSpawner* PlayerManager::spawnerOfBuilder() const {
    // The spawner is a component of the builder's own object, so there is none to find until a
    // builder exists.
    ProceduralLevelGenerator* builder = ProceduralLevelGenerator::instance.get();
    return builder ? builder->object().getComponent<StickmanSpawner>() : nullptr;
}

bool PlayerManager::ValidateRequiredComponents() {
    if (!player_stickman_counter) {
        Log::error("PlayerManager: player_stickman_counter null! Inspector'da atanmalı.");
        return false;
    }
    // Child 1 is the container that holds the stickmen, which is why a single child is not enough.
    if (object().childCount() > 1) {
        Log::info("PlayerManager: Tüm gerekli component'ler mevcut!");
        return true;
    }
    Log::error("PlayerManager: Transform'da yeterli child yok! En az 2 child gerekli.");
    return false;
}

void PlayerManager::onCreate() {
    // The first crowd controller created keeps the slot; a later one does not replace it.
    if (!instance) instance = *this;
    if (!ValidateRequiredComponents()) {
        Log::error("PlayerManager: Gerekli component'ler eksik! Script devre dışı bırakılıyor.");
        setEnabled(false);
        // Leaves before the container is set and before the spawn sequence starts, so a controller
        // with a broken set-up does nothing more.
        return;
    }
    main_camera = engine::Camera::findMain();
    attack = false;
    gamestate = true;
    parent_stickmans = object().child(1);
    // Depends on the creation order: when the builder comes later, the spawner stays empty here
    // and DelayedStickmanSpawn looks it up.
    if (ProceduralLevelGenerator::instance) {
        stickman_spawner = spawnerOfBuilder();
        if (stickman_spawner)
            stickman_spawner->getBlueStickman(parent_stickmans->position(), parent_stickmans.get());
        else
            Log::warning("PlayerManager: StickmanSpawner bulunamadı!");
    } else {
        Log::warning("PlayerManager: ProceduralLevelGenerator henüz hazır değil!");
    }
    // Taken once: a game state made later is never looked up again.
    gameStateManager = GameStateManager::instance;
    // Started in both cases; it asks the spawner for a stickman of its own, whether or not one was
    // requested above.
    startSequence(DelayedStickmanSpawn());
}

// --- Each frame ----------------------------------------------------------------------------

void PlayerManager::onFrame() {
    if (!parent_stickmans) {
        Log::error("PlayerManager: Parent Stickmans null! Frame işlemleri iptal ediliyor.");
        return;
    }
    if (!player_stickman_counter) {
        Log::error("PlayerManager: player_stickman_counter null! Frame işlemleri iptal ediliyor.");
        return;
    }
    // Counted afresh from the container, so stickmen removed elsewhere, in a fight for example,
    // show up without any call to this class.
    num_player_stickman = parent_stickmans->childCount();
    player_stickman_counter->text = std::to_string(num_player_stickman);
    if (attack) {
        // False means that the enemy group is gone. The rest of this frame is skipped, and the
        // next one steers again because attack has been cleared.
        if (!fightStep()) return;
    } else {
        moveThePlayerHorizontally();
    }
    checkForLoose();
    // The forward vector in world axes, applied in the root's own axes: for an unrotated root
    // this is a run along +z, the road.
    object().translate(object().forward() * Time::deltaTime() * player_speed_vertical);
}

bool PlayerManager::pointerGroundPoint(Vec3& point) const {
    // The first finger takes precedence over the mouse.
    engine::Vec2 screen = Input::touchCount() > 0 ? Input::touch(0).position : Input::mousePosition();
    engine::Ray ray = main_camera->rayThroughScreenPoint(screen);
    engine::Plane ground(Vec3::up(), Vec3::zero());
    float distance = 0;
    // A ray that does not meet the ground leaves the point untouched, so callers must not read it
    // after a false result.
    if (!ground.intersect(ray, distance)) return false;
    // The point lies one unit beyond the ground along the ray. Press and drag are measured in the
    // same way, and steering uses only the difference between them.
    point = ray.pointAt(distance + 1.0f);
    return true;
}

void PlayerManager::moveThePlayerHorizontally() {
    if (!main_camera) {
        Log::error("PlayerManager: Main Camera null! moveThePlayerHorizontally iptal ediliyor.");
        return;
    }
    bool touching = Input::touchCount() > 0;
    // Without a finger the phase is one that matches neither the press nor the release test below.
    engine::TouchPhase phase = touching ? Input::touch(0).phase : engine::TouchPhase::Canceled;
    bool press = Input::mouseButtonDown(0) || (touching && phase == engine::TouchPhase::Began);
    bool release = Input::mouseButtonUp(0) || (touching && phase == engine::TouchPhase::Ended);

    // Presses no longer start steering once the level is over.
    if (press && gamestate) {
        move_by_touch = true;
        Vec3 point;
        if (pointerGroundPoint(point)) {
            // Both starting places are kept because steering is relative: the crowd moves by as
            // much as the pointer has moved since the press and does not jump to the pointer.
            mouse_start_pos = point;
            player_start_pos = object().position();
        }
    }
    if (release) {
        move_by_touch = false;
        return;
    }
    if (!move_by_touch) return;
    Vec3 point;
    if (!pointerGroundPoint(point)) return;
    float bound = steeringBound(num_player_stickman);
    // Example: a crowd of 60 pressed at x = 0.2 with the pointer moved by 0.5 aims at 0.7 and is
    // held to 0.5.
    float target = engine::clampf(player_start_pos.x + (point.x - mouse_start_pos.x), -bound, bound);
    // Share of the remaining gap covered in this frame. Holding it to 1 keeps a long frame from
    // carrying the crowd past its target.
    float t = engine::clamp01(Time::deltaTime() * player_speed_horizontal);
    Vec3 p = object().position();
    // Only x changes here; the forward run in onFrame takes care of z.
    object().setPosition(Vec3{p.x + (target - p.x) * t, p.y, p.z});
}

// --- Loss and finish -------------------------------------------------------------------------

void PlayerManager::checkForLoose() {
    // The gamestate test lets the loss run once, although the count stays at 0 in the frames that
    // follow, and keeps a crowd emptied by a win from counting as a loss.
    if (num_player_stickman > 0 || !gamestate) return;
    Log::info("PlayerManager: checkForLoose - Stickman sayısı: {0}, GameState: {1}", num_player_stickman,
              gamestate);
    attack = false;
    gamestate = false;
    if (AdsManager* ads = AdsManager::Instance.get()) ads->OnLevelFailed();
    if (!showEndOfLevel("PlayerManager: CHECKFORLOOSE ÇAĞRILDI - LOSE PANELİ GÖSTERİLİYOR!",
                        &PlayerManager::ShowLosePanel))
        Log::warning("PlayerManager: ProceduralLevelGenerator bulunamadı, oyun sonu işlemleri atlanıyor");
    // The two children are switched off rather than the root, because the sequence that closes the
    // level runs on this component and would end with its object.
    if (SceneObject* visual = object().child(0)) visual->setActive(false);
    if (SceneObject* container = object().child(1)) container->setActive(false);
}

void PlayerManager::onContactEnter(engine::Collider& other) {
    SceneObject& o = other.object();
    if (o.compareTag("enemy_zone")) enterEnemyZone(other);
    if (o.compareTag("finish")) finishLevel();
}

void PlayerManager::finishLevel() {
    // Only a level in play can be won: a second contact, or one after the loss, would complete
    // the level again.
    if (!gamestate) return;
    Log::info("Won");
    if (parent_stickmans) {
        int n = parent_stickmans->childCount();
        for (int i = 0; i < n; ++i)
            if (SceneObject* c = parent_stickmans->child(i))
                if (auto* anim = c->getComponent<engine::AnimationController>()) anim->setBool("run", false);
    }
    // Must come before the crowd is resized to 0: with the level still in play, the next
    // checkForLoose would take the empty crowd for a loss.
    gamestate = false;
    if (gameStateManager) gameStateManager->CompleteLevel();
    if (AdsManager* ads = AdsManager::Instance.get()) ads->OnLevelCompleted();
    startSequence(updateNumberOfPlayerStickman(0));
    if (!showEndOfLevel("PlayerManager: FINISH TAG'İNE ÇARPILDI - WIN PANELİ GÖSTERİLİYOR!",
                        &PlayerManager::ShowWinPanel))
        Log::warning(
            "PlayerManager: ProceduralLevelGenerator bulunamadı, level tamamlama işlemleri atlanıyor");
}

// Shared by win and loss, which differ in the log line and the panel. The result is false only
// when there is no builder; a builder without a canvas skips the panel but still closes the level
// and gives true.
bool PlayerManager::showEndOfLevel(const char* canvasLine, void (PlayerManager::*showPanel)()) {
    ProceduralLevelGenerator* builder = ProceduralLevelGenerator::instance.get();
    if (!builder) return false;
    if (builder->canvas) {
        // The canvas is switched on first, so that the panel is shown on an active one.
        builder->canvas->object().setActive(true);
        Log::info(canvasLine);
        (this->*showPanel)();
    }
    // On this component: it runs even when the builder's object is switched off.
    startSequence(builder->disableAll());
    return true;
}

void PlayerManager::ShowWinPanel() {
    // Looked up at the moment of use, so a panel controller created after the crowd is found as
    // well.
    if (auto* panels = world()->findComponent<GamePanelController>()) {
        panels->ShowWinPanel();
        Log::info("PlayerManager: GamePanelController ile Win paneli gösterildi!");
    } else {
        Log::warning("PlayerManager: GamePanelController bulunamadı!");
    }
}

void PlayerManager::ShowLosePanel() {
    if (auto* panels = world()->findComponent<GamePanelController>()) {
        panels->ShowLosePanel();
        Log::info("PlayerManager: GamePanelController ile Lose paneli gösterildi!");
    } else {
        Log::warning("PlayerManager: GamePanelController bulunamadı!");
    }
}

void PlayerManager::OnStickmanLost() {
    // Without a game state at the crowd's creation the report is dropped.
    if (gameStateManager) gameStateManager->OnStickmanLost();
}

void PlayerManager::OnStickmanGained(int count) {
    if (gameStateManager) gameStateManager->OnStickmanGained(count);
}

void PlayerManager::OnRewardedAdCompleted() {
    Log::info("PlayerManager: OnRewardedAdCompleted çağrıldı ama artık kullanılmıyor!");
    Log::info("PlayerManager: Level sahnesi yeniden yükleniyor ve level durumu yükleniyor.");
}

Sequence PlayerManager::exitApplication() {
    co_await engine::waitSeconds(5);
    Log::info("Application Quit");
    if (engine::World* w = world()) w->quit();
}

bool PlayerManager::onMessage(std::string_view name) {
    // Lets a sender that knows only the message name ask for a new layout; the result tells
    // whether the name was handled.
    if (name != "formatStickman") return false;
    formatStickman();
    return true;
}

// --- Formation and resizing ------------------------------------------------------------------

void PlayerManager::formatStickman() {
    if (!parent_stickmans) {
        Log::error("PlayerManager: Parent Stickmans null! formatStickman iptal ediliyor.");
        return;
    }
    SceneObject& container = *parent_stickmans;
    Log::info("=== formatStickman Fonksiyonu Başladı ===");
    Log::info("PlayerManager: formatStickman çağrıldı! Mevcut stickman sayısı: {0}", container.childCount());
    // Recounted here because callers come straight from adding or removing stickmen, before the
    // next frame refreshes the count.
    num_player_stickman = container.childCount();
    distance_factor = spacingFor(num_player_stickman);
    if (num_player_stickman <= 10)
        Log::info("PlayerManager: 10- stickman için distance_factor: {0}", distance_factor);
    else if (num_player_stickman <= 90)
        Log::info("PlayerManager: 11-89 stickman için distance_factor: {0}", distance_factor);
    else
        Log::info("PlayerManager: 90+ stickman için distance_factor: {0}", distance_factor);
    Log::info("PlayerManager: Final distance_factor: {0}", distance_factor);
    Log::info("PlayerManager: {0} stickman format ediliyor...", num_player_stickman);
    auto& tweens = world()->service<engine::TweenService>();
    // A stickman's place follows from its index in the container. After a removal the later ones
    // move up an index, so a new layout closes the gaps from the centre.
    for (int i = 0; i < num_player_stickman; ++i) {
        SceneObject* child = container.child(i);
        if (!child) continue;
        // The field radius is passed as the angle step between neighbouring indices, not as a
        // distance. The spots are local to the container, so the formation travels with the root.
        Vec3 spot = formationSpot(i, distance_factor, radius);
        if (i < 5) Log::info("PlayerManager: Stickman {0} pozisyonu: {1}", i, spot);
        // Earlier moves are not cancelled: all last 0.5 s, so the newest ends last and wins.
        tweens.moveLocal(*child, spot, 0.5f, engine::Ease::OutBack);
    }
    Log::info("PlayerManager: formatStickman tamamlandı!");
    Log::info("=== formatStickman Fonksiyonu Sonlandı ===");
}

Sequence PlayerManager::updateNumberOfPlayerStickman(int number) {
    if (!parent_stickmans) {
        Log::error("PlayerManager: Parent Stickmans null! updateNumberOfPlayerStickman iptal ediliyor.");
        co_return;
    }
    // The sequence holds its own ref, which the lambda below uses across the waits.
    engine::Ref<SceneObject> container = parent_stickmans;
    int n = num_player_stickman;
    // Checks container and index on every call, since other code can remove stickmen, or the whole
    // crowd, between two frames. A child without the stickman component is left alone.
    auto removeAt = [&container](int i) {
        SceneObject* c = container.get();
        if (!c || i >= c->childCount()) return;
        if (auto* s = c->child(i)->getComponent<PlayerStickmanManager>()) s->destroySelf();
    };
    // The argument is the wanted size, not a change. An equal size adds and removes nothing but
    // still lays the crowd out again.
    if (number < n) {
        if (number <= 0) {
            number = 0;
            // Emptying the crowd takes no waits: every stickman goes in the same step. Walking
            // from the end keeps the lower indices valid while children disappear.
            for (int i = n - 1; i >= 0; --i) removeAt(i);
        } else {
            // A partial loss removes one stickman per frame, the last index first: going from 12
            // to 9 takes indices 11, 10 and 9 over three frames.
            for (int i = n - 1; i >= number; --i) {
                removeAt(i);
                co_await engine::nextFrame();
            }
        }
    } else if (stickman_spawner) {
        // Growth happens in one step: from 10 to 15 the spawner is asked five times. The new
        // stickmen all start at the container's position and are spread out by the layout below.
        for (int k = number - n; k > 0 && container; --k)
            stickman_spawner->getBlueStickman(container->position(), container.get());
    } else {
        Log::warning("PlayerManager: StickmanSpawner bulunamadı, stickman eklenemiyor!");
    }
    // The container can go between two removal frames (the crowd root destroyed).
    if (!container) {
        Log::error("PlayerManager: Parent Stickmans null! updateNumberOfPlayerStickman iptal ediliyor.");
        co_return;
    }
    num_player_stickman = container->childCount();
    int d = num_player_stickman - number;
    if (d > 0) OnStickmanGained(d);
    if (d < 0) OnStickmanLost();
    formatStickman();
    move_by_touch = true;
}

Sequence PlayerManager::formatAfterObstacle() {
    // The flag lets one pending layout through at a time: when several calls come within 1.5 s,
    // the first does the work and the others return at once.
    if (!is_activated) co_return;
    is_activated = false;
    co_await engine::waitSeconds(1.5);
    formatStickman();
    // Set again only after the layout, so the next call can start a new wait.
    is_activated = true;
}

Sequence PlayerManager::DelayedStickmanSpawn() {
    Log::info("PlayerManager: DelayedStickmanSpawn başladı");
    while (!ProceduralLevelGenerator::instance) co_await engine::nextFrame();
    Log::info("PlayerManager: ProceduralLevelGenerator bulundu");
    co_await engine::waitSeconds(0.1);
    // Still empty when the crowd was created before the builder.
    if (!stickman_spawner) {
        stickman_spawner = spawnerOfBuilder();
        Log::info("PlayerManager: StickmanSpawner bulundu: {0}", static_cast<bool>(stickman_spawner));
    }
    if (!stickman_spawner || !parent_stickmans) {
        Log::error("PlayerManager: StickmanSpawner: {0}, Parent: {1}", static_cast<bool>(stickman_spawner),
                   static_cast<bool>(parent_stickmans));
        co_return;
    }
    Log::info("PlayerManager: Stickman spawn ediliyor - Position: {0}, Parent: {1}",
              parent_stickmans->position(), parent_stickmans->name());
    stickman_spawner->getBlueStickman(parent_stickmans->position(), parent_stickmans.get());
    co_await engine::waitSeconds(0.1);
    // The crowd can be destroyed during the wait, so the container is tested again before its
    // children are counted.
    if (!parent_stickmans) {
        Log::error("PlayerManager: Parent Stickmans null! DelayedStickmanSpawn iptal ediliyor.");
        co_return;
    }
    Log::info("PlayerManager: Spawn sonrası stickman sayısı: {0}", parent_stickmans->childCount());
}

Sequence PlayerManager::AddStickmanTo50() {
    if (!parent_stickmans) {
        Log::error("PlayerManager: Parent Stickmans null! AddStickmanTo50 iptal ediliyor.");
        co_return;
    }
    Log::info("PlayerManager: Mevcut stickman sayısı: {0}, 50'ye çıkartılıyor...", num_player_stickman);
    // The shortfall is fixed once at the start: a crowd of 38 gets 12 more, 0.05 s apart, which
    // takes about 0.6 s. Changes made to the crowd meanwhile do not alter that number.
    int k = 50 - num_player_stickman;
    if (k <= 0) {
        Log::info("PlayerManager: Stickman sayısı zaten 50 veya üzerinde!");
        co_return;
    }
    Log::info("PlayerManager: {0} stickman ekleniyor...", k);
    for (int i = 0; i < k; ++i) {
        // Spawner and container are tested on every pass because each pass ends in a wait during
        // which either can go. A missing spawner ends the adding, but the stickmen added so far
        // are still counted and laid out.
        if (!stickman_spawner) {
            Log::warning("PlayerManager: StickmanSpawner bulunamadı!");
            break;
        }
        if (!parent_stickmans) break;
        stickman_spawner->getBlueStickman(parent_stickmans->position(), parent_stickmans.get());
        co_await engine::waitSeconds(0.05);
    }
    if (!parent_stickmans) {
        Log::error("PlayerManager: Parent Stickmans null! AddStickmanTo50 iptal ediliyor.");
        co_return;
    }
    num_player_stickman = parent_stickmans->childCount();
    Log::info("PlayerManager: Stickman sayısı {0}'e çıkartıldı!", num_player_stickman);
    formatStickman();
}

// --- Fight mode ------------------------------------------------------------------------------

float PlayerManager::chaseRate(float distance) {
    // Share of the gap closed per second, higher the closer the stickman is. The limits are
    // strict: at a distance of exactly 2 the rate is 0.2, just below it 0.75.
    if (distance < 0.5f) return 2.5f;
    if (distance < 1.3f) return 1.5f;
    if (distance < 2.0f) return 0.75f;
    return 0.2f;
}

void PlayerManager::enterEnemyZone(engine::Collider& other) {
    SceneObject& zone = other.object();
    Log::info("PlayerManager: Enemy Zone'a girildi! Zone: {0}", zone.name());
    // The object with the zone's collider is also the parent of the enemies, so its child count
    // tells how the fight stands.
    enemy = zone;
    Log::info("PlayerManager: Enemy transform bulundu: {0}", zone.name());
    enemy_manager = zone.getComponent<EnemyManager>();
    Log::info("PlayerManager: EnemyManager component bulundu: {0}", static_cast<bool>(enemy_manager));
    EnemyManager* enemies = enemy_manager.get();
    if (!enemies) {
        Log::error("PlayerManager: EnemyManager component bulunamadı! VS savaşı başlatılamıyor!");
        // Without a manager the fight does not start: attack and the forward speed stay as they
        // were.
        return;
    }
    attack = true;
    Log::info("PlayerManager: Attack modu aktif!");
    // Slows the forward run for the fight; fightStep puts it back to 2.5 when the group is beaten.
    player_speed_vertical = 0.4f;
    Log::info("PlayerManager: Player hızı düşürüldü");
    // Tells the other side too, handing it the crowd's root, so both groups close in on each
    // other.
    enemies->startAttack(object());
    Log::info("PlayerManager: EnemyManager.startAttack çağrıldı");
}

bool PlayerManager::fightStep() {
    SceneObject* group = enemy.get();
    // Covers a group destroyed in mid-fight, and also an attack switched on by EnemyVSManager,
    // which sets the flag without naming a group.
    if (!group) {
        Log::warning("PlayerManager: Enemy null! Attack modu kapatılıyor.");
        attack = false;
        return false;
    }
    SceneObject& container = *parent_stickmans;
    const float dt = engine::Time::deltaTime();
    const Vec3 p = group->position();
    const Vec3 q = object().position();
    // Over the ground only; a crowd exactly over the group's centre gives a zero direction,
    // whose look rotation is the identity.
    // Normalised once here rather than in every interpolation.
    const Quat facingUnit = Quat::lookRotation({p.x - q.x, 0, p.z - q.z}, Vec3::up()).normalized();
    // The stickmen's world poses are written straight into the container's space, taken once:
    // the container stays where it is meanwhile.
    const engine::LocalSpace space(&container);
    // Each stickman turns through it: a crowd turned as one costs one interpolation.
    engine::TurnTowards turning(space, facingUnit, dt * 3);

    // Turning changes neither the group nor any position, so a group with stickmen left is
    // chased in the same walk over the crowd: each stickman turns, then moves.
    SceneObject* e = group->childCount() > 0 ? group->child(0) : nullptr;
    // The first enemy left is the target for the whole crowd; when it falls, the next child takes
    // its place in a later frame.
    if (e) {
        const Vec3 to = e->position();
        // Two limits: the count was taken at the start of the frame, while the container may have
        // lost children since.
        for (int i = 0; i < num_player_stickman && i < container.childCount(); ++i) {
            container.prefetchChildren(i);
            SceneObject* b = container.child(i);
            if (!b) continue;
            turning.apply(*b);
            const Vec3 from = b->position();
            // Example: at a distance of 1 the rate is 1.5, so a frame of 0.02 s covers 3 percent
            // of the gap.
            const float t = engine::clamp01(dt * chaseRate(Vec3::distance(to, from)));
            // The target takes the stickman's own height, so the chase runs level and does not
            // lift or sink anyone.
            b->setPositionIn(space, from + (Vec3{to.x, from.y, to.z} - from) * t);
        }
        return true;
    }

    // With no enemy to chase, the stickmen only finish their turn in this pass.
    for (int i = 0; i < num_player_stickman && i < container.childCount(); ++i) {
        container.prefetchChildren(i);
        if (SceneObject* b = container.child(i)) turning.apply(*b);
    }
    if (group->childCount() == 0) {
        // Cleared first, so the next frame steers again and the steps below run once for each
        // beaten group.
        attack = false;
        if (EnemyManager* enemies = enemy_manager.get())
            // On this component, so the removal outlives the area it removes.
            startSequence(enemies->disableEnemyArea());
        else
            Log::warning("PlayerManager: EnemyManager null! disableEnemyArea çağrılamıyor.");
        // The chase pulled the stickmen out of their places; this sends them back to the spiral.
        formatStickman();
        player_speed_vertical = 2.5f;
        // Undoes the turn towards the enemy. The rotation is given in world terms, so everyone
        // faces along the road, whatever the container's own rotation.
        for (int i = 0; i < num_player_stickman && i < container.childCount(); ++i)
            if (SceneObject* b = container.child(i)) b->setRotationIn(space, Quat::identity());
    }
    // The frame that ends a fight still goes on to the loss check and the forward run, already at
    // the restored speed.
    return true;
}

}  // namespace game
