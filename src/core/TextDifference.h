#pragma once

// Two texts side by side, line against line: what stayed, what went, what came, and what
// was changed in place. Debian's dtl finds the shortest edit between the two.

#include <QString>
#include <optional>
#include <vector>

struct DifferenceRow {
    enum class Change { Same, Removed, Added, Changed };
    Change change = Change::Same;
    // 1-based line numbers; none on the side where the line is missing.
    std::optional<int> leftLine;
    std::optional<int> rightLine;
    QString left;
    QString right;
};

std::vector<DifferenceRow> SideBySideDifference(const QString& left, const QString& right);

// The lines of a text as the difference counts them: a last line break ends the last
// line rather than start an empty one.
std::vector<QString> DifferenceLines(const QString& text);
