/*
 * Reads typed warp coordinates and packs them, as half-tile steps, between the target and the
 * level name.
 */
#include "core/WarpPayload.h"

#include "protocol/WireCodec.h"

#include <QLocale>
#include <cmath>

double ReadWarpNumber(const QString& text, double fallback) {
    QLocale locale;
    // A conversion of the user's format knows no thousands separators.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    return ok && !std::isnan(value) ? value : fallback;
}

std::int64_t HalfTileSteps(double position) {
    const double steps = position * 2;
    // Written as a negation so that NaN gives 0 too, like zero and negative positions.
    if (!(steps > 0))
        return 0;
    if (steps >= static_cast<double>(kMaxNum1))
        return kMaxNum1;
    const double below = std::floor(steps);
    const double fraction = steps - below;
    const auto whole = static_cast<std::int64_t>(below);
    if (fraction < 0.5)
        return whole;
    if (fraction > 0.5)
        return whole + 1;
    // Exactly half: 1.25 makes 2.5 steps and goes to 2, 1.75 makes 3.5 and goes to 4.
    return whole % 2 == 0 ? whole : whole + 1;
}

std::string WarpPayload(std::string_view target, double x, double y, std::string_view level) {
    std::string payload(target);
    payload += EncodeNum1(HalfTileSteps(x));
    payload += EncodeNum1(HalfTileSteps(y));
    payload += level;
    return payload;
}
