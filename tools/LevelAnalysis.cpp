/*
 * Plays each seed with both bots, folds the results into counters and prints them as a table and a
 * summary. analyseSeed makes one pair of plays, summarise adds up a list of such pairs, and the
 * two writers turn the pairs and the counters into text. Gate, fight and enemy figures come from
 * the perfect bot's play alone, while wins, ends and hazard losses are kept for both bots. Nothing
 * is held between calls.
 */
#include "tools/LevelAnalysis.h"

#include <fmt/format.h>

namespace tools {

namespace {

// Pairs keep the order they were recorded in, left label first: +10 and x2 with the right one
// taken give "+10 [x2]". A pair whose taken mark is neither L nor R shows no brackets.
std::string gatesText(const LevelPlay& play) {
    std::string out;
    for (const GatePair& g : play.gates) {
        if (!out.empty()) out += ", ";
        // The gate taken in brackets.
        out += g.taken == 'L' ? "[" + g.left + "]" : g.left;
        out += ' ';
        out += g.taken == 'R' ? "[" + g.right + "]" : g.right;
    }
    return out;
}

std::string fightsText(const LevelPlay& play) {
    std::string out;
    for (const Fight& f : play.fights) {
        if (!out.empty()) out += ", ";
        out += fmt::format("{} v {}", f.crowd, f.enemy);
    }
    // A play without fights gives a dash, so its table cell is not blank.
    return out.empty() ? "-" : out;
}

// "lost in fight 2" -> "fight".
std::string endKind(const LevelPlay& play) {
    // The numbers are dropped so that losses at gate 1 and at gate 4 share one counter. "stuck"
    // and "loss limit" match no prefix and pass through unchanged.
    if (play.won) return "won";
    if (play.end.starts_with("lost in fight")) return "fight";
    if (play.end.starts_with("lost at gate")) return "gate";
    if (play.end.starts_with("lost to")) return "hazard";
    return play.end;
}

// The map keeps its keys sorted, so the kinds come out alphabetically, as in "fight 3, won 12".
std::string endsText(const std::map<std::string, int>& ends) {
    std::string out;
    for (const auto& [kind, count] : ends)
        out += fmt::format("{}{} {}", out.empty() ? "" : ", ", kind, count);
    return out;
}

std::string resultText(const LevelPlay& play) {
    return play.won ? fmt::format("won {}", play.finalCount) : play.end;
}

}  // namespace

SeedAnalysis analyseSeed(unsigned seed, const PlayOptions& options) {
    return {playLevel(seed, BotKind::Perfect, options), playLevel(seed, BotKind::Blind, options)};
}

AnalysisSummary summarise(const std::vector<SeedAnalysis>& runs) {
    AnalysisSummary s;
    for (const SeedAnalysis& run : runs) {
        ++s.seeds;
        s.perfectWins += run.perfect.won ? 1 : 0;
        s.blindWins += run.blind.won ? 1 : 0;
        s.stuck += run.perfect.end == "stuck" ? 1 : 0;
        s.perfectHazardLosses += run.perfect.hazardLosses;
        s.blindHazardLosses += run.blind.hazardLosses;
        ++s.perfectEnds[endKind(run.perfect)];
        ++s.blindEnds[endKind(run.blind)];
        // The layout consists of element letters and enemy counts, and the bot's letter() gives E
        // to enemy areas alone, so one E is proof enough.
        bool enemy = run.perfect.layout.find('E') != std::string::npos;
        s.buildsWithEnemy += enemy ? 1 : 0;
        s.perfectWinsWithEnemy += enemy && run.perfect.won ? 1 : 0;
        s.fights += static_cast<int>(run.perfect.fights.size());
        // The gates offered by the build (the same for both players).
        for (const GatePair& g : run.perfect.gates)
            for (const std::string* label : {&g.left, &g.right}) {
                // Counts labels, not pairs: one pair adds two here, and an empty label is counted
                // before it is skipped.
                ++s.gates;
                if (label->empty()) continue;
                s.addGates += (*label)[0] == '+' ? 1 : 0;
                s.subtractGates += (*label)[0] == '-' ? 1 : 0;
                if ((*label)[0] == 'x') {
                    ++s.multiplyGates;
                    // Compares the whole label, so x10 is not taken for x1.
                    s.multiplyByOne += *label == "x1" ? 1 : 0;
                }
            }
    }
    return s;
}

// The limits are inclusive. With no runs the perfect rate is 0, which misses the default 0.90.
bool meetsTargets(const AnalysisSummary& s, const AnalysisTargets& t) {
    return s.perfectRate() >= t.perfectAtLeast && s.blindRate() <= t.blindAtMost &&
           s.multiplyByOneRate() <= t.multiplyByOneAtMost;
}

void writeSeedTable(std::ostream& out, const std::vector<SeedAnalysis>& runs) {
    out << "| seed | road | layout | gates offered (perfect's pick) | fights (perfect) | perfect | blind |\n";
    out << "|---|---|---|---|---|---|---|\n";
    for (const SeedAnalysis& run : runs) {
        // The gates and fights shown are the perfect play's; the blind play fills just the last
        // column.
        const LevelPlay& p = run.perfect;
        out << fmt::format("| {} | {:.2f} | {} | {} | {} | {} | {} |\n", p.seed, p.roadScale, p.layout,
                           gatesText(p), fightsText(p), resultText(p), resultText(run.blind));
    }
}

void writeSummary(std::ostream& out, const AnalysisSummary& s, const AnalysisTargets& t) {
    // Only the printed text is rounded: 0.8996 prints as 90.0%, yet meetsTargets compares the raw
    // rate and rejects it against 0.90.
    auto pct = [](double r) { return fmt::format("{:.1f}%", 100 * r); };
    out << fmt::format("seeds: {}\n", s.seeds);
    out << fmt::format("perfect play wins: {} ({}; target at least {})\n", s.perfectWins,
                       pct(s.perfectRate()), pct(t.perfectAtLeast));
    out << fmt::format("blind play wins: {} ({}; target at most {})\n", s.blindWins, pct(s.blindRate()),
                       pct(t.blindAtMost));
    out << fmt::format("multiply gates showing x1: {} of {} ({}; target at most {})\n", s.multiplyByOne,
                       s.multiplyGates, pct(s.multiplyByOneRate()), pct(t.multiplyByOneAtMost));
    out << fmt::format("builds with an enemy area: {}, won with perfect play: {}\n", s.buildsWithEnemy,
                       s.perfectWinsWithEnemy);
    out << fmt::format("gates offered: {} (add {}, multiply {}, subtract {}); fights: {}; stuck: {}\n",
                       s.gates, s.addGates, s.multiplyGates, s.subtractGates, s.fights, s.stuck);
    out << fmt::format("perfect play ends: {}; stickmen lost to hazards: {}\n", endsText(s.perfectEnds),
                       s.perfectHazardLosses);
    out << fmt::format("blind play ends: {}; stickmen lost to hazards: {}\n", endsText(s.blindEnds),
                       s.blindHazardLosses);
    out << (meetsTargets(s, t) ? "targets: met\n" : "targets: NOT met\n");
}

}  // namespace tools
