// LevelData: the stored form of a level (with ObstacleData and LevelCollection), and the level
// file "Resources/GeneratedLevels.json" under the application data directory that holds one
// collection of them.
//
// The records are plain fields; `describe` lists them in the order the file's members take.
// A new record holds 0, false, an empty text, the zero date and no lists. Lists are optional
// so that an absent list (null, or no member at all) stays distinct from an empty one, and
// their entries are optional because a file may hold null in place of a record: every reader
// says what it does with either.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Result.h"

namespace game {

struct ObstacleData {
    // One of the obstacle template names: "Gate Manager", "Obstacle Roller", "Spikes Area",
    // "Enemy Area".
    std::string obstacleType;
    engine::Vec3 position;
    // Zero, not the identity, until set: the scene model turns a zero rotation into the
    // identity when the record is built.
    engine::Quat rotation{0, 0, 0, 0};
    int stickmanPenalty = 0;
    bool isEnemyArea = false;
    int enemyCount = 0;

    template <class V>
    void describe(V& v) {
        v("obstacleType", obstacleType);
        v("position", position);
        v("rotation", rotation);
        v("stickmanPenalty", stickmanPenalty);
        v("isEnemyArea", isEnemyArea);
        v("enemyCount", enemyCount);
    }
    friend bool operator==(const ObstacleData&, const ObstacleData&) = default;
};

using ObstacleList = std::vector<std::optional<ObstacleData>>;

struct LevelData {
    int levelNumber = 0;
    // The road template's z scale; the road is 32 world units times this long.
    float roadScale = 0;
    int numObstacles = 0;
    float separationDistance = 0;
    // In road order (rising z).
    std::optional<ObstacleList> obstacles;
    int maxStickmanPossible = 0;
    int minStickmanPossible = 0;
    float finishLineZ = 0;
    float playerStartZ = 0;

    template <class V>
    void describe(V& v) {
        v("levelNumber", levelNumber);
        v("roadScale", roadScale);
        v("numObstacles", numObstacles);
        v("separationDistance", separationDistance);
        v("obstacles", obstacles);
        v("maxStickmanPossible", maxStickmanPossible);
        v("minStickmanPossible", minStickmanPossible);
        v("finishLineZ", finishLineZ);
        v("playerStartZ", playerStartZ);
    }
    friend bool operator==(const LevelData&, const LevelData&) = default;
};

using LevelList = std::vector<std::optional<LevelData>>;

struct LevelCollection {
    // Level n stands at position n, counting from 1; its own levelNumber is not consulted.
    std::optional<LevelList> levels;
    // The number of levels asked of the generator, which need not be the number of records.
    int totalLevels = 0;
    // Local time when the generation began. Only the listing shows it, so a date the reader
    // cannot take keeps the zero date and costs no level.
    engine::DateTime generationDate;

    template <class V>
    void describe(V& v) {
        v("levels", levels);
        v("totalLevels", totalLevels);
        v("generationDate", generationDate, engine::JsonField::Informational);
    }
    friend bool operator==(const LevelCollection&, const LevelCollection&) = default;
};

// The level file: one collection as pretty-printed JSON. Reads and writes are whole-text and
// synchronous: a 1000-level file is about 6 MB; turning it into records or text takes a few
// milliseconds each way in a release build, the disk the rest. The write is atomic, so a
// failed save leaves the earlier file as it was.
class LevelFile {
  public:
    // A larger file is refused before anything is read from it.
    static constexpr std::uintmax_t kMaxBytes = engine::Json::kMaxTextBytes;

    // <application data directory>/Resources/GeneratedLevels.json, built afresh on each call.
    static std::string path();

    // The collection in the file at `path`; none when the text holds no record (empty, blank
    // or null). A missing, unreadable, oversized or malformed file fails with the message of
    // the file system or the parser. A generationDate that is no date is logged as a warning
    // naming it, and the collection is read with the zero date.
    static engine::Result<std::optional<LevelCollection>> read(const std::string& path);

    // Writes the collection's pretty text to `path`, creating the missing directories first
    // and replacing any earlier file whole. Fails on a record the serializer refuses (a
    // non-finite float) or on a file system failure; an earlier file then stays intact.
    static engine::Status write(const LevelCollection& collection, const std::string& path);
    // The same write on the background writer (see Files::writeTextLater): the text is made
    // here, and a refusal of the serializer is returned at once; the outcome of the write
    // reaches `done` on the main thread once it has finished.
    static engine::Status writeLater(const LevelCollection& collection, const std::string& path,
                                     std::function<void(const engine::Status&)> done);

    // The level builder's read at its creation, with its log lines. A missing file warns and
    // clears `useJsonLevels` (procedural mode from then on); an unreadable or malformed file,
    // one that holds no collection, or a path that cannot be looked at (a directory without
    // search permission, a loop of links), logs an error and leaves the switch set. Returns
    // the collection read, or none.
    static std::optional<LevelCollection> loadForBuilder(bool& useJsonLevels);
};

}  // namespace game
