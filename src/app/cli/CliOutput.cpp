/*
 * Turns the online players and the watch events into the bytes that go to standard output. The
 * three player formats start from Cells(), which converts the wire texts once and fixes the field
 * order. The column layout makes the cells printable and pads them, while JSON and CSV take them
 * unaltered and leave the escaping to their writers. Watch events take a separate path and give
 * one line each.
 */
#include "app/cli/CliOutput.h"

#include "app/cli/CliTr.h"
#include "core/JournalFormats.h"
#include "core/WireText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <array>

namespace {

// The JSON member names and the CSV header. The order must match Cells() and the header row in
// Columns(), and the array's size sets how many cells of a row are read.
constexpr std::array<const char*, 5> kPlayerKeys = {"id", "account", "nickname", "level", "status"};

QStringList Cells(const PlayerLine& player) {
    return {QString::number(player.id), TextFromWire(player.account), TextFromWire(player.nickname),
            TextFromWire(player.level), TextFromWire(player.status)};
}

// Works in two passes, as a column's width is known only after its last row. With the ids 7 and
// 1204 the first column is four wide, and 7 gets three spaces before it. The cells are made
// printable before they are measured, so a line feed in a nickname cannot break a row.
QByteArray Columns(const std::vector<PlayerLine>& players) {
    std::vector<QStringList> rows;
    rows.push_back({Cli::tr("ID"), Cli::tr("Account"), Cli::tr("Nickname"), Cli::tr("Level"), Cli::tr("Status")});
    for (const PlayerLine& player : players) {
        QStringList cells = Cells(player);
        for (QString& cell : cells)
            cell = Printable(cell);
        rows.push_back(cells);
    }
    std::array<qsizetype, kPlayerKeys.size()> widths{};
    for (const QStringList& row : rows)
        for (std::size_t i = 0; i < widths.size(); ++i)
            widths[i] = std::max(widths[i], row[static_cast<qsizetype>(i)].size());
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const QString& cell = row[static_cast<qsizetype>(i)];
            // Numbers align right, as ls and ps align them; the last column carries no padding.
            if (i == 0)
                line += cell.rightJustified(widths[i]);
            else if (i + 1 == widths.size())
                line += cell;
            else
                line += cell.leftJustified(widths[i]);
            if (i + 1 < widths.size())
                line += QStringLiteral("  ");
        }
        text += line + u'\n';
    }
    return text.toUtf8();
}

QByteArray Json(const std::vector<PlayerLine>& players) {
    QJsonArray array;
    for (const PlayerLine& player : players) {
        const QStringList cells = Cells(player);
        QJsonObject object;
        // The id goes in as a JSON number, straight from the player; the other cells are strings,
        // so the loop starts at 1.
        object.insert(QLatin1String(kPlayerKeys[0]), player.id);
        for (std::size_t i = 1; i < kPlayerKeys.size(); ++i)
            object.insert(QLatin1String(kPlayerKeys[i]), cells[static_cast<qsizetype>(i)]);
        array.append(object);
    }
    // The compact form ends without a line feed, so one is added. No players give "[]", still a
    // valid document.
    return QJsonDocument(array).toJson(QJsonDocument::Compact) + '\n';
}

// The header uses the untranslated keys, unlike the column layout, so a script finds the same
// names in any language. No players give the header alone.
QByteArray Csv(const std::vector<PlayerLine>& players) {
    QStringList header;
    for (const char* key : kPlayerKeys)
        header.append(QLatin1String(key));
    QByteArray text = CsvLine(header);
    for (const PlayerLine& player : players)
        text += CsvLine(Cells(player));
    return text;
}

// These words are part of the output's format and stay untranslated.
const char* KindName(WatchKind kind) {
    switch (kind) {
    case WatchKind::Arrival:
        return "arrival";
    case WatchKind::Departure:
        return "departure";
    case WatchKind::PrivateMessage:
        return "pm";
    case WatchKind::Toall:
        return "toall";
    }
    return "";
}

} // namespace

// Replaces one character by one, so the length stays the same. Escape, 0x1B, becomes U+241B and a
// tab U+2409; delete has its own symbol, U+2421. The codes 0x80 to 0x9F have no such symbols and
// become the replacement character U+FFFD.
QString Printable(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        const char16_t code = c.unicode();
        if (code < 0x20)
            c = QChar(char16_t(0x2400 + code));
        else if (code == 0x7F)
            c = QChar(char16_t(0x2421));
        else if (code >= 0x80 && code < 0xA0)
            c = QChar(char16_t(0xFFFD));
    }
    return shown;
}

QByteArray FormatPlayers(const std::vector<PlayerLine>& players, OutputFormat format) {
    switch (format) {
    case OutputFormat::Columns:
        return Columns(players);
    case OutputFormat::Json:
        return Json(players);
    case OutputFormat::Csv:
        return Csv(players);
    }
    return {};
}

// Only JSON has a form of its own here; Columns and Csv both give the tab-separated line. The time
// is converted to UTC, so 14:05:09 at two hours ahead prints as 12:05:09Z.
QByteArray FormatWatchEvent(const WatchEvent& event, OutputFormat format) {
    const QString time = event.time.toUTC().toString(Qt::ISODate);
    if (format == OutputFormat::Json) {
        QJsonObject object{{"event", QLatin1String(KindName(event.kind))},
                           {"time", time},
                           {"id", event.id},
                           {"account", TextFromWire(event.account)},
                           {"nickname", TextFromWire(event.nickname)}};
        // The key depends on the kind of event, not on the text: a message with an empty text
        // still has it, an arrival does not.
        if (event.kind == WatchKind::PrivateMessage || event.kind == WatchKind::Toall)
            object.insert(QStringLiteral("text"), TextFromWire(event.text));
        return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    }
    // Tab-separated: cut and awk take the fields apart, and no field can hold a tab.
    QStringList fields{time, QLatin1String(KindName(event.kind)), QString::number(event.id),
                       Printable(TextFromWire(event.account)), Printable(TextFromWire(event.nickname))};
    if (event.kind == WatchKind::PrivateMessage || event.kind == WatchKind::Toall)
        fields.append(Printable(TextFromWire(event.text)));
    return (fields.join(u'\t') + u'\n').toUtf8();
}
