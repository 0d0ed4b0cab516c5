#include "game/level/LevelData.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace game {

using engine::Log;

std::string LevelFile::path() {
    return engine::Paths::combine(engine::Paths::dataDirectory(), "Resources", "GeneratedLevels.json");
}

engine::Result<std::optional<LevelCollection>> LevelFile::read(const std::string& path) {
    using Out = engine::Result<std::optional<LevelCollection>>;
    // The whole text is read into memory before the parser sees its size, so an oversized
    // file is turned away by its length on disk. A size that cannot be had (a directory, a
    // file that went away) is left to the read to report.
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxBytes)
        return Out::failure(fmt::format(
            "cannot read {}: the file is {} bytes, more than the limit of {} bytes", path, size, kMaxBytes));
    engine::Result<std::string> text = engine::Files::readText(path);
    if (!text) return Out::failure(text.error);
    return engine::Json::read<LevelCollection>(text.value);
}

engine::Status LevelFile::write(const LevelCollection& collection, const std::string& path) {
    engine::Result<std::string> text = engine::Json::write(collection, engine::JsonStyle::Pretty);
    if (!text) return engine::Status::failure(text.error);
    engine::Status made = engine::Files::createDirectories(engine::Paths::directoryOf(path));
    if (!made) return made;
    return engine::Files::writeText(path, text.value);
}

std::optional<LevelCollection> LevelFile::loadForBuilder(bool& useJsonLevels) {
    std::string file = path();
    if (!engine::Files::exists(file)) {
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
    Log::info("{0} JSON level yüklendi!", read.value->totalLevels);
    return std::move(read.value);
}

}  // namespace game
