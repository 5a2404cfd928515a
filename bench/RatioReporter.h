#pragma once

// Console output as usual, and afterwards one summary line per side-by-side benchmark:
// the median of its counter "ratio" (ours over the floor) against the goal it is held to.
// `make bench` gathers these lines of every program into one table.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    enum class Goal { AtMost, AtLeast };
    // A benchmark that did not run (filtered out) prints nothing.
    void PrintRatio(const std::string& benchmark, const std::string& label, double goal,
                    Goal kind = Goal::AtMost) const;

private:
    std::map<std::string, double> m_ratios;
};

struct RatioGoal {
    std::string benchmark;
    std::string label;
    double goal;
    RatioReporter::Goal kind = RatioReporter::Goal::AtMost;
};

// The benchmarks' main: runs what the command line selects and prints each goal's ratio line.
int RunWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals);
