#include "game/flow/LevelProgressManager.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Json.h"
#include "game/flow/Saturating.h"
#include "game/level/ProceduralLevelGenerator.h"

namespace game {

using engine::Log;

// --- Creation and start-up ---------------------------------------------------------------

// A later keeper removes itself at its creation, yet the scene it came with placed it in the
// start order: this stands in for it there, so that at every load of the level scene the first
// keeper has the scene's builder build its level at the point where its own start does it on
// the first load. It goes at the end of its first frame.
class LevelProgressManager::SceneStartSlot : public engine::Component {
  public:
    // The scene's builder as the later keeper's creation saw it.
    engine::Ref<ProceduralLevelGenerator> builder;

  protected:
    void onStart() override {
        if (LevelProgressManager* keeper = instance.get()) keeper->startInScene(builder);
        if (engine::World* w = world()) w->destroy(object());
    }
};

void LevelProgressManager::onCreate() {
    if (instance) {
        duplicate_ = true;
        if (engine::World* w = world()) {
            auto& slot = w->createObject(object().name() + " start").addComponent<SceneStartSlot>();
            slot.builder = ProceduralLevelGenerator::instance;
            w->destroy(object());
        }
        return;
    }
    instance = *this;
    if (engine::World* w = world()) w->keepAcrossLoads(object());
    progressFilePath = engine::Paths::combine(engine::Paths::persistentDirectory(), kFileName);
    LoadProgress();
    levelGenerator = ProceduralLevelGenerator::instance;
}

void LevelProgressManager::onStart() {
    if (duplicate_) return;
    if (!ValidateRequiredComponents()) {
        Log::error("LevelProgressManager: Gerekli component'ler eksik! Script devre dışı bırakılıyor.");
        setEnabled(false);
        return;
    }
    if (levelGenerator) {
        loadedFor_ = levelGenerator;
        LoadCurrentLevel();
    }
}

void LevelProgressManager::startInScene(const engine::Ref<ProceduralLevelGenerator>& builder) {
    // As the keeper's own creation and start: the builder seen at the later keeper's creation,
    // loaded once the check of the keeper's start passed, and once per builder.
    if (builder) levelGenerator = builder;
    if (!builder || !enabled() || loadedFor_.get() == builder.get()) return;
    loadedFor_ = builder;
    LoadCurrentLevel();
}

bool LevelProgressManager::ValidateRequiredComponents() {
    if (!progress) {
        Log::error("LevelProgressManager: Progress null! ValidateRequiredComponents iptal ediliyor.");
        return false;
    }
    if (progressFilePath.empty()) {
        Log::error("LevelProgressManager: Progress File Path null veya boş!");
        return false;
    }
    Log::info("LevelProgressManager: Tüm gerekli component'ler mevcut!");
    return true;
}

// --- Saving --------------------------------------------------------------------------------

void LevelProgressManager::onFrame() {
    if (duplicate_ || !autoSave) return;
    double now = engine::Time::time();
    if (now - lastSaveTime > autoSaveInterval) {
        SaveProgress();
        // A failed save moves the mark all the same, so a broken disk is retried once per
        // interval and not every frame.
        lastSaveTime = now;
    }
}

void LevelProgressManager::onPause(bool paused) {
    if (!duplicate_ && paused) SaveProgress();
}

void LevelProgressManager::onFocus(bool focused) {
    if (!duplicate_ && !focused) SaveProgress();
}

void LevelProgressManager::onQuit() {
    if (!duplicate_) SaveProgress();
}

void LevelProgressManager::LoadProgress() {
    if (progressFilePath.empty()) {
        Log::error("LevelProgressManager: Progress File Path null veya boş! LoadProgress iptal ediliyor.");
        return;
    }
    if (!engine::Files::exists(progressFilePath)) {
        CreateDefaultProgress();
        return;
    }
    engine::Result<std::string> text = engine::Files::readText(progressFilePath);
    std::string failure = text.error;
    if (text) {
        engine::Result<std::optional<LevelProgress>> read = engine::Json::read<LevelProgress>(text.value);
        if (!read) {
            failure = read.error;
        } else if (!read.value) {
            failure = "the file holds no progress record";
        } else {
            progress = std::make_shared<LevelProgress>(*read.value);
            Log::info("Level progress yüklendi: Level {0}", progress->currentLevel);
            return;
        }
    }
    Log::error("Progress yüklenirken hata: {0}", failure);
    // The player's progress is not thrown away with an unreadable file: it moves aside before
    // the default record takes the file's place.
    engine::Files::setAside(progressFilePath);
    CreateDefaultProgress();
}

void LevelProgressManager::CreateDefaultProgress() {
    progress = std::make_shared<LevelProgress>();
    progress->lastPlayed = engine::DateTime::now();
    SaveProgress();
}

void LevelProgressManager::SaveProgress() {
    if (!progress) {
        Log::error("LevelProgressManager: Progress null! SaveProgress iptal ediliyor.");
        return;
    }
    if (progressFilePath.empty()) {
        Log::error("LevelProgressManager: Progress File Path null veya boş! SaveProgress iptal ediliyor.");
        return;
    }
    progress->lastPlayed = engine::DateTime::now();
    engine::Result<std::string> text = engine::Json::write(*progress, engine::JsonStyle::Pretty);
    engine::Status written =
        text ? engine::Files::writeText(progressFilePath, text.value) : engine::Status::failure(text.error);
    if (!written) {
        Log::error("Progress kaydedilirken hata: {0}", written.error);
        return;
    }
    Log::info("Level progress kaydedildi: Level {0}", progress->currentLevel);
}

// --- Level changes -------------------------------------------------------------------------

ProceduralLevelGenerator* LevelProgressManager::liveBuilder() {
    // Every load of the level scene brings a new builder: once the one held is gone, the
    // scene's builder of the moment is the one to ask.
    if (!levelGenerator) levelGenerator = ProceduralLevelGenerator::instance;
    return levelGenerator.get();
}

// The one place that asks the builder for a level. Callers have checked that the builder is
// live; the test here only keeps a builder gone in between from throwing.
void LevelProgressManager::requestLevelLoad(int levelNumber) {
    if (ProceduralLevelGenerator* builder = liveBuilder()) builder->LoadLevel(levelNumber);
}

void LevelProgressManager::LoadCurrentLevel() {
    if (!liveBuilder()) {
        Log::warning("LevelProgressManager: Level Generator null! LoadCurrentLevel iptal ediliyor.");
        return;
    }
    if (!progress) {
        Log::error("LevelProgressManager: Progress null! LoadCurrentLevel iptal ediliyor.");
        return;
    }
    requestLevelLoad(progress->currentLevel);
    Log::info("Kullanıcı level {0}'den devam ediyor", progress->currentLevel);
}

void LevelProgressManager::CompleteLevel() {
    if (!progress) {
        Log::error("LevelProgressManager: Progress null! CompleteLevel iptal ediliyor.");
        return;
    }
    progress->currentLevel = saturatingAdd(progress->currentLevel, 1);
    if (progress->currentLevel > progress->highestLevelReached)
        progress->highestLevelReached = progress->currentLevel;
    SaveProgress();
    if (liveBuilder())
        requestLevelLoad(progress->currentLevel);
    else
        Log::warning("LevelProgressManager: Level Generator null! Sonraki level yüklenemiyor.");
    Log::info("Level {0} tamamlandı! Şimdi level {1}'deyiz.", saturatingAdd(progress->currentLevel, -1),
              progress->currentLevel);
}

void LevelProgressManager::FailLevel() {
    if (!progress) {
        Log::error("LevelProgressManager: Progress null! FailLevel iptal ediliyor.");
        return;
    }
    progress->gamesPlayed = saturatingAdd(progress->gamesPlayed, 1);
    SaveProgress();
    if (liveBuilder())
        requestLevelLoad(progress->currentLevel);
    else
        Log::warning("LevelProgressManager: Level Generator null! Level tekrar yüklenemiyor.");
    Log::info("Level {0} başarısız! Tekrar deneniyor.", progress->currentLevel);
}

void LevelProgressManager::GoToLevel(int levelNumber) {
    if (!progress) {
        Log::error("LevelProgressManager: Progress null! GoToLevel iptal ediliyor.");
        return;
    }
    if (levelNumber < 1) {
        Log::warning("LevelProgressManager: Geçersiz level numarası! Level numarası 0'dan büyük olmalı.");
        return;
    }
    progress->currentLevel = levelNumber;
    if (levelNumber > progress->highestLevelReached) progress->highestLevelReached = levelNumber;
    SaveProgress();
    if (liveBuilder())
        requestLevelLoad(levelNumber);
    else
        Log::warning("LevelProgressManager: Level Generator null! Level yüklenemiyor.");
    Log::info("Level {0}'e gidildi.", levelNumber);
}

void LevelProgressManager::ResetProgress() {
    if (!progress) {
        Log::error("LevelProgressManager: Progress null! ResetProgress iptal ediliyor.");
        return;
    }
    LevelProgress& p = *progress;
    p.currentLevel = 1;
    p.highestLevelReached = 1;
    p.lastPlayed = engine::DateTime::now();
    p.totalPlayTime = p.totalStickmanLost = p.totalStickmanGained = p.gamesPlayed = p.gamesWon = 0;
    SaveProgress();
    if (liveBuilder())
        requestLevelLoad(1);
    else
        Log::warning("LevelProgressManager: Level Generator null! Level 1 yüklenemiyor.");
    Log::info("Progress sıfırlandı! Level 1'den başlıyoruz.");
}

// --- Statistics ----------------------------------------------------------------------------

void LevelProgressManager::UpdateGameStats(int stickmanLost, int stickmanGained, bool levelWon) {
    if (!progress) {
        Log::error("LevelProgressManager: Progress null! UpdateGameStats iptal ediliyor.");
        return;
    }
    LevelProgress& p = *progress;
    p.totalStickmanLost = saturatingAdd(p.totalStickmanLost, stickmanLost);
    p.totalStickmanGained = saturatingAdd(p.totalStickmanGained, stickmanGained);
    p.gamesPlayed = saturatingAdd(p.gamesPlayed, 1);
    if (levelWon) p.gamesWon = saturatingAdd(p.gamesWon, 1);
    SaveProgress();
}

void LevelProgressManager::UpdatePlayTime(int seconds) {
    if (!progress) {
        Log::error("LevelProgressManager: Progress null! UpdatePlayTime iptal ediliyor.");
        return;
    }
    progress->totalPlayTime = saturatingAdd(progress->totalPlayTime, seconds);
    SaveProgress();
}

// --- Queries and developer commands ----------------------------------------------------------

int LevelProgressManager::GetCurrentLevel() const {
    return progress ? progress->currentLevel : 1;
}

int LevelProgressManager::GetHighestLevelReached() const {
    return progress ? progress->highestLevelReached : 1;
}

std::vector<engine::DevCommand> LevelProgressManager::devCommands() {
    return {{"Save Progress", [this] { SaveProgressManual(); }},
            {"Load Progress", [this] { LoadProgressManual(); }},
            {"Reset Progress", [this] { ResetProgressManual(); }},
            {"Go To Level 1", [this] { GoToLevel1(); }},
            {"Go To Level 100", [this] { GoToLevel100(); }},
            {"Go To Level 500", [this] { GoToLevel500(); }},
            {"Go To Level 1000", [this] { GoToLevel1000(); }}};
}

}  // namespace game
