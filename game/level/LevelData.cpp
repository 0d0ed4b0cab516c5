/*
 * Finds, reads and writes the level file for its callers. Both writes turn the records into text
 * before they touch the disk, so a record the serializer refuses leaves the stored file alone.
 * Failures travel back as results carrying their message; loadForBuilder is the step that turns
 * them into log lines and into the choice between stored and procedural levels.
 */
#include "game/level/LevelData.h"

#include "engine/core/Log.h"

namespace game {

using engine::Log;

std::string LevelFile::path() {
    return engine::Paths::combine(engine::Paths::dataDirectory(), "Resources", "GeneratedLevels.json");
}

engine::Result<std::optional<LevelCollection>> LevelFile::read(const std::string& path) {
    using Out = engine::Result<std::optional<LevelCollection>>;
    // An oversized file is turned away by its length on disk, before it is read.
    engine::Result<std::string> text = engine::Files::readText(path, kMaxBytes);
    if (!text) return Out::failure(text.error);
    engine::JsonReadReport report;
    Out read = engine::Json::read<LevelCollection>(text.value, &report);
    // The notes are logged for a successful read; a failed one hands back its error alone.
    if (read)
        for (const std::string& note : report.notes)
            Log::warning("{0}: {1}; the field keeps its default", path, note);
    return read;
}

engine::Status LevelFile::write(const LevelCollection& collection, const std::string& path) {
    engine::Result<std::string> text = engine::Json::write(collection, engine::JsonStyle::Pretty);
    if (!text) return engine::Status::failure(text.error);
    engine::Status made = engine::Files::createDirectories(engine::Paths::directoryOf(path));
    if (!made) return made;
    return engine::Files::writeText(path, text.value);
}

engine::Status LevelFile::writeLater(const LevelCollection& collection, const std::string& path,
                                     std::function<void(const engine::Status&)> done) {
    engine::Result<std::string> text = engine::Json::write(collection, engine::JsonStyle::Pretty);
    // `done` is not called on this path: the returned failure is the caller's notice.
    if (!text) return engine::Status::failure(text.error);
    engine::Files::writeTextLater(path, std::move(text.value), std::move(done), true);
    return {};
}

// With no collection returned, LoadLevel builds a random layout whether or not the switch is still
// set, because it tests both.
std::optional<LevelCollection> LevelFile::loadForBuilder(bool& useJsonLevels) {
    std::string file = path();
    // Only a file that is not there switches to procedural mode: a directory that cannot be
    // searched hides a file that may well be there, and is an error.
    engine::Result<engine::FileKind> kind = engine::Files::kindOf(file);
    if (!kind) {
        Log::error(kind.error);
        return std::nullopt;
    }
    if (kind.value == engine::FileKind::Missing) {
        Log::warning("GeneratedLevels.json bulunamadı! Procedural generation kullanılacak.");
        useJsonLevels = false;
        return std::nullopt;
    }
    engine::Result<std::optional<LevelCollection>> read = LevelFile::read(file);
    if (!read) {
        Log::error(read.error);
        return std::nullopt;
    }
    if (!read.value) {
        Log::error("ProceduralLevelGenerator: Level Collection deserialize edilemedi!");
        return std::nullopt;
    }
    // This is the number the file states, not a count of its records: a file that says 1000 and
    // holds three logs 1000.
    Log::info("{0} JSON level yüklendi!", read.value->totalLevels);
    return std::move(read.value);
}

}  // namespace game
