/*
 * Turns the given clock's UTC time into a local stamp, so a test's clock decides it.
 */
#include "core/Clock.h"

#include "protocol/WireCodec.h"

#include <QDateTime>
#include <QString>

// Without the :: this would call itself.
std::int64_t SystemClock::UtcMillisecondsNow() const { return ::UtcMillisecondsNow(); }

QString LineStamp(const Clock& clock) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(clock.UtcMillisecondsNow()).toLocalTime();
    return QLatin1Char('[') + local.toString(QStringLiteral("HH:mm")) + QStringLiteral("] ");
}
