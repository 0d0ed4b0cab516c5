/*
 * Computes a table of level records from the settings, hands it to the level file's writer, and
 * can list the file back into the log. For each level number, the difficulty and the share of the
 * total give road, spacing and stickman range; obstacles are then drawn in order, each seeing the
 * range its predecessors left. With equal settings, runs differ in the drawn types and enemy
 * counts, what follows from them, and the date. The work is done inside the call except for the
 * disk write, so a true result means handed over, and the callback brings the outcome.
 */
#include "game/level/JsonLevelGenerator.h"

// Design notes. Every quantity of a level is worked in single precision, one rounding per
// operation (the build keeps floating contraction off), so that the records follow the level
// table exactly, halves included (60.5 must round to 60). Powers are taken in double and narrowed once, which
// gives the float nearest to the exact power. Conversions to int saturate and take NaN to 0,
// and the running stickman bounds saturate at the bottom of the int range: settings far off
// the defaults give odd levels, never undefined behaviour.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

using engine::Log;
using engine::Vec3;

namespace {

// Nearest integer, halves to the even one, as the float widened to double.
int nearest(float x) {
    // Widening a float is exact, so a half is still a half when it is rounded: 61.5 gives 62.
    return engine::roundToInt(static_cast<double>(x));
}

// A double narrowed to float; beyond the float range it is infinite, never undefined.
float narrow(double v) {
    // Halfway between the largest float, 0x1.fffffep+127, and 2^128. From here on rounding to
    // nearest leaves the float range, while anything just below still narrows to the largest
    // float. A NaN fails the comparison and stays NaN through the cast.
    constexpr double kOverflow = 0x1.ffffffp+127;
    if (std::fabs(v) >= kOverflow) return static_cast<float>(std::copysign(HUGE_VAL, v));
    return static_cast<float>(v);
}

float power(float base, double exponent) {
    return narrow(std::pow(static_cast<double>(base), exponent));
}

}  // namespace

std::vector<engine::DevCommand> JsonLevelGenerator::devCommands() {
    return {
        {"Generate 1000 Levels", [this] { GenerateAllLevels(); }},
        {"Load Levels From JSON", [this] { LoadLevelsFromJson(); }},
    };
}

void JsonLevelGenerator::onStart() {
    if (!ValidateRequiredComponents()) {
        Log::error("JsonLevelGenerator: Gerekli component'ler eksik! Script devre dışı bırakılıyor.");
        // Switching off does not block direct calls: GenerateAllLevels repeats the check itself
        // and goes through once the settings are valid.
        setEnabled(false);
        return;
    }
    if (settings_.generateOnStart) GenerateAllLevels();
}

// Stops at the first bad setting, so one run reports one problem even if there are several.
bool JsonLevelGenerator::ValidateRequiredComponents() {
    const Settings& s = settings_;
    if (!s.obstacleTypes || s.obstacleTypes->empty()) {
        Log::error("JsonLevelGenerator: Obstacle Types listesi null veya boş! Inspector'da atanmalı.");
        return false;
    }
    // GenerateLevel divides by this total, so zero must not get through.
    if (s.totalLevels <= 0) {
        Log::error("JsonLevelGenerator: Total Levels 0'dan büyük olmalı!");
        return false;
    }
    // The negated less-than also refuses a NaN bound, which would slip past the comparisons with
    // zero. Equal bounds are refused as well.
    if (s.minRoadScale <= 0 || s.maxRoadScale <= 0 || !(s.minRoadScale < s.maxRoadScale)) {
        Log::error("JsonLevelGenerator: Road Scale değerleri geçersiz! Min < Max olmalı ve pozitif olmalı.");
        return false;
    }
    if (s.baseSeparationDistance <= 0 || s.minSeparationDistance <= 0 || s.maxSeparationDistance <= 0) {
        Log::error("JsonLevelGenerator: Separation Distance değerleri pozitif olmalı!");
        return false;
    }
    if (s.baseMaxStickman < 1 || s.baseMinStickman < 1 || s.baseMinStickman >= s.baseMaxStickman) {
        Log::error("JsonLevelGenerator: Stickman değerleri geçersiz! Min < Max olmalı ve pozitif olmalı.");
        return false;
    }
    Log::info("JsonLevelGenerator: Tüm gerekli component'ler mevcut!");
    return true;
}

