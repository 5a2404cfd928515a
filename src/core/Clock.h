#pragma once

// The clock is a service so that time-dependent rules (last activity, blinking,
// history stamps) can be tested with a clock the test moves.

#include <cstdint>

class QString;

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t UtcMillisecondsNow() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t UtcMillisecondsNow() const override;
};

// "[HH:MM] " in local time: the stamp before a line of the toall window and the log.
QString LineStamp(const Clock& clock);
