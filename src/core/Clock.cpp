#include "core/Clock.h"

#include "protocol/WireCodec.h"

std::int64_t SystemClock::UtcMillisecondsNow() const { return ::UtcMillisecondsNow(); }
