/*
 * Runs the whole client against a sandbox process with two game servers and checks that two
 * sessions open at once stay apart in titles, folders, notifications, replies, reconnects, kicks
 * and journal rows. The tests start from OpenBoth(), which logs in to "Quarv Sandbox" first and
 * "Quarv Classic" second; that order makes part 0 and tab 0 the first server, and part 1 and tab 1
 * the second. Answers come from another process, so a step that needs one waits with qWaitFor,
 * which keeps the event loop running, before the next step uses the result. Message boxes and the
 * clock are fakes in the shared services, where the tests read them or move them on.
 */
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "app/SessionSet.h"
#include "core/ClientSettings.h"
#include "core/MessageHistory.h"
#include "core/ProgramSettings.h"
#include "core/StartOptions.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "session/GameSession.h"
#include "support/FakeUiServices.h"
#include "support/MainWindowParts.h"
#include "support/SandboxProcess.h"
#include "ui/accounts/CommentsEditor.h"
#include "ui/files/FileBrowserWindow.h"
#include "ui/journal/JournalDetailsDialog.h"
#include "ui/journal/JournalReverter.h"
#include "ui/journal/JournalWindow.h"
#include "ui/login/LoginDialog.h"
#include "ui/login/ServerListWindow.h"
#include "ui/main/DesktopNotifier.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SessionTabs.h"
#include "ui/messages/PrivateMessageWindow.h"
#include "ui/players/PlayerListWindow.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// An upper limit, not a delay: qWaitFor returns as soon as its condition holds, so a long limit
// costs time just when a test fails.
constexpr int kWaitMs = 15000;

// The bot interval is one hour, 3'600'000 ms against waits of 15'000 ms, so a message counted by a
// test is an answer and not a bot's own chatter.
SandboxSettings TwoWorlds() {
    SandboxSettings settings;
    settings.worlds = 2;
    settings.bots = 2;
    // Bots that only answer: nothing arrives that the test did not ask for.
    settings.botIntervalMilliseconds = 3'600'000;
    return settings;
}

// A whole run against a sandbox of two game servers, "Quarv Sandbox" and "Quarv Classic".
class SeveralServers : public testing::Test {
protected:
    // Runs after the members are built, so the sandbox already has a port and an account to hand
    // out. StartProgram gets the settings and the login later, in OpenBoth().
    SeveralServers() {
        settings.ListServerHost = "127.0.0.1";
        settings.ListServerPort = std::to_string(sandbox.listPort());
        login.nickname = "tester";
        login.accountName = sandbox.staffAccount();
        login.password = sandbox.staffPassword();
    }

    // Looked up anew at each call, by order of opening. at() throws when there is no such session,
    // so Second() may be used once the second server is connected and no longer after its tab has
    // closed.
    ProgramParts& First() { return *context.sessionSet->parts().at(0); }
    ProgramParts& Second() { return *context.sessionSet->parts().at(1); }

    // The state alone is not enough: the tests look up bot1 right after login, and the player list
    // may still be on its way when the state changes.
    bool LoggedIn(const ProgramParts& parts) {
        return parts.gameSession->state() == SessionState::LoggedIn &&
               parts.gameSession->FindPlayerByAccount("bot1") != nullptr;
    }

    // Picks a server by name in the server list, as a user would. It returns void because the
    // ASSERT macros leave the function with a plain return.
    void Connect(const char* server) {
        ServerListWindow* list = context.serverListWindow;
        list->showAndFetchServerList();
        // Both conditions count: three rows without the end of the fetch could still change under
        // the selection made below, and the end of a fetch without the rows would leave nothing to
        // select.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return list->serverView()->topLevelItemCount() == 3 && !list->fetching(); }, kWaitMs));
        const QList<QTreeWidgetItem*> rows = list->serverView()->findItems(server, Qt::MatchExactly);
        // front() below needs a row, and a second match would leave open which server gets
        // connected.
        ASSERT_EQ(rows.size(), 1);
        list->serverView()->setCurrentItem(rows.front());
        list->connectSelectedServer();
    }

