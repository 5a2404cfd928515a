/*
 * WCAG contrast arithmetic and a search built on it: luminance feeds the contrast ratio, and
 * ReadableOn blends a colour towards black or white until the ratio is high enough. The dark
 * palette stands apart from that calculation.
 */
#include "ui/common/ReadableColours.h"

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB curve for a channel from 0 to 1: a straight line near black, a power above it.
// 0.5 becomes about 0.214.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Share 0 gives from and 1 gives to; 200 towards 255 at 0.5 is 227.5, rounded to 228. Alpha is not
// carried over.
QColor Towards(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    // The weights add up to 1, so white comes out as 1.
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Taking max and min makes the argument order irrelevant, and 0.05 keeps the divisor above
    // zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background, double contrast) {
    if (ContrastRatio(wanted, background) >= contrast)
        return wanted.toRgb();
    // Towards whichever end of the scale lies farther from the background.
    const double backgroundLuminance = RelativeLuminance(background);
    // Compares white's contrast with black's. Grey 128 has luminance 0.216, giving white 3.95 and
    // black 5.3, so black is chosen.
    const QColor end = (1.05 / (backgroundLuminance + 0.05)) >= ((backgroundLuminance + 0.05) / 0.05)
                           ? QColor(255, 255, 255)
                           : QColor(0, 0, 0);
    // Each step blends afresh from the wanted colour, 5% further, so the first that passes is the
    // smallest change on this grid.
    for (int step = 1; step <= 20; ++step) {
        const QColor moved = Towards(wanted.toRgb(), end, step / 20.0);
        if (ContrastRatio(moved, background) >= contrast)
            return moved;
    }
    // Reached when even the end falls short. The better end gives at least the square root of 21,
    // about 4.58, so the default 4.5 is met earlier.
    return end;
}

QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    // Inactive gets the same colours, so a window keeps its look when it loses activation.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        dark.setColor(group, QPalette::ToolTipBase, base);
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::PlaceholderText, QColor(160, 160, 160));
    }
    return dark;
}
