#include "core/HistoryLines.h"
#include "core/MessageHistory.h"
#include "MessagingSession.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/RowPrinting.h"

#include <QDateTime>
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
    HistoryWindowTest() {
        StartSession();
        bob = &Arrive(4, "Bob", "bob");
        const std::int64_t morning = QDateTime(QDate(2002, 12, 24), QTime(9, 30, 0)).toMSecsSinceEpoch();
        AppendHistory(context.programFolder, *bob, kHistoryReceived, ToCommaList({"hi there", "second"}),
                      morning);
        AppendHistory(context.programFolder, *bob, kHistorySent, "\"hello, Bob\"", morning + 60'000);
    }

    std::string FileContents(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    Player* bob = nullptr;
};

TEST_F(HistoryWindowTest, ShowsTheNewestEntryFirstWithWhoWroteIt) {
    history.showHistory(*bob);
    EXPECT_TRUE(history.isVisible());
    EXPECT_EQ(history.windowTitle(), "History: Bob");
    EXPECT_EQ(
        history.historyView()->toPlainText().toStdString(),
        "keeper (24.12.2002 09:31:00):\n\thello, Bob\nBob (24.12.2002 09:30:00):\n\thi there\n\tsecond");
    const QTextDocument& document = *history.historyView()->document();
    const auto formatOf = [&](int block) {
        return document.findBlockByNumber(block).begin().fragment().charFormat();
    };
    EXPECT_EQ(formatOf(0).foreground().color(), QColor(128, 0, 128));
    EXPECT_EQ(formatOf(0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(1).foreground().color(), QColor(0, 0, 0));
    EXPECT_EQ(formatOf(1).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatOf(2).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(2).fontWeight(), QFont::Bold);
}

TEST_F(HistoryWindowTest, AnotherPlayerReplacesContentAndCaption) {
    history.showHistory(*bob);
    const Player& carl = Arrive(5, "Carl", "carl");
    history.showHistory(carl);
    EXPECT_EQ(history.windowTitle(), "History: Carl");
    EXPECT_TRUE(history.historyView()->toPlainText().isEmpty());
    EXPECT_TRUE(history.shownLines().empty());
}

TEST_F(HistoryWindowTest, EscapeAndCloseOnlyHide) {
    history.showHistory(*bob);
    QTest::keyClick(history.historyView(), Qt::Key_Escape);
    EXPECT_FALSE(history.isVisible());
    history.showHistory(*bob);
    history.closeButton()->click();
    EXPECT_FALSE(history.isVisible());
}

struct SaveCase {
    const char* name;
    const char* typed;
    const char* savedAs;
    bool rtf;
};

class HistorySaving : public HistoryWindowTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(HistorySaving, WritesRtfOnlyForAnRtfName) {
    const SaveCase& c = GetParam();
    history.showHistory(*bob);
    services.saveFileAnswers.push_back(context.programFolder + c.typed);
    history.saveButton()->click();
    const std::string saved = FileContents(context.programFolder + c.savedAs);
    const std::vector<RichLine>& lines = history.shownLines();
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
    ASSERT_TRUE(history.saveToFile(context.programFolder + "plain"));
    EXPECT_EQ(EscapeBytes(FileContents(context.programFolder + "plain")),
              EscapeBytes("keeper (24.12.2002 09:31:00):\r\n\thello, Bob\r\nBob (24.12.2002 09:30:00):\r\n"
                          "\thi there\r\n\tsecond\r\n"));
}

TEST_F(HistoryWindowTest, CancellingSavesNothingAndAFailureIsReported) {
    history.showHistory(*bob);
    history.saveButton()->click();
    EXPECT_TRUE(services.boxes.empty());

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

TEST_F(HistoryWindowTest, OpenFolderOpensTheHistoryFolderOnTheDesktop) {
    history.showHistory(*bob);
    QTest::mouseClick(history.openFolderButton(), Qt::LeftButton);
    const QString folder = context.programFolder + "pms";
    EXPECT_EQ(services.openedWithDesktop, QStringList{folder});
    EXPECT_EQ(QFileInfo(HistoryFilePath(context.programFolder, "bob")).absolutePath(), folder)
        << "where the history files are";
    EXPECT_TRUE(services.boxes.empty());
}
