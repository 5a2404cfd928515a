#pragma once

// When to try a lost game connection again: after 2 s, then twice as long each time,
// never more than a minute apart. A login counts as the end of the trouble only once it
// has held for a minute: a server that takes the login and drops it at once is tried
// later each time, not every 2 s for ever. A session the server ended with words of its
// own (a kick, a ban, a wrong password) is never tried again.

#include <cstdint>
#include <optional>

class ReconnectSchedule final {
public:
    static constexpr std::int64_t kFirstDelayMs = 2000;
    static constexpr std::int64_t kLongestDelayMs = 60000;
    static constexpr std::int64_t kSteadyLoginMs = 60000;

    // The connection ended, or an attempt failed; serverSaidWhy is true when a disconnect
    // text came first. The time of the next attempt, or nothing when there is to be none.
    std::optional<std::int64_t> ConnectionLost(bool serverSaidWhy, std::int64_t nowMs);
    // A login went through at that time.
    void LoggedIn(std::int64_t nowMs) { m_loggedInAt = nowMs; }
    // The attempt the last loss scheduled, counted from 1; 0 before any.
    int attempt() const { return m_failures; }
    // The delay the next loss would wait, were it to come now.
    std::int64_t nextDelayMs(std::int64_t nowMs) const;

private:
    bool SteadyAt(std::int64_t nowMs) const;

    // Attempts since the last login that held.
    int m_failures = 0;
    std::optional<std::int64_t> m_loggedInAt;
};
