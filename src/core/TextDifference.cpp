/*
 * Turns two texts into rows for a side-by-side view. DifferenceLines cuts each text into lines,
 * dtl works out the edit sequence, and the loop gathers removed and added lines until a kept line,
 * or the end, makes flush write them out as rows.
 */
#include "core/TextDifference.h"

#include <QStringList>
#include <algorithm>
#include <dtl/dtl.hpp>

std::vector<QString> DifferenceLines(const QString& text) {
    std::vector<QString> lines;
    // Splitting an empty text would give one empty line, but it has to count as none.
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.push_back(line);
    // "a\n" splits into "a" and "", and the empty tail is dropped; "\n" alone still leaves one
    // empty line.
    if (text.endsWith(QLatin1Char('\n')))
        lines.pop_back();
    return lines;
}

std::vector<DifferenceRow> SideBySideDifference(const QString& left, const QString& right) {
    const std::vector<QString> before = DifferenceLines(left);
    const std::vector<QString> after = DifferenceLines(right);
    dtl::Diff<QString, std::vector<QString>> diff(before, after);
    diff.compose();

    std::vector<DifferenceRow> rows;
    std::vector<std::pair<QString, int>> removed;
    std::vector<std::pair<QString, int>> added;
    // Lines that went and lines that came between two kept ones face each other as changes.
    const auto flush = [&] {
        // With three lines removed and one added, the first row is Changed and the other two are
        // Removed with an empty right side.
        const std::size_t paired = std::min(removed.size(), added.size());
        for (std::size_t i = 0; i < std::max(removed.size(), added.size()); ++i) {
            DifferenceRow row;
            if (i < removed.size()) {
                row.left = removed[i].first;
                row.leftLine = removed[i].second;
            }
            if (i < added.size()) {
                row.right = added[i].first;
                row.rightLine = added[i].second;
            }
            row.change = i < paired ? DifferenceRow::Change::Changed
                                    : (i < removed.size() ? DifferenceRow::Change::Removed
                                                          : DifferenceRow::Change::Added);
            rows.push_back(std::move(row));
        }
        removed.clear();
        added.clear();
    };
    for (const auto& [line, info] : diff.getSes().getSequence()) {
        switch (info.type) {
        case dtl::SES_DELETE:
            removed.emplace_back(line, static_cast<int>(info.beforeIdx));
            break;
        case dtl::SES_ADD:
            added.emplace_back(line, static_cast<int>(info.afterIdx));
            break;
        default: {
            // The gathered rows belong above this kept line, so they go out first.
            flush();
            DifferenceRow row;
            row.left = row.right = line;
            row.leftLine = static_cast<int>(info.beforeIdx);
            row.rightLine = static_cast<int>(info.afterIdx);
            rows.push_back(std::move(row));
            break;
        }
        }
    }
    // A difference at the very end has no kept line after it to flush it.
    flush();
    return rows;
}
