/*
 * Turns a journal entry into its export forms: one private list of twelve texts feeds both the CSV
 * row and the JSON object, matched by position to the names in JournalFieldNames. CSV cells pass
 * through a step that marks formula-like text and quotes where needed. JSON takes the texts as
 * they are and then sets before and after a second time.
 */
#include "core/JournalFormats.h"

#include <QDateTime>
#include <QJsonValue>

namespace {

QString IsoTime(std::int64_t utcMilliseconds) {
    return QDateTime::fromMSecsSinceEpoch(utcMilliseconds, Qt::UTC).toString(Qt::ISODateWithMs);
}

// The order must match JournalFieldNames, since the two are paired by index. A missing before or
// after becomes empty text here, so the CSV shows it like an empty one.
QStringList Fields(const JournalEntry& entry) {
    return {IsoTime(entry.utcMilliseconds),
            entry.account,
            entry.nickname,
            entry.listServer,
            entry.gameServer,
            JournalKindKey(entry.kind),
            entry.target,
            entry.summary,
            entry.before.value_or(QString()),
            entry.after.value_or(QString()),
            entry.writtenBy,
            entry.uid};
}

QByteArray CsvCell(QString cell) {
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: =1,2 becomes
    // "'=1,2".
    if (!cell.isEmpty() && QStringLiteral("=+-@\t\r").contains(cell.front()))
        cell.prepend(QLatin1Char('\''));
    if (cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char(',')) ||
        cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'))) {
        cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        cell = QLatin1Char('"') + cell + QLatin1Char('"');
    }
    return cell.toUtf8();
}

} // namespace

QByteArray CsvLine(const QStringList& cells) {
    QByteArray line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvCell(cells[i]);
    }
    return line + "\r\n";
}

const QStringList& JournalFieldNames() {
    static const QStringList names = {
        QStringLiteral("time"),        QStringLiteral("account"),     QStringLiteral("nickname"),
        QStringLiteral("list_server"), QStringLiteral("game_server"), QStringLiteral("kind"),
        QStringLiteral("target"),      QStringLiteral("summary"),     QStringLiteral("before"),
        QStringLiteral("after"),       QStringLiteral("written_by"),  QStringLiteral("uid"),
    };
    return names;
}

QByteArray JournalCsvHeader() {
    return CsvLine(JournalFieldNames());
}

QByteArray JournalCsvRow(const JournalEntry& entry) {
    return CsvLine(Fields(entry));
}

QJsonObject JournalJson(const JournalEntry& entry) {
    const QStringList values = Fields(entry);
    QJsonObject object;
    for (qsizetype i = 0; i < values.size(); ++i)
        object.insert(JournalFieldNames()[i], values[i]);
    // Replaces the texts the loop put in, so that a missing value is null and an empty one stays
    // "".
    object.insert(QStringLiteral("before"), entry.before ? QJsonValue(*entry.before) : QJsonValue());
    object.insert(QStringLiteral("after"), entry.after ? QJsonValue(*entry.after) : QJsonValue());
    return object;
}
