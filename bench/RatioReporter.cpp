#include "RatioReporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // The median of repeated runs when there are repetitions, else the one run.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if ((median || single) && !run.error_occurred && run.iterations > 0) {
            m_timePerIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

bool RatioReporter::PrintRatio(const std::string& ours, const std::string& limit, double goal) const {
    const auto oursTime = m_timePerIteration.find(ours);
    const auto limitTime = m_timePerIteration.find(limit);
    if (oursTime == m_timePerIteration.end() || limitTime == m_timePerIteration.end()) {
        return true;
    }
    const double ratio = oursTime->second / limitTime->second;
    const bool met = ratio <= goal;
    std::printf("ratio %s/%s: %.3f (goal %.2f, %s)\n", ours.c_str(), limit.c_str(), ratio, goal,
                met ? "met" : "MISSED");
    return met;
}
