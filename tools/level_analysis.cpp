// level_analysis: plays the level of each seed with full knowledge and blind, headless, and
// prints the figures the level data is tuned by.
//
//   level_analysis [--seeds A-B] [--table FILE] [--check] [--data-dir DIR]
//                  [--level N | --level-per-seed] [--gate-range MAX,MIN]
//                  [--first-gate-range MAX,MIN] [--select-method M] [--obstacles NAME;NAME;...]
//   level_analysis --seeds S-S --screenshot FRAME:FILE.png [--screenshot ...]
//
// Seeds 1 to 300 by default. --table writes the per-seed table (Markdown; "-" for standard
// output); --check exits with 1 when a target is missed. --data-dir plays the level file in
// DIR/Resources (file mode), from level N or level = seed. The last four try other scene data
// without rebuilding: the range and operation stored by the road's gate pairs and by its
// first pair, and the builder's template list (names of "Prefabs/..." templates, repeats
// allowed). --screenshot plays seed S with full knowledge and writes the window's picture at
// the frames given (at 60 frames a second), for looking at the screens of a level.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#ifdef CROWDRUN_HAVE_FRONTEND
#include "app/Frontend.h"
#endif
#include "content/Content.h"
#include "content/templates/ObstacleTemplates.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "game/crowd/GateManager.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "tools/LevelAnalysis.h"

namespace {

bool parseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parsePair(const std::string& text, char sep, int& a, int& b) {
    auto at = text.find(sep);
    return at != std::string::npos && parseInt(text.substr(0, at), a) && parseInt(text.substr(at + 1), b);
}

#ifdef CROWDRUN_HAVE_FRONTEND
// Plays the seed's level with full knowledge and writes the window's picture (450 x 800) of
// the given frames.
int takeScreenshots(unsigned seed, tools::PlayOptions options,
                    const std::vector<std::pair<int, std::string>>& shots) {
    frontend::Frontend fe(frontend::FrontendSettings{.headless = true, .width = 450, .height = 800});
    if (!fe.ok()) {
        std::fprintf(stderr, "level_analysis: %s\n", fe.error().c_str());
        return 1;
    }
    int frame = 0, failed = 0;
    int last = 0;
    for (const auto& shot : shots) last = std::max(last, shot.first);
    options.timeoutSeconds = last * options.frameSeconds;
    options.stopAtEnd = false;
    options.afterStep = [&](engine::World& world) {
        ++frame;
        for (const auto& [at, path] : shots)
            if (at == frame) {
                fe.render(world, true);
                if (!fe.saveScreenshot(path)) {
                    std::fprintf(stderr, "level_analysis: %s\n", fe.error().c_str());
                    ++failed;
                }
            }
    };
    tools::playLevel(seed, tools::BotKind::Perfect, options);
    return failed ? 1 : 0;
}
#endif

int usage() {
    std::fputs(
        "usage: level_analysis [--seeds A-B] [--table FILE|-] [--check] [--data-dir DIR]\n"
        "                      [--level N | --level-per-seed] [--gate-range MAX,MIN]\n"
        "                      [--first-gate-range MAX,MIN] [--select-method M] [--obstacles NAME;...]\n"
        "       level_analysis --seeds S-S --screenshot FRAME:FILE.png [--screenshot ...]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    content::nameApplication();
    int first = 1, last = 300;
    std::string tablePath;
    bool check = false;
    bool levelPerSeed = false;
    std::vector<std::pair<int, std::string>> shots;
    tools::PlayOptions options;
    std::optional<std::pair<int, int>> gateRange, firstGateRange;
    std::optional<int> selectMethod;

    std::optional<std::vector<std::string>> obstacles;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        int a = 0, b = 0;
        if (arg == "--seeds" && parsePair(value(), '-', a, b) && a >= 0 && a <= b) {
            first = a;
            last = b;
        } else if (arg == "--table") {
            tablePath = value();
        } else if (arg == "--level-per-seed") {
            levelPerSeed = true;
        } else if (arg == "--screenshot") {
            std::string v = value();
            auto colon = v.find(':');
            if (colon == std::string::npos || !parseInt(v.substr(0, colon), a) || a < 1) return usage();
            shots.push_back({a, v.substr(colon + 1)});
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--level" && parseInt(value(), a) && a >= 1) {
            options.level = a;
        } else if (arg == "--data-dir") {
            options.dataDirectory = value();
        } else if (arg == "--gate-range" && parsePair(value(), ',', a, b)) {
            gateRange = std::pair{a, b};
        } else if (arg == "--first-gate-range" && parsePair(value(), ',', a, b)) {
            firstGateRange = std::pair{a, b};

        } else if (arg == "--select-method" && parseInt(value(), a)) {
            selectMethod = a;
        } else if (arg == "--obstacles") {
            std::vector<std::string> names;
            std::stringstream list(value());
            for (std::string name; std::getline(list, name, ';');) names.push_back(name);
            obstacles = names;
        } else {
            return usage();
        }
    }
    if (gateRange || selectMethod)
        options.adjustContent = [&] {
            engine::SceneObject* pair = engine::Resources::load(content::kGatePairPath).get();
            for (int c = 0; pair && c < pair->childCount(); ++c)
                if (auto* gate = pair->child(c)->getComponent<game::GateManager>()) {
                    if (gateRange) {
                        gate->stickman_max = gateRange->first;
                        gate->stickman_min = gateRange->second;
                    }
                    if (selectMethod) gate->select_method = *selectMethod;
                }
        };
    if (obstacles || firstGateRange)
        options.adjustScene = [&](engine::World&) {
            auto* builder = game::ProceduralLevelGenerator::instance.get();
            if (!builder) return;
            if (firstGateRange) {
                content::addGatePairTemplate(content::kFirstGatePairPath, firstGateRange->first,
                                             firstGateRange->second, selectMethod.value_or(0));
                builder->gate = engine::Resources::load(content::kFirstGatePairPath);
            }
            if (!obstacles) return;
            builder->obstacles.emplace();
            for (const std::string& name : *obstacles)
                builder->obstacles->push_back(engine::Resources::load("Prefabs/" + name));
        };

#ifdef CROWDRUN_HAVE_FRONTEND
    if (!shots.empty()) return takeScreenshots(static_cast<unsigned>(first), options, shots);
#else
    if (!shots.empty()) {
        std::fputs("level_analysis: built without the window front end, no screenshots\n", stderr);
        return 2;
    }
#endif
    std::vector<tools::SeedAnalysis> runs;
    for (int seed = first; seed <= last; ++seed) {
        if (levelPerSeed) options.level = std::max(seed, 1);
        runs.push_back(tools::analyseSeed(static_cast<unsigned>(seed), options));
    }
    tools::AnalysisSummary summary = tools::summarise(runs);
    if (tablePath == "-") {
        tools::writeSeedTable(std::cout, runs);
    } else if (!tablePath.empty()) {
        std::ofstream file(tablePath);
        tools::writeSeedTable(file, runs);
    }
    tools::writeSummary(std::cout, summary);
    return check && !tools::meetsTargets(summary) ? 1 : 0;
}
