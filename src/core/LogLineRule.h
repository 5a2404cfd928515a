#pragma once

// The log shows a line's head up to its first colon in bold green, when that colon
// is near the front: a speaker's name, not a colon inside the sentence.

#include <QString>

inline constexpr int kLogLineLimit = 100;

// Length of the bold head of text (line break in front included), 0 for none.
qsizetype LogLineHeadLength(const QString& textWithBreak);