    // Login dialog, OK, Connect to the first; F8's list, Connect to the second.
    void OpenBoth() {
        StartProgram(context, windows, login);
        context.loginDialog->onOkClicked();
        Connect("Quarv Sandbox");
        // The first login is complete before the second begins, so a failure here belongs to the
        // first server alone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedIn(First()); }, kWaitMs));
        Connect("Quarv Classic");
        // Checked without a wait: the second session must be in the set as soon as connecting
        // returns, though its login is still to come. Second() below relies on it.
        ASSERT_EQ(context.sessionSet->parts().size(), 2u);
        ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedIn(Second()); }, kWaitMs));
    }

    QString TabText(int index) { return context.sessionSet->tabs()->tabs()->tabText(index); }

    // The order of the members matters. The constructor of context takes settings, services and
    // the path of home, so these stand before it. Destruction runs backwards, so the windows go
    // first and the sandbox outlives the client that is connected to it.
    SandboxProcess sandbox{TwoWorlds()};
    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + '/', {}};
    LoginOverrides login;
    ProgramWindows windows;
};

TEST_F(SeveralServers, TwoTabsAMessageOfTheSecondNamesItAndItsReplyGoesThereAlone) {
    // Switched on before either server is opened; the list read back from the program folder then
    // names both in the order of opening.
    settings.ReopenServers = true;
    OpenBoth();
    EXPECT_EQ(LoadOpenServers(home.path() + '/'),
              (std::vector<std::string>{"Quarv Sandbox", "Quarv Classic"}))
        << "for the next start";
    SessionTabs* tabs = context.sessionSet->tabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_TRUE(TabText(0).startsWith("Quarv Sandbox — ")) << TabText(0).toStdString();
    // The player count may follow the login a little later, hence the wait. The number itself is
    // left out of the check: just the server name in front and " players" at the end are fixed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return TabText(1).endsWith(" players"); }, kWaitMs))
        << TabText(1).toStdString();
    EXPECT_TRUE(TabText(1).startsWith("Quarv Classic — "));
    EXPECT_EQ(First().playerListWindow->windowTitle(), "Player statistics — Quarv Sandbox");
    EXPECT_EQ(Second().playerListWindow->windowTitle(), "Player statistics — Quarv Classic");
    // The folder is named after the server with its space written as a percent sign and the
    // three-digit character code: a space is 32, so "Quarv Sandbox" becomes "Quarv%032Sandbox".
    EXPECT_TRUE(First().gameSession->fileBrowser().TempFolder.endsWith("/Quarv%032Sandbox/files/"));
    EXPECT_TRUE(Second().gameSession->fileBrowser().TempFolder.endsWith("/Quarv%032Classic/files/"))
        << "each server downloads apart";
    // Ctrl+Tab and Alt+1 move between them.
    tabs->showSession(*First().mainWindow);
    // With two tabs the steps are easy to follow: Ctrl+Tab goes from the first to the second,
    // Alt+1 back, Alt+2 forward, and Ctrl+Shift+Tab back to the first, which the notification
    // check below needs in front.
    QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentPage(), Second().mainWindow);
    QTest::keyClick(tabs, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(tabs->currentPage(), First().mainWindow);
    QTest::keyClick(tabs, Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(tabs->currentPage(), Second().mainWindow) << "the NPC tools lend Alt and a digit to the tabs";
    QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentPage(), First().mainWindow);

    // The first is shown; a bot of the second answers what we write to it there.
    auto* firstNotifier = First().mainWindow->findChild<DesktopNotifier*>();
    auto* secondNotifier = Second().mainWindow->findChild<DesktopNotifier*>();
    // A null notifier would make the spies below useless, so the test stops here.
    ASSERT_TRUE(firstNotifier && secondNotifier);
    // The spies are set up before anything is sent. The answers to "hello" and "thanks" are then
    // both counted, which the wait for a count of 2 further down depends on.
    QSignalSpy firstShown(firstNotifier, &DesktopNotifier::notificationShown);
    QSignalSpy secondShown(secondNotifier, &DesktopNotifier::notificationShown);
    QSignalSpy firstMessages(First().gameSession, &GameSession::privateMessageReceived);
    QSignalSpy secondMessages(Second().gameSession, &GameSession::privateMessageReceived);
    Player* bot = Second().gameSession->FindPlayerByAccount("bot1");
    ASSERT_NE(bot, nullptr);
    // The payload begins with the number of recipients, here one, and the id of that recipient;
    // the text follows without a separator.
    const std::string recipients = EncodeNum2(1) + bot->EncodeId();
    ASSERT_EQ(Second().gameSession->SendToGame(TO_GAME_PRIVATE_MESSAGE, recipients + "hello"),
              SendResult::Queued);
    // wait() wants an emission that comes after it has started. That holds here because the
    // message was just queued, and the answer can't be read before the event loop runs again.
    ASSERT_TRUE(secondShown.wait(kWaitMs));
    EXPECT_EQ(secondShown.front().at(0).toString(), "Private message from Arden — Quarv Classic");
    EXPECT_EQ(firstShown.count(), 0);

    // Opened in the second's player list, answered with Reply.
    ASSERT_TRUE(Second().playerListWindow->openFirstPendingMessages());
    const QList<PrivateMessageWindow*> opened =
        Second().playerListWindow->findChildren<PrivateMessageWindow*>();
    ASSERT_EQ(opened.size(), 1);
    PrivateMessageWindow* reader = opened.front();
    EXPECT_EQ(reader->windowTitle(), "Read Message — Quarv Classic");
    // The same button does two things: the first click turns the reader into a reply, as the
    // change from "Read Message" to "Send Message" shows, and the click after the text is set
    // sends it.
    reader->sendButton()->click();
    EXPECT_EQ(reader->windowTitle(), "Send Message — Quarv Classic");
    reader->messageEdit()->setPlainText("thanks");
    reader->sendButton()->click();
    // One answer to "hello" and one to "thanks" make two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondMessages.count() == 2; }, kWaitMs))
        << "the bot answers the reply where it was sent";
    // That nothing arrives can't be waited for, so the event loop runs another 300 ms to give a
    // message that went to the wrong session time to show up.
    QTest::qWait(300);
    EXPECT_EQ(firstMessages.count(), 0);
    const QString program = home.path() + '/';
    // Both servers have a bot1, so the account alone doesn't tell the histories apart; the folder
    // of the server does.
    EXPECT_TRUE(QFileInfo::exists(HistoryFilePath(ServerHistoryFolder(program, "Quarv Classic"), "bot1")));
    EXPECT_FALSE(QFileInfo::exists(HistoryFilePath(ServerHistoryFolder(program, "Quarv Sandbox"), "bot1")))
        << "the first server's bot1 is another player";
}

