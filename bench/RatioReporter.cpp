/*
 * Collects the counter "ratio" of the benchmarks while the library reports their runs, then
 * compares it with the goals. The map filled by ReportRuns is the only link between the two steps,
 * so the lines can be printed only after the benchmarks have run. A missed goal changes the
 * printed text, not the exit code.
 */
#include "RatioReporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // The median of repeated runs when there are repetitions, else the one run.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        const auto ratio = run.counters.find("ratio");
        if ((median || single) && !run.error_occurred && ratio != run.counters.end()) {
            // The key is the bare function name, without the suffix for iterations or repetitions,
            // so a goal can name the function alone.
            m_ratios[run.run_name.function_name] = ratio->second.value;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::PrintRatio(const std::string& benchmark, const std::string& label, double goal,
                               Goal kind) const {
    const auto found = m_ratios.find(benchmark);
    if (found == m_ratios.end()) {
        return;
    }
    const double value = found->second;
    // Compares the unrounded value: 1.1004 against a goal of at most 1.10 prints as 1.100 and
    // still misses.
    const bool met = kind == Goal::AtMost ? value <= goal : value >= goal;
    std::printf("ratio %s: %.3f (goal %s%.2f, %s)\n", label.c_str(), value, kind == Goal::AtMost ? "" : "at least ",
                goal, met ? "met" : "MISSED");
}

int RunWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioGoal& goal : goals)
        reporter.PrintRatio(goal.benchmark, goal.label, goal.goal, goal.kind);
    benchmark::Shutdown();
    return 0;
}
