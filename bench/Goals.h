// Goals of the benchmarks: after the usual console output, each program prints the figure of
// every goal it measures, the limit and whether it was met, and the ratios between sizes taken
// in the same run (this machine is shared and noisy: only figures of one run compare).
//
// A figure is a benchmark's real time per iteration, or one of its counters (a time counter is
// in seconds), in milliseconds. With --benchmark_repetitions=N the median of the repetitions
// is used.
//
//   int main(int argc, char** argv) {
//       return bench_goals::run(argc, argv, {{"crowd frame, 10,000 standing", "BM_Crowd/10000", "", 0.5}},
//                               {{"crowd 20k / 10k", "BM_Crowd/20000", "BM_Crowd/10000", "", 2.2}});
//   }
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bench_goals {

// `run` is the benchmark's name with its arguments ("BM_FightFrame/10000/900"); an empty
// `counter` means its real time. A limit of 0 prints the figure without a goal.
struct TimeGoal {
    std::string label;
    std::string run;
    std::string counter;
    double limitMs;
};

struct RatioGoal {
    std::string label;
    std::string numerator;
    std::string denominator;
    std::string counter;
    double limit;
};

class GoalReporter : public benchmark::ConsoleReporter {
  public:
    GoalReporter(std::vector<TimeGoal> times, std::vector<RatioGoal> ratios)
        : times_(std::move(times)), ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!single && !median) continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            Figures& f = figures_[name];
            f[""] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
            for (const auto& [key, counter] : r.counters) f[key] = counter.value * 1e3;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::FILE* out = stdout;
        // A line of its own for the console's colour reset.
        std::fprintf(out, "\n");
        for (const TimeGoal& g : times_) {
            double v = 0;
            if (!figure(g.run, g.counter, v)) {
                std::fprintf(out, "goal %s: not measured\n", g.label.c_str());
            } else if (g.limitMs > 0) {
                std::fprintf(out, "goal %s: %.3f ms (goal <= %g ms): %s\n", g.label.c_str(), v, g.limitMs,
                             v <= g.limitMs ? "met" : "NOT MET");
            } else {
                std::fprintf(out, "figure %s: %.3f ms\n", g.label.c_str(), v);
            }
        }
        for (const RatioGoal& g : ratios_) {
            double a = 0, b = 0;
            if (!figure(g.numerator, g.counter, a) || !figure(g.denominator, g.counter, b) || b <= 0) {
                std::fprintf(out, "ratio %s: not measured\n", g.label.c_str());
            } else if (g.limit > 0) {
                std::fprintf(out, "ratio %s: %.2f (goal <= %g): %s\n", g.label.c_str(), a / b, g.limit,
                             a / b <= g.limit ? "met" : "NOT MET");
            } else {
                std::fprintf(out, "ratio %s: %.2f\n", g.label.c_str(), a / b);
            }
        }
        std::fflush(out);
    }

  private:
    using Figures = std::map<std::string, double>;

    bool figure(const std::string& run, const std::string& counter, double& value) const {
        auto r = figures_.find(run);
        if (r == figures_.end()) return false;
        auto c = r->second.find(counter);
        if (c == r->second.end()) return false;
        value = c->second;
        return true;
    }

    std::vector<TimeGoal> times_;
    std::vector<RatioGoal> ratios_;
    std::map<std::string, Figures> figures_;
};

// With `sideBySide` repetitions and no repetitions asked for on the command line, each case is
// repeated that many times in a random interleaving of all the cases' repetitions, so that a
// burst of load on the machine falls on the sizes a ratio compares alike, not on one of them.
inline int run(int argc, char** argv, std::vector<TimeGoal> times, std::vector<RatioGoal> ratios,
               int sideBySide = 0) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(sideBySide);
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    const bool asked = std::any_of(args.begin(), args.end(), [](const char* a) {
        return std::string_view(a).starts_with("--benchmark_repetitions");
    });
    if (sideBySide > 0 && !asked) {
        args.push_back(repetitions.data());
        args.push_back(interleaved.data());
    }
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter(std::move(times), std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_goals
