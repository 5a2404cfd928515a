/*
 * Keeps typed lines newest first, with the line being edited at entry 0 and HistoryIndex on the
 * entry shown. The list never gets empty, so entry 0 can be written without a check.
 */
#include "core/CommandLineHistory.h"

#include <algorithm>

QString TrimControlChars(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

std::optional<QString> CommandLineHistory::Enter(const QString& editText) {
    CommandHistory[0] = editText;
    if (!editText.isEmpty()) {
        // A fresh entry 0 pushes the typed line to 1; past 100 entries the oldest goes. A line of
        // blanks is filed too, though not sent.
        CommandHistory.insert(0, QString());
        if (CommandHistory.size() > kMaxEntries)
            CommandHistory.removeAt(kMaxEntries);
    }
    HistoryIndex = 0;
    QString trimmed = TrimControlChars(editText);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> CommandLineHistory::MoveOlder(const QString& editText) {
    return MoveTo(std::min<int>(HistoryIndex + 1, static_cast<int>(CommandHistory.size()) - 1), editText);
}

std::optional<QString> CommandLineHistory::MoveNewer(const QString& editText) {
    return MoveTo(std::max(HistoryIndex - 1, 0), editText);
}

std::optional<QString> CommandLineHistory::MoveTo(int index, const QString& editText) {
    if (index == HistoryIndex)
        return std::nullopt;
    // Edits to the entry being left are kept, so moving back shows them again.
    CommandHistory[HistoryIndex] = editText;
    HistoryIndex = index;
    return CommandHistory[HistoryIndex];
}
