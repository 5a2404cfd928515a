/*
 * Runs the client's real windows and session against a sandbox server in a process of its own,
 * from login through lost connections to a scripted tour of the windows. Two clocks are at work:
 * qWaitFor lets the event loop run in real time so that sockets and timers are served, while the
 * reconnect schedule follows the fake clock, which moves only when a test advances it. A test
 * therefore waits for the reconnect bar's text before it moves the clock on. Message boxes and
 * exit codes are recorded by the fake services and checked there.
 */
#include "app/DemoShots.h"
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "core/StartOptions.h"
#include "protocol/AccountRecord.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/FakeUiServices.h"
#include "support/MainWindowParts.h"
#include "support/SandboxProcess.h"
#include "support/SessionOpening.h"
#include "ui/accounts/AccountsListWindow.h"
#include "ui/accounts/AccountsQueryDialog.h"
#include "ui/classes/ClassesWindow.h"
#include "ui/classes/WeaponsWindow.h"
#include "ui/files/FileBrowserWindow.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/login/LoginDialog.h"
#include "ui/login/ServerListWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OptionsDialog.h"
#include "ui/main/PaintedToolButton.h"
#include "ui/messages/HistoryViewer.h"
#include "ui/messages/PrivateMessageWindow.h"
#include "ui/messages/ToallWindow.h"
#include "ui/npcs/NpcListWindow.h"
#include "ui/players/PlayerListWindow.h"

#include <QImage>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// Stands outside the unnamed namespace because GoogleTest finds it through QString's own
// namespace, the global one.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Real milliseconds, and only an upper limit: a wait ends as soon as its condition holds, so the
// full time is spent only on a failure.
constexpr int kWaitMs = 10000;

SandboxSettings WithBots() {
    SandboxSettings settings;
    settings.bots = 3;
    return settings;
}

// A whole run's windows, made by the program start, against the sandbox.
class SessionWithSandbox : public testing::Test {
protected:
    // Runs after all members are built, so the sandbox can already tell its port and its staff
    // account.
    SessionWithSandbox() {
        settings.ListServerHost = "127.0.0.1";
        settings.ListServerPort = std::to_string(sandbox.listPort());
        login.nickname = "tester";
        login.accountName = sandbox.staffAccount();
        login.password = sandbox.staffPassword();
    }

    // Valid only after StartProgram or CreateWindows has filled the context; the same goes for
    // session().
    MainWindow& frame() { return *context.mainWindow; }
    GameSession& session() { return *context.gameSession; }

    // Counts rather than looks for the line, because the log survives a reconnect: 1 after the
    // first login, 2 after the second.
    int WelcomeLines() {
        return LogViewOf(frame())->toPlainText().count("Server: welcome to the Quarv sandbox, super");
    }

    // What the bar says once the poll has seen the loss, or the clock has moved.
    bool WaitForReconnectText(const QString& text) {
        return QTest::qWaitFor(
            [&] { return ReconnectBarOf(frame())->isVisible() && ReconnectLabelOf(frame())->text() == text; },
            kWaitMs);
    }

    // Long after any delay the schedule could give, nothing has tried again.
    void ExpectNoRetry() {
        // Two minutes on the fake clock, well past the longest delay met in these tests, 32
        // seconds.
        services.fakeClock.now += 120'000;
        // Real time for the event loop, in which a retry that had become due would show itself.
        QTest::qWait(600);
        EXPECT_FALSE(session().reconnecting());
        EXPECT_FALSE(session().hasGameConnection());
        EXPECT_FALSE(ReconnectBarOf(frame())->isVisible());
    }

    // Login dialog, OK, the list, Connect: the flow of a real run.
    void LogInThroughTheServerList() {
        // Goes through the dialog and the list as a user does. It ends only when the NPC server is
        // connected too, so a test can use both connections straight away.
        StartProgram(context, windows, login);
        ASSERT_TRUE(context.loginDialog->isVisible());
        context.loginDialog->onOkClicked();
        ServerListWindow* list = context.serverListWindow;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return list->serverView()->topLevelItemCount() > 0 && !list->fetching(); }, kWaitMs));
        // The next line connects to whatever is selected, so the selection is checked first.
        ASSERT_EQ(list->selectedServerName(), "Quarv Sandbox");
        list->connectSelectedServer();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return NpcServerLabelOf(frame())->text() == "Connected to NPC-Server"; }, kWaitMs));
    }

    // Members are built in this order and destroyed in reverse. The context is made from the
    // settings, the services and the folder, so these have to stand above it; windows comes last
    // and is therefore destroyed first, while the rest still exists.
    SandboxProcess sandbox{WithBots()};
    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + '/', {}};
    LoginOverrides login;
    ProgramWindows windows;
};

