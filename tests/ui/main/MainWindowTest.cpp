/*
 * Drives the main window, its session and the login dialog through real local sockets, with fakes
 * for the server ends, the message boxes, the clock and the tray. A fixture builds these parts and
 * joins them with ConnectSession. A test then opens a session, lets the fake peer send lines or
 * hang up, and looks at widgets, boxes and received lines. Peers and window share one event loop,
 * so whatever crosses a socket shows up only after a wait that runs that loop. One test at the end
 * of the session cases builds its own parts, because its message boxes have to run the event loop
 * while open.
 */
#include "ui/main/MainWindow.h"

#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "core/GameRequests.h"
#include "core/MessageHistory.h"
#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/FakeServerPeer.h"
#include "support/FakeUiServices.h"
#include "support/MainWindowParts.h"
#include "support/ScriptedResolver.h"
#include "support/SessionOpening.h"
#include "ui/common/ReadableColours.h"
#include "ui/login/LoginDialog.h"
#include "ui/login/ServerListWindow.h"
#include "ui/main/PaintedToolButton.h"
#include "support/RowPrinting.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Readable failures for the texts of boxes and labels.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using RowPrinting::PrintTo;

// An upper bound, not a delay: a wait ends as soon as its condition holds, so a generous value
// costs time only in a failing test.
constexpr int kWaitMs = 5000;

// Checks the condition before any waiting, so one that already holds returns true without running
// an event. Otherwise it runs the event loop about 10 ms at a time, which is what lets sockets,
// timers and queued signals move on. Returns false once the time is over, so callers must assert
// the result.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// A piece of the log: its text and how it is drawn.
struct LogRun {
    QString text;
    bool bold;
    QColor colour;
};

// Walks the blocks, which are the log's lines, and the fragments inside them. A fragment is a
// stretch of one character format, so a line with a bold head gives two runs and a plain line
// gives one. Runs do not join across lines, and an empty line adds none.
std::vector<LogRun> Runs(const QTextDocument* document) {
    std::vector<LogRun> runs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            runs.push_back({fragment.text(), fragment.charFormat().fontWeight() == QFont::Bold,
                            fragment.charFormat().foreground().color()});
        }
    }
    return runs;
}

// The last line of the log can be seen.
bool EndInView(const QTextEdit* log) {
    QTextCursor end(log->document());
    end.movePosition(QTextCursor::End);
    // cursorRect answers in viewport coordinates, so a top below 0 means the end lies above the
    // visible part, and a bottom past the viewport height means it lies under it.
    const QRect rect = log->cursorRect(end);
    return rect.top() >= 0 && rect.bottom() <= log->viewport()->height();
}

// The order of the members matters, as later ones are built from earlier ones: the context takes
// the path of home, the dialog and the session take the context's programFolder, and the window
// takes the session. Destruction runs the other way, so the fake server goes first and the window
// goes before the session it was built on.
class MainWindowTest : public ::testing::Test {
protected:
    // Runs after the members below exist, so their addresses can go into the context. The three
    // pointers are set before ConnectSession so that it is handed a filled context.
    MainWindowTest() {
        settings.ServerName = "Sandbox";
        settings.Nickname = "Keeper";
        settings.AccountName = "super";
        settings.Password = "pa\"ss";
        context.loginDialog = startFrame.get();
        context.gameSession = &session;
        context.mainWindow = &frame;
        ConnectSession(context);
    }

    // Logs in to the fake game server and waits until the login is in.
    void StartSession() {
        OpenSession(session, settings, "127.0.0.1", game.port());
        // The own attributes are the sign that the login went through. A failed ASSERT here leaves
        // only this helper: the calling test runs on and fails at its own checks.
        ASSERT_TRUE(WaitFor([&] { return game.Find(TO_GAME_SET_OWN_ATTRIBUTES) != nullptr; }));
    }

    // Lines enter by the session rather than the window, so the path from session to log is tested
    // too, and no open connection is needed. The text is given as single bytes, which matters for
    // characters outside ASCII.
    void Log(const char* text) { session.addLogLine(text); }

    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + "/", {}};
    std::unique_ptr<LoginDialog> startFrame =
        std::make_unique<LoginDialog>(settings, services, context.programFolder);
    GameSession session{1, settings, services.clock(), context.programFolder};
    MainWindow frame{session, settings, services};
    FakeServerPeer game;
};

TEST_F(MainWindowTest, LogHeadUpToAnEarlyColonIsBoldGreen) {
    Log("Server: restarting");
    // The colon follows 29 characters here and 27 in the next line, and both are too late to make
    // a head. In the first line it follows only 6, so that line gets one.
    Log(qPrintable(QString(29, 'x') + ": late colon"));
    Log(qPrintable(QString(27, 'y') + ": after the line break"));
    Log("plain line");
    const std::vector<LogRun> runs = Runs(LogViewOf(frame)->document());
    // Two runs for the first line, its head and its rest, and one for each of the other three
    // lines: 2 + 3 = 5.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Server:");
    EXPECT_TRUE(runs[0].bold);
    // Green, as deep as it must be to read at 4.5:1 on the log (192 does not on white).
    const QColor base = LogViewOf(frame)->palette().color(QPalette::Base);
    EXPECT_TRUE(runs[0].colour.red() == 0 && runs[0].colour.blue() == 0 && runs[0].colour.green() >= 96)
        << runs[0].colour.name().toStdString();
    // The contrast is measured against the palette's own base colour, so the check holds for a
    // dark log as well as a white one.
    EXPECT_GE(ContrastRatio(runs[0].colour, base), kReadableContrast);
    EXPECT_EQ(runs[1].text, " restarting");
    EXPECT_FALSE(runs[1].bold);
    const QColor text = LogViewOf(frame)->palette().color(QPalette::Text);
    EXPECT_EQ(runs[1].colour, text);
    // Position 30 and later, the line break of a non-empty log counted: all black.
    for (std::size_t i = 2; i < runs.size(); ++i) {
        EXPECT_FALSE(runs[i].bold) << runs[i].text.toStdString();
        EXPECT_EQ(runs[i].colour, text);
    }
    EXPECT_EQ(LogViewOf(frame)->toPlainText(), "Server: restarting\n" + QString(29, 'x') + ": late colon\n" +
                                                QString(27, 'y') + ": after the line break\nplain line");
}

TEST_F(MainWindowTest, TheHundredAndFirstLinePushesOutTheFirst) {
    for (int i = 1; i <= 101; ++i)
        Log(qPrintable(QString("line %1").arg(i)));
    const QTextDocument* document = LogViewOf(frame)->document();
    EXPECT_EQ(document->blockCount(), 100);
    EXPECT_EQ(document->firstBlock().text(), "line 2");
    EXPECT_EQ(document->lastBlock().text(), "line 101");
}

