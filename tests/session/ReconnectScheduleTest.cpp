#include "session/ReconnectSchedule.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// One event on the schedule: a loss (with or without the server's words) or a login,
// at a time in seconds; for a loss, the delay it gives (-1: none) and the attempt.
struct Step {
    enum Kind { Lost, Kicked, LoggedIn } kind;
    double atSeconds;
    double delaySeconds = 0;
    int attempt = 0;
};

struct ScheduleCase {
    const char* name;
    std::vector<Step> steps;
};

class Schedule : public testing::TestWithParam<ScheduleCase> {};

TEST_P(Schedule, GivesTheDelaysInTurn) {
    ReconnectSchedule schedule;
    for (const Step& step : GetParam().steps) {
        const auto now = static_cast<std::int64_t>(step.atSeconds * 1000);
        SCOPED_TRACE(testing::Message() << "at " << step.atSeconds << " s");
        if (step.kind == Step::LoggedIn) {
            schedule.LoggedIn(now);
            continue;
        }
        const std::optional<std::int64_t> next = schedule.ConnectionLost(step.kind == Step::Kicked, now);
        if (step.delaySeconds < 0) {
            EXPECT_FALSE(next.has_value());
            continue;
        }
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(*next - now, static_cast<std::int64_t>(step.delaySeconds * 1000));
        EXPECT_EQ(schedule.attempt(), step.attempt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Schedule,
    testing::Values(ScheduleCase{"DoublesUpToAMinute",
                                 {{Step::Lost, 0, 2, 1},
                                  {Step::Lost, 2, 4, 2},
                                  {Step::Lost, 6, 8, 3},
                                  {Step::Lost, 14, 16, 4},
                                  {Step::Lost, 30, 32, 5},
                                  {Step::Lost, 62, 60, 6},
                                  {Step::Lost, 122, 60, 7}}},
                    // A server that takes each login and drops it a second later.
                    ScheduleCase{"ALoginDroppedAtOnceCountsAsAFailedAttempt",
                                 {{Step::Lost, 0, 2, 1},
                                  {Step::LoggedIn, 2},
                                  {Step::Lost, 3, 4, 2},
                                  {Step::LoggedIn, 7},
                                  {Step::Lost, 8, 8, 3},
                                  {Step::LoggedIn, 16},
                                  {Step::Lost, 75.9, 16, 4}}},
                    ScheduleCase{"ALoginThatHeldAMinuteStartsAfresh",
                                 {{Step::Lost, 0, 2, 1},
                                  {Step::Lost, 2, 4, 2},
                                  {Step::LoggedIn, 6},
                                  {Step::Lost, 66, 2, 1},
                                  {Step::Lost, 68, 4, 2}}},
                    ScheduleCase{"TheServersWordsAreNeverRetried",
                                 {{Step::Kicked, 0, -1}, {Step::Lost, 1, 2, 1}, {Step::Kicked, 3, -1}}}),
    [](const testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

} // namespace
