#pragma once

// The command line's history: entry 0 is the line being typed, higher entries are
// older lines. The window feeds it keys and shows what it answers.

#include <QString>
#include <QStringList>
#include <optional>

class CommandLineHistory final {
public:
    static constexpr int kMaxEntries = 100;

    // Enter: files the typed line and answers the trimmed text to send, or nothing
    // when only bytes 0..32 were typed.
    std::optional<QString> Enter(const QString& editText);
    // Up (older) and Down (newer): the text to show, or nothing when the index would
    // not move (the key then stays with the edit).
    std::optional<QString> MoveOlder(const QString& editText);
    std::optional<QString> MoveNewer(const QString& editText);
    // Any other key but Left and Right.
    void OtherKey() { HistoryIndex = 0; }

    const QStringList& entries() const { return CommandHistory; }
    int historyIndex() const { return HistoryIndex; }

private:
    std::optional<QString> MoveTo(int index, const QString& editText);

    QStringList CommandHistory{QString()};
    int HistoryIndex = 0;
};

// Leading and trailing characters 0..32 removed.
QString TrimControlChars(const QString& text);