TEST_F(MainWindowTest, ASelectionSurvivesNewLinesAndTheDeletedFirstLine) {
    for (int i = 1; i <= 100; ++i)
        Log(qPrintable(QString("line %1").arg(i)));
    QTextCursor selection(LogViewOf(frame)->document()->findBlockByNumber(49));
    selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    LogViewOf(frame)->setTextCursor(selection);
    Log("line 101");
    EXPECT_EQ(LogViewOf(frame)->textCursor().selectedText(), "line 50");
}

TEST_F(MainWindowTest, NewLinesScrollOnlyWhenTheEndWasInView) {
    // The window has to be shown for the log to have a laid-out viewport; without one, neither the
    // scroll range nor the view of the end means anything.
    frame.show();
    for (int i = 1; i <= 60; ++i)
        Log(qPrintable(QString("line %1").arg(i)));
    QScrollBar* bar = LogViewOf(frame)->verticalScrollBar();
    // Makes sure that 60 lines overflow the view. If they all fitted, the end would be in view
    // whatever the window did, and the checks below would prove nothing.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_TRUE(EndInView(LogViewOf(frame))) << "following the end";

    bar->setValue(0);
    Log("while reading the top");
    EXPECT_EQ(bar->value(), 0) << "the user had scrolled away";
    EXPECT_FALSE(EndInView(LogViewOf(frame)));

    // Going back to the end by hand takes up the following again; no other switch is involved.
    bar->setValue(bar->maximum());
    Log("back at the end");
    EXPECT_TRUE(EndInView(LogViewOf(frame)));
}

TEST_F(MainWindowTest, ResizeKeepsTheRightHandButtonsAtTheRightEdge) {
    frame.show();
    frame.resize(700, 500);
    // Runs the events already pending, so the layout after the resize is done before the positions
    // are read.
    QTest::qWait(0);
    // The three parts fill the height of 500 without a gap: the picture takes 0 to 160, the log
    // 316 more up to 476, and the command line the last 24.
    EXPECT_EQ(CommandLineOf(frame)->geometry(), QRect(0, 476, 700, 24));
    EXPECT_EQ(HeaderPictureOf(frame)->geometry(), QRect(0, 0, 700, 160));
    EXPECT_EQ(LogViewOf(frame)->geometry(), QRect(0, 160, 700, 316));
    // Expected left edges at a width of 700. The right-hand buttons stand 32 apart, at 562, 594,
    // 626 and 658, the last of them 42 from the right edge. Several share a left edge, as only x
    // is compared. playerListButton is there as the one that stays at the left.
    const std::pair<const char*, int> lefts[] = {
        {"optionsButton", 594},  {"serverFlagsButton", 626}, {"serverOptionsButton", 658},
        {"folderConfigButton", 658}, {"npcListButton", 562}, {"weaponsButton", 594},
        {"classesButton", 626},  {"localNpcsButton", 658},   {"npcLevelListButton", 658},
        {"playerListButton", 8},
    };
    for (const auto& [name, left] : lefts)
        EXPECT_EQ(ToolButtonOf(frame, name)->x(), left) << name;
    EXPECT_EQ(NpcServerLabelOf(frame)->x(), 330);
}

TEST_F(MainWindowTest, TheToolButtonsAskForTheirWindows) {
    const std::pair<const char*, ToolWindow> buttons[] = {
        {"playerListButton", ToolWindow::PlayerList}, {"accountsListButton", ToolWindow::AccountsList},
        {"toallButton", ToolWindow::Toall},           {"optionsButton", ToolWindow::Options},
        {"npcListButton", ToolWindow::NpcList},       {"classesButton", ToolWindow::Classes},
        {"localNpcsButton", ToolWindow::LocalNpcs},
    };
    QSignalSpy asked(&frame, &MainWindow::toolWindowRequested);
    for (const auto& [name, window] : buttons) {
        SCOPED_TRACE(name);
        asked.clear();
        // The signal is emitted directly instead of clicking with the mouse, so the buttons that
        // are hidden without an NPC session can be tested here as well.
        emit ToolButtonOf(frame, name)->clicked();
        ASSERT_EQ(asked.count(), 1);
        // The spy stores signal arguments as QVariant, so the enum is taken out by its type. The
        // clear at the top of the loop makes the first entry the one of this button.
        EXPECT_EQ(asked.front().front().value<ToolWindow>(), window);
    }
}

TEST_F(MainWindowTest, EveryToolOpensFromTheKeyboardAndItsShortcutIsInTheToolsMenu) {
    const struct {
        const char* button;
        QKeySequence keys;
    } tools[] = {
        {"playerListButton", Qt::CTRL | Qt::Key_1},    {"accountsListButton", Qt::CTRL | Qt::Key_2},
        {"toallButton", Qt::CTRL | Qt::Key_3},         {"fileManagerButton", Qt::CTRL | Qt::Key_4},
        {"optionsButton", Qt::CTRL | Qt::Key_5},       {"serverFlagsButton", Qt::CTRL | Qt::Key_6},
        {"serverOptionsButton", Qt::CTRL | Qt::Key_7}, {"folderConfigButton", Qt::CTRL | Qt::Key_8},
        {"npcListButton", Qt::ALT | Qt::Key_1},        {"weaponsButton", Qt::ALT | Qt::Key_2},
        {"classesButton", Qt::ALT | Qt::Key_3},        {"localNpcsButton", Qt::ALT | Qt::Key_4},
        {"npcLevelListButton", Qt::ALT | Qt::Key_5},
    };
    frame.show();
    // Shortcuts work only in the active window, so the test has to wait for the activation before
    // it presses a key.
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    EXPECT_EQ(QApplication::focusWidget(), CommandLineOf(frame)) << "the window opens on the command line";
    QMenu* menu = frame.findChild<QMenu*>(QStringLiteral("toolsMenu"));
    ASSERT_NE(menu, nullptr);
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.button);
        PaintedToolButton* button = ToolButtonOf(frame, tool.button);
        // The Alt shortcuts belong to the tools that need an NPC session, the Ctrl ones to the
        // tools that do not. The modifier alone therefore tells which buttons must start hidden.
        const bool npcTool = tool.keys[0].keyboardModifiers() & Qt::AltModifier;
        EXPECT_EQ(button->isHidden(), npcTool) << "no NPC session yet";
        QSignalSpy clicked(button, &PaintedToolButton::clicked);
        // The key goes to the command line, which has the focus in normal use. The shortcut must
        // work from there and must not be swallowed by the text field.
        const auto press = [&] {
            QTest::keyClick(CommandLineOf(frame), tool.keys[0].key(), tool.keys[0].keyboardModifiers());
        };
        press();
        EXPECT_EQ(clicked.count(), npcTool ? 0 : 1);
        // The shortcut of a hidden button does nothing. Showing the button by hand stands in for
        // the start of an NPC session, after which the same key must click it once.
        if (npcTool) {
            button->show();
            press();
            EXPECT_EQ(clicked.count(), 1) << "once the NPC server is there";
        }
        EXPECT_TRUE(button->toolTip().contains(tool.keys.toString(QKeySequence::NativeText)));
        const QList<QAction*> items = menu->actions();
        // Looked up after the button was shown, so for the NPC tools too the menu entry has to be
        // visible and carry the same shortcut by now.
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const QAction* item) {
            return item->shortcut() == tool.keys && item->isVisible();
        }));
    }
    QTest::keyClick(CommandLineOf(frame), Qt::Key_F10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }, 2000));
    // An open popup takes keyboard and mouse input for itself, so it is closed before the fixture
    // goes away.
    menu->close();
}

