/*
 * Drives the history window through its widgets and checks what it shows, saves and finds. The
 * fixture puts two entries into a player's history file before a test body runs, and two tests
 * then overwrite that file with a larger one of their own. File names for saving are queued in the
 * session's services object, which also records message boxes and folders opened on the desktop. A
 * search is typed into the search field; on a large file it goes on in the event loop, so those
 * tests must keep the loop turning until searching() is false.
 */
#include "MessagingSession.h"
#include "core/HistoryLines.h"
#include "core/MessageHistory.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/RowPrinting.h"
#include "ui/common/ReadableColours.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace {

using RowPrinting::PrintTo;

class HistoryWindowTest : public MessagingSession {
protected:
    // The entries are built in local time and lie 60'000 ms apart, so their headings read 09:30:00
    // and 09:31:00 in whatever zone the test runs.
    HistoryWindowTest() {
        StartSession();
        bob = &Arrive(4, "Bob", "bob");
        const std::int64_t morning = QDateTime(QDate(2002, 12, 24), QTime(9, 30, 0)).toMSecsSinceEpoch();
        const QString folder = ServerHistoryFolder(context.programFolder, settings.ServerName);
        // AppendHistory answers an empty string when the entry was written. EXPECT is used because
        // googletest's fatal ASSERT macros cannot be used in a constructor.
        EXPECT_EQ(AppendHistory(folder, *bob, kHistoryReceived, ToCommaList({"hi there", "second"}), morning),
                  QString());
        // The text is in comma-list form, where an item holding a comma has to be quoted. Without
        // the quotes "hello, Bob" would be read as two items and shown as two lines.
        EXPECT_EQ(AppendHistory(folder, *bob, kHistorySent, "\"hello, Bob\"", morning + 60'000), QString());
    }

    // A file that cannot be opened reads as an empty string, so a save that wrote nothing fails
    // the comparison with the expected text.
    std::string FileContents(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    // Borrowed from the session, which returns it by reference from Arrive; the fixture does not
    // delete it.
    Player* bob = nullptr;
};

TEST_F(HistoryWindowTest, ShowsTheNewestEntryFirstWithWhoWroteIt) {
    history.showHistory(*bob);
    EXPECT_TRUE(history.isVisible());
    EXPECT_EQ(history.windowTitle(), "History: Bob");
    // The entry appended last stands first. Each line is one text block: 0 is the own heading, 1
    // its text, 2 Bob's heading, and 3 and 4 the two items of his list.
    EXPECT_EQ(
        history.historyView()->toPlainText().toStdString(),
        "keeper (24.12.2002 09:31:00):\n\thello, Bob\nBob (24.12.2002 09:30:00):\n\thi there\n\tsecond");
    const QTextDocument& document = *history.historyView()->document();
    // Looks at the first run of a block only, so the block must hold text.
    const auto formatOf = [&](int block) {
        return document.findBlockByNumber(block).begin().fragment().charFormat();
    };
    EXPECT_EQ(formatOf(0).foreground().color(), QColor(128, 0, 128));
    EXPECT_EQ(formatOf(0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(1).foreground().color(), QColor(0, 0, 0));
    EXPECT_EQ(formatOf(1).fontWeight(), QFont::Normal);
    // Red, as deep as it must be to read at 4.5:1 on the view.
    const QColor received = formatOf(2).foreground().color();
    // The own heading has one fixed colour, but this one depends on the view's background. The
    // test therefore accepts a pure red from 200 up and leaves the exact shade to the contrast
    // check.
    EXPECT_TRUE(received.green() == 0 && received.blue() == 0 && received.red() >= 200)
        << received.name().toStdString();
    EXPECT_GE(ContrastRatio(received, history.historyView()->palette().color(QPalette::Base)),
              kReadableContrast);
    EXPECT_EQ(formatOf(2).fontWeight(), QFont::Bold);
}

TEST_F(HistoryWindowTest, AnotherPlayerReplacesContentAndCaption) {
    history.showHistory(*bob);
    // Nothing has been written for Carl, so whatever is still in the view after the second call
    // would be left over from Bob.
    const Player& carl = Arrive(5, "Carl", "carl");
    history.showHistory(carl);
    EXPECT_EQ(history.windowTitle(), "History: Carl");
    EXPECT_TRUE(history.historyView()->toPlainText().isEmpty());
    EXPECT_TRUE(history.shownLines().empty());
}

TEST_F(HistoryWindowTest, EscapeAndCloseOnlyHide) {
    history.showHistory(*bob);
    // The key goes to the text view and not to the window, so this also proves that the view does
    // not swallow Escape.
    QTest::keyClick(history.historyView(), Qt::Key_Escape);
    EXPECT_FALSE(history.isVisible());
    // Showing the same object again after Escape proves that it was hidden and not destroyed.
    history.showHistory(*bob);
    history.closeButton()->click();
    EXPECT_FALSE(history.isVisible());
}

// One answer to the save dialog and what must come of it: typed is the name the user gives,
// savedAs the file expected on disk, and rtf tells which writer must have made it. "a" is typed
// without an extension and must end up as "a.rtf".
struct SaveCase {
    const char* name;
    const char* typed;
    const char* savedAs;
    bool rtf;
};

// Takes WithParamInterface and not TestWithParam, because the fixture already brings testing::Test
// and a second copy of that base would be ambiguous.
class HistorySaving : public HistoryWindowTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(HistorySaving, WritesRtfOnlyForAnRtfName) {
    const SaveCase& c = GetParam();
    history.showHistory(*bob);
    // The answer has to be queued before the click, since the click asks for the file name and
    // acts on it at once.
    services.saveFileAnswers.push_back(context.programFolder + c.typed);
    history.saveButton()->click();
    const std::string saved = FileContents(context.programFolder + c.savedAs);
    const std::vector<RichLine>& lines = history.shownLines();
    // The expected bytes come from the same writers and the lines on show. The test thus checks
    // the choice of format and file name; the plain text itself is spelled out in
    // PlainTextIsTheLinesWithCrLf.
    EXPECT_EQ(EscapeBytes(saved),
              EscapeBytes(c.rtf ? WriteRtf(lines, {"MS Sans Serif", 11, 30}) : WritePlainText(lines)));
    EXPECT_TRUE(services.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, HistorySaving,
                         testing::Values(SaveCase{"UpperCaseRtf", "a.RTF", "a.RTF", true},
                                         SaveCase{"Text", "a.txt", "a.txt", false},
                                         SaveCase{"OtherExtension", "a.log", "a.log", false},
                                         SaveCase{"NoExtensionGetsTheDefault", "a", "a.rtf", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryWindowTest, PlainTextIsTheLinesWithCrLf) {
    history.showHistory(*bob);
    // saveToFile takes the name as it is: no extension is added and the result is plain text. The
    // default ".rtf" comes in on the way through the save button.
    ASSERT_TRUE(history.saveToFile(context.programFolder + "plain"));
    // The last line ends in CR LF too, unlike the view's plain text, which has no line end after
    // "second".
    EXPECT_EQ(EscapeBytes(FileContents(context.programFolder + "plain")),
              EscapeBytes("keeper (24.12.2002 09:31:00):\r\n\thello, Bob\r\nBob (24.12.2002 09:30:00):\r\n"
                          "\thi there\r\n\tsecond\r\n"));
}

TEST_F(HistoryWindowTest, CancellingSavesNothingAndAFailureIsReported) {
    history.showHistory(*bob);
    // No answer is queued, which stands for a cancelled dialog. That is not an error, so no box
    // may appear.
    history.saveButton()->click();
    EXPECT_TRUE(services.boxes.empty());

    // The folder does not exist, so the file cannot be created. The user must get one error box,
    // and the window must keep its content and caption.
    services.saveFileAnswers.push_back(context.programFolder + "missing/folder/a.rtf");
    history.saveButton()->click();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Error");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Error);
    EXPECT_TRUE(history.isVisible());
    EXPECT_EQ(history.windowTitle(), "History: Bob");
}

} // namespace

TEST_F(HistoryWindowTest, SearchMarksEveryHitAcrossTheEntriesAndF3GoesRoundThem) {
    history.showHistory(*bob);
    // Typed in lower case to find "Bob": the search ignores case, while selectedText below gives
    // the text as it stands in the view.
    QTest::keyClicks(history.searchEdit(), "bob");
    const QList<QTextEdit::ExtraSelection> hits = history.historyView()->extraSelections();
    ASSERT_EQ(hits.size(), 2);
    for (const QTextEdit::ExtraSelection& hit : hits) {
        EXPECT_EQ(hit.cursor.selectedText(), "Bob");
        EXPECT_EQ(hit.format.background().color(), QColor(255, 255, 0));
    }
    // One in the own entry's text, one in the heading of the player's entry.
    EXPECT_EQ(hits[0].cursor.block().blockNumber(), 1);
    EXPECT_EQ(hits[1].cursor.block().blockNumber(), 2);
    // All hits are marked by extra selections, but the current one is held by the view's own text
    // cursor. The lambda fetches the cursor anew, because textCursor() returns a copy that would
    // not follow F3.
    const auto current = [&] { return history.historyView()->textCursor().selectionStart(); };
    EXPECT_EQ(current(), hits[0].cursor.selectionStart());
    QTest::keyClick(history.searchEdit(), Qt::Key_F3);
    EXPECT_EQ(current(), hits[1].cursor.selectionStart());
    QTest::keyClick(history.searchEdit(), Qt::Key_F3);
    EXPECT_EQ(current(), hits[0].cursor.selectionStart()) << "after the last hit comes the first again";

    EXPECT_TRUE(history.searchResult()->text().isEmpty());

    history.searchEdit()->clear();
    EXPECT_TRUE(history.historyView()->extraSelections().isEmpty());
    EXPECT_TRUE(history.searchResult()->text().isEmpty()) << "no search is no failed search";
    QTest::keyClicks(history.searchEdit(), "nowhere");
    EXPECT_TRUE(history.historyView()->extraSelections().isEmpty());
    EXPECT_EQ(history.searchResult()->text(), "No match");
    EXPECT_TRUE(history.searchResult()->isVisible());
    // The label still says "No match" from the search before; a search that finds something must
    // leave it empty.
    history.searchEdit()->clear();
    QTest::keyClicks(history.searchEdit(), "hi");
    EXPECT_TRUE(history.searchResult()->text().isEmpty());
}

TEST_F(HistoryWindowTest, TheSearchPlaceholderIsReadWhole) {
    history.showHistory(*bob);
    const QLineEdit* edit = history.searchEdit();
    ASSERT_FALSE(edit->placeholderText().isEmpty());
    // The clear button takes the right end of the field once something is typed; the text keeps clear of it.
    const int room = edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right() -
                     edit->contentsRect().height();
    EXPECT_GE(room, edit->fontMetrics().horizontalAdvance(edit->placeholderText()))
        << edit->placeholderText().toStdString();
}

// A small file is read whole at once: the entries older than the 50 shown wait in memory.
TEST_F(HistoryWindowTest, TheSearchReachesTheEntriesOlderThanTheFiftyShown) {
    // Bob's file gets 60 entries, the oldest with the needle and then "hay 0" to "hay 58". The
    // newest fifty are "hay 9" to "hay 58", so the needle is ten entries beyond what is shown.
    const QString path = HistoryFilePath(OpenServerHistoryFolder(context.programFolder, settings.ServerName), "bob");
    std::string file = FormatHistoryEntry("Opposite", "t", ToCommaList({"the needle"}));
    for (int i = 0; i < 59; ++i)
        file += FormatHistoryEntry("You", "t", ToCommaList({"hay " + std::to_string(i)}));
    QFile out(path);
    // WriteOnly truncates the file, so the fixture's two entries are gone and do not upset the
    // counts below.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file.data(), static_cast<qint64>(file.size()));
    out.close();
    history.showHistory(*bob);
    // Fifty entries of one heading and one text line each.
    ASSERT_EQ(history.shownLines().size(), 100u);
    QTest::keyClicks(history.searchEdit(), "needle");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !history.searching(); }, 10'000));
    ASSERT_EQ(history.historyView()->extraSelections().size(), 1);
    EXPECT_EQ(history.shownLines()[1].text, "\tthe needle");
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer keeps freed memory in quarantine, so the resident size says nothing, and
// its slower reading would make the search take a minute and more.
constexpr bool kMeasuresMemory = false;
// With no memory limits to check, the file only has to be long enough for the search to need more
// than 20 turns.
constexpr std::int64_t kHugeHistoryBytes = 30LL * 1024 * 1024;
#else
constexpr bool kMeasuresMemory = true;
// Several times the 50 and 100 MB the test allows, so a window that kept the whole file in memory
// would be caught.
constexpr std::int64_t kHugeHistoryBytes = 300LL * 1024 * 1024;
#endif

// Finds the line of the form "VmRSS:   12345 kB", cuts the six characters of its label and takes
// the first word, here 12345. Where the file cannot be opened the answer is 0.
long ResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

// Written straight to the file: 300 MB through AppendHistory would take minutes.
void WriteBigHistory(const QString& path, std::int64_t bytes) {
    QFile file(path);
    // A failed ASSERT leaves this function only; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        FormatHistoryEntry("Opposite", "01.01.2000 00:00:01", ToCommaList({"the needle is here"})).c_str());
    // Two lines without the word "needle", so the first entry of the file remains the single hit
    // and each filler entry takes three blocks in the view.
    const std::string filler = ToCommaList({std::string(200, 'w'), "more words of an ordinary message"});
    std::string block;
    // A thousand entries are joined into one block of more than 230 KB, so that the loop below
    // needs few writes. It checks the size before a write and may pass the wanted size by up to
    // one block.
    for (int i = 0; i < 1000; ++i)
        block += FormatHistoryEntry(i % 2 == 0 ? "You" : "Opposite", "02.01.2000 10:00:00", filler);
    while (file.size() < bytes)
        ASSERT_EQ(file.write(block.data(), static_cast<qint64>(block.size())),
                  static_cast<qint64>(block.size()));
    file.write(FormatHistoryEntry("You", "03.01.2000 12:00:00", ToCommaList({"the newest"})).c_str());
}

// A history of 300 MB: the window opens on its newest entries without reading the rest,
// and the search finds the oldest entry a piece at a time while the window keeps working.
TEST_F(HistoryWindowTest, AHugeHistoryOpensAtItsEndAndItsSearchReachesTheStart) {
    const QString path =
        HistoryFilePath(ServerHistoryFolder(context.programFolder, settings.ServerName), "bob");
    WriteBigHistory(path, kHugeHistoryBytes);
    // Taken after the file is written, so that the differences below count what the window takes
    // and not what building the file took.
    const long before = ResidentKilobytes();
    history.showHistory(*bob);
    if (kMeasuresMemory) {
        EXPECT_LT(ResidentKilobytes() - before, 50L * 1024) << "kilobytes taken by opening it";
    }
    ASSERT_FALSE(history.shownLines().empty());
    EXPECT_EQ(history.shownLines()[1].text, "\tthe newest");
    // The newest entry has one line, the 49 before it two each.
    EXPECT_EQ(history.historyView()->document()->blockCount(), 2 + 49 * 3);

    QTest::keyClicks(history.searchEdit(), "needle");
    EXPECT_TRUE(history.searching()) << "the search goes on after the keystroke returns";
    int turns = 0;
    // The cap on turns lets the test fail instead of hanging if the search never ends.
    while (history.searching() && turns < 100'000) {
        QCoreApplication::processEvents();
        ++turns;
    }
    EXPECT_GT(turns, 20) << "one piece of the file per turn";
    EXPECT_FALSE(history.searching());
    // The hit has replaced the newest fifty entries by a page that starts at the entry found. That
    // entry is the oldest, so its heading and text are all there is.
    ASSERT_EQ(history.historyView()->extraSelections().size(), 1);
    EXPECT_EQ(history.historyView()->extraSelections()[0].cursor.block().blockNumber(), 1);
    EXPECT_EQ(history.historyView()->document()->blockCount(), 2) << "the oldest entry has nothing older";
    if (kMeasuresMemory) {
        EXPECT_LT(ResidentKilobytes() - before, 100L * 1024) << "kilobytes taken by searching it all";
    }

    // Past the oldest hit the search comes round to the newest entries.
    QTest::keyClick(history.searchEdit(), Qt::Key_F3);
    EXPECT_EQ(history.shownLines()[1].text, "\tthe newest");
    // The newest page does not contain the word, so coming back to it leaves nothing marked.
    EXPECT_TRUE(history.historyView()->extraSelections().isEmpty());
    QFile::remove(path);
}

TEST_F(HistoryWindowTest, OpenFolderOpensTheHistoryFolderOnTheDesktop) {
    history.showHistory(*bob);
    QTest::mouseClick(history.openFolderButton(), Qt::LeftButton);
    // cleanPath drops a trailing slash, which absolutePath below does not give either;
    // "x/history/" becomes "x/history".
    const QString folder = QDir::cleanPath(ServerHistoryFolder(context.programFolder, settings.ServerName));
    EXPECT_EQ(services.openedWithDesktop, QStringList{folder});
    EXPECT_EQ(
        QFileInfo(HistoryFilePath(ServerHistoryFolder(context.programFolder, settings.ServerName), "bob"))
            .absolutePath(),
        folder)
        << "where the history files are";
    EXPECT_TRUE(services.boxes.empty());
}