TEST_F(SessionWithSandbox, FromTheLoginDialogToASessionThatTheServerEnds) {
    LogInThroughTheServerList();
    EXPECT_TRUE(frame().isVisible());
    EXPECT_FALSE(context.loginDialog->isVisible());
    EXPECT_FALSE(context.serverListWindow->isVisible());
    EXPECT_EQ(ServerLabelOf(frame())->text(), "Server: Quarv Sandbox");
    EXPECT_TRUE(ToolButtonOf(frame(), "npcListButton")->isVisible());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return LogViewOf(frame())->toPlainText().contains("Server: welcome to the Quarv sandbox, super");
        },
        kWaitMs));
    // At least the NPC server's pseudo player and ourselves; bots come and go.
    EXPECT_GE(session().players().Count(), 2u);
    // The label and the list are read with no event loop in between, so a bot cannot come or go
    // between the two.
    EXPECT_EQ(PlayerCountLabelOf(frame())->text(), QString("Players: %1").arg(session().players().Count()));
    EXPECT_TRUE(services.boxes.empty());

    // Disconnecting ourselves makes the server end the session with its own words.
    Player* self = session().FindPlayerByAccount(sandbox.staffAccount());
    ASSERT_NE(self, nullptr);
    // Queued only means that the message waits to be sent; the result shows up later as a message
    // box, hence the wait.
    EXPECT_EQ(session().SendToGame(TO_GAME_DISCONNECT_PLAYER, self->EncodeId()), SendResult::Queued);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.boxes.empty(); }, kWaitMs));
    EXPECT_EQ(services.boxes.front().title, "Quarv Admora");
    EXPECT_EQ(services.boxes.front().text, "You have been disconnected by super.");
    EXPECT_EQ(services.boxes.front().icon, BoxIcon::Error);
    EXPECT_FALSE(frame().isVisible());
    EXPECT_FALSE(session().hasGameConnection());
    EXPECT_FALSE(session().hasNpcConnection());
    EXPECT_EQ(session().players().Count(), 0u);
    EXPECT_FALSE(TrayIconOf(frame())->isVisible());
    EXPECT_TRUE(context.loginDialog->isVisible());
    // An end that the server announces with a text is final, unlike a dropped connection. The box
    // count checked after it shows that no second message followed.
    ExpectNoRetry();
    EXPECT_EQ(services.boxes.size(), 1u);
}

TEST_F(SessionWithSandbox, ADroppedConnectionLogsInAgainAndRebuildsTheSession) {
    LogInThroughTheServerList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return WelcomeLines() == 1; }, kWaitMs));

    sandbox.DropStaffConnections();
    // The bar's text marks the moment when the loss has been noticed; only from then on does the
    // fake clock count towards the delay.
    ASSERT_TRUE(WaitForReconnectText("Connection lost, reconnecting in 2 s (attempt 1)"));
    // The window stays, emptied as at the end of a session; no box, no login dialog.
    EXPECT_TRUE(frame().isVisible());
    EXPECT_TRUE(session().reconnecting());
    EXPECT_FALSE(context.loginDialog->isVisible());
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_FALSE(session().hasGameConnection());
    EXPECT_FALSE(session().hasNpcConnection());
    EXPECT_EQ(session().players().Count(), 0u);
    EXPECT_EQ(PlayerCountLabelOf(frame())->text(), "Players: 0");
    EXPECT_FALSE(ToolButtonOf(frame(), "npcListButton")->isVisible());
    EXPECT_TRUE(TrayIconOf(frame())->isVisible());

    // Half of the two seconds: the text has to count down to 1 s without a login being tried.
    services.fakeClock.now += 1000;
    ASSERT_TRUE(WaitForReconnectText("Connection lost, reconnecting in 1 s (attempt 1)"));
    EXPECT_FALSE(session().hasGameConnection());
    services.fakeClock.now += 1000;
    // The second login brings the players and the NPC session back, as a new session does.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return NpcServerLabelOf(frame())->text() == "Connected to NPC-Server"; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return WelcomeLines() == 2; }, kWaitMs));
    EXPECT_FALSE(session().reconnecting());
    EXPECT_FALSE(ReconnectBarOf(frame())->isVisible());
    EXPECT_NE(session().FindPlayerByAccount(sandbox.staffAccount()), nullptr);
    EXPECT_GE(session().players().Count(), 2u);
    EXPECT_TRUE(ToolButtonOf(frame(), "npcListButton")->isVisible());
    EXPECT_TRUE(services.boxes.empty());

    // A login that held for a minute starts the delays afresh; one dropped sooner would
    // count as a failed attempt.
    services.fakeClock.now += 60'000;
    sandbox.DropStaffConnections();
    // Again attempt 1 with 2 s. Had the login counted as failed, this would be attempt 2 with 4 s.
    ASSERT_TRUE(WaitForReconnectText("Connection lost, reconnecting in 2 s (attempt 1)"));
}

