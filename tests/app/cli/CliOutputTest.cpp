/*
 * Checks the bytes that player lists and watch events become as aligned columns, JSON and CSV. The
 * same three players, with awkward names, go through each list format, which shows where the
 * formats part ways: columns replace control bytes by visible symbols, JSON escapes them, and CSV
 * passes them on and quotes only what would split a field. For watch events the point is that one
 * event stays one line.
 */
#include "app/cli/CliOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Names as the server sends them: Windows-1252 bytes, a comma, quotes, edge blanks, control bytes.
const std::vector<PlayerLine> kPlayers = {
    {3, "boss", "Keeper", "start.quarv", "Online"},
    {12, "x,\"y\"", " Lady \x80 ", "cave", "5"},
    {140, "esc", "a\x1b]0;owned\x07", "", "Away"},
};

TEST(CliOutput, ColumnsLineUpAndShowControlBytesAsSymbols) {
    // Positions are compared in decoded characters, not bytes: byte 0x80 is the euro sign in
    // Windows-1252 and takes three bytes in UTF-8 but one place in the string.
    const QStringList lines = QString::fromUtf8(FormatPlayers(kPlayers, OutputFormat::Columns)).split('\n');
    // A header, three players and the empty piece after the last line feed.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], "");
    const qsizetype accountColumn = lines[0].indexOf("Account");
    const qsizetype nicknameColumn = lines[0].indexOf("Nickname");
    // Ids are aligned right to the widest, 140, so 3 gets two blanks before it; two more separate
    // the columns.
    EXPECT_TRUE(lines[1].startsWith("  3  boss"));
    EXPECT_EQ(lines[2].indexOf(QStringLiteral("x,\"y\"")), accountColumn);
    EXPECT_EQ(lines[2].indexOf(QStringLiteral(" Lady \u20AC ")), nicknameColumn);
    EXPECT_FALSE(lines[3].contains(QChar(0x1b)));
    // The symbol for a control byte lies at U+2400 plus its value: 0x1b becomes U+241B and 0x07
    // becomes U+2407. A terminal then shows the sequence instead of obeying it.
    EXPECT_TRUE(lines[3].contains(QStringLiteral("a\u241b]0;owned\u2407")));
}

TEST(CliOutput, JsonIsOneArrayOfObjectsWithTheNamedKeys) {
    const QByteArray text = FormatPlayers(kPlayers, OutputFormat::Json);
    // The one line feed is the closing one, so the whole array stands on a single line.
    EXPECT_EQ(text.count('\n'), 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonArray array = document.array();
    ASSERT_EQ(array.size(), 3);
    const QJsonObject second = array[1].toObject();
    // keys() returns the names sorted, so this list is alphabetical whatever order they were
    // written in.
    EXPECT_EQ(second.keys(), (QStringList{"account", "id", "level", "nickname", "status"}));
    // toInt() would give 0 for a string, so this also shows that the id is written as a number.
    EXPECT_EQ(second["id"].toInt(), 12);
    EXPECT_EQ(second["account"].toString(), "x,\"y\"");
    EXPECT_EQ(second["nickname"].toString(), QStringLiteral(" Lady \u20AC "));
    // toString() would be empty for a number, so a status that looks like one must still be
    // written as a string.
    EXPECT_EQ(second["status"].toString(), "5");
    // JSON carries every character escaped, the control bytes as they came.
    EXPECT_EQ(array[2].toObject()["nickname"].toString(), QStringLiteral("a\x1b]0;owned\x07"));
    EXPECT_EQ(FormatPlayers({}, OutputFormat::Json), "[]\n");
}

TEST(CliOutput, CsvQuotesWhatWouldSplitAFieldAndDefusesFormulas) {
    std::vector<PlayerLine> players = kPlayers;
    // Both names begin with a character that spreadsheets take for the start of a formula. Each
    // gets an apostrophe in front, so -1 becomes '-1; the quoting comes after that and encloses
    // the apostrophe too.
    players.push_back({200, "=HYPERLINK(\"x\")", "-1", "lvl", "Online"});
    const QByteArray text = FormatPlayers(players, OutputFormat::Csv);
    EXPECT_EQ(text, QByteArray("id,account,nickname,level,status\r\n"
                               "3,boss,Keeper,start.quarv,Online\r\n"
                               "12,\"x,\"\"y\"\"\", Lady \xE2\x82\xAC ,cave,5\r\n"
                               "140,esc,a\x1b]0;owned\x07,,Away\r\n"
                               "200,\"'=HYPERLINK(\"\"x\"\")\",'-1,lvl,Online\r\n"));
    EXPECT_EQ(FormatPlayers({}, OutputFormat::Csv), "id,account,nickname,level,status\r\n");
}

TEST(CliOutput, AWatchEventIsOneLineWhateverItsTextHolds) {
    const QDateTime time = QDateTime::fromString("2027-01-02T20:00:05Z", Qt::ISODate);
    const WatchEvent message{WatchKind::PrivateMessage, time, 12, "boss", "Keeper", "one\ttwo\nthree"};
    // Tabs separate the fields and a line feed ends the event, so those inside the text become
    // U+2409 and U+240A; otherwise a reader would see extra fields or a second event.
    EXPECT_EQ(FormatWatchEvent(message, OutputFormat::Columns),
              QStringLiteral("2027-01-02T20:00:05Z\tpm\t12\tboss\tKeeper\tone\u2409two\u240Athree\n").toUtf8());

    const QByteArray json = FormatWatchEvent(message, OutputFormat::Json);
    EXPECT_EQ(json.count('\n'), 1);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object["event"].toString(), "pm");
    EXPECT_EQ(object["text"].toString(), "one\ttwo\nthree");
    EXPECT_EQ(object["time"].toString(), "2027-01-02T20:00:05Z");

    // An event without text leaves the field out altogether: no "text" key in JSON, and five
    // fields without a trailing tab in columns.
    const WatchEvent arrival{WatchKind::Arrival, time, 12, "boss", "Keeper", {}};
    EXPECT_FALSE(QJsonDocument::fromJson(FormatWatchEvent(arrival, OutputFormat::Json)).object().contains("text"));
    EXPECT_EQ(FormatWatchEvent(arrival, OutputFormat::Columns), "2027-01-02T20:00:05Z\tarrival\t12\tboss\tKeeper\n");
}

} // namespace
