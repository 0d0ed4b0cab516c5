// Cost of the level file: a default generation of 1000 levels with its write, and the read of
// the file it leaves.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "game/level/JsonLevelGenerator.h"
#include "game/level/LevelData.h"

namespace {

// A fresh data directory for the run, removed at its end.
class DataDirectory {
  public:
    DataDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "crowdrun-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        engine::Paths::setDataDirectory(path_);
    }
    ~DataDirectory() {
        engine::Paths::setDataDirectory("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

  private:
    std::string path_;
};

void BM_GenerateAndWriteThousandLevels(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    DataDirectory data;
    game::JsonLevelGenerator generator;
    for (auto _ : state) generator.GenerateAllLevels();
}
BENCHMARK(BM_GenerateAndWriteThousandLevels)->Unit(benchmark::kMillisecond);

void BM_ReadThousandLevels(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    DataDirectory data;
    game::JsonLevelGenerator generator;
    generator.GenerateAllLevels();
    std::string path = game::LevelFile::path();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    for (auto _ : state) benchmark::DoNotOptimize(game::LevelFile::read(path));
}
BENCHMARK(BM_ReadThousandLevels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
