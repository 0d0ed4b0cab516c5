/*
 * Gathers the components of the level system and gives developer commands one way to reach them.
 * With autoSetup on, creation finds or adds what is missing; start then checks the references and
 * can launch two delayed sequences on the JSON generator. Commands go through one helper that
 * turns a missing reference into an error line, so with autoSetup off they depend on references
 * assigned beforehand or on running the setup command first.
 */
#include "game/flow/LevelSystemManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/LevelProgressManager.h"
#include "game/flow/LevelSystemTester.h"
#include "game/flow/LevelUIManager.h"
#include "game/level/JsonLevelGenerator.h"
#include "game/level/ProceduralLevelGenerator.h"

namespace game {

using engine::Log;

namespace {

// Seconds counted from the same onStart. With both switches on, generation is called at 1 and
// loading at 2, so the load delay must stay the larger one for generation to be called first.
constexpr double kGenerateDelay = 1.0;
constexpr double kLoadDelay = 2.0;

const char* const kNoJsonGenerator = "JsonLevelGenerator bulunamadı! Önce Setup Level System'i çalıştırın.";
const char* const kNoKeeper = "LevelProgressManager bulunamadı!";
const char* const kNoGameState = "GameStateManager bulunamadı!";

// Fills a missing reference from the scene's first T, or else with a T added to the host's
// object.
template <class T>
void findOrAdd(engine::Component& host, engine::Ref<T>& ref, const char* addedLine) {
    // A reference already set wins over the search, so running the setup again fills only the gaps
    // and adds no second component.
    if (ref) return;
    engine::World* w = host.world();
    T* found = w ? w->findComponent<T>() : nullptr;
    // A singleton whose instance the search cannot see (its object switched off) would take a
    // component added here for a later duplicate and remove this whole object with it: take
    // the instance instead.
    if constexpr (requires { T::instance.get(); }) {
        // Compiled only for types with a static `instance` offering get(), such as
        // LevelProgressManager; for the others the search result alone decides.
        if (!found) found = T::instance.get();
    }
    if (!found) {
        found = &host.object().addComponent<T>();
        Log::info(addedLine);
    }
    ref = *found;
}

// A developer command's call on its reference, or its error while the reference is missing.
template <class T, class Call>
void callOr(const engine::Ref<T>& ref, const char* missing, Call call) {
    // The reference is resolved at each call, so a component that has gone since the setup gives
    // the error line and not a call on a dead object.
    if (T* target = ref.get()) {
        call(*target);
    } else {
        Log::error(missing);
    }
}

}  // namespace

void LevelSystemManager::onCreate() {
    // Runs at creation so that the references are filled by the time onStart checks them.
    if (autoSetup) SetupLevelSystem();
}

void LevelSystemManager::onStart() {
    if (!ValidateRequiredComponents()) {
        Log::error("LevelSystemManager: Gerekli component'ler eksik! Script devre dışı bırakılıyor.");
        // Returning here also keeps both sequences from being started. The command methods below
        // do not test the enabled flag; they look only at their own reference.
        setEnabled(false);
        return;
    }
    // The two sequences run independently: loading waits for its own delay, not for generation to
    // report that it is done.
    if (generateLevelsOnStart) startSequence(GenerateLevelsOnStart());
    if (loadLevelsOnStart) startSequence(LoadLevelsOnStart());
}

void LevelSystemManager::SetupLevelSystem() {
    Log::info("Level System kurulumu başlıyor...");
    findOrAdd(*this, jsonGenerator, "JsonLevelGenerator component'i eklendi");
    // The builder is the one part that is looked up but not added here: without a live instance
    // the reference stays empty and LoadLevel reports it.
    if (!levelGenerator) {
        levelGenerator = ProceduralLevelGenerator::instance;
        if (!levelGenerator) Log::warning("ProceduralLevelGenerator bulunamadı! Scene'de olmalı.");
    }
    findOrAdd(*this, uiManager, "LevelUIManager component'i eklendi");
    findOrAdd(*this, tester, "LevelSystemTester component'i eklendi");
    // A keeper added here has its own object kept across scene loads at its creation. That object
    // is this one, so this manager and the other components on it survive with it.
    findOrAdd(*this, progressManager, "LevelProgressManager component'i eklendi");
    findOrAdd(*this, gameStateManager, "GameStateManager component'i eklendi");
    Log::info("Level System kurulumu tamamlandı!");
}

bool LevelSystemManager::ValidateRequiredComponents() {
    // Any one of the three is enough. With only uiManager set the check passes although there is
    // no generator, which is why the sequences test jsonGenerator themselves. The tester, the
    // progress keeper and the game state are not counted.
    if (!jsonGenerator && !levelGenerator && !uiManager) {
        Log::error("LevelSystemManager: En az bir temel component gerekli! Inspector'da atanmalı.");
        return false;
    }
    Log::info("LevelSystemManager: Gerekli component'ler mevcut!");
    return true;
}

engine::Sequence LevelSystemManager::GenerateLevelsOnStart() {
    co_await engine::waitSeconds(kGenerateDelay);
    // Tested after the wait, because the generator may have gone in the meantime.
    if (!jsonGenerator) {
        Log::warning("LevelSystemManager: JsonLevelGenerator null! GenerateLevelsOnStart iptal ediliyor.");
        co_return;
    }
    Log::info("Otomatik level üretimi başlatılıyor...");
    jsonGenerator->GenerateAllLevels();
}

engine::Sequence LevelSystemManager::LoadLevelsOnStart() {
    co_await engine::waitSeconds(kLoadDelay);
    // Has its own test because loadLevelsOnStart can be on while generation is off.
    if (!jsonGenerator) {
        Log::warning("LevelSystemManager: JsonLevelGenerator null! LoadLevelsOnStart iptal ediliyor.");
        co_return;
    }
    Log::info("Otomatik level yükleme başlatılıyor...");
    jsonGenerator->LoadLevelsFromJson();
}

// --- Developer commands ------------------------------------------------------------------

void LevelSystemManager::SetupLevelSystemManual() {
    SetupLevelSystem();
}

void LevelSystemManager::GenerateLevels() {
    // Acts at once, without the start delay and whatever generateLevelsOnStart says.
    callOr(jsonGenerator, kNoJsonGenerator, [](JsonLevelGenerator& g) { g.GenerateAllLevels(); });
}

void LevelSystemManager::LoadLevels() {
    callOr(jsonGenerator, kNoJsonGenerator, [](JsonLevelGenerator& g) { g.LoadLevelsFromJson(); });
}

void LevelSystemManager::TestLevelSystem() {
    callOr(tester, "LevelSystemTester bulunamadı! Önce Setup Level System'i çalıştırın.",
           [](LevelSystemTester& t) { t.RunTests(); });
}

// Asks the builder directly and does not touch the keeper's record, unlike
// LevelProgressManager::GoToLevel, which records and saves the level and refuses numbers below 1.
// With the record at level 3, LoadLevel(500) requests 500, yet the keeper's next CompleteLevel
// still counts from its record and goes to 4.
void LevelSystemManager::LoadLevel(int levelNumber) {
    callOr(levelGenerator, "ProceduralLevelGenerator bulunamadı!",
           [levelNumber](ProceduralLevelGenerator& b) { b.LoadLevel(levelNumber); });
}

void LevelSystemManager::LoadLevel1() {
    LoadLevel(1);
}
void LevelSystemManager::LoadLevel100() {
    LoadLevel(100);
}
void LevelSystemManager::LoadLevel500() {
    LoadLevel(500);
}
void LevelSystemManager::LoadLevel1000() {
    LoadLevel(1000);
}

void LevelSystemManager::SaveProgress() {
    callOr(progressManager, kNoKeeper, [](LevelProgressManager& k) { k.SaveProgress(); });
}

void LevelSystemManager::LoadProgress() {
    // Replaces the keeper's record from the file but does not have the level built again; the one
    // in play stays until something requests a load.
    callOr(progressManager, kNoKeeper, [](LevelProgressManager& k) { k.LoadProgressManual(); });
}

void LevelSystemManager::ResetProgress() {
    // Goes further than the reload above: the keeper also saves the cleared record and asks its
    // builder for level 1.
    callOr(progressManager, kNoKeeper, [](LevelProgressManager& k) { k.ResetProgress(); });
}

void LevelSystemManager::CompleteCurrentLevel() {
    // Goes through the game state manager and not straight to the keeper, which has a
    // CompleteLevel of its own. FailCurrentLevel takes the same route.
    callOr(gameStateManager, kNoGameState, [](GameStateManager& g) { g.CompleteLevel(); });
}

void LevelSystemManager::FailCurrentLevel() {
    callOr(gameStateManager, kNoGameState, [](GameStateManager& g) { g.FailLevel(); });
}

// Each entry captures this, so the list must not be used after the component is gone.
std::vector<engine::DevCommand> LevelSystemManager::devCommands() {
    return {{"Setup Level System", [this] { SetupLevelSystemManual(); }},
            {"Generate 1000 Levels", [this] { GenerateLevels(); }},
            {"Load Levels From JSON", [this] { LoadLevels(); }},
            {"Test Level System", [this] { TestLevelSystem(); }},
            {"Load Level 1", [this] { LoadLevel1(); }},
            {"Load Level 100", [this] { LoadLevel100(); }},
            {"Load Level 500", [this] { LoadLevel500(); }},
            {"Load Level 1000", [this] { LoadLevel1000(); }},
            {"Save Progress", [this] { SaveProgress(); }},
            {"Load Progress", [this] { LoadProgress(); }},
            {"Reset Progress", [this] { ResetProgress(); }},
            {"Complete Current Level", [this] { CompleteCurrentLevel(); }},
            {"Fail Current Level", [this] { FailCurrentLevel(); }}};
}

}  // namespace game