TEST_F(MainWindowTest, EscapeAndTheTitleBarOnlyHideTheWindow) {
    frame.show();
    QTest::keyClick(CommandLineOf(frame), Qt::Key_Escape);
    EXPECT_FALSE(frame.isVisible());
    frame.show();
    // close() returns false because the window refuses the close event and hides itself instead.
    // The empty list of exit codes shows that the program was not asked to end.
    EXPECT_FALSE(frame.close());
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(services.exitCodes.empty());
}

TEST_F(MainWindowTest, TheWindowSeesEscapeAndF8BeforeItsControls) {
    // Keys are sent to the two controls and to the window itself. The log and the command line
    // handle keys of their own, so the window has to see Escape and F8 before they do.
    QSignalSpy serverListAsked(&frame, &MainWindow::serverListRequested);
    const std::pair<const char*, QWidget*> targets[] = {
        {"command line", CommandLineOf(frame)}, {"log", LogViewOf(frame)}, {"window", &frame}};
    for (const auto& [name, target] : targets) {
        SCOPED_TRACE(name);
        serverListAsked.clear();
        // Escape hid the window at the end of the round before, so it is shown again for the next
        // target.
        frame.show();
        QTest::keyClick(target, Qt::Key_F8);
        EXPECT_EQ(serverListAsked.count(), 1);
        EXPECT_TRUE(frame.isVisible());
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(frame.isVisible());
    }
}

TEST_F(MainWindowTest, TheTrayMenuShowsTheWindowOrEndsTheRun) {
    StartSession();
    EXPECT_TRUE(TrayIconOf(frame)->isVisible());
    frame.hide();
    // A double click on the icon and the first menu entry must do the same thing, so the window is
    // hidden before each of them.
    emit TrayIconOf(frame)->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(frame.isVisible());
    frame.hide();
    // The entries are found by position: 0 shows the window, 1 asks for the journal, 2 logs out.
    // Another entry put between them would shift these numbers.
    TrayMenuOf(frame)->actions().at(0)->trigger();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(TrayMenuOf(frame)->actions().at(0)->text(), "Show Admora");
    EXPECT_EQ(TrayMenuOf(frame)->actions().at(1)->text(), "&Journal");
    QSignalSpy journal(&frame, &MainWindow::journalRequested);
    TrayMenuOf(frame)->actions().at(1)->trigger();
    EXPECT_EQ(journal.count(), 1);
    EXPECT_EQ(TrayMenuOf(frame)->actions().at(2)->text(), "Log out");
    TrayMenuOf(frame)->actions().at(2)->trigger();
    EXPECT_FALSE(TrayIconOf(frame)->isVisible());
    // The fake notes the exit code and lets the test go on. The comparison with a whole list also
    // checks that the exit was asked for once only.
    EXPECT_EQ(services.exitCodes, std::vector<int>{0});
}

TEST_F(MainWindowTest, ABlockThatDoesNotInflateIsReportedAndTheSessionGoesOn) {
    StartSession();
    // The length 2 is given because the first byte is zero and would end a C string at once. The
    // two bytes announce a block of 5, and "junk!" is exactly 5 bytes long, so the framing is
    // right and only the decompression fails.
    game.SendRaw(std::string("\x00\x05", 2) + "junk!");
    ASSERT_TRUE(WaitFor([&] { return !services.boxes.empty(); }));
    EXPECT_EQ(services.boxes.front().text, "Decompression error!");
    // A good line after the bad block shows that the reader is still in step with the stream and
    // that the connection was kept.
    game.Send({{FROM_GAME_LOG_LINE, "still here"}});
    ASSERT_TRUE(WaitFor([&] { return LogViewOf(frame)->toPlainText() == "still here"; }));
    EXPECT_TRUE(session.hasGameConnection());
    EXPECT_EQ(services.boxes.size(), 1u);
}

TEST_F(MainWindowTest, AnOpenedSessionShowsTheWindowInPlaceOfTheLoginDialog) {
    StartSession();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(startFrame->isVisible());
    EXPECT_TRUE(TrayIconOf(frame)->isVisible());
    // The fake server has announced no player yet, so the count starts from 0.
    EXPECT_TRUE(TrayIconOf(frame)->toolTip() == "Quarv: 0 player(s)");
    EXPECT_EQ(ServerLabelOf(frame)->text(), "Server: Sandbox");
}

TEST_F(MainWindowTest, CommandLineSendsTrimmedLinesAndWalksItsHistory) {
    StartSession();
    CommandLineOf(frame)->setFocus();
    QTest::keyClicks(CommandLineOf(frame), "  /restart  ");
    QTest::keyClick(CommandLineOf(frame), Qt::Key_Return);
    // Spaces alone send nothing, but the line is emptied and still goes into the history, as the
    // first Up below shows.
    QTest::keyClicks(CommandLineOf(frame), "   ");
    QTest::keyClick(CommandLineOf(frame), Qt::Key_Return);
    EXPECT_TRUE(CommandLineOf(frame)->text().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return game.Find(TO_GAME_CHAT_LINE) != nullptr; }));
    // That nothing is sent cannot be waited for, so a wrongly sent second line gets 300 ms to
    // arrive before the lines are counted.
    QTest::qWait(300);
    int chatLines = 0;
    for (const ReceivedLine& line : game.received)
        chatLines += line.id == TO_GAME_CHAT_LINE ? 1 : 0;
    EXPECT_EQ(chatLines, 1) << "spaces alone send nothing";
    EXPECT_EQ(game.Find(TO_GAME_CHAT_LINE)->payload, "/restart");

    // Unsent text must survive a walk through the history. Two steps up pass the blank line and
    // then "  /restart  ", kept as typed although it was sent trimmed; two steps down bring the
    // draft back.
    QTest::keyClicks(CommandLineOf(frame), "draft");
    QTest::keyClick(CommandLineOf(frame), Qt::Key_Up);
    EXPECT_EQ(CommandLineOf(frame)->text(), "   ");
    QTest::keyClick(CommandLineOf(frame), Qt::Key_Up);
    EXPECT_EQ(CommandLineOf(frame)->text(), "  /restart  ");
    EXPECT_EQ(CommandLineOf(frame)->cursorPosition(), CommandLineOf(frame)->text().size());
    QTest::keyClick(CommandLineOf(frame), Qt::Key_Down);
    QTest::keyClick(CommandLineOf(frame), Qt::Key_Down);
    EXPECT_EQ(CommandLineOf(frame)->text(), "draft");
}

