/*
 * Runs the end-of-level panels: it checks and binds the scene references at creation, hides both
 * panels at start, and then reacts to panel calls and button clicks. Next Level and Retry end in
 * the same scene reload; the difference is that Next Level first raises the stored level and
 * reports it to the advertising component. The level passes from one scene load to the next
 * through the preferences store, not through members, so it must be written before the reload.
 * Failures of advert calls and of the scene load are caught and logged, so they do not escape a
 * click handler.
 */
#include "game/flow/GamePanelController.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/crowd/PlayerManager.h"
#include "game/level/ProceduralLevelGenerator.h"

namespace game {

using engine::Log;
using engine::Preferences;
using engine::SceneObject;

// --- Creation and start ------------------------------------------------------------------

void GamePanelController::onCreate() {
    // The check comes before the lookup and the binding, so a controller with a missing reference
    // leaves the buttons' listeners untouched.
    if (!ValidateRequiredComponents()) {
        Log::error("GamePanelController: Gerekli component'ler eksik! Script devre dışı bırakılıyor.");
        setEnabled(false);
        return;
    }
    FindComponents();
    SetupButtonListeners();
}

void GamePanelController::onStart() {
    // Second chance for objects that could not be found at creation. FindComponents fills only the
    // empty references, so one that was already found is kept.
    if (!levelGenerator || !playerManager) FindComponents();
    if (winPanel) winPanel->setActive(false);
    if (losePanel) losePanel->setActive(false);
    Log::info("GamePanelController: Başlatıldı, paneller gizlendi!");
}

// Checks in a fixed order and reports the first gap only: with both the lose panel and the retry
// button empty, the log names the lose panel, and the button shows up on the next run once the
// panel is set.
bool GamePanelController::ValidateRequiredComponents() {
    const char* error = nullptr;
    if (!winPanel)
        error = "GamePanelController: Win Panel null! Inspector'da atanmalı.";
    else if (!losePanel)
        error = "GamePanelController: Lose Panel null! Inspector'da atanmalı.";
    else if (!nextLevelButton)
        error = "GamePanelController: Next Level Button null! Inspector'da atanmalı.";
    else if (!retryButton)
        error = "GamePanelController: Retry Button null! Inspector'da atanmalı.";
    else if (!showRewardedAdButton)
        error = "GamePanelController: Show Rewarded Ad Button null! Inspector'da atanmalı.";
    if (error) {
        Log::error(error);
        return false;
    }
    Log::info("GamePanelController: Tüm gerekli component'ler mevcut!");
    return true;
}

// Fills whichever of the two references is empty and leaves a live one alone, which makes it fit
// to be called again at start and before a reload. Finding nothing is a warning, not an error,
// because the panels and buttons work without either object. Without a world it returns silently.
void GamePanelController::FindComponents() {
    engine::World* w = world();
    if (!w) return;
    // Three searches from the narrowest to the widest: below the object named "GameManager", then
    // the static instance, then the whole scene. Each runs only if the one before left the
    // reference empty, so a builder under "GameManager" wins over any other in the scene.
    if (!levelGenerator) {
        if (SceneObject* gm = w->find("GameManager")) {
            levelGenerator = gm->getComponentInChildren<ProceduralLevelGenerator>();
            if (levelGenerator)
                Log::info("GamePanelController: GameManager altında ProceduralLevelGenerator bulundu!");
        }
        if (!levelGenerator) {
            levelGenerator = ProceduralLevelGenerator::instance;
            if (levelGenerator) Log::info("GamePanelController: ProceduralLevelGenerator.instance bulundu!");
        }
        if (!levelGenerator) {
            levelGenerator = w->findComponent<ProceduralLevelGenerator>();
            if (levelGenerator)
                Log::info("GamePanelController: Sahne aramasıyla ProceduralLevelGenerator bulundu!");
        }
        if (levelGenerator)
            Log::info("GamePanelController: ProceduralLevelGenerator bulundu! Path: " +
                      GetObjectPath(&levelGenerator->object()));
        else
            Log::warning(
                "GamePanelController: ProceduralLevelGenerator bulunamadı! Retry'da tekrar aranacak.");
    }
    if (!playerManager) {
        playerManager = w->findComponent<PlayerManager>();
        if (playerManager)
            Log::info("GamePanelController: PlayerManager bulundu! Path: " +
                      GetObjectPath(&playerManager->object()));
        else
            Log::warning("GamePanelController: PlayerManager bulunamadı!");
    }
}

// Builds the path by walking up the parents, used to tell in the log which of several similar
// objects was picked. A null target gives the text "NULL" instead of a failure.
std::string GamePanelController::GetObjectPath(const SceneObject* target) const {
    if (!target) {
        Log::warning("GamePanelController: GetObjectPath'e verilen obje null!");
        return "NULL";
    }
    std::string path = target->name();
    // Each ancestor goes in at the front, so the root ends up first: "Body" under "Player" under
    // "Level" grows from "Body" to "Player/Body" to "Level/Player/Body".
    for (const SceneObject* o = target->parent(); o; o = o->parent()) path.insert(0, o->name() + "/");
    return path;
}

void GamePanelController::SetupButtonListeners() {
    Log::info("=== SetupButtonListeners Başladı ===");
    bindButton(nextLevelButton, &GamePanelController::OnNextLevelClicked, "Next Level");
    bindButton(retryButton, &GamePanelController::OnRetryClicked, "Retry");
    bindButton(showRewardedAdButton, &GamePanelController::OnShowRewardedAdClicked, "ShowRewardedAd");
    Log::info("=== SetupButtonListeners Tamamlandı ===");
}

// Ties one button to one member function. The handler comes as a member pointer, so the three
// buttons share the same null check, listener cleanup and lifetime guard.
void GamePanelController::bindButton(const engine::Ref<engine::Button>& button,
                                     void (GamePanelController::*handler)(), const char* name) {
    if (!button) {
        Log::warning("GamePanelController: {0} button bulunamadı!", name);
        return;
    }
    // Listeners added from code are dropped first, so binding the same button twice still runs the
    // handler once per click.
    button->onClick.removeCodeListeners();
    // Through a handle: the buttons may outlive this component, and a click must then find it
    // gone rather than call into freed memory.
    engine::Ref<GamePanelController> self(*this);
    // Both captures are copies, since `self` and `handler` are locals of this call and the click
    // comes long after it has returned.
    button->onClick.add([self, handler] {
        if (GamePanelController* c = self.get())
            (c->*handler)();
        else
            Log::warning("GamePanelController: Controller yok edilmiş, tıklama yok sayıldı!");
    });
    Log::info("GamePanelController: {0} button listener eklendi!", name);
}

// --- Panels -------------------------------------------------------------------------------

void GamePanelController::ShowWinPanel() {
    // The panel to show comes first and the one to hide last; swapping the pairs would open the
    // wrong panel.
    showPanel(winPanel, "Win", "ShowWinPanel", losePanel, "Lose");
}

void GamePanelController::ShowLosePanel() {
    showPanel(losePanel, "Lose", "ShowLosePanel", winPanel, "Win");
}

// Common path of the win and the loss. A missing panel to show cancels the whole step before
// anything changes, so the other panel keeps its state; a missing panel to hide costs only a
// warning, because the wanted one is already up.
void GamePanelController::showPanel(const engine::Ref<SceneObject>& show, const char* showName,
                                    const char* operation, const engine::Ref<SceneObject>& hide,
                                    const char* hideName) {
    if (!show) {
        Log::error("GamePanelController: {0} Panel null! {1} iptal ediliyor.", showName, operation);
        return;
    }
    show->setActive(true);
    Log::info("GamePanelController: {0} paneli gösterildi!", showName);
    if (hide) {
        hide->setActive(false);
        Log::info("GamePanelController: {0} paneli gizlendi!", hideName);
    } else {
        Log::warning("GamePanelController: {0} Panel null!", hideName);
    }
}

// --- Buttons ------------------------------------------------------------------------------

void GamePanelController::OnNextLevelClicked() {
    Log::info("GamePanelController: Next Level button'a tıklandı!");
    // Raise and save first, reload last: the reload replaces the scene this controller lives in.
    // With 4 stored, the counter becomes 5, the advertising component is told 5, and then the
    // scene loads again.
    int level = IncreaseAndSaveLevel();
    if (AdsManager* ads = AdsManager::Instance.get())
        ads->OnLevelChanged(level);
    else
        Log::warning("GamePanelController: AdsManager.Instance null! Level değişikliği bildirilemedi.");
    StartNextLevel();
}

void GamePanelController::OnRetryClicked() {
    Log::info("GamePanelController: Retry button'a tıklandı!");
    // The level counter is not touched here, so the reloaded scene finds the same number in the
    // preferences.
    RestartCurrentLevel();
}

// Asks for the advert through the static instance and, if that is empty, through a scene search.
// Each request has its own catch, so an exception from the advert call becomes a log line and the
// closing log line is still reached. Nothing is reloaded or rewarded here.
void GamePanelController::OnShowRewardedAdClicked() {
    Log::info("=== OnShowRewardedAdClicked Başladı ===");
    Log::info("GamePanelController: OnShowRewardedAdClicked başladı!");
    if (AdsManager* ads = AdsManager::Instance.get()) {
        Log::info("GamePanelController: AdsManager bulundu! ShowRewardedAd çağrılıyor...");
        try {
            ads->ShowRewardedAd();
            Log::info("GamePanelController: ShowRewardedAd başarıyla çağrıldı!");
        } catch (const std::exception& e) {
            Log::error(std::string("GamePanelController: ShowRewardedAd çağrılırken hata: ") + e.what());
        }
    } else {
        Log::warning("GamePanelController: AdsManager bulunamadı! ShowRewardedAd çağrılamıyor!");
        // Covers a component that exists in the scene while the static reference is empty. Without
        // a world the result is null and falls into the error branch below.
        AdsManager* found = world() ? world()->findComponent<AdsManager>() : nullptr;
        if (found) {
            Log::info("GamePanelController: AdsManager sahne aramasıyla bulundu!");
            try {
                found->ShowRewardedAd();
                Log::info("GamePanelController: ShowRewardedAd alternatif yöntemle çağrıldı!");
            } catch (const std::exception& e) {
                Log::error(std::string(
                               "GamePanelController: ShowRewardedAd alternatif yöntemle çağrılırken hata: ") +
                           e.what());
            }
        } else {
            Log::error("GamePanelController: Hiçbir yöntemle AdsManager bulunamadı!");
        }
    }
    Log::info("=== OnShowRewardedAdClicked Tamamlandı ===");
}

// --- Level counter ------------------------------------------------------------------------

int GamePanelController::GetCurrentLevel() const {
    return Preferences::getInt(kLevelKey, 1);
}

void GamePanelController::SetCurrentLevel(int level) {
    Preferences::setInt(kLevelKey, level);
    Preferences::save();
    Log::info("GamePanelController: Level {0} olarak ayarlandı!", level);
}

// Raises the counter by one and returns the new value. An absent counter reads as 1, so the first
// call stores 2; at the largest int the addition saturates and the same value is stored again. The
// new value is returned even when saving fails, so the caller goes on with the raised level.
int GamePanelController::IncreaseAndSaveLevel() {
    int old = GetCurrentLevel();
    int next = engine::saturatingAdd(old, 1);
    Preferences::setInt(kLevelKey, next);
    // The line claims the counter is on disk, so it follows only a save that succeeded.
    if (engine::Status saved = Preferences::save())
        Log::info("GamePanelController: Level {0} → {1} olarak kaydedildi!", old, next);
    else
        Log::error("GamePanelController: Level {0} → {1} kaydedilemedi! Hata: {2}", old, next, saved.error);
    return next;
}

// --- Scene reloads ------------------------------------------------------------------------

void GamePanelController::StartNextLevel() {
    Log::info("=== StartNextLevel Başladı ===");
    Log::info("GamePanelController: Sonraki level başlatılıyor...");
    reloadLevelScene("GamePanelController: Level scene'i yeniden yükleniyor...");
    Log::info("=== StartNextLevel Tamamlandı ===");
}

void GamePanelController::RestartCurrentLevel() {
    Log::info("=== RestartCurrentLevel Başladı ===");
    Log::info("GamePanelController: Mevcut level tekrar başlatılıyor...");
    reloadLevelScene("GamePanelController: Aynı level için level scene'i yeniden yükleniyor...");
    Log::info("=== RestartCurrentLevel Tamamlandı ===");
}

// Shared by Next Level and Retry, which differ only in the log line they pass. It takes no level
// number: any change to the counter has to be stored before this call.
void GamePanelController::reloadLevelScene(const char* reloadLine) {
    // One more lookup for references that are still empty or whose object has gone since; the
    // reload goes ahead whatever it finds.
    if (!levelGenerator || !playerManager) {
        Log::info("GamePanelController: Component'ler bulunamadı, tekrar aranıyor...");
        FindComponents();
    }
    // Both panels are hidden because either may be the one on screen; a missing panel is logged
    // and does not stop the reload.
    if (winPanel) {
        winPanel->setActive(false);
        Log::info("GamePanelController: Win paneli gizlendi!");
    } else {
        Log::warning("GamePanelController: Win paneli bulunamadı!");
    }
    if (losePanel) {
        losePanel->setActive(false);
        Log::info("GamePanelController: Lose paneli gizlendi!");
    } else {
        Log::warning("GamePanelController: Lose paneli bulunamadı!");
    }
    Log::info(reloadLine);
    try {
        engine::World* w = world();
        // A missing world is raised as an exception so that it ends in the same catch and the same
        // error line as a failed load.
        if (!w) throw std::runtime_error("no live world");
        w->loadScene(levelSceneName);
        Log::info("GamePanelController: Scene yükleme başarılı!");
    } catch (const std::exception& e) {
        Log::error(std::string("GamePanelController: Scene yüklenirken hata: ") + e.what());
    }
}

// --- Developer commands -------------------------------------------------------------------

void GamePanelController::PrintCurrentLevel() {
    Log::info("GamePanelController: Mevcut Level: {0}", GetCurrentLevel());
}

// Moves the stored counter only: the advertising component is not told and the scene is not
// reloaded. The log reads the value back from the preferences rather than using the returned one.
void GamePanelController::DebugIncreaseLevel() {
    IncreaseAndSaveLevel();
    Log::info("GamePanelController: Debug - Level artırıldı! Yeni Level: {0}", GetCurrentLevel());
}

std::vector<engine::DevCommand> GamePanelController::devCommands() {
    return {{"Print Current Level", [this] { PrintCurrentLevel(); }},
            {"Increase Level", [this] { DebugIncreaseLevel(); }}};
}

// --- Reset without a reload ---------------------------------------------------------------

void GamePanelController::ClearPreviousLevelObstacles() {
    // Destroys the objects of four tags one tag at a time. The try sits inside the tag loop, so a
    // tag whose search throws is logged and skipped while the remaining ones are still cleared.
    // With no world, each of the four tags logs its own warning.
    Log::info("GamePanelController: Önceki level'deki obstacle'lar temizleniyor...");
    engine::World* w = world();
    for (const char* tag : {"obstacle", "enemy", "gate", "spikes"}) {
        try {
            if (!w) throw std::runtime_error("no live world");
            for (SceneObject* o : w->findAllWithTag(tag)) {
                if (!o) continue;
                // The name is copied before the destroy call, because the log line below needs it
                // and the object must not be read after that.
                std::string name = o->name();
                w->destroy(*o);
                Log::info(std::string("GamePanelController: ") + tag +
                          " tag'li obje destroy edildi: " + name);
            }
        } catch (const std::exception& e) {
            Log::warning(std::string("GamePanelController: '") + tag +
                         "' tag'i bulunamadı, atlanıyor. Hata: " + e.what());
        }
    }
    Log::info("GamePanelController: Önceki level'deki obstacle'lar temizlendi!");
}

// Puts the player back on the centre line at the builder's start depth and switches its first two
// children on again. Without a player it does nothing; without a builder the position stays as it
// is, but the children are still activated.
void GamePanelController::ResetPlayer() {
    PlayerManager* player = playerManager.get();
    if (!player) {
        Log::warning("GamePanelController: PlayerManager null! Player sıfırlanamıyor.");
        return;
    }
    SceneObject& root = player->object();
    // Only z is taken from the builder: a player_pos of (2, 1, -5) gives (0, 0, -5).
    if (ProceduralLevelGenerator* builder = levelGenerator.get())
        root.setPosition(engine::Vec3{0, 0, builder->player_pos.z});
    else
        Log::warning("GamePanelController: LevelGenerator null! Player pozisyonu güncellenemiyor.");
    for (int i = 0; i < 2; ++i)
        if (SceneObject* c = root.child(i)) c->setActive(true);
    Log::info("GamePanelController: Player sıfırlandı!");
}

}  // namespace game
