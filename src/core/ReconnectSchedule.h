#pragma once

// When to try a lost game connection again: after 2 s, then twice as long each time,
// never more than a minute apart. A session the server ended with words of its own
// (a kick, a ban, a wrong password) is never tried again.

#include <cstdint>
#include <optional>

class ReconnectSchedule final {
public:
    static constexpr std::int64_t kFirstDelayMs = 2000;
    static constexpr std::int64_t kLongestDelayMs = 60000;

    // The connection ended; serverSaidWhy is true when a disconnect text came first.
    // The time of the next attempt, or nothing when there is to be none.
    std::optional<std::int64_t> ConnectionLost(bool serverSaidWhy, std::int64_t nowMs);
    // A login went through: the next loss starts again from the first delay.
    void Connected() { m_nextDelayMs = kFirstDelayMs; }
    std::int64_t nextDelayMs() const { return m_nextDelayMs; }

private:
    std::int64_t m_nextDelayMs = kFirstDelayMs;
};
