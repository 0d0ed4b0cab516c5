// LevelAnalysis: plays the levels of a range of seeds with both bots (see LevelBot.h) and sums
// up how winnable the builds are: the table per seed and the figures that the game's level
// data is tuned by.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tools/LevelBot.h"

namespace tools {

struct SeedAnalysis {
    LevelPlay perfect;
    LevelPlay blind;
};

struct AnalysisSummary {
    int seeds = 0;
    int perfectWins = 0;
    int blindWins = 0;
    int buildsWithEnemy = 0;
    int perfectWinsWithEnemy = 0;
    int multiplyGates = 0;
    int multiplyByOne = 0;
    int gates = 0;
    int addGates = 0;
    int subtractGates = 0;
    int fights = 0;
    int stuck = 0;
    // Stickmen lost to rollers and spike areas, over all levels.
    long long perfectHazardLosses = 0;
    long long blindHazardLosses = 0;
    // How the levels ended: "won", "fight", "gate", "hazard", "loss limit", "stuck".
    std::map<std::string, int> perfectEnds;
    std::map<std::string, int> blindEnds;

    double perfectRate() const { return seeds ? double(perfectWins) / seeds : 0; }
    double blindRate() const { return seeds ? double(blindWins) / seeds : 0; }
    double multiplyByOneRate() const { return multiplyGates ? double(multiplyByOne) / multiplyGates : 0; }
};

// What the level data is held to, over the seeds 1 to 300.
struct AnalysisTargets {
    double perfectAtLeast = 0.90;
    double blindAtMost = 0.20;
    double multiplyByOneAtMost = 0.60;
};

SeedAnalysis analyseSeed(unsigned seed, const PlayOptions& options = {});
AnalysisSummary summarise(const std::vector<SeedAnalysis>& runs);
bool meetsTargets(const AnalysisSummary& summary, const AnalysisTargets& targets = {});

// A Markdown table, one row per seed.
void writeSeedTable(std::ostream& out, const std::vector<SeedAnalysis>& runs);
// The summary lines, each figure against its target.
void writeSummary(std::ostream& out, const AnalysisSummary& summary, const AnalysisTargets& targets = {});

}  // namespace tools
