#pragma once

// Find and replace over an editor's text, by character positions. The editor only
// selects what these find, so a search behaves the same in every text window.

#include <QString>

struct TextSearch {
    QString text;
    bool matchCase = false;
    // Letters, digits and '_' make words, as in the scripts' names.
    bool wholeWord = false;
};

enum class SearchDirection { Forward, Backward };

// Forward: the first match starting at or after from; backward: the last one ending at
// or before from. Either way it wraps round the text once. -1 when there is none.
qsizetype FindWrapping(const QString& text, const TextSearch& search, qsizetype from, SearchDirection direction);

// Whether the text at [start, start + length) is a match, e.g. the selection Replace would take.
bool MatchesAt(const QString& text, const TextSearch& search, qsizetype start, qsizetype length);

struct ReplaceAllResult {
    QString text;
    qsizetype count = 0;
};

// Every match from the start, left to right; a replacement is never searched again.
ReplaceAllResult ReplaceAll(const QString& text, const TextSearch& search, const QString& replacement);
