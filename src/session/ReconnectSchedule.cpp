/*
 * Turns the count of losses and the last login's time into the time of the next attempt.
 */
#include "session/ReconnectSchedule.h"

#include <algorithm>

bool ReconnectSchedule::SteadyAt(std::int64_t nowMs) const {
    return m_loggedInAt && nowMs - *m_loggedInAt >= kSteadyLoginMs;
}

std::int64_t ReconnectSchedule::nextDelayMs(std::int64_t nowMs) const {
    const int failures = SteadyAt(nowMs) ? 0 : m_failures;
    std::int64_t delay = kFirstDelayMs;
    // Five failures give 64000, cut to 60000 below; stopping there keeps delay from overflowing.
    for (int i = 0; i < failures && delay < kLongestDelayMs; ++i)
        delay *= 2;
    return std::min(delay, kLongestDelayMs);
}

std::optional<std::int64_t> ReconnectSchedule::ConnectionLost(bool serverSaidWhy, std::int64_t nowMs) {
    if (serverSaidWhy)
        return std::nullopt;
    const std::int64_t delay = nextDelayMs(nowMs);
    if (SteadyAt(nowMs))
        m_failures = 0;
    // Cleared last, since both steadiness checks above read it.
    m_loggedInAt.reset();
    ++m_failures;
    return nowMs + delay;
}
