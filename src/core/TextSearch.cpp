/*
 * Finds and replaces plain text in a QString by character position. FirstFrom and LastBefore walk
 * the candidate matches in one direction and pass over those that fail the whole-word test.
 * FindWrapping searches from the given position and, if that fails, once more from the far end,
 * while ReplaceAll is built on FirstFrom alone.
 */
#include "core/TextSearch.h"

#include <algorithm>

namespace {

bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

Qt::CaseSensitivity CaseOf(const TextSearch& search) {
    return search.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// Both ends of the text count as word boundaries. Only the neighbours outside the match are looked
// at, so "a." does not stand alone in "a.b".
bool StandsAlone(const QString& text, qsizetype start, qsizetype length) {
    const qsizetype end = start + length;
    return (start == 0 || !IsWordCharacter(text.at(start - 1))) &&
           (end == text.size() || !IsWordCharacter(text.at(end)));
}

qsizetype FirstFrom(const QString& text, const TextSearch& search, qsizetype from) {
    // Moves on by one character, not by the match length, so that overlapping candidates are
    // tried: as a whole word, "a a" in "ba a a" fails at 1 and is found at 3.
    for (qsizetype at = text.indexOf(search.text, from, CaseOf(search)); at >= 0;
         at = text.indexOf(search.text, at + 1, CaseOf(search))) {
        if (!search.wholeWord || StandsAlone(text, at, search.text.size()))
            return at;
    }
    return -1;
}

// The last match that ends at or before end.
qsizetype LastBefore(const QString& text, const TextSearch& search, qsizetype end) {
    // A negative start must not reach lastIndexOf, which would count it from the end of the text.
    const qsizetype latestStart = end - search.text.size();
    if (latestStart < 0)
        return -1;
    // After a rejected match at 0 the loop has to end itself, since lastIndexOf takes -1 as the
    // last character and would begin again.
    for (qsizetype at = text.lastIndexOf(search.text, latestStart, CaseOf(search)); at >= 0;
         at = at == 0 ? -1 : text.lastIndexOf(search.text, at - 1, CaseOf(search))) {
        if (!search.wholeWord || StandsAlone(text, at, search.text.size()))
            return at;
    }
    return -1;
}

} // namespace

qsizetype FindWrapping(const QString& text, const TextSearch& search, qsizetype from, SearchDirection direction) {
    if (search.text.isEmpty())
        return -1;
    from = std::clamp<qsizetype>(from, 0, text.size());
    if (direction == SearchDirection::Forward) {
        const qsizetype found = FirstFrom(text, search, from);
        // The second pass covers the whole text, so a match that straddles from is found too.
        return found >= 0 ? found : FirstFrom(text, search, 0);
    }
    const qsizetype found = LastBefore(text, search, from);
    return found >= 0 ? found : LastBefore(text, search, text.size());
}

bool MatchesAt(const QString& text, const TextSearch& search, qsizetype start, qsizetype length) {
    return !search.text.isEmpty() && length == search.text.size() && start >= 0 && start + length <= text.size() &&
           QStringView(text).mid(start, length).compare(search.text, CaseOf(search)) == 0 &&
           (!search.wholeWord || StandsAlone(text, start, length));
}

ReplaceAllResult ReplaceAll(const QString& text, const TextSearch& search, const QString& replacement) {
    ReplaceAllResult result;
    // An empty search text matches without moving copied forward, so the loop below would not end.
    if (search.text.isEmpty()) {
        result.text = text;
        return result;
    }
    qsizetype copied = 0;
    // copied is both the end of the text taken over so far and the start of the next search, so
    // matches never overlap: "aa" in "aaa" is replaced once and the last "a" stays.
    for (qsizetype at = FirstFrom(text, search, 0); at >= 0; at = FirstFrom(text, search, copied)) {
        result.text += QStringView(text).mid(copied, at - copied);
        result.text += replacement;
        copied = at + search.text.size();
        ++result.count;
    }
    result.text += QStringView(text).mid(copied);
    return result;
}