TEST_F(MainWindowTest, ServerTextsGoToTheLogAndTheDisconnectBox) {
    StartSession();
    // The section sign splits a text into lines, so the admin message gives two and the log ends
    // with three. The unknown id 57 is skipped, and the farewell is kept for the box and does not
    // go to the log.
    game.Send({{FROM_GAME_LOG_LINE, "Server: hello"},
               {FROM_GAME_ADMIN_MESSAGE, std::string("first") + kSectionSign + "second"},
               {57, "ignored"},
               {FROM_GAME_DISCONNECT_MESSAGE, "Server is restarting."}});
    ASSERT_TRUE(WaitFor([&] { return LogViewOf(frame)->document()->blockCount() == 3; }));
    EXPECT_EQ(LogViewOf(frame)->toPlainText(), "Server: hello\nAdmin Msg: first\nsecond");

    game.HangUp();
    ASSERT_TRUE(WaitFor([&] { return !services.boxes.empty(); }));
    EXPECT_EQ(services.boxes.front().title, "Quarv Admora");
    EXPECT_EQ(services.boxes.front().text, "Server is restarting.");
    EXPECT_EQ(services.boxes.front().icon, BoxIcon::Error);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_FALSE(session.hasGameConnection());
    EXPECT_FALSE(TrayIconOf(frame)->isVisible());
    EXPECT_TRUE(startFrame->isVisible());

    // A new session starts without the old text. One that ends before the server said a
    // word was never logged in: it is not tried again.
    FakeServerPeer second;
    // The same session object is opened again on another server, so leftovers of the first run,
    // such as its farewell, would show up in the second box.
    OpenSession(session, settings, "127.0.0.1", second.port());
    ASSERT_TRUE(WaitFor([&] { return second.Find(TO_GAME_LOGIN) != nullptr; }));
    second.HangUp();
    ASSERT_TRUE(WaitFor([&] { return services.boxes.size() == 2; }));
    EXPECT_EQ(services.boxes.back().text, "You have been disconnected!");
    EXPECT_FALSE(session.reconnecting());
}

struct SessionEnd {
    // Used as the name of the test instance, where googletest allows only letters, digits and
    // underscores.
    const char* name;
    // Sent before the server hangs up; nothing for a lost connection.
    std::vector<std::pair<int, std::string>> farewell;
    // A lost session keeps its window, and the tray icon to bring it back, for the reconnect.
    bool reconnects;
};

class MainWindowSessionEnd : public MainWindowTest, public ::testing::WithParamInterface<SessionEnd> {};

TEST_P(MainWindowSessionEnd, TheWindowAndTheTrayStayOnlyForAReconnect) {
    // This window lives in the test rather than in the fixture, so it has to be put into the
    // context and connected to the session by hand.
    ServerListWindow serverList(settings, services, [this] { return session.hasGameConnection(); });
    context.serverListWindow = &serverList;
    QObject::connect(&session, &GameSession::sessionClosed, &serverList, &QWidget::hide);
    StartSession();
    // Puts a player into the list, so that the zero counts further down show a list that was
    // emptied. The session has also heard from the server by this, without which a lost connection
    // would not be tried again.
    game.Send({{FROM_GAME_ADD_PLAYER, EncodeNum2(3) + EncodeStr1("alice") + " " + EncodeStr1("Alice")}});
    ASSERT_TRUE(WaitFor([&] { return session.players().Count() == 1; }));
    // Handed straight to the session, so there is NPC data to drop without a second fake server.
    session.HandleNpcMessage(FROM_NPC_SET_NPC, EncodeNum3(1000));
    serverList.show();

    if (!GetParam().farewell.empty())
        game.Send(GetParam().farewell);
    game.HangUp();
    ASSERT_TRUE(WaitFor([&] { return !session.hasGameConnection(); }));
    // Nothing is hidden while a lost session waits to come back.
    EXPECT_EQ(serverList.isVisible(), GetParam().reconnects);
    EXPECT_EQ(PlayerCountLabelOf(frame)->text(), "Players: 0");
    EXPECT_EQ(TrayIconOf(frame)->toolTip(), "Quarv: 0 player(s)");
    EXPECT_EQ(session.reconnecting(), GetParam().reconnects);
    EXPECT_EQ(frame.isVisible(), GetParam().reconnects);
    EXPECT_EQ(TrayIconOf(frame)->isVisible(), GetParam().reconnects);
    // An end announced by the server is told in one box. A lost connection shows none, as the
    // reconnect is already under way.
    EXPECT_EQ(services.boxes.size(), GetParam().reconnects ? 0u : 1u);
    // serverList is destroyed at the end of this test, before the fixture, so the context must not
    // keep pointing at it.
    context.serverListWindow = nullptr;
}