bool JsonLevelGenerator::GenerateAllLevels(std::function<void(bool written)> afterWrite) {
    if (!ValidateRequiredComponents()) {
        Log::error("JsonLevelGenerator: Gerekli component'ler eksik! GenerateAllLevels iptal ediliyor.");
        // The caller learns of a refusal twice, first through the callback and then through the
        // false result.
        if (afterWrite) afterWrite(false);
        return false;
    }
    Log::info("1000 level üretiliyor...");

    LevelCollection collection;
    // An empty list must exist before the loop; without it the push below would have no target and
    // the save would refuse a null list.
    collection.levels.emplace();
    collection.totalLevels = settings_.totalLevels;
    collection.generationDate = engine::DateTime::now();

    // A 64-bit counter: the last level may be the largest int.
    for (std::int64_t n = 1; n <= settings_.totalLevels; ++n) {
        int levelNumber = static_cast<int>(n);
        std::optional<LevelData> level = GenerateLevel(levelNumber);
        // GenerateLevel refuses only numbers below 1, so no level of this loop is dropped.
        if (level) collection.levels->push_back(std::move(level));
        if (levelNumber % 100 == 0) Log::info("{0} level üretildi...", levelNumber);
    }

    // The closing line claims the file was saved, so it waits for the writer's word.
    int total = settings_.totalLevels;
    // A pointer to the local collection is enough, because its text is made before the call
    // returns. The total is copied, so the later line names the count of this run even if the
    // settings change meanwhile, and the callback does not touch this component, which may be gone
    // by then.
    return SaveLevelsToJson(&collection, [total, afterWrite = std::move(afterWrite)](bool written) {
        if (written) Log::info("Tüm {0} level başarıyla üretildi ve kaydedildi!", total);
        if (afterWrite) afterWrite(written);
    });
}

float JsonLevelGenerator::CalculateDifficulty(int levelNumber) {
    if (levelNumber <= 0) {
        Log::warning("JsonLevelGenerator: Geçersiz level numarası! Varsayılan zorluk kullanılıyor.");
        return 1.0f;
    }
    int interval = settings_.difficultyIncreaseInterval;
    // Integer division, with 1 taken off so that the first interval has its full length: at
    // interval 10, levels 1 to 10 take 0 steps, 11 takes 1 and 21 takes 2. With a multiplier of
    // 1.5, level 21 gets 2.25. Zero steps give 1 for whatever multiplier, and an interval of 0
    // means no increase instead of a division by zero.
    int steps = interval == 0 ? 0 : (levelNumber - 1) / interval;
    return power(settings_.difficultyMultiplier, steps);
}

std::optional<LevelData> JsonLevelGenerator::GenerateLevel(int levelNumber) {
    if (levelNumber < 1) {
        Log::error("JsonLevelGenerator: Geçersiz level numarası! Level numarası 0'dan büyük olmalı.");
        return std::nullopt;
    }
    const Settings& s = settings_;
    float difficulty = CalculateDifficulty(levelNumber);
    // Within the generation loop this lies above 0 and at most 1. A number above the total gives
    // more than 1, which the two limits below cut back.
    float t = static_cast<float>(levelNumber) / static_cast<float>(s.totalLevels);

    // The square root lets roads grow fast at first: at a quarter of the levels the scale is
    // already halfway. Scales from 2 to 6 give 4 there, and a length of 128.
    float roadScale = s.minRoadScale + (s.maxRoadScale - s.minRoadScale) * std::min(std::sqrt(t), 1.0f);
    float roadLength = roadScale * 32.0f;
    // The smaller exponent rises faster still, to about 0.66 of the way at a quarter of the
    // levels. It is the float 0.3 widened, not the double 0.3; changing that could shift the last
    // bits of a record.
    float spacing = s.minSeparationDistance + (s.maxSeparationDistance - s.minSeparationDistance) *
                                                  engine::clamp01(power(t, static_cast<double>(0.3f)));
    // Length 128 at spacing 10 gives 12.8, rounded to 13, less 3 makes 10 obstacles. At spacing 32
    // it would be 4 less 3, and the lower limit raises that to 3.
    int numObstacles = std::max(engine::saturatingSub(nearest(roadLength / spacing), 3), 3);
    // A base of 50 at difficulty 2.25 gives 112.5, which rounds to the even 112.
    int maxStickman = nearest(difficulty * static_cast<float>(s.baseMaxStickman));
    int minStickman = nearest(difficulty * static_cast<float>(s.baseMinStickman));
    // The road is centred on zero: length 128 runs from -64 to 64.
    float playerStartZ = roadLength * -0.5f;
    float finishLineZ = roadLength * 0.5f;

    LevelData level;
    level.levelNumber = levelNumber;
    level.roadScale = roadScale;
    level.numObstacles = numObstacles;
    level.separationDistance = spacing;
    // The stickman range goes in by value, maximum first. The callee lowers its own copies, so the
    // figures stored below are still the starting ones.
    level.obstacles =
        GenerateObstacles(levelNumber, numObstacles, spacing, playerStartZ, maxStickman, minStickman);
    // The range before any obstacle lowered it.
    level.maxStickmanPossible = maxStickman;
    level.minStickmanPossible = minStickman;
    level.finishLineZ = finishLineZ;
    level.playerStartZ = playerStartZ;
    return level;
}