TEST_F(SessionWithSandbox, ALostServerIsTriedAfterTwoFourAndEightSecondsUntilCancelled) {
    LogInThroughTheServerList();
    // With the server gone every attempt fails, so the delays can be followed as they double.
    sandbox.Stop();
    int attempt = 0;
    // For the delay of 4 s the clock moves by 3999 ms first. The one millisecond left is rounded
    // up and shown as 1 s, and the last step of 1 ms starts the attempt, whose failure brings up
    // the next delay.
    for (const int seconds : {2, 4, 8}) {
        SCOPED_TRACE(seconds);
        ++attempt;
        ASSERT_TRUE(WaitForReconnectText(
            QString("Connection lost, reconnecting in %1 s (attempt %2)").arg(seconds).arg(attempt)));
        // A millisecond early is still a wait.
        services.fakeClock.now += seconds * 1000 - 1;
        ASSERT_TRUE(
            WaitForReconnectText(QString("Connection lost, reconnecting in 1 s (attempt %1)").arg(attempt)));
        services.fakeClock.now += 1;
    }
    ASSERT_TRUE(WaitForReconnectText("Connection lost, reconnecting in 16 s (attempt 4)"));
    // Skips the 16 s without moving the clock. The attempt counts like any other, so the bar goes
    // on with attempt 5 and 32 s.
    QTest::mouseClick(ReconnectButtonOf(frame(), "reconnectNowButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForReconnectText("Connection lost, reconnecting in 32 s (attempt 5)"));
    EXPECT_TRUE(services.boxes.empty());

    // Giving up ends the session as a final disconnect does: one box, the main window and tray
    // icon gone, and the login dialog back.
    QTest::mouseClick(ReconnectButtonOf(frame(), "cancelReconnectButton"), Qt::LeftButton);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.front().title, "Quarv Admora");
    EXPECT_EQ(services.boxes.front().text, "You have been disconnected!");
    EXPECT_EQ(services.boxes.front().icon, BoxIcon::Error);
    EXPECT_EQ(services.onTopBoxes, std::vector<std::size_t>{0});
    EXPECT_TRUE(context.loginDialog->isVisible());
    EXPECT_FALSE(frame().isVisible());
    EXPECT_FALSE(TrayIconOf(frame())->isVisible());
    ExpectNoRetry();
}

// The connection is dropped as in the tests above, but this time the server answers the new login
// with a refusal. That ends the schedule at its first attempt, since trying the same password
// again could not help.
TEST_F(SessionWithSandbox, AReconnectTheServerRefusesWithItsWordsIsNotTriedAgain) {
    LogInThroughTheServerList();
    // Someone changes the password meanwhile: the session's own copy is the old one.
    std::optional<AccountRecord> staff;
    QObject::connect(&session(), &GameSession::accountReceived, &session(),
                     [&](const AccountRecord& record) { staff = record; });
    ASSERT_EQ(session().SendToGame(TO_GAME_GET_ACCOUNT, sandbox.staffAccount()), SendResult::Queued);
    ASSERT_TRUE(QTest::qWaitFor([&] { return staff.has_value(); }, kWaitMs));
    staff->password = "not the password any more";
    ASSERT_EQ(session().SendToGame(TO_GAME_SET_ACCOUNT, EncodeAccountRecord(*staff)), SendResult::Queued);
    // The server answers in order: once the account comes again, the change is in.
    staff.reset();
    ASSERT_EQ(session().SendToGame(TO_GAME_GET_ACCOUNT, sandbox.staffAccount()), SendResult::Queued);
    ASSERT_TRUE(QTest::qWaitFor([&] { return staff.has_value(); }, kWaitMs));
    sandbox.DropStaffConnections();
    ASSERT_TRUE(WaitForReconnectText("Connection lost, reconnecting in 2 s (attempt 1)"));
    services.fakeClock.now += 2000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.boxes.empty(); }, kWaitMs));
    EXPECT_EQ(services.boxes.front().text, "Account name or password is wrong.");
    EXPECT_TRUE(context.loginDialog->isVisible());
    EXPECT_FALSE(frame().isVisible());
    ExpectNoRetry();
    EXPECT_EQ(services.boxes.size(), 1u);
}

