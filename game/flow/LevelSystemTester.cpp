/*
 * Runs a timed check over the builder and the level file generator as one coroutine, and offers
 * single steps of it as immediate calls. The start fills two handles which the sequence and the
 * commands then share without a further lookup. The sequence goes from generation through one load
 * to navigation, and waits after each call that changes the level or the file. Because the builder
 * can vanish during such a wait, its handle is tested again before the next read.
 */
#include "game/flow/LevelSystemTester.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/level/JsonLevelGenerator.h"
#include "game/level/ProceduralLevelGenerator.h"

namespace game {

using engine::Log;

namespace {

// Game seconds. A check without generation waits 1 + 3 × 0.5 = 2.5 s in all, one with generation
// 4.5 s.
constexpr double kAfterGeneration = 2.0;
constexpr double kAfterLoad = 1.0;
constexpr double kAfterStep = 0.5;

const char* const kNoJsonGenerator = "JsonLevelGenerator bulunamadı!";
const char* const kAllDone = "=== TÜM TESTLER TAMAMLANDI ===";

}  // namespace

void LevelSystemTester::onStart() {
    levelGenerator = ProceduralLevelGenerator::instance;
    if (engine::World* w = world()) jsonGenerator = w->findComponent<JsonLevelGenerator>();
    // Must stay after the two lookups: the sequence begins inside this call and would otherwise
    // find both handles empty.
    if (testOnStart) RunTests();
}

void LevelSystemTester::RunTests() {
    startSequence(RunTestsSequence());
}

engine::Sequence LevelSystemTester::RunTestsSequence() {
    Log::info("=== LEVEL SİSTEMİ TESTLERİ BAŞLIYOR ===");

    if (testLevelGeneration) {
        Log::info("Test 1: 1000 Level Üretimi");
        // A missing file generator costs one error line and no wait; the check still goes on to
        // the load.
        if (jsonGenerator) {
            jsonGenerator->GenerateAllLevels();
            co_await engine::waitSeconds(kAfterGeneration);
        } else {
            Log::error(kNoJsonGenerator);
        }
    }

    Log::info("Test 2: Level Yükleme");
    // Without a builder this step prints its heading alone, and the next one then closes the
    // check.
    if (levelGenerator) {
        levelGenerator->LoadLevel(testLevelNumber);
        co_await engine::waitSeconds(kAfterLoad);
        // A builder gone during a wait ends the check quietly (a scene load, a destroyed
        // builder object); reading it would only log the engine's missing-reference error.
        if (!levelGenerator) co_return;
        Log::info("Mevcut Level: {0}", levelGenerator->GetCurrentLevelNumber());
        Log::info("Toplam Level: {0}", levelGenerator->GetTotalLevels());
    }

    Log::info("Test 3: Level Navigation");
    if (!levelGenerator) {
        Log::info(kAllDone);
        co_return;
    }
    // Read after the load above, so it is the number the builder really reports, which need not be
    // testLevelNumber.
    const int saved = levelGenerator->GetCurrentLevelNumber();
    levelGenerator->NextLevel();
    co_await engine::waitSeconds(kAfterStep);
    if (!levelGenerator) co_return;
    Log::info("Sonraki Level: {0}", levelGenerator->GetCurrentLevelNumber());
    levelGenerator->PreviousLevel();
    co_await engine::waitSeconds(kAfterStep);
    if (!levelGenerator) co_return;
    Log::info("Önceki Level: {0}", levelGenerator->GetCurrentLevelNumber());
    // Loading by number brings the level back even if the two steps did not cancel out, for
    // instance when one of them had no neighbour to move to.
    levelGenerator->LoadLevel(saved);
    co_await engine::waitSeconds(kAfterStep);
    if (!levelGenerator) co_return;
    Log::info("Belirli Level: {0}", levelGenerator->GetCurrentLevelNumber());
    Log::info(kAllDone);
}

void LevelSystemTester::TestLevel(int levelNumber) {
    if (!levelGenerator) return;
    levelGenerator->LoadLevel(levelNumber);
    Log::info("Level {0} yüklendi", levelNumber);
}

void LevelSystemTester::TestLevel1() {
    TestLevel(1);
}
void LevelSystemTester::TestLevel100() {
    TestLevel(100);
}
void LevelSystemTester::TestLevel500() {
    TestLevel(500);
}
void LevelSystemTester::TestLevel1000() {
    TestLevel(1000);
}

void LevelSystemTester::GenerateLevels() {
    if (!jsonGenerator) {
        Log::error(kNoJsonGenerator);
        return;
    }
    jsonGenerator->GenerateAllLevels();
    Log::info("1000 level üretimi başlatıldı!");
}

void LevelSystemTester::LoadLevels() {
    if (!jsonGenerator) {
        Log::error(kNoJsonGenerator);
        return;
    }
    jsonGenerator->LoadLevelsFromJson();
    Log::info("JSON level'ları yüklendi!");
}

std::vector<engine::DevCommand> LevelSystemTester::devCommands() {
    // The commands hold a bare pointer to this component, so the list must not be used once the
    // component is destroyed.
    return {{"Run Level System Tests", [this] { RunTests(); }},
            {"Test Level 1", [this] { TestLevel1(); }},
            {"Test Level 100", [this] { TestLevel100(); }},
            {"Test Level 500", [this] { TestLevel500(); }},
            {"Test Level 1000", [this] { TestLevel1000(); }},
            {"Generate 1000 Levels", [this] { GenerateLevels(); }},
            {"Load Levels From JSON", [this] { LoadLevels(); }}};
}

}  // namespace game
