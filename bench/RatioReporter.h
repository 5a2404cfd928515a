#pragma once

// Console output as usual, and afterwards one line per pair of benchmarks that ran side by
// side: our time over the limit's time, with the goal it is held to.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints "ratio ours/limit"; false when the goal is missed. Pairs that did not run are skipped.
    bool PrintRatio(const std::string& ours, const std::string& limit, double goal) const;

private:
    std::map<std::string, double> m_timePerIteration; // in each run's own time unit
};