TEST_F(SeveralServers, ADropReconnectsOneTabAloneAndAKickClosesItAlone) {
    OpenBoth();
    SessionTabs* tabs = context.sessionSet->tabs();
    ASSERT_NE(tabs, nullptr);

    // The sandbox counts its servers from 1 while parts() and the tabs count from 0, so 2 is the
    // server of Second() and of tab 1.
    sandbox.DropStaffConnectionsOf(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Second().gameSession->reconnecting(); }, kWaitMs));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return TabText(1).startsWith("Quarv Classic — reconnecting in "); }, kWaitMs))
        << TabText(1).toStdString();
    EXPECT_EQ(First().gameSession->state(), SessionState::LoggedIn);
    EXPECT_TRUE(First().gameSession->hasGameConnection());
    // Moves the fake clock on by three seconds in place of sitting out the countdown in the tab.
    // The login that follows is a real one and still has to be waited for.
    services.fakeClock.now += 3'000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedIn(Second()); }, kWaitMs));
    EXPECT_EQ(tabs->count(), 2);
    // A drop that heals by itself brings up no message box. The list being empty here also proves
    // that the box awaited below comes from the kick.
    EXPECT_TRUE(services.boxes.empty());

    sandbox.KickStaffOf(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.boxes.empty(); }, kWaitMs));
    EXPECT_EQ(services.boxes.front().title, "Quarv Admora — Quarv Classic");
    EXPECT_EQ(services.boxes.front().text, "You have been kicked from Quarv Classic.");
    // The box and the closing of the tab are separate steps, so the tab gets a wait of its own.
    // From here on Second() has no session to return.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tabs->count() == 1; }, kWaitMs));
    EXPECT_EQ(tabs->currentPage(), First().mainWindow);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_FALSE(context.loginDialog->isVisible());
    EXPECT_EQ(First().gameSession->state(), SessionState::LoggedIn);
    EXPECT_EQ(First().playerListWindow->windowTitle(), "Player statistics") << "one server: no name";

    // The last one's kick goes back to the login dialog, as ever.
    sandbox.KickStaffOf(1);
    // The boxes pile up in the list, so a size of 2 means a new one has come, and back() is that
    // one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return services.boxes.size() == 2; }, kWaitMs));
    EXPECT_EQ(services.boxes.back().title, "Quarv Admora");
    EXPECT_TRUE(QTest::qWaitFor([&] { return context.loginDialog->isVisible(); }, kWaitMs));
}

} // namespace