// The second case tells an empty farewell from a missing one: the message itself, not its text,
// marks the end as intended. Only the case with no message at all leads to a reconnect.
INSTANTIATE_TEST_SUITE_P(
    Ends, MainWindowSessionEnd,
    ::testing::Values(SessionEnd{"TheServerSaysWhy", {{FROM_GAME_DISCONNECT_MESSAGE, "Bye."}}, false},
                      SessionEnd{"AnEmptyFarewellIsTheServersWordToo", {{FROM_GAME_DISCONNECT_MESSAGE, ""}}, false},
                      SessionEnd{"TheConnectionIsLost", {}, true}),
    [](const ::testing::TestParamInfo<SessionEnd>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TheBarCountsDownToTheNextAttemptAndTheLogSaysWhatHappened) {
    StartSession();
    game.Send({{FROM_GAME_LOG_LINE, "Server: hello"}});
    // The server must have said something before it hangs up. A session that ends before that
    // counts as not logged in and is not tried again.
    ASSERT_TRUE(WaitFor([&] { return LogViewOf(frame)->document()->blockCount() == 1; }));
    // Forgets the first login, so that the search for the own attributes further down can only
    // find those of the new attempt.
    game.received.clear();
    game.HangUp();
    ASSERT_TRUE(WaitFor([&] { return session.reconnecting(); }));
    EXPECT_TRUE(ReconnectBarOf(frame)->isVisible());
    EXPECT_EQ(ReconnectLabelOf(frame)->text(), "Connection lost, reconnecting in 2 s (attempt 1)");
    EXPECT_TRUE(LogViewOf(frame)->toPlainText().endsWith("Connection lost; reconnecting in 2 s"));
    // The delay is 2000 ms. After 1500 of them 500 are left, and the bar shows 1 s, so the rest is
    // rounded up. The further 500 below make the attempt due.
    services.fakeClock.now += 1500;
    ASSERT_TRUE(WaitFor([&] {
        return ReconnectLabelOf(frame)->text() == "Connection lost, reconnecting in 1 s (attempt 1)";
    }));

    // The port still listens: the attempt comes to the same fake server.
    services.fakeClock.now += 500;
    ASSERT_TRUE(WaitFor([&] { return game.Find(TO_GAME_SET_OWN_ATTRIBUTES) != nullptr; }));
    // Until the server answers, the bar says it is trying.
    EXPECT_EQ(ReconnectLabelOf(frame)->text(), "Connection lost, reconnecting ...");
    // An attempt is already running, so there is nothing for the button to start.
    EXPECT_FALSE(ReconnectButtonOf(frame, "reconnectNowButton")->isEnabled());
    game.Send({{FROM_GAME_LOG_LINE, "Server: hello again"}});
    // The connection alone does not end the reconnect; the first message from the server does.
    // Only then does the bar go and the log report the success.
    ASSERT_TRUE(WaitFor([&] { return !session.reconnecting(); }));
    EXPECT_FALSE(ReconnectBarOf(frame)->isVisible());
    EXPECT_TRUE(LogViewOf(frame)->toPlainText().contains("Connected again to Sandbox"));
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(MainWindowTest, TheNpcButtonsShowWhileAnNpcSessionIsOpenAndTheCommandLineReachesIt) {
    StartSession();
    FakeServerPeer npc;
    // One id for both messages: the location that follows is matched to the NPC server by the
    // player id it arrived with.
    const std::string serverId = EncodeNum2(7);
    const std::string location = ToCommaList({"127.0.0.1", npc.port()});
    EXPECT_FALSE(ToolButtonOf(frame, "npcListButton")->isVisible());
    game.Send({{FROM_GAME_ADD_PLAYER, EncodeNum2(3) + EncodeStr1("alice") + " " + EncodeStr1("Alice")},
               {FROM_GAME_ADD_PLAYER, serverId + EncodeStr1("npcserver") + " " + EncodeStr1("NPC (Server)")},
               {FROM_GAME_PLAYER_LOCATION, serverId + location}});
    ASSERT_TRUE(WaitFor([&] { return ToolButtonOf(frame, "npcListButton")->isVisible(); }));
    EXPECT_EQ(NpcServerLabelOf(frame)->text(), "Connected to NPC-Server");
    // The NPC server arrives as a player and is counted like one: alice and npcserver make 2.
    EXPECT_EQ(PlayerCountLabelOf(frame)->text(), "Players: 2");
    EXPECT_EQ(TrayIconOf(frame)->toolTip(), "Quarv: 2 player(s)");

    CommandLineOf(frame)->setText("hello both");
    QTest::keyClick(CommandLineOf(frame), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return npc.Find(TO_NPC_CHAT_LINE) != nullptr; }));
    EXPECT_EQ(npc.Find(TO_NPC_CHAT_LINE)->payload, "hello both");

    // Losing the NPC server takes back its buttons and its label without a box.
    npc.HangUp();
    ASSERT_TRUE(WaitFor([&] { return !session.hasNpcConnection(); }));
    EXPECT_FALSE(ToolButtonOf(frame, "npcListButton")->isVisible());
    EXPECT_TRUE(NpcServerLabelOf(frame)->text().isEmpty());
    EXPECT_TRUE(services.boxes.empty());
}

// A game server that names an NPC server whose name never resolves: the session goes on
// meanwhile, the location messages that follow start no lookup of their own, and the
// failed lookup says so in the log. A later answer for the name opens the NPC session.
TEST_F(MainWindowTest, AnNpcServerNameThatDoesNotResolveFreezesNothing) {
    ScriptedResolver resolver;
    // Set before the session opens, and the first host it sees is still npc.example: the numeric
    // address of the game server does not pass through it.
    session.setNameResolver(&resolver);
    StartSession();
    const std::string serverId = EncodeNum2(7);
    game.Send({{FROM_GAME_ADD_PLAYER, serverId + EncodeStr1("npcserver") + " " + EncodeStr1("NPC (Server)")},
               {FROM_GAME_PLAYER_LOCATION, serverId + ToCommaList({"npc.example", "14900"})}});
    ASSERT_TRUE(WaitFor([&] { return resolver.hosts.size() == 1; }));
    EXPECT_EQ(resolver.hosts.front(), "npc.example:14900");
    // Names the same server again while the first lookup is still open. The log line sent after it
    // shows that the message has been handled by the time the lookups are counted, so a count of 1
    // means that it started none.
    game.Send({{FROM_GAME_PLAYER_LOCATION, serverId + ToCommaList({"npc.example", "14900"})},
               {FROM_GAME_LOG_LINE, "Server: still here"}});
    ASSERT_TRUE(WaitFor([&] { return LogViewOf(frame)->toPlainText().contains("still here"); }));
    EXPECT_EQ(resolver.hosts.size(), 1u);
    // An open lookup already counts as an NPC connection, which is how a repeated location can be
    // told from a new one.
    EXPECT_TRUE(session.hasNpcConnection());

    // An outcome without an address but with a text is a failed lookup. It must clear the pending
    // NPC connection, or the location sent later could not start a new one.
    resolver.lookups.front()->Finish(LookupOutcome{{}, "Name or service not known"});
    ASSERT_TRUE(WaitFor([&] { return !session.hasNpcConnection(); }));
    EXPECT_TRUE(LogViewOf(frame)->toPlainText().contains(
        "The name npc.example could not be looked up (Name or service not known)."))
        << LogViewOf(frame)->toPlainText().toStdString();
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_TRUE(session.hasGameConnection());

    FakeServerPeer npc;
    game.Send({{FROM_GAME_PLAYER_LOCATION, serverId + ToCommaList({"npc.example", npc.port()})}});
    ASSERT_TRUE(WaitFor([&] { return resolver.hosts.size() == 2; }));
    // Answers the second lookup with the real port of the fake NPC server. The login arriving
    // there shows that the earlier failure left nothing behind that blocks a new try.
    resolver.lookups.back()->Finish(LookupOutcome{NumericAddress("127.0.0.1", npc.port()), {}});
    ASSERT_TRUE(WaitFor([&] { return npc.Find(TO_NPC_LOGIN) != nullptr; }));
}

