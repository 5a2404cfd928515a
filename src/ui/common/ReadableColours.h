#pragma once

// Colours the client draws text in read on the background they are drawn on, on a light
// desktop and on a dark one: a colour of its own (a red name, a green log head) is kept
// when it reaches the contrast that WCAG asks of body text, and is otherwise lightened
// or darkened, keeping its hue, until it does.

#include <QColor>
#include <QPalette>

inline constexpr double kReadableContrast = 4.5;

// WCAG 2's relative luminance, 0 for black to 1 for white.
double RelativeLuminance(const QColor& colour);
// 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
QColor ReadableOn(const QColor& wanted, const QColor& background, double contrast = kReadableContrast);

// Qt's Fusion colours for a dark desktop, as desktops that offer a dark theme set them: the
// desktop the readability tests and the demo pictures put the windows on.
QPalette DarkPalette();
