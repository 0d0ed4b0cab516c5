/*
 * Runs three separate checks that call the level components directly and log what the builder
 * reports right after each call. Generation goes through the file generator, the other two through
 * the builder, and no result passes between them, so they can run in any order. The closing line
 * is printed on failure paths too: it says that a check ended, not that it succeeded.
 */
#include "game/flow/TestLevelGeneration.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/level/JsonLevelGenerator.h"
#include "game/level/ProceduralLevelGenerator.h"

namespace game {

using engine::Log;

namespace {

const char* const kTestDone = "=== TEST TAMAMLANDI ===";

}  // namespace

void TestLevelGeneration::TestGeneration() {
    Log::info("=== LEVEL SİSTEMİ TESTİ BAŞLIYOR ===");
    engine::World* w = world();
    // Without a live world the search is skipped and the generator counts as missing.
    JsonLevelGenerator* generator = w ? w->findComponent<JsonLevelGenerator>() : nullptr;
    if (!generator) {
        generator = &object().addComponent<JsonLevelGenerator>();
        Log::info("JsonLevelGenerator component'i eklendi");
    }
    Log::info("1000 level üretimi başlatılıyor...");
    // The generator checks its own settings, so this works before a newly added one has started.
    // The disk write finishes later, and the closing line may precede its result.
    generator->GenerateAllLevels();
    Log::info(kTestDone);
}

void TestLevelGeneration::TestLevelLoading() {
    Log::info("=== LEVEL YÜKLEME TESTİ BAŞLIYOR ===");
    if (ProceduralLevelGenerator* builder = ProceduralLevelGenerator::instance.get()) {
        Log::info("ProceduralLevelGenerator bulundu");
        builder->LoadLevel(1);
        Log::info("Level 1 yüklendi");
        Log::info("Mevcut Level: {0}", builder->GetCurrentLevelNumber());
        Log::info("Toplam Level: {0}", builder->GetTotalLevels());
    } else {
        Log::error("ProceduralLevelGenerator bulunamadı!");
    }
    Log::info(kTestDone);
}

void TestLevelGeneration::TestLevelNavigation() {
    Log::info("=== LEVEL NAVİGASYON TESTİ BAŞLIYOR ===");
    if (ProceduralLevelGenerator* builder = ProceduralLevelGenerator::instance.get()) {
        // Taken before the first step, as the target of the last one. With a builder that follows
        // each call, a start at 5 logs 6, 5 and 5.
        const int saved = builder->GetCurrentLevelNumber();
        builder->NextLevel();
        Log::info("Sonraki Level: {0}", builder->GetCurrentLevelNumber());
        builder->PreviousLevel();
        Log::info("Önceki Level: {0}", builder->GetCurrentLevelNumber());
        builder->LoadLevel(saved);
        Log::info("Belirli Level: {0}", builder->GetCurrentLevelNumber());
    }
    Log::info(kTestDone);
}

std::vector<engine::DevCommand> TestLevelGeneration::devCommands() {
    return {{"Test Level Generation", [this] { TestGeneration(); }},
            {"Test Level Loading", [this] { TestLevelLoading(); }},
            {"Test Level Navigation", [this] { TestLevelNavigation(); }}};
}

}  // namespace game
