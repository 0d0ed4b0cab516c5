// Cost of the level file and of reading JSON at all: a default generation of 1000 levels with
// its write, the read of the file it leaves, and the read of one object of 10,000 to 160,000
// members for each kind of reader, which must grow in step with the members. The goals ride
// along as counters (goal_ms); per_member stays flat when the growth is linear.
//
// The *_DocumentMapping rows read the same texts with the mapping the game first had (a
// document in between), in the same run: the ratio of the two rows is the gain.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "game/flow/LevelProgressManager.h"
#include "game/level/JsonLevelGenerator.h"
#include "game/level/LevelData.h"
#include "tests/support/ReferenceJson.h"

namespace {

// A fresh directory for the run, set as the data and persistent directory and removed at its
// end.
class Scratch {
  public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "crowdrun-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        engine::Log::setConsoleEnabled(false);
        engine::Paths::setDataDirectory(path_);
    }
    ~Scratch() {
        engine::Paths::setDataDirectory("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The level file of a default generation, as text.
std::string thousandLevels() {
    Scratch scratch;
    game::JsonLevelGenerator generator;
    generator.GenerateAllLevels();
    engine::Files::finishWrites();
    return engine::Files::readText(game::LevelFile::path()).value;
}

void goal(benchmark::State& state, double milliseconds) {
    state.counters["goal_ms"] = milliseconds;
}

// Until the file is on disk: the generation and the text on this thread, the atomic write on
// the writer thread.
void BM_GenerateAndWriteThousandLevels(benchmark::State& state) {
    Scratch scratch;
    game::JsonLevelGenerator generator;
    for (auto _ : state) {
        generator.GenerateAllLevels();
        engine::Files::finishWrites();
    }
    goal(state, 50);
}
BENCHMARK(BM_GenerateAndWriteThousandLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the frame that asks for the generation waits: the disk is the writer thread's.
void BM_GenerateThousandLevels_FrameCost(benchmark::State& state) {
    Scratch scratch;
    game::JsonLevelGenerator generator;
    for (auto _ : state) {
        generator.GenerateAllLevels();
        state.PauseTiming();
        engine::Files::finishWrites();
        state.ResumeTiming();
    }
    goal(state, 50);
}
BENCHMARK(BM_GenerateThousandLevels_FrameCost)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text alone, without the generation and the disk.
void BM_WriteThousandLevelsText(benchmark::State& state) {
    game::LevelCollection collection = *engine::Json::read<game::LevelCollection>(thousandLevels()).value;
    for (auto _ : state) benchmark::DoNotOptimize(engine::Json::write(collection));
}
BENCHMARK(BM_WriteThousandLevelsText)->Unit(benchmark::kMillisecond);

void BM_WriteThousandLevelsText_DocumentMapping(benchmark::State& state) {
    game::LevelCollection collection = *engine::Json::read<game::LevelCollection>(thousandLevels()).value;
    for (auto _ : state) benchmark::DoNotOptimize(reference_json::Json::write(collection));
}
BENCHMARK(BM_WriteThousandLevelsText_DocumentMapping)->Unit(benchmark::kMillisecond);

void BM_ReadThousandLevels(benchmark::State& state) {
    Scratch scratch;
    game::JsonLevelGenerator generator;
    generator.GenerateAllLevels();
    engine::Files::finishWrites();
    std::string path = game::LevelFile::path();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    for (auto _ : state) benchmark::DoNotOptimize(game::LevelFile::read(path));
    goal(state, 20);
}
BENCHMARK(BM_ReadThousandLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadThousandLevelsText_DocumentMapping(benchmark::State& state) {
    std::string text = thousandLevels();
    for (auto _ : state) benchmark::DoNotOptimize(reference_json::Json::read<game::LevelCollection>(text));
}
BENCHMARK(BM_ReadThousandLevelsText_DocumentMapping)->Unit(benchmark::kMillisecond);

// --- Growth in the members of one object -----------------------------------------------------

constexpr int kFewest = 10000, kMost = 160000;

// The preferences store file with `members` integer keys.
std::string storeText(int members) {
    std::string text = "{\n    \"ints\": {";
    for (int i = 0; i < members; ++i) text += fmt::format("{}\n        \"Key{:06}\": {}", i ? "," : "", i, i);
    return text + "\n    },\n    \"floats\": {},\n    \"strings\": {}\n}";
}

// A record's text with `members` members it does not know before its own.
std::string progressText(int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i) text += fmt::format("\"extra{}\": [{}, \"x\"], ", i, i);
    return text + "\"currentLevel\": 7, \"highestLevelReached\": 9, \"lastPlayed\": \"2026-12-30T06:15:49\"}";
}

void perMember(benchmark::State& state, const std::string& text) {
    state.SetComplexityN(state.range(0));
    // Shown in seconds with a prefix: "85n" is 85 ns a member.
    state.counters["per_member"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_ReadPreferencesKeys(benchmark::State& state) {
    Scratch scratch;
    std::string text = storeText(static_cast<int>(state.range(0)));
    engine::Files::writeText(engine::Paths::combine(scratch.path(), engine::Preferences::kFileName), text);
    for (auto _ : state) engine::Preferences::open(scratch.path());
    perMember(state, text);
    engine::Preferences::open(scratch.path());
}
BENCHMARK(BM_ReadPreferencesKeys)
    ->RangeMultiplier(2)
    ->Range(kFewest, kMost)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ReadRecordMembers(benchmark::State& state) {
    std::string text = progressText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::Json::read<game::LevelProgress>(text));
    perMember(state, text);
}
BENCHMARK(BM_ReadRecordMembers)
    ->RangeMultiplier(2)
    ->Range(kFewest, kMost)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The level file with `members` levels: the members of one array.
void BM_ReadLevelFileLevels(benchmark::State& state) {
    std::string text = "{\"levels\": [";
    for (int i = 0; i < state.range(0); ++i)
        text += fmt::format("{}{{\"levelNumber\": {}}}", i ? ", " : "", i + 1);
    text += "], \"totalLevels\": 1}";
    for (auto _ : state) benchmark::DoNotOptimize(engine::Json::read<game::LevelCollection>(text));
    perMember(state, text);
}
BENCHMARK(BM_ReadLevelFileLevels)
    ->RangeMultiplier(2)
    ->Range(kFewest, kMost)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The document mapping grows with the square of the members: 10k to 40k is enough to see it.
void BM_ReadPreferencesKeys_DocumentMapping(benchmark::State& state) {
    std::string text = storeText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        reference_json::PreferenceEntries entries;
        benchmark::DoNotOptimize(reference_json::decodePreferences(text, entries));
    }
    perMember(state, text);
}
BENCHMARK(BM_ReadPreferencesKeys_DocumentMapping)
    ->RangeMultiplier(2)
    ->Range(kFewest, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ReadRecordMembers_DocumentMapping(benchmark::State& state) {
    std::string text = progressText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(reference_json::Json::read<game::LevelProgress>(text));
    perMember(state, text);
}
BENCHMARK(BM_ReadRecordMembers_DocumentMapping)
    ->RangeMultiplier(2)
    ->Range(kFewest, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