ObstacleList JsonLevelGenerator::GenerateObstacles(int levelNumber, int numObstacles,
                                                   float separationDistance, float playerStartZ,
                                                   int maxStickman, int minStickman) {
    if (!settings_.obstacleTypes || settings_.obstacleTypes->empty()) {
        Log::error(
            "JsonLevelGenerator: Obstacle Types listesi null veya boş! GenerateObstacles iptal ediliyor.");
        return {};
    }
    if (numObstacles <= 0) {
        Log::warning("JsonLevelGenerator: Num Obstacles 0 veya negatif! Boş liste döndürülüyor.");
        return {};
    }
    // The full list is copied again for each obstacle, so a type is held back for one draw and
    // then returns. With two different names the types simply alternate.
    const std::vector<std::string> pool = *settings_.obstacleTypes;
    std::string previous;
    ObstacleList obstacles;
    for (std::int64_t i = 1; i <= numObstacles; ++i) {
        // Only the first occurrence of the previous type goes, so a name listed twice can
        // follow itself.
        std::vector<std::string> candidates = pool;
        if (!previous.empty()) {
            auto it = std::find(candidates.begin(), candidates.end(), previous);
            if (it != candidates.end()) candidates.erase(it);
        }
        // A list with one name reaches this on the second pass, and the level ends with a single
        // obstacle.
        if (candidates.empty()) {
            Log::warning("JsonLevelGenerator: Kullanılabilir obstacle tipi kalmadı! Döngü kırılıyor.");
            break;
        }
        std::string type = candidates[engine::Random::range(0, static_cast<int>(candidates.size()))];
        previous = type;
        // Counting from 1 leaves one full spacing free after the start: from -64 at spacing 10,
        // the first obstacle stands at -54 and the tenth at 36, short of the finish at 64.
        float z = static_cast<float>(i) * separationDistance + playerStartZ;
        Vec3 position = CalculateObstaclePosition(type, z);
        // Takes the running range by reference, so the order of the calls matters: each obstacle's
        // penalty depends on those before it.
        std::optional<ObstacleData> obstacle =
            CreateObstacleData(type, position, levelNumber, maxStickman, minStickman);
        // An empty name yields no record; its place on the road stays free, because the position
        // follows the counter and not the list size.
        if (obstacle) obstacles.push_back(std::move(obstacle));
    }
    return obstacles;
}

Vec3 JsonLevelGenerator::CalculateObstaclePosition(const std::string& obstacleType, float zPos) {
    if (obstacleType.empty()) {
        Log::warning("JsonLevelGenerator: Obstacle Type null veya boş! Varsayılan pozisyon döndürülüyor.");
        return {0, 0, zPos};
    }
    // A known type gets its own placement; an unknown one is still placed, at x and y zero, after
    // a warning.
    if (std::optional<Vec3> placed = obstaclePlacement(obstacleType, zPos)) return *placed;
    Log::warning("JsonLevelGenerator: Bilinmeyen obstacle tipi: " + obstacleType +
                 "! Varsayılan pozisyon kullanılıyor.");
    return {0, 0, zPos};
}