// Opens the session on the game port directly, past the dialog and the server list. A refusal at
// the very first login must not start the reconnect schedule either.
TEST_F(SessionWithSandbox, ARefusedLoginShowsTheServersText) {
    CreateWindows(context, windows, login);
    settings.AccountName = sandbox.staffAccount();
    settings.Password = "not the password";
    OpenSession(session(), settings, "127.0.0.1", std::to_string(sandbox.gamePort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.boxes.empty(); }, kWaitMs));
    EXPECT_EQ(services.boxes.front().text, "Account name or password is wrong.");
    EXPECT_TRUE(context.loginDialog->isVisible());
    ExpectNoRetry();
}

TEST_F(SessionWithSandbox, TheScriptedRunPicturesEveryStageAndEnds) {
    QTemporaryDir shots;
    // Set before the start, so that the run picks its server without a click in the list.
    context.autoConnectServers = {"Quarv Sandbox"};
    StartProgram(context, windows, login);
    new DemoShots(context, shots.path(), context.mainWindow);
    // Waits two seconds longer than the script's own limit, so that a script that gives up still
    // reports its exit code here.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !services.exitCodes.empty(); }, DemoShots::kGiveUpMilliseconds + 2000));
    EXPECT_EQ(services.exitCodes, std::vector<int>{0});
    // The read window of the received message is the player list's own.
    const auto messages =
        context.playerListWindow->findChildren<PrivateMessageWindow*>(Qt::FindDirectChildrenOnly);
    const auto read = std::find_if(messages.begin(), messages.end(),
                                   [](const PrivateMessageWindow* editor) { return !editor->isWriting(); });
    // Has to stop the test when nothing is found, because the table below dereferences read.
    ASSERT_NE(read, messages.end());
    // Most sizes are taken from the windows as the run left them; the main window and the player
    // list are held to fixed numbers.
    const std::pair<const char*, QSize> pictures[] = {
        {"1-login-dialog.png", context.loginDialog->size()},
        {"2-server-list.png", context.serverListWindow->size()},
        {"3-main-window.png", QSize(530, 351)},
        {"4-player-list.png", QSize(437, 356)},
        {"5-toall-window.png", context.toallWindow->size()},
        {"6-private-message.png", (*read)->size()},
        {"7-history.png", context.historyViewer->size()},
        {"8-server-flags.png", context.textEditorWindow->size()},
        {"9-file-browser.png", context.fileBrowserWindow->size()},
        {"10-accounts-query.png", context.accountsQueryDialog->size()},
        {"11-accounts-list.png", context.accountsListWindow->size()},
        {"12-npc-list.png", context.npcListWindow->size()},
        {"13-classes-list.png", context.classesWindow->size()},
        {"14-weapons-list.png", context.weaponsWindow->size()},
        {"15-options.png", context.optionsDialog->size()},
    };
    for (const auto& [name, size] : pictures) {
        // A missing or unreadable picture loads as a null image of size 0 by 0, so the size check
        // catches that as well.
        const QImage image(QDir(shots.path()).filePath(name));
        EXPECT_EQ(image.size(), size) << name;
    }
    // The log holds one text block per line, so the block count is the number of lines.
    EXPECT_GE(LogViewOf(frame())->document()->blockCount(), DemoShots::kLogLinesWanted);
}

} // namespace
