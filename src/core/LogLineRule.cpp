#include "core/LogLineRule.h"

qsizetype LogLineHeadLength(const QString& textWithBreak) {
    const qsizetype colon = textWithBreak.indexOf(QLatin1Char(':'));
    // Character positions count from 1; the head ends with a colon at 1 to 29.
    if (colon < 0 || colon + 1 > 29)
        return 0;
    return colon + 1;
}
