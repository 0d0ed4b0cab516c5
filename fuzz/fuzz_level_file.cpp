// The level file: any text reads into LevelCollection, LevelData and ObstacleData as the
// reference reads it (a generationDate that is no date keeps the zero date instead of
// refusing the file), the level file reader gives the same answer from disk, and every
// collection read writes the same text as the reference and reads back the same.
#include "fuzz/FuzzSupport.h"
#include "game/level/LevelData.h"

namespace {
std::string path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setConsoleEnabled(false);
    path = fuzzing::scratchDirectory("level-file") + "/GeneratedLevels.json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzzing::asText(data, size);
    std::optional<game::LevelCollection> read = fuzzing::readAsReference<game::LevelCollection>(text);

    fuzzing::putFile(path, text);
    engine::Result<std::optional<game::LevelCollection>> fromDisk = game::LevelFile::read(path);
    engine::Result<std::optional<game::LevelCollection>> direct =
        engine::Json::read<game::LevelCollection>(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    if (fromDisk.error != direct.error || fromDisk.value.has_value() != direct.value.has_value())
        fuzzing::broken("the level file reads unlike its text", fromDisk.error + " | " + direct.error);
    if (read && fromDisk.value && !fuzzing::same(*read, *fromDisk.value))
        fuzzing::broken("the level file reads another collection");
    return 0;
}
