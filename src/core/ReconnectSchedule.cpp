/*
 * Hands out the current delay, then doubles it up to the cap: 2, 4, 8, 16, 32, 60, 60 s.
 */
#include "core/ReconnectSchedule.h"

#include <algorithm>

std::optional<std::int64_t> ReconnectSchedule::ConnectionLost(bool serverSaidWhy, std::int64_t nowMs) {
    if (serverSaidWhy)
        return std::nullopt;
    const std::int64_t attemptAt = nowMs + m_nextDelayMs;
    m_nextDelayMs = std::min(m_nextDelayMs * 2, kLongestDelayMs);
    return attemptAt;
}