std::optional<ObstacleData> JsonLevelGenerator::CreateObstacleData(const std::string& obstacleType,
                                                                   const Vec3& position, int /*levelNumber*/,
                                                                   int& maxStickman, int& minStickman) {
    if (obstacleType.empty()) {
        Log::error("JsonLevelGenerator: Obstacle Type null veya boş! CreateObstacleData iptal ediliyor.");
        return std::nullopt;
    }
    ObstacleData obstacle;
    obstacle.obstacleType = obstacleType;
    obstacle.position = position;
    obstacle.rotation = engine::Quat::identity();

    // The record keeps what comes off the maximum; the minimum falls by a smaller amount that is
    // not stored.
    auto penalise = [&](int penalty, int minDrop) {
        obstacle.stickmanPenalty = penalty;
        maxStickman = engine::saturatingSub(maxStickman, penalty);
        minStickman = engine::saturatingSub(minStickman, minDrop);
    };
    // The limits apply to the running maximum. From 112, a roller takes 30 and leaves 82, spikes
    // then take 20 and leave 62, and a further roller takes only 10 and leaves 52.
    if (obstacleType == kObstacleRoller) {
        if (maxStickman >= 70)
            penalise(30, 10);
        else
            penalise(10, 5);
    } else if (obstacleType == kSpikesArea) {
        if (maxStickman >= 80)
            penalise(20, 5);
        else
            penalise(10, 5);
    } else if (obstacleType == kEnemyArea) {
        // At 20 or below the obstacle is still recorded, but without the enemy mark and count.
        // Enemies do not lower the running range.
        if (maxStickman > 20) {
            obstacle.isEnemyArea = true;
            obstacle.enemyCount = engine::Random::range(3, 8);
        }
    } else if (obstacleType != kGateManager) {
        // Gates match none of the branches and keep the record's defaults without this warning.
        Log::warning("JsonLevelGenerator: Bilinmeyen obstacle tipi: " + obstacleType +
                     "! Varsayılan ayarlar kullanılıyor.");
    }
    return obstacle;
}

bool JsonLevelGenerator::SaveLevelsToJson(const LevelCollection* levelCollection,
                                          std::function<void(bool written)> afterWrite) {
    // Gives the failure exits of this method one shape: log, tell the callback, return false. It
    // captures by reference, so it must not outlive the call, unlike the lambda for the writer,
    // which takes copies.
    auto refuse = [&](const std::string& line) {
        Log::error(line);
        if (afterWrite) afterWrite(false);
        return false;
    };
    if (!levelCollection)
        return refuse("JsonLevelGenerator: Level Collection null! SaveLevelsToJson iptal ediliyor.");
    if (!levelCollection->levels)
        return refuse("JsonLevelGenerator: Levels listesi null! SaveLevelsToJson iptal ediliyor.");
    std::string path = LevelFile::path();
    // The text is made here; the disk is the writer thread's, and its word comes back later.
    engine::Status handed =
        LevelFile::writeLater(*levelCollection, path, [path, afterWrite](const engine::Status& written) {
            if (written)
                Log::info("Leveller kaydedildi: " + path);
            else
                Log::error("JsonLevelGenerator: Dosya kaydedilirken hata: " + written.error);
            // Comes after the log line, so the saved message precedes whatever the callback logs.
            if (afterWrite) afterWrite(written.ok());
        });
    // A refused hand-over is known at once. The callback was copied into the lambda above, not
    // moved, so it can still be called here.
    if (!handed) return refuse("JsonLevelGenerator: Dosya kaydedilirken hata: " + handed.error);
    return true;
}

// Only reports: the collection read is a local and nothing of it is kept in this component.
void JsonLevelGenerator::LoadLevelsFromJson() {
    std::string path = LevelFile::path();
    engine::Result<engine::FileKind> kind = engine::Files::kindOf(path);
    // A failed look at the path is kept apart from a file that is not there, so each gets its own
    // message.
    if (!kind) {
        Log::error("JsonLevelGenerator: Dosya yüklenirken hata: " + kind.error);
        return;
    }
    if (kind.value == engine::FileKind::Missing) {
        Log::error("GeneratedLevels.json dosyası bulunamadı!");
        return;
    }
    engine::Result<std::optional<LevelCollection>> read = LevelFile::read(path);
    if (!read) {
        Log::error("JsonLevelGenerator: Dosya yüklenirken hata: " + read.error);
        return;
    }
    // The read itself succeeded here but yielded no collection, which is a different case from the
    // read error above.
    if (!read.value) {
        Log::error("JsonLevelGenerator: Level Collection deserialize edilemedi!");
        return;
    }
    const LevelCollection& collection = *read.value;
    // This is the total written in the file; the counts further down are the list's real size, and
    // the two may differ.
    Log::info("{0} level yüklendi!", collection.totalLevels);
    Log::info("Oluşturulma tarihi: {0}", collection.generationDate);
    if (!collection.levels) {
        Log::warning("JsonLevelGenerator: Levels listesi null!");
        return;
    }
    const LevelList& levels = *collection.levels;
    Log::info("Toplam {0} level yükleniyor...", levels.size());
    for (const std::optional<LevelData>& level : levels) {
        // Null entries get no line but are part of the size: three entries with one null print two
        // levels and a closing count of 3.
        if (level)
            Log::info("Level {0}: Road Scale: {1}, Obstacles: {2}", level->levelNumber, level->roadScale,
                      level->numObstacles);
    }
    Log::info("Tüm {0} level gösterildi!", levels.size());
}

}  // namespace game
