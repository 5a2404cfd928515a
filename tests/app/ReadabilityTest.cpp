// The windows under a dark desktop palette and at a larger font: every text colour the
// client draws reads at 4.5:1 on the background it is drawn on, and no caption is cut.

#include "WindowWalk.h"
#include "core/MessageHistory.h"
#include "core/Player.h"
#include "protocol/EditorMode.h"
#include "ui/common/ReadableColours.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/messages/HistoryViewer.h"
#include "ui/messages/ToallWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>
#include <set>

namespace {

// Qt's Fusion colours for a dark desktop, as desktops that offer a dark theme set them.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        dark.setColor(group, QPalette::ToolTipBase, base);
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::PlaceholderText, QColor(160, 160, 160));
    }
    return dark;
}

// Every run of the view's text: its colour on its background, both the view's where the
// run sets none.
void ExpectReadableRuns(const QTextEdit& view, const char* what) {
    const QPalette& colours = view.palette();
    int runs = 0;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            const QColor ink = format.foreground().style() == Qt::NoBrush ? colours.color(QPalette::Text)
                                                                          : format.foreground().color();
            const QColor paper = format.background().style() == Qt::NoBrush ? colours.color(QPalette::Base)
                                                                            : format.background().color();
            ++runs;
            EXPECT_GE(ContrastRatio(ink, paper), kReadableContrast)
                << what << ": \"" << fragment.fragment().text().toStdString() << "\" "
                << ink.name().toStdString() << " on " << paper.name().toStdString();
        }
    }
    EXPECT_GT(runs, 1) << what;
}

QColor FromScintilla(long bgr) {
    return QColor(static_cast<int>(bgr & 0xff), static_cast<int>((bgr >> 8) & 0xff),
                  static_cast<int>((bgr >> 16) & 0xff));
}

class ReadabilityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_usual = new QPalette(QApplication::palette());
        QApplication::setPalette(DarkPalette());
    }
    static void TearDownTestSuite() {
        QApplication::setPalette(*s_usual);
        delete s_usual;
        s_usual = nullptr;
    }
    static QPalette* s_usual;

    WindowWalk walk;
};
QPalette* ReadabilityTest::s_usual = nullptr;

TEST_F(ReadabilityTest, TheLogAndTheToallLinesReadOnADarkDesktop) {
    MainWindow& main = *walk.parts().mainWindow;
    main.session().addLogLine("Server: restarting in 5 minutes");
    main.session().addLogLine("a line without a head");
    ShowActive(main);
    ExpectReadableRuns(*main.findChild<QTextEdit*>(QStringLiteral("logView")), "log");

    walk.settings.Nickname = "Keeper";
    ToallWindow& toall = *walk.parts().toallWindow;
    toall.addChatLine("ann:Annie", "hello Keeper, are you there?");
    toall.addChatLine("Admin Msg", "server restarts");
    ShowActive(toall);
    ExpectReadableRuns(*toall.chatView(), "toall");
}

TEST_F(ReadabilityTest, TheHistoryReadsOnADarkDesktop) {
    walk.settings.AccountName = "keeper";
    Player bob(5, 0, walk.settings);
    bob.account = "bob";
    bob.nickname = "Bob";
    ASSERT_TRUE(
        AppendHistory(ServerHistoryFolder(walk.folder(), walk.parts().gameSession->profile().serverName), bob,
                      "Opposite", "hi there", 1000)
            .isEmpty());
    ASSERT_TRUE(
        AppendHistory(ServerHistoryFolder(walk.folder(), walk.parts().gameSession->profile().serverName), bob,
                      "You", "hello, Bob", 2000)
            .isEmpty());
    HistoryViewer& history = *walk.parts().historyViewer;
    history.showHistory(bob);
    ASSERT_TRUE(QTest::qWaitFor([&] { return history.historyView()->document()->blockCount() > 2; }, 5000));
    ExpectReadableRuns(*history.historyView(), "history");
}

TEST_F(ReadabilityTest, EveryStyleOfTheScriptEditorReadsOnADarkDesktop) {
    TextEditorWindow& editor = *walk.parts().textEditorWindow;
    const std::vector<std::string> script = {
        "// greets the player", "if (playerenters) {", "  message \"Hello\";", "  x = 30.5 + 2;", "}",
        "#define a 1",          "'c' /* note */ }"};
    editor.showText(EditorMode::ClassScript, &script, nullptr, {}, "door");
    QsciScintilla& text = *editor.textEdit();
    text.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    std::set<long> styles;
    const long length = text.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (long position = 0; position < length; ++position)
        styles.insert(
            text.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
    EXPECT_GE(styles.size(), 5U) << "the script shows several lexer styles";
    for (const long style : styles) {
        const QColor ink = FromScintilla(
            text.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, static_cast<unsigned long>(style)));
        const QColor paper = FromScintilla(
            text.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, static_cast<unsigned long>(style)));
        EXPECT_GE(ContrastRatio(ink, paper), kReadableContrast)
            << "style " << style << ": " << ink.name().toStdString() << " on " << paper.name().toStdString();
    }
    // Line numbers and the plain text of the other modes.
    const long margin = QsciScintillaBase::STYLE_LINENUMBER;
    EXPECT_GE(ContrastRatio(FromScintilla(text.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, margin)),
                            FromScintilla(text.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, margin))),
              kReadableContrast);
    const std::vector<std::string> flags = {"flag=1"};
    editor.showText(EditorMode::ServerFlags, &flags, nullptr, {}, {});
    for (const long plain : {static_cast<long>(QsciScintillaBase::STYLE_DEFAULT), 0L}) {
        const QColor ink = FromScintilla(text.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, plain));
        const QColor paper = FromScintilla(text.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, plain));
        EXPECT_GE(ContrastRatio(ink, paper), kReadableContrast)
            << "plain style " << plain << ": " << ink.name().toStdString() << " on "
            << paper.name().toStdString();
    }
}

// Labels, buttons and group titles get at least the room their text asks for.
void ExpectWholeCaptions(QWidget& window) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisible() || label->pixmap().isNull() == false)
            continue;
        if (label->wordWrap())
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        else
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty() || !button->isVisible())
            continue;
        EXPECT_GE(button->width(), button->sizeHint().width())
            << button->text().toStdString() << " in a window " << window.width() << " wide, at least "
            << window.minimumSizeHint().width();
    }
    for (const QGroupBox* group : window.findChildren<QGroupBox*>()) {
        if (!group->isVisible())
            continue;
        EXPECT_GE(group->width(), group->fontMetrics().horizontalAdvance(group->title()))
            << group->title().toStdString();
    }
}

class LargerFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_usual = new QFont(QApplication::font());
        QFont larger = *s_usual;
        larger.setPointSizeF(larger.pointSizeF() * 1.25);
        QApplication::setFont(larger);
    }
    static void TearDownTestSuite() {
        QApplication::setFont(*s_usual);
        delete s_usual;
        s_usual = nullptr;
    }
    static QFont* s_usual;

    WindowWalk walk;
};
QFont* LargerFontTest::s_usual = nullptr;

TEST_F(LargerFontTest, EveryWindowShowsItsCaptionsWhole) {
    for (QWidget* window : walk.windows()) {
        SCOPED_TRACE(WindowWalk::NameOf(*window).toStdString());
        ShowActive(*window);
        ExpectWholeCaptions(*window);
        window->hide();
    }
}

} // namespace