TEST_F(MainWindowTest, AnUnreachableNpcServerIsNotAskedForAgainAndAgain) {
    StartSession();
    const std::string serverId = EncodeNum2(7);
    game.Send({{FROM_GAME_ADD_PLAYER, serverId + EncodeStr1("npcserver") + " " + EncodeStr1("NPC (Server)")},
               {FROM_GAME_PLAYER_LOCATION, serverId + ToCommaList({"127.0.0.1", ClosedPort()})}});
    // A fixed wait, because the test looks for something that must not happen: a refused
    // connection that asks for the location again would raise the count above 1 in this time.
    QTest::qWait(500);
    EXPECT_FALSE(session.hasNpcConnection());
    EXPECT_EQ(game.Count(TO_GAME_GET_PLAYER_LOCATION), 1) << "only the arrival's own request";
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(MainWindowTest, AnUnreachableGameServerLeadsBackToTheLoginDialog) {
    struct Row {
        const char* what;
        std::string port;
        bool waits;
    };
    SilentListener silent;
    // A refused port, a port that is no number, and a server that never answers.
    const Row rows[] = {
        {"refused", ClosedPort(), false},
        {"bad port", "http", false},
        {"silent", silent.port(), true},
    };
    // Bounds the silent case and sets the scale for the times below: 300 ms is less than a
    // blocking connect would take, and the look at the window after 200 ms falls before the
    // timeout.
    settings.ConnectTimeoutMs = 400;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        services.boxes.clear();
        // The round before ended with the dialog shown. Without hiding it, the last check of this
        // round could pass on that old state.
        startFrame->hide();
        QElapsedTimer elapsed;
        elapsed.start();
        OpenSession(session, settings, "127.0.0.1", row.port);
        EXPECT_LT(elapsed.elapsed(), 300) << "connecting never blocks the window";
        // Where the network answers nothing at once, the window says it is still trying.
        if (row.waits) {
            QTest::qWait(200);
            EXPECT_TRUE(services.boxes.empty());
            EXPECT_TRUE(frame.isVisible());
            EXPECT_EQ(ServerLabelOf(frame)->text(), "Server: Sandbox (connecting ...)");
        }
        // The refused port, the bad port and the timeout end alike, with exactly one warning and
        // the dialog back on the screen.
        ASSERT_TRUE(WaitFor([&] { return services.boxes.size() == 1; }));
        EXPECT_EQ(services.boxes.front().title, "Warning");
        EXPECT_EQ(services.boxes.front().text, "Cannot connect to the server!");
        EXPECT_EQ(services.boxes.front().icon, BoxIcon::Warning);
        EXPECT_FALSE(session.hasGameConnection());
        EXPECT_FALSE(frame.isVisible());
        EXPECT_FALSE(TrayIconOf(frame)->isVisible());
        EXPECT_TRUE(startFrame->isVisible());
    }
}