// Both servers write into the one journal, each row under its own server; a row of the
// second goes back to the second, whichever tab is in front.
TEST_F(SeveralServers, EachServersActionsAreJournalledAsItsOwnAndRevertedThere) {
    OpenBoth();
    GameSession& second = *Second().gameSession;
    CommentsEditor* editor = Second().commentsEditor;
    ASSERT_EQ(second.SendToGame(TO_GAME_GET_COMMENTS, "bot1"), SendResult::Queued);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isVisible(); }, kWaitMs));
    // Kept until the end of the test, where the text fetched after the revert must equal it.
    const QString before = editor->commentsView()->toPlainText();
    editor->commentsView()->setPlainText(QStringLiteral("changed on the second server"));
    editor->applyComments();
    ASSERT_EQ(First().gameSession->SendToGame(TO_GAME_TOALL_MESSAGE, "hello from the first"),
              SendResult::Queued);

    JournalWindow* journal = context.journalWindow;
    ASSERT_EQ(Second().journalWindow, journal) << "one journal window for every server";
    journal->show();
    // Finds the first row of a kind, or -1. A revert adds a row of the same kind whose summary
    // starts with "Reverted: ", so the flag keeps the original edit and its revert apart.
    const auto rowOf = [&](JournalKind kind, bool revert = false) -> int {
        for (int row = 0; row < journal->model().rowCount(); ++row)
            if (const auto entry = journal->model().entryAt(row);
                entry && entry->kind == kind && entry->summary.startsWith(QStringLiteral("Reverted: ")) == revert)
                return row;
        return -1;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The rows are read again at each poll, so that entries written since the last look
            // can turn up.
            journal->reload();
            return rowOf(JournalKind::CommentsEdit) >= 0 && rowOf(JournalKind::Toall) >= 0;
        },
        kWaitMs));
    // A copy, which later reloads of the model can't touch. The wait above has made sure that both
    // rows exist, so neither lookup passes -1.
    const JournalEntry comments = *journal->model().entryAt(rowOf(JournalKind::CommentsEdit));
    EXPECT_EQ(comments.gameServer, "Quarv Classic");
    EXPECT_EQ(comments.target, "bot1");
    EXPECT_EQ(journal->model().entryAt(rowOf(JournalKind::Toall))->gameServer, "Quarv Sandbox");

    // The first tab in front; the revert still asks and sends on the second.
    context.sessionSet->tabs()->showSession(*First().mainWindow);
    journal->showDetails(rowOf(JournalKind::CommentsEdit));
    // Checked first because click() on a disabled button does nothing, and the test would then run
    // into the long wait below.
    ASSERT_TRUE(journal->detailsDialog()->revertButton()->isEnabled());
    journal->detailsDialog()->revertButton()->click();
    RevertDialog* asked = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // findChildren also returns hidden dialogs, so the one being shown is picked by its
            // visibility.
            for (RevertDialog* dialog : journal->findChildren<RevertDialog*>())
                if (dialog->isVisible())
                    asked = dialog;
            return asked != nullptr;
        },
        kWaitMs))
        << "the second server answered the question of what the comments are now";
    // The final check needs this too: with the editor closed here, its being visible later means
    // that a new answer has opened it.
    EXPECT_FALSE(editor->isVisible()) << "the question opens no editor";
    asked->okButton()->click();
    // The comments are asked for again after the revert has been journalled, not while it may
    // still be under way.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            journal->reload();
            return rowOf(JournalKind::CommentsEdit, true) >= 0;
        },
        kWaitMs));
    EXPECT_EQ(journal->model().entryAt(rowOf(JournalKind::CommentsEdit, true))->gameServer, "Quarv Classic");
    ASSERT_EQ(second.SendToGame(TO_GAME_GET_COMMENTS, "bot1"), SendResult::Queued);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isVisible(); }, kWaitMs));
    EXPECT_EQ(editor->commentsView()->toPlainText(), before);
}
