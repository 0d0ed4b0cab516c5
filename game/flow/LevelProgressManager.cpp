#include "game/flow/LevelProgressManager.h"

#include <fmt/ranges.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Json.h"
#include "game/level/ProceduralLevelGenerator.h"

namespace game {

using engine::Log;

namespace {

// The record is a few hundred bytes: anything this large is not a progress file.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1024} * 1024;

}  // namespace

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

// The player may be leaving for good: each of these waits until the file is written, so its
// line comes here, before the next component's.
void LevelProgressManager::onPause(bool paused) {
    if (duplicate_ || !paused) return;
    SaveProgress();
    engine::Files::finishWrites();
}

void LevelProgressManager::onFocus(bool focused) {
    if (duplicate_ || focused) return;
    SaveProgress();
    engine::Files::finishWrites();
}

void LevelProgressManager::onQuit() {
    if (duplicate_) return;
    SaveProgress();
    engine::Files::finishWrites();
}

void LevelProgressManager::LoadProgress() {
    unreadableKept_.clear();
    if (progressFilePath.empty()) {
        Log::error("LevelProgressManager: Progress File Path null veya boş! LoadProgress iptal ediliyor.");
        return;
    }
    // Only a file that is not there is "no file": one that cannot even be looked at (a loop of
    // links, a directory without search permission) is an unreadable one.
    engine::Result<engine::FileKind> kind = engine::Files::kindOf(progressFilePath);
    if (kind && kind.value == engine::FileKind::Missing) {
        CreateDefaultProgress();
        return;
    }
    engine::Result<std::string> text = kind ? engine::Files::readText(progressFilePath, kMaxFileBytes)
                                            : engine::Result<std::string>::failure(kind.error);
    std::string failure = text.error;
    if (text) {
        engine::JsonReadReport report;
        engine::Result<std::optional<LevelProgress>> read =
            engine::Json::read<LevelProgress>(text.value, &report);
        if (!read) {
            failure = read.error;
        } else if (!read.value) {
            failure = "the file holds no progress record";
        } else if (!report.absent.empty()) {
            // A file of another kind, or with a mistyped key, would otherwise pass as the
            // default record and be overwritten with it.
            failure = fmt::format("the progress record lacks {}", fmt::join(report.absent, ", "));
        } else {
            progress = std::make_shared<LevelProgress>(*read.value);
            Log::info("Level progress yüklendi: Level {0}", progress->currentLevel);
            return;
        }
    }
    Log::error("Progress yüklenirken hata: {0}", failure);
    // The player's progress is not thrown away with an unreadable file: it moves aside before
    // the default record takes the file's place.
    engine::Result<std::string> aside = engine::Files::setAside(progressFilePath);
    if (!aside) {
        Log::error("LevelProgressManager: Okunamayan progress dosyası kenara alınamadı: {0}", aside.error);
        // Kept where it is, it is not overwritten either: each save first tries again to move
        // it aside.
        unreadableKept_ = fmt::format("{} could not be read and is kept; it could not be set aside: {}",
                                      progressFilePath, aside.error);
    }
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
    if (!unreadableKept_.empty()) {
        if (!engine::Files::setAsideIfPresent(progressFilePath)) {
            Log::error("Progress kaydedilirken hata: {0}", unreadableKept_);
            return;
        }
        unreadableKept_.clear();
    }
    progress->lastPlayed = engine::DateTime::now();
    engine::Result<std::string> text = engine::Json::write(*progress, engine::JsonStyle::Pretty);
    if (!text) {
        Log::error("Progress kaydedilirken hata: {0}", text.error);
        return;
    }
    // The frame goes on while the writer thread waits for the disk; the line that says how it
    // went comes at the start of a later frame, with the level this save was made at.
    int level = progress->currentLevel;
    engine::Files::writeTextLater(progressFilePath, std::move(text.value),
                                  [level](const engine::Status& written) {
                                      if (written)
                                          Log::info("Level progress kaydedildi: Level {0}", level);
                                      else
                                          Log::error("Progress kaydedilirken hata: {0}", written.error);
                                  });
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
    progress->currentLevel = engine::saturatingAdd(progress->currentLevel, 1);
    if (progress->currentLevel > progress->highestLevelReached)
        progress->highestLevelReached = progress->currentLevel;
    SaveProgress();
    if (liveBuilder())
        requestLevelLoad(progress->currentLevel);
    else
        Log::warning("LevelProgressManager: Level Generator null! Sonraki level yüklenemiyor.");
    Log::info("Level {0} tamamlandı! Şimdi level {1}'deyiz.",
              engine::saturatingAdd(progress->currentLevel, -1), progress->currentLevel);
}

void LevelProgressManager::FailLevel() {
    if (!progress) {
        Log::error("LevelProgressManager: Progress null! FailLevel iptal ediliyor.");
        return;
    }
    progress->gamesPlayed = engine::saturatingAdd(progress->gamesPlayed, 1);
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
    p.totalStickmanLost = engine::saturatingAdd(p.totalStickmanLost, stickmanLost);
    p.totalStickmanGained = engine::saturatingAdd(p.totalStickmanGained, stickmanGained);
    p.gamesPlayed = engine::saturatingAdd(p.gamesPlayed, 1);
    if (levelWon) p.gamesWon = engine::saturatingAdd(p.gamesWon, 1);
    SaveProgress();
}

void LevelProgressManager::UpdatePlayTime(int seconds) {
    if (!progress) {
        Log::error("LevelProgressManager: Progress null! UpdatePlayTime iptal ediliyor.");
        return;
    }
    progress->totalPlayTime = engine::saturatingAdd(progress->totalPlayTime, seconds);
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