TEST_F(MainWindowTest, TheRequestButtonsSendThroughTheSessionAndSayWhenItCannot) {
    // Clicked before any session is open, so the request cannot be sent and the user has to be
    // told. The box count stays at 1 after the second click, which does go out.
    QTest::mouseClick(ToolButtonOf(frame, "serverOptionsButton"), Qt::LeftButton);
    ASSERT_EQ(services.boxes.size(), 1u) << "no session yet";
    EXPECT_EQ(services.boxes[0].title, "Warning");
    StartSession();
    QTest::mouseClick(ToolButtonOf(frame, "serverOptionsButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return game.Find(TO_GAME_GET_SERVER_OPTIONS) != nullptr; }));
    EXPECT_EQ(services.boxes.size(), 1u);
}

TEST_F(MainWindowTest, TheLogHoldsItsCapExactlyWhenOneTextBringsSeveralLines) {
    for (int i = 1; i <= 99; ++i)
        Log(qPrintable(QString("line %1").arg(i)));
    session.HandleGameMessage(FROM_GAME_ADMIN_MESSAGE,
                              std::string("a") + kSectionSign + "b" + kSectionSign + "c");
    const QTextDocument* document = LogViewOf(frame)->document();
    EXPECT_EQ(document->blockCount(), 100);
    EXPECT_EQ(document->firstBlock().text(), "line 3");
    EXPECT_EQ(document->lastBlock().text(), "c");
    EXPECT_EQ(document->lastBlock().previous().previous().text(), "Admin Msg: a");
    // With undo on, the document would keep the removed lines for undoing, and the cap would no
    // longer bound the memory of a long session.
    EXPECT_FALSE(document->isUndoRedoEnabled());

    // A poll's worth of lines, cap and heads as for lines one at a time.
    StartSession();
    std::vector<std::pair<int, std::string>> flood;
    // 250 lines in one go, of which the last 100 must stay: 151 to 250. The old lines and the
    // admin text are pushed out with the rest.
    for (int i = 1; i <= 250; ++i)
        flood.emplace_back(FROM_GAME_LOG_LINE, "Server: flood " + std::to_string(i));
    game.Send(flood);
    ASSERT_TRUE(WaitFor([&] { return document->lastBlock().text() == "Server: flood 250"; }));
    EXPECT_EQ(document->blockCount(), 100);
    EXPECT_EQ(document->firstBlock().text(), "Server: flood 151");
    const std::vector<LogRun> runs = Runs(document);
    // 100 lines with two runs each, the bold head and the rest. Fewer would mean that some lines
    // taken in together had lost their head.
    ASSERT_EQ(runs.size(), 200u);
    EXPECT_TRUE(runs.front().bold);
    EXPECT_EQ(runs.front().text, "Server:");
}

TEST_F(MainWindowTest, MarkupFromTheServerShowsAsItIs) {
    // Rich text would take this for an image and a link. It goes in as server name, log line and
    // farewell, and has to come out unchanged in all three places.
    const std::string hostile = "<img src=/dev/zero><a href=\"file:///\">x</a>";
    OpenSession(session, settings, "127.0.0.1", game.port(), hostile);
    ASSERT_TRUE(WaitFor([&] { return game.Find(TO_GAME_SET_OWN_ATTRIBUTES) != nullptr; }));
    // A QLabel guesses the format of its text unless told otherwise, so the plain format has to be
    // set explicitly for the name to show its tags.
    EXPECT_EQ(ServerLabelOf(frame)->textFormat(), Qt::PlainText);
    EXPECT_EQ(ServerLabelOf(frame)->text(), QString::fromStdString("Server: " + hostile));
    session.HandleGameMessage(FROM_GAME_LOG_LINE, hostile);
    EXPECT_EQ(LogViewOf(frame)->toPlainText(), QString::fromStdString(hostile));

    game.Send({{FROM_GAME_DISCONNECT_MESSAGE, hostile}});
    // The farewell has to be in before the hang-up, as the box takes its text from it.
    ASSERT_TRUE(WaitFor([&] { return session.disconnectText() == hostile; }));
    game.HangUp();
    ASSERT_TRUE(WaitFor([&] { return !services.boxes.empty(); }));
    EXPECT_EQ(services.boxes.front().text, QString::fromStdString(hostile));
    // The main window is gone by then: the box is kept above the others.
    EXPECT_EQ(services.onTopBoxes, std::vector<std::size_t>{0});
}

TEST_F(MainWindowTest, WithoutASystemTrayClosingAsksWhetherToLogOut) {
    // Set before the session opens. Without a tray a hidden window could not be brought back, so
    // closing has to mean logging out.
    services.trayAvailable = false;
    StartSession();
    // Answers in the order of asking: Cancel for the Escape key, then OK for the title bar.
    services.okCancelAnswers = {false, true};
    QTest::keyClick(CommandLineOf(frame), Qt::Key_Escape);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Question");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Question);
    EXPECT_TRUE(frame.isVisible()) << "Cancel keeps the window";
    EXPECT_TRUE(services.exitCodes.empty());

    // Returns false even after OK: the window still refuses the close event, and the program ends
    // by the exit code 0 that is asked for.
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(services.exitCodes, std::vector<int>{0});
}

// What Enter sends for a pasted command line: one line as it is, several lines only
// after the question and each as its own chat line, never another request.
struct PastedCommandLine {
    const char* name;
    QString pasted;
    // Handed out one for each question, true for OK. Empty where no question is expected.
    std::deque<bool> answers;
    // The expected text of the question; empty means that Enter must send without asking.
    QString question;
    // The payloads in the order of sending, as bytes in the encoding of the wire and not as UTF-8.
    std::vector<std::string> chatLines;
    // What the command line holds afterwards.
    QString left;
};

class CommandLinePaste : public MainWindowTest, public ::testing::WithParamInterface<PastedCommandLine> {};

TEST_P(CommandLinePaste, EachLineGoesOutAsAChatLine) {
    const PastedCommandLine& row = GetParam();
    StartSession();
    services.okCancelAnswers = row.answers;
    CommandLineOf(frame)->setFocus();
    QGuiApplication::clipboard()->setText(row.pasted);
    QTest::keyClick(CommandLineOf(frame), Qt::Key_V, Qt::ControlModifier);
    // The line breaks must still be in the field after the paste, as they are what Enter splits
    // the text at.
    ASSERT_EQ(CommandLineOf(frame)->text(), row.pasted) << "the paste arrives whole";
    QTest::keyClick(CommandLineOf(frame), Qt::Key_Return);

    if (row.question.isEmpty()) {
        EXPECT_TRUE(services.boxes.empty());
    } else {
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].title, "Question");
        EXPECT_EQ(services.boxes[0].text, row.question);
    }
    EXPECT_EQ(CommandLineOf(frame)->text(), row.left);
    // A line of the test's own marks the end of what Enter sent.
    ASSERT_EQ(session.SendToGame(TO_GAME_GET_SERVER_FLAGS, "end"), SendResult::Queued);
    // Lines arrive in the order they were queued, so once this one is in, everything that Enter
    // sent has come before it. That also makes the empty list of the cancelled case reliable.
    ASSERT_TRUE(WaitFor([&] { return game.Find(TO_GAME_GET_SERVER_FLAGS) != nullptr; }));
    std::vector<std::string> chatLines;
    for (const ReceivedLine& line : game.received) {
        // Leaves out the login's own lines and the end mark. Whatever remains must be a chat line,
        // so a pasted line that turned into another kind of request fails here.
        if (line.id == TO_GAME_LOGIN || line.id == TO_GAME_SET_OWN_ATTRIBUTES ||
            line.id == TO_GAME_GET_SERVER_FLAGS)
            continue;
        EXPECT_EQ(line.id, TO_GAME_CHAT_LINE) << EscapeBytes(line.payload);
        chatLines.push_back(line.payload);
    }
    EXPECT_EQ(chatLines, row.chatLines);
}

