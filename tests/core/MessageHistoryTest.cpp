/*
 * Checks how private message histories are named, written, read back and kept apart by server.
 * Server and account names are escaped into a folder and a file below "pms"; FormatHistoryEntry
 * makes the text of an entry, AppendHistory adds it to the file, and LoadHistory gives the entries
 * back newest first. ParseHistory works on a string already in memory, HistoryTail fetches pieces
 * from the end through a callback, and both are held to the same table of files. Histories come
 * back as a flat list in which a header and its text alternate, so two strings stand for one
 * entry. The last tests cover the bytes in front of a sent message that name its recipients.
 */
#include "core/MessageHistory.h"

#include "core/ClientSettings.h"
#include "core/HistoryTail.h"
#include "core/Player.h"
#include "protocol/Recipients.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/RowPrinting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using RowPrinting::PrintTo;

// The account is a std::string and not a C string because the Zero case holds a NUL byte, at which
// a C string would end.
struct EscapeCase {
    const char* name;
    std::string account;
    const char* expected;
};

class Escape : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, KeepsLettersDigitsAndUnderscoreOnly) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(EscapeHistoryName(c.account), c.expected);
}

// An escaped byte becomes a percent sign and its unsigned value in three decimal digits: a blank
// is 32 and gives "%032", the byte 0xE9 gives "%233". The percent sign is escaped too ("%037"),
// otherwise an account that really contains "%032" would get the same file as one with a blank.
// Dots and slashes go the same way, which is what keeps ".." from acting as a path.
INSTANTIATE_TEST_SUITE_P(
    Table, Escape,
    testing::Values(EscapeCase{"Plain", "Bob_42", "Bob_42"},
                    EscapeCase{"BlankAndDot", "ab c.", "ab%032c%046"}, EscapeCase{"Dotted", "x.y", "x%046y"},
                    EscapeCase{"Parent", "..", "%046%046"}, EscapeCase{"ParentPath", "../x", "%046%046%047x"},
                    EscapeCase{"Slash", "a/b", "a%047b"}, EscapeCase{"Backslash", "a\\b", "a%092b"},
                    EscapeCase{"Percent", "%", "%037"}, EscapeCase{"HighByte", "\xE9", "%233"},
                    EscapeCase{"Zero", std::string(1, '\0'), "%000"}, EscapeCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class HistoryPath : public testing::TestWithParam<const char*> {};

// However the servers name an account or themselves, a history is one file in its
// server's folder, directly in "pms".
TEST_P(HistoryPath, StaysInItsServersFolderInThePmsFolder) {
    const QTemporaryDir home;
    const QString folder = home.path() + '/';
    // cleanPath drops the trailing slash, with which fileName() would be empty. It also resolves
    // "..", so a server name that got through unescaped would show up here as a different parent
    // folder.
    const QFileInfo serverFolder(QDir::cleanPath(ServerHistoryFolder(folder, GetParam())));
    EXPECT_EQ(serverFolder.absolutePath(), QDir(folder + "pms").absolutePath());
    EXPECT_FALSE(serverFolder.fileName().startsWith('.'));
    // The server is fixed here, so the parameter now acts as the account and a failure below
    // belongs to the file name alone.
    const QFileInfo file(HistoryFilePath(ServerHistoryFolder(folder, "Classic"), GetParam()));
    EXPECT_EQ(file.absolutePath(), QDir(folder + "pms/Classic").absolutePath());
    EXPECT_TRUE(file.fileName().startsWith("messages_"));
    EXPECT_TRUE(file.fileName().endsWith(".txt"));
}

INSTANTIATE_TEST_SUITE_P(Names, HistoryPath,
                         testing::Values("../x", "a/b", "..", ".", "", "/etc/passwd", "a\\..\\b", "~",
                                         "x.y"));

TEST(HistoryPath, NamesTheFolderAfterTheEscapedServerAndTheFileAfterTheEscapedAccount) {
    EXPECT_EQ(HistoryFilePath(ServerHistoryFolder("/home/u/", "Quarv Classic"), "x.y"),
              "/home/u/pms/Quarv%032Classic/messages_x%046y.txt");
    // The folder of a nameless server is a lone percent sign. No escaped name can equal it,
    // because an escaped percent sign is followed by three digits.
    EXPECT_EQ(ServerHistoryFolder("/home/u/", ""), "/home/u/pms/%/") << "apart from every named server";
}

struct TimeCase {
    const char* name;
    QDateTime time;
    const char* expected;
};

class HistoryTime : public testing::TestWithParam<TimeCase> {};

// The time is dropped at 00:00:00 exactly; one second later it is written in full. A header can
// therefore hold a date alone, and code that reads one must not count on a time.
TEST_P(HistoryTime, LeavesTheTimeOutAtMidnight) {
    EXPECT_EQ(HistoryTimeText(GetParam().time), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HistoryTime,
    testing::Values(
        TimeCase{"Evening", QDateTime(QDate(2002, 12, 24), QTime(18, 3, 11)), "24.12.2002 18:03:11"},
        TimeCase{"Midnight", QDateTime(QDate(2002, 12, 24), QTime(0, 0)), "24.12.2002"},
        TimeCase{"JustAfterMidnight", QDateTime(QDate(2003, 1, 2), QTime(0, 0, 1)), "02.01.2003 00:00:01"}),
    [](const auto& info) { return std::string(info.param.name); });

// A line holding just three dashes ends an entry, so a text line that looks like it is written
// with a fourth dash. The list items "a" and "---" become the lines "a" and "----", and the real
// separator follows after an empty line.
TEST(HistoryEntry, WritesHeaderLinesAndSeparatorWithCrLf) {
    EXPECT_EQ(EscapeBytes(FormatHistoryEntry("You", "24.12.2002 18:03:11", ToCommaList({"a", "---"}))),
              EscapeBytes("You (24.12.2002 18:03:11):\r\n\r\na\r\n----\r\n\r\n---\r\n"));
    // The text arrives as a comma list: quotes around an item are removed and each item gets a
    // line of its own.
    EXPECT_EQ(EscapeBytes(FormatHistoryEntry("Opposite", "t", "\"hi there\",x")),
              EscapeBytes("Opposite (t):\r\n\r\nhi there\r\nx\r\n\r\n---\r\n"));
}

// A received message is another player's text: a line break inside one of its items
// must not end the entry and start one that looks as if this client had sent it.
TEST(HistoryEntry, LineBreaksInsideAnItemOnlyStartFileLinesOfTheSameEntry) {
    const std::string forged = "\"hi\r\r---\rYou (24.12.2002 10:00:00):\r\rI owe you\r\n\r---\"";
    const std::string entry = FormatHistoryEntry("Opposite", "t", forged);
    EXPECT_EQ(EscapeBytes(entry), EscapeBytes("Opposite (t):\r\n\r\nhi\r\n\r\n----\r\nYou (24.12.2002 10:00:00):\r\n"
                                              "\r\nI owe you\r\n\r\n----\r\n\r\n---\r\n"));
    // Two entries were written, so four strings must come back. If the item had broken out there
    // would be more, and history[2] would not be the header of the real first entry.
    const std::vector<std::string> history = ParseHistory(FormatHistoryEntry("You", "0", "x") + entry);
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[0], "Opposite (t):");
    EXPECT_EQ(FromCommaList(history[1]).size(), 8u);
    EXPECT_EQ(history[2], "You (0):");
}

// Builds a file the way it grows on disk, oldest entry first. Even numbers are headed "You" and
// odd ones "Opposite", and the number stands in header and text, so a test can tell which entry it
// got: entry 59 is "Opposite (59):" with "line59".
std::string Entries(int count) {
    std::string file;
    for (int i = 0; i < count; ++i)
        file += FormatHistoryEntry(i % 2 == 0 ? "You" : "Opposite", std::to_string(i),
                                   "line" + std::to_string(i));
    return file;
}

// Of the entries 0 to 59 the newest 50 are 59 down to 10. They fill 100 strings, with the header
// of entry 10 at index 98 and its text at 99.
TEST(HistoryReading, GivesTheNewest50EntriesNewestFirst) {
    const std::vector<std::string> history = ParseHistory(Entries(60));
    ASSERT_EQ(history.size(), 100u);
    EXPECT_EQ(history[0], "Opposite (59):");
    EXPECT_EQ(history[1], "line59");
    EXPECT_EQ(history[98], "You (10):");
    EXPECT_EQ(history[99], "line10");
}

struct ParseCase {
    const char* name;
    std::string file;
    std::vector<std::string> expected;
};

class HistoryParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(HistoryParsing, TakesWhatIsComplete) {
    EXPECT_EQ(ParseHistory(GetParam().file), GetParam().expected);
}

// Read from the end in pieces of every small size: a piece may end inside a line, between
// a carriage return and its line feed, or right on a separator.
TEST_P(HistoryParsing, GivesTheSameInPiecesOfAnySize) {
    const std::string& file = GetParam().file;
    for (std::int64_t piece = 1; piece <= 13; ++piece) {
        // The tail learns the file's size first and then asks for ranges by offset. substr throws
        // for an offset beyond the end, so a tail that asks outside the file fails the test
        // instead of quietly getting nothing.
        HistoryTail tail(
            static_cast<std::int64_t>(file.size()),
            [&file](std::int64_t offset, std::int64_t size, std::string& into) {
                into = file.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
                return true;
            },
            piece);
        std::vector<std::string> entries;
        // Collects the entries into the same flat header and text list that ParseHistory returns,
        // so one expected value serves both tests. The limit of 50 entries plays no part, since
        // the cases hold at most two.
        while (const std::optional<HistoryEntry> entry = tail.OlderEntry()) {
            entries.push_back(entry->header);
            entries.push_back(entry->text);
        }
        EXPECT_EQ(entries, GetParam().expected) << "pieces of " << piece;
    }
}

// A separator counts only where an entry can end: in EarlySeparatorSkipped the dashes are the
// second line, so "h" and the dashes are dropped. An unended tail of three lines is ignored, while
// one of five (header, empty, "a", "b", empty) is taken as an entry. In EmptyLinesBetweenBreaks LF
// followed by CR makes two line ends, so the text starts with an empty item and reads ",a". The
// fourth dash of an escaped separator is not removed on reading.
INSTANTIATE_TEST_SUITE_P(
    Table, HistoryParsing,
    testing::Values(
        ParseCase{"Empty", "", {}},
        ParseCase{"Two", Entries(2), {"Opposite (1):", "line1", "You (0):", "line0"}},
        ParseCase{"SeveralLines", "You (t):\r\n\r\na b\r\nc\r\n\r\n---\r\n", {"You (t):", "\"a b\",c"}},
        ParseCase{"LineFeedsOnly", "You (t):\n\nx\n\n---\n", {"You (t):", "x"}},
        ParseCase{"CarriageReturnsOnly", "You (t):\r\rx\r\r---\r", {"You (t):", "x"}},
        ParseCase{"EarlySeparatorSkipped", "h\r\n---\r\n" + Entries(1), {"You (0):", "line0"}},
        ParseCase{"ShortTailIgnored", Entries(1) + "You (x):\r\n\r\nhalf\r\n", {"You (0):", "line0"}},
        ParseCase{"EscapedSeparatorStays", FormatHistoryEntry("You", "t", "---"), {"You (t):", "----"}},
        ParseCase{"UnendedTailOfFiveLines",
                  Entries(1) + "You (x):\r\n\r\na\r\nb\r\n\r\n",
                  {"You (x):", "a,b", "You (0):", "line0"}},
        ParseCase{"EmptyLinesBetweenBreaks", "You (t):\r\n\n\ra\r\r\n---", {"You (t):", ",a"}},
        ParseCase{"NoFinalLineEnd", "You (t):\r\n\r\nx\r\n\r\n---", {"You (t):", "x"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryFile, AppendsEntriesAndReadsThemBack) {
    const QTemporaryDir home;
    const QString folder = ServerHistoryFolder(home.path() + '/', "Classic");
    const ClientSettings settings;
    Player player(7, 0, settings);
    player.account = "../x";
    EXPECT_TRUE(LoadHistory(folder, player).empty());

    // Made from local time, so the header reads 12:00:05 in whatever time zone the test runs.
    const std::int64_t noon = QDateTime(QDate(2002, 12, 24), QTime(12, 0, 5)).toMSecsSinceEpoch();
    // An empty string means success. The server's folder was not opened beforehand, so a first
    // append has to work without OpenServerHistoryFolder.
    EXPECT_EQ(AppendHistory(folder, player, kHistorySent, ToCommaList({"first", "second"}), noon), QString());
    // Text of blanks and tabs alone is no error, yet it leaves no entry: the file below holds just
    // the two others.
    EXPECT_EQ(AppendHistory(folder, player, kHistoryReceived, " \t ", noon), QString());
    EXPECT_EQ(AppendHistory(folder, player, kHistoryReceived, "reply", noon + 1000), QString());

    QFile file(home.path() + "/pms/Classic/messages_%046%046%047x.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(EscapeBytes(file.readAll().toStdString()),
              EscapeBytes("You (24.12.2002 12:00:05):\r\n\r\nfirst\r\nsecond\r\n\r\n---\r\n"
                          "Opposite (24.12.2002 12:00:06):\r\n\r\nreply\r\n\r\n---\r\n"));
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/x"));
    EXPECT_EQ(LoadHistory(folder, player),
              (std::vector<std::string>{"Opposite (24.12.2002 12:00:06):", "reply",
                                        "You (24.12.2002 12:00:05):", "first,second"}));
}

TEST(HistoryFile, AnUnwritableFolderSaysWhy) {
    const QTemporaryDir home;
    // A plain file takes the name of the folder, so "pms" cannot be created. Opening still returns
    // a path, and the failure first shows as the text AppendHistory returns; loading just gives an
    // empty list.
    QFile blocker(home.path() + "/pms");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ClientSettings settings;
    Player player(7, 0, settings);
    player.account = "bob";
    const QString folder = OpenServerHistoryFolder(home.path() + '/', "Classic");
    EXPECT_FALSE(AppendHistory(folder, player, kHistorySent, "text", 0).isEmpty());
    EXPECT_TRUE(LoadHistory(folder, player).empty());
}

class ServerHistories : public testing::Test {
protected:
    ServerHistories() : bob(4, 0, settings) { bob.account = "bob"; }

    // ASSERT_TRUE leaves this helper only, not the test that called it, so a test goes on after a
    // failed write.
    void WriteFile(const QString& path, const QByteArray& contents) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // The order of these members matters: program is made from home, and bob is constructed from
    // settings, so each must be declared after what it uses.
    const QTemporaryDir home;
    const QString program = home.path() + '/';
    const ClientSettings settings;
    Player bob;
};

TEST_F(ServerHistories, TwoServersPlayersOfOneAccountNeverShareAHistory) {
    // With this mask new folders would normally be readable by everyone, so the permission check
    // below passes only if the code narrows them itself. The mask belongs to the whole process and
    // is put back at once.
    const mode_t oldMask = umask(022);
    const QString classic = OpenServerHistoryFolder(program, "Classic");
    const QString sandbox = OpenServerHistoryFolder(program, "Quarv Sandbox");
    umask(oldMask);
    EXPECT_EQ(AppendHistory(classic, bob, kHistoryReceived, "classic", 0), QString());
    EXPECT_EQ(AppendHistory(sandbox, bob, kHistoryReceived, "sandbox", 0), QString());
    ASSERT_EQ(LoadHistory(classic, bob).size(), 2u);
    EXPECT_EQ(LoadHistory(classic, bob)[1], "classic");
    ASSERT_EQ(LoadHistory(sandbox, bob).size(), 2u);
    EXPECT_EQ(LoadHistory(sandbox, bob)[1], "sandbox");
    // In Qt's permission bits 0x0070 is the group and 0x0007 everyone else, so neither may read,
    // write or enter the folder.
    for (const QString& folder : {classic, sandbox})
        EXPECT_EQ(QFileInfo(QDir::cleanPath(folder)).permissions() & 0x0077, 0)
            << folder.toStdString() << " is the owner's only";
}

// A user who had one server before keeps its conversations; a server added later starts empty.
TEST_F(ServerHistories, TheFirstServerTakesOverTheHistoriesKeptForAllAndNoLaterOneDoes) {
    ASSERT_TRUE(QDir().mkpath(program + "pms"));
    const QByteArray entry = "Opposite (24.12.2002 12:00:06):\r\n\r\nold\r\n\r\n---\r\n";
    WriteFile(program + "pms/messages_bob.txt", entry);
    WriteFile(program + "pms/notes.txt", "not a history");

    const QString first = OpenServerHistoryFolder(program, "Quarv Sandbox");
    EXPECT_EQ(LoadHistory(first, bob), (std::vector<std::string>{"Opposite (24.12.2002 12:00:06):", "old"}));
    EXPECT_FALSE(QFileInfo::exists(program + "pms/messages_bob.txt"));
    EXPECT_TRUE(QFileInfo::exists(program + "pms/notes.txt")) << "only histories move";
    EXPECT_EQ(OpenServerHistoryFolder(program, "Quarv Sandbox"), first);

    // The shared file is put back so that the second server has something it could take; without
    // it the empty history below would prove nothing.
    WriteFile(program + "pms/messages_bob.txt", entry);
    const QString second = OpenServerHistoryFolder(program, "Classic");
    EXPECT_TRUE(LoadHistory(second, bob).empty());
    EXPECT_EQ(LoadHistory(first, bob).size(), 2u);
}

struct SentCase {
    const char* name;
    std::string payload;
    bool written;
    std::vector<int> ids;
    std::string text;
};

class SentHistory : public testing::TestWithParam<SentCase> {};

TEST_P(SentHistory, NamesTheRecipientsThatGetAnEntry) {
    const SentCase& c = GetParam();
    // Gives no value where nothing is to be recorded. The size of the recipient list, the text and
    // the reply sent to ignored players all decide this.
    const std::optional<HistoryOfSentMessage> history =
        HistoryOfSent(c.payload, ClientSettings().IgnoredReply);
    ASSERT_EQ(history.has_value(), c.written);
    if (!history)
        return;
    EXPECT_EQ(history->playerIds, c.ids);
    EXPECT_EQ(history->text, c.text);
}

std::vector<int> FirstIds(int count) {
    std::vector<int> ids;
    for (int id = 1; id <= count; ++id)
        ids.push_back(id);
    return ids;
}

std::string ToMany(int count) {
    return MakeRecipients(FirstIds(count)) + "hi";
}

// Fifty recipients still get an entry each, fifty-one get none at all. The ignored reply is
// recognised although it stands quoted in the payload. CountBeyondPayload announces three
// recipients but has bytes for one, and TooShort lacks even a whole count; both must end without a
// value rather than read past the end.
INSTANTIATE_TEST_SUITE_P(
    Table, SentHistory,
    testing::Values(
        SentCase{"One", MakeRecipients({4}) + "hi", true, {4}, "hi"},
        SentCase{"Three", MakeRecipients({4, 200, 9}) + "a,b", true, {4, 200, 9}, "a,b"},
        SentCase{"Fifty", ToMany(50), true, FirstIds(50), "hi"},
        SentCase{"FiftyOne", ToMany(51), false, {}, ""},
        SentCase{"IgnoredReply", MakeRecipients({4}) + "\"Your messages are ignored.\"", false, {}, ""},
        SentCase{"NoText", MakeRecipients({4}), false, {}, ""},
        SentCase{"NoRecipients", MakeRecipients({}) + "hi", false, {}, ""},
        SentCase{"CountBeyondPayload", EncodeNum2(3) + "!!", false, {}, ""},
        SentCase{"TooShort", "!", false, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Two bytes of count are followed by two bytes for each id. The id 300 would not fit in a single
// byte, so it shows that both are used. SingleRecipient gives no value for two recipients or an
// empty payload.
TEST(Recipients, OneRecipientIsFourBytes) {
    EXPECT_EQ(EscapeBytes(MakeRecipients({1})), EscapeBytes(" !" + EncodeNum2(1)));
    EXPECT_EQ(SingleRecipient(MakeRecipients({300})), 300);
    EXPECT_FALSE(SingleRecipient(MakeRecipients({1, 2})));
    EXPECT_FALSE(SingleRecipient(""));
}

} // namespace