// Blank lines and a closing line break do not count: "first\n\n  \nsecond" has four pieces but
// asks about 2 lines. "4 Admin Msg: hello" starts like a message id and must still go out as chat.
// Cancel leaves the pasted text in the field. The euro sign becomes the single byte 0x80 of
// Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLinePaste,
    ::testing::Values(
        PastedCommandLine{"OneLine", "  /restart  ", {}, "", {"/restart"}, ""},
        PastedCommandLine{"TwoLogLinesAfterOk",
                          "Server: restarting\r\n4 Admin Msg: hello\n",
                          {true},
                          "Send 2 lines?",
                          {"Server: restarting", "4 Admin Msg: hello"},
                          ""},
        PastedCommandLine{
            "BlankLinesDoNotCount", "first\n\n  \nsecond", {true}, "Send 2 lines?", {"first", "second"}, ""},
        PastedCommandLine{"CancelSendsNothing", "a\nb\nc", {false}, "Send 3 lines?", {}, "a\nb\nc"},
        PastedCommandLine{"WindowsWestern", QStringLiteral("\u20AC 5"), {}, "", {"\x80 5"}, ""}),
    [](const ::testing::TestParamInfo<PastedCommandLine>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Boxes that behave like modal ones: the event loop, and so the poll, runs on
// while they are open.
class ModalUiServices final : public UiServices {
public:
    // The text is noted before the wait, so the list follows the order in which boxes open, even
    // if a second one opens inside the first. For 400 ms the event loop runs on and other handlers
    // may be called, just as under a real modal box.
    void ShowMessageBox(QWidget*, const QString&, const QString& text, BoxIcon) override {
        texts.push_back(text);
        QTest::qWait(400);
    }
    void ShowMessageBoxOnTop(QWidget* parent, const QString& title, const QString& text,
                             BoxIcon icon) override {
        ShowMessageBox(parent, title, text, icon);
    }
    bool AskOkCancel(QWidget*, const QString&, const QString&) override { return true; }
    UnsentEditsAnswer AskSendDiscardCancel(QWidget*, const QString&, const QString&) override {
        return UnsentEditsAnswer::Cancel;
    }
    bool AskYesNo(QWidget*, const QString&, const QString&) override { return false; }
    int AskChoice(QWidget*, const QString&, const QString&, const QStringList& buttons) override {
        // Picks the last button; with an empty list the result would be -1.
        return static_cast<int>(buttons.size()) - 1;
    }
    QStringList GetOpenFileNames(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override {
        return {};
    }
    bool OpenWithDesktop(const QString&) override { return false; }
    bool SystemTrayAvailable() const override { return true; }
    const Clock& clock() const override { return m_clock; }
    void ExitApplication(int) override {}

    QStringList texts;

private:
    FakeClock m_clock;
};

TEST(MainWindowReentrancy, TheSessionEndsWhileAnNpcHandlerHoldsABoxOpen) {
    QTemporaryDir home;
    ClientSettings settings;
    settings.AccountName = "super";
    ModalUiServices services;
    ProgramParts context{settings, services, home.path() + "/", {}};
    LoginDialog startFrame(settings, services, context.programFolder);
    context.loginDialog = &startFrame;
    // Held by pointers, unlike in the fixture, so the test can choose when the window is
    // destroyed.
    auto session = std::make_unique<GameSession>(1, settings, services.clock(), context.programFolder);
    auto frame = std::make_unique<MainWindow>(*session, settings, services);
    context.gameSession = session.get();
    context.mainWindow = frame.get();
    ConnectSession(context);
    FakeServerPeer game;
    FakeServerPeer npc;
    OpenSession(*session, settings, "127.0.0.1", game.port());
    ASSERT_TRUE(WaitFor([&] { return game.connected(); }));
    const std::string serverId = EncodeNum2(7);
    game.Send({{FROM_GAME_ADD_PLAYER, serverId + EncodeStr1("npcserver") + " " + EncodeStr1("NPC (Server)")},
               {FROM_GAME_PLAYER_LOCATION, serverId + ToCommaList({"127.0.0.1", npc.port()})}});
    ASSERT_TRUE(WaitFor([&] { return npc.Find(TO_NPC_LOGIN) != nullptr; }));

    // The NPC connection's handler opens its box; meanwhile the game server goes.
    npc.SendRaw(std::string("\x00\x05", 2) + "junk!");
    game.HangUp();
    ASSERT_TRUE(WaitFor([&] { return session->reconnecting(); }));
    ASSERT_TRUE(WaitFor([&] { return !session->hasGameConnection() && !session->hasNpcConnection(); }));
    // Longer than the 400 ms of the box, so the interrupted handler has returned and finished its
    // work on a connection that was closed meanwhile.
    QTest::qWait(500);
    EXPECT_EQ(services.texts, (QStringList{"Decompression error!"}));
    // Giving up the reconnect is what ends the session for the user. Its box runs inside the
    // click, so the second text is in the list when mouseClick returns.
    QTest::mouseClick(ReconnectButtonOf(*frame, "cancelReconnectButton"), Qt::LeftButton);
    EXPECT_EQ(services.texts, (QStringList{"Decompression error!", "You have been disconnected!"}));
    EXPECT_TRUE(startFrame.isVisible());
    EXPECT_FALSE(frame->isVisible());
    // The window is destroyed first, while the session, the dialog and the fake servers still
    // exist.
    frame.reset();
}

} // namespace

TEST_F(MainWindowTest, AStampOfTheLocalTimeComesBeforeTheHeadOfEachLogLineWhenAsked) {
    // Built from a local date and time, so the expected 14:07 holds in whatever time zone the test
    // runs.
    services.fakeClock.now = QDateTime(QDate(2026, 12, 22), QTime(14, 7, 3)).toMSecsSinceEpoch();
    Log("Server: plain");
    // Switched between two lines: the setting counts at the moment a line is added, and the line
    // already in the log gets no stamp later.
    settings.TimeStamps = true;
    Log("Server: stamped");
    EXPECT_EQ(LogViewOf(frame)->toPlainText(), "Server: plain\n[14:07] Server: stamped");
    const std::vector<LogRun> runs = Runs(LogViewOf(frame)->document());
    // Two runs for the first line and three for the second: stamp, head and rest. The 8 characters
    // of the stamp stand before the head without making it start too late for its colour.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[2].text, "[14:07] ");
    EXPECT_FALSE(runs[2].bold);
    EXPECT_EQ(runs[3].text, "Server:") << "the head keeps its colour after the stamp";
    EXPECT_TRUE(runs[3].bold);
}

TEST_F(MainWindowTest, SaveLogWritesTheVisibleLinesFromTheMenuAndFromCtrlS) {
    // The byte 0xE9 is é in the encoding of the server's texts. The file is read back as UTF-8
    // below, so saving has to convert it.
    Log("Server: caf\xe9 open");
    Log("second line");
    const QString path = home.path() + "/saved.txt";
    // Reads the file anew at each call and gives an empty text if it cannot be opened, so a save
    // that wrote nothing fails the comparison.
    const auto saved = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    services.saveFileAnswers.push_back(path);
    QTextEdit* log = LogViewOf(frame);
    // Asks for the menu by signal, without a mouse. The call has to return with the menu still
    // open, as the test goes on to trigger the entry itself.
    emit log->customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = log->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QAction* save = menu->findChild<QAction*>("saveLogAction");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "Save log...");
    save->trigger();
    EXPECT_EQ(saved(), QString::fromUtf8("Server: café open\nsecond line\n"));
    // The log may hold private talk, so neither the group nor others may read the file.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0)
        << "a saved log is the owner's only";
    menu->close();

    // A no-break space stays one: the file holds the log as it was shown.
    Log("third\xA0line");
    // Each save dialog uses up one answer. None is left for the Ctrl+S further down, and the fake
    // then acts as if the dialog had been cancelled.
    services.saveFileAnswers.push_back(path);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    // toPlainText turns a no-break space into an ordinary one, so a file written from it would
    // fail this comparison. The second save also replaces the old content instead of adding to it.
    EXPECT_EQ(saved(), QString::fromUtf8("Server: café open\nsecond line\nthird\u00A0line\n"));

    // Cancelled: nothing is written.
    QFile::remove(path);
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(services.boxes.empty());

    // Called with a path directly, so no dialog takes part. The folder does not exist: the result
    // is false, and the user gets one error box.
    EXPECT_FALSE(frame.saveLog(home.path() + "/no/such/folder/log.txt"));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Error");
}
