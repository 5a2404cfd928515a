#include "app/DemoShots.h"
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "core/StartOptions.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/FakeUiServices.h"
#include "support/MainWindowParts.h"
#include "support/SandboxProcess.h"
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

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

constexpr int kWaitMs = 10000;

SandboxSettings WithBots() {
    SandboxSettings settings;
    settings.bots = 3;
    return settings;
}

// A whole run's windows, made by the program start, against the sandbox.
class SessionWithSandbox : public testing::Test {
protected:
    SessionWithSandbox() {
        settings.ListServerHost = "127.0.0.1";
        settings.ListServerPort = std::to_string(sandbox.listPort());
        login.nickname = "tester";
        login.accountName = sandbox.staffAccount();
        login.password = sandbox.staffPassword();
    }

    MainWindow& frame() { return *context.remoteFrame; }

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
        services.fakeClock.now += 120'000;
        QTest::qWait(600);
        EXPECT_FALSE(frame().reconnecting());
        EXPECT_FALSE(frame().hasGameConnection());
        EXPECT_FALSE(ReconnectBarOf(frame())->isVisible());
    }

    // Login dialog, OK, the list, Connect: the flow of a real run.
    void LogInThroughTheServerList() {
        StartProgram(context, windows, login);
        ASSERT_TRUE(context.startFrame->isVisible());
        context.startFrame->onOkClicked();
        ServerListWindow* list = context.serverList;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return list->serverView()->topLevelItemCount() > 0 && !list->fetching(); }, kWaitMs));
        ASSERT_EQ(list->selectedServerName(), "Quarv Sandbox");
        list->connectSelectedServer();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return NpcServerLabelOf(frame())->text() == "Connected to NPC-Server"; }, kWaitMs));
    }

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
    EXPECT_FALSE(context.startFrame->isVisible());
    EXPECT_FALSE(context.serverList->isVisible());
    EXPECT_EQ(ServerLabelOf(frame())->text(), "Server: Quarv Sandbox");
    EXPECT_TRUE(ToolButtonOf(frame(), "npcListButton")->isVisible());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return LogViewOf(frame())->toPlainText().contains("Server: welcome to the Quarv sandbox, super");
        },
        kWaitMs));
    // At least the NPC server's pseudo player and ourselves; bots come and go.
    EXPECT_GE(frame().players().Count(), 2u);
    EXPECT_EQ(PlayerCountLabelOf(frame())->text(), QString("Players: %1").arg(frame().players().Count()));
    EXPECT_TRUE(services.boxes.empty());

    // Disconnecting ourselves makes the server end the session with its own words.
    Player* self = frame().FindPlayerByAccount(sandbox.staffAccount());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(frame().SendToGame(TO_GAME_DISCONNECT_PLAYER, self->EncodeId()), SendResult::Queued);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.boxes.empty(); }, kWaitMs));
    EXPECT_EQ(services.boxes.front().title, "Quarv Admora");
    EXPECT_EQ(services.boxes.front().text, "You have been disconnected by super.");
    EXPECT_EQ(services.boxes.front().icon, BoxIcon::Error);
    EXPECT_FALSE(frame().isVisible());
    EXPECT_FALSE(frame().hasGameConnection());
    EXPECT_FALSE(frame().hasNpcConnection());
    EXPECT_EQ(frame().players().Count(), 0u);
    EXPECT_FALSE(TrayIconOf(frame())->isVisible());
    EXPECT_TRUE(context.startFrame->isVisible());
    ExpectNoRetry();
    EXPECT_EQ(services.boxes.size(), 1u);
}

TEST_F(SessionWithSandbox, ADroppedConnectionLogsInAgainAndRebuildsTheSession) {
    LogInThroughTheServerList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return WelcomeLines() == 1; }, kWaitMs));

    sandbox.DropStaffConnections();
    ASSERT_TRUE(WaitForReconnectText("Connection lost, reconnecting in 2 s"));
    // The window stays, emptied as at the end of a session; no box, no login dialog.
    EXPECT_TRUE(frame().isVisible());
    EXPECT_TRUE(frame().reconnecting());
    EXPECT_FALSE(context.startFrame->isVisible());
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_FALSE(frame().hasGameConnection());
    EXPECT_FALSE(frame().hasNpcConnection());
    EXPECT_EQ(frame().players().Count(), 0u);
    EXPECT_EQ(PlayerCountLabelOf(frame())->text(), "Players: 0");
    EXPECT_FALSE(ToolButtonOf(frame(), "npcListButton")->isVisible());
    EXPECT_TRUE(TrayIconOf(frame())->isVisible());

    services.fakeClock.now += 1000;
    ASSERT_TRUE(WaitForReconnectText("Connection lost, reconnecting in 1 s"));
    EXPECT_FALSE(frame().hasGameConnection());
    services.fakeClock.now += 1000;
    // The second login brings the players and the NPC session back, as a new session does.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return NpcServerLabelOf(frame())->text() == "Connected to NPC-Server"; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return WelcomeLines() == 2; }, kWaitMs));
    EXPECT_FALSE(frame().reconnecting());
    EXPECT_FALSE(ReconnectBarOf(frame())->isVisible());
    EXPECT_NE(frame().FindPlayerByAccount(sandbox.staffAccount()), nullptr);
    EXPECT_GE(frame().players().Count(), 2u);
    EXPECT_TRUE(ToolButtonOf(frame(), "npcListButton")->isVisible());
    EXPECT_TRUE(services.boxes.empty());

    // A login that went through starts the delays afresh.
    sandbox.DropStaffConnections();
    ASSERT_TRUE(WaitForReconnectText("Connection lost, reconnecting in 2 s"));
}

TEST_F(SessionWithSandbox, ALostServerIsTriedAfterTwoFourAndEightSecondsUntilCancelled) {
    LogInThroughTheServerList();
    sandbox.Stop();
    for (const int seconds : {2, 4, 8}) {
        SCOPED_TRACE(seconds);
        ASSERT_TRUE(WaitForReconnectText(QString("Connection lost, reconnecting in %1 s").arg(seconds)));
        // A millisecond early is still a wait.
        services.fakeClock.now += seconds * 1000 - 1;
        ASSERT_TRUE(WaitForReconnectText("Connection lost, reconnecting in 1 s"));
        services.fakeClock.now += 1;
    }
    ASSERT_TRUE(WaitForReconnectText("Connection lost, reconnecting in 16 s"));
    QTest::mouseClick(ReconnectButtonOf(frame(), "reconnectNowButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForReconnectText("Connection lost, reconnecting in 32 s"));
    EXPECT_TRUE(services.boxes.empty());

    QTest::mouseClick(ReconnectButtonOf(frame(), "cancelReconnectButton"), Qt::LeftButton);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.front().title, "Quarv Admora");
    EXPECT_EQ(services.boxes.front().text, "You have been disconnected!");
    EXPECT_EQ(services.boxes.front().icon, BoxIcon::Error);
    EXPECT_EQ(services.onTopBoxes, std::vector<std::size_t>{0});
    EXPECT_TRUE(context.startFrame->isVisible());
    EXPECT_FALSE(frame().isVisible());
    EXPECT_FALSE(TrayIconOf(frame())->isVisible());
    ExpectNoRetry();
}

TEST_F(SessionWithSandbox, AReconnectTheServerRefusesWithItsWordsIsNotTriedAgain) {
    LogInThroughTheServerList();
    sandbox.DropStaffConnections();
    ASSERT_TRUE(WaitForReconnectText("Connection lost, reconnecting in 2 s"));
    // Say the password was changed meanwhile.
    settings.Password = "not the password any more";
    services.fakeClock.now += 2000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.boxes.empty(); }, kWaitMs));
    EXPECT_EQ(services.boxes.front().text, "Account name or password is wrong.");
    EXPECT_TRUE(context.startFrame->isVisible());
    EXPECT_FALSE(frame().isVisible());
    ExpectNoRetry();
    EXPECT_EQ(services.boxes.size(), 1u);
}

TEST_F(SessionWithSandbox, ARefusedLoginShowsTheServersText) {
    CreateWindows(context, windows, login);
    settings.AccountName = sandbox.staffAccount();
    settings.Password = "not the password";
    frame().connectGameServer("127.0.0.1", std::to_string(sandbox.gamePort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.boxes.empty(); }, kWaitMs));
    EXPECT_EQ(services.boxes.front().text, "Account name or password is wrong.");
    EXPECT_TRUE(context.startFrame->isVisible());
    ExpectNoRetry();
}

TEST_F(SessionWithSandbox, TheScriptedRunPicturesEveryStageAndEnds) {
    QTemporaryDir shots;
    context.autoConnectServer = "Quarv Sandbox";
    StartProgram(context, windows, login);
    new DemoShots(context, shots.path(), context.remoteFrame);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !services.exitCodes.empty(); }, DemoShots::kGiveUpMilliseconds + 2000));
    EXPECT_EQ(services.exitCodes, std::vector<int>{0});
    // The read window of the received message is the player list's own.
    const auto messages = context.playerStats->findChildren<PrivateMessageWindow*>(Qt::FindDirectChildrenOnly);
    const auto read = std::find_if(messages.begin(), messages.end(),
                                   [](const PrivateMessageWindow* editor) { return !editor->isWriting(); });
    ASSERT_NE(read, messages.end());
    const std::pair<const char*, QSize> pictures[] = {
        {"1-login-dialog.png", context.startFrame->size()},
        {"2-server-list.png", context.serverList->size()},
        {"3-main-window.png", QSize(530, 351)},
        {"4-player-list.png", QSize(437, 356)},
        {"5-toall-window.png", context.chatWindow->size()},
        {"6-private-message.png", (*read)->size()},
        {"7-history.png", context.rtfMessage->size()},
        {"8-server-flags.png", context.flagList->size()},
        {"9-file-browser.png", context.fileBrowser->size()},
        {"10-accounts-query.png", context.getAccountsList->size()},
        {"11-accounts-list.png", context.dbAccountsList->size()},
        {"12-npc-list.png", context.npcList->size()},
        {"13-classes-list.png", context.classesList->size()},
        {"14-weapons-list.png", context.weaponsList->size()},
        {"15-options.png", context.optionsFrame->size()},
    };
    for (const auto& [name, size] : pictures) {
        const QImage image(QDir(shots.path()).filePath(name));
        EXPECT_EQ(image.size(), size) << name;
    }
    EXPECT_GE(LogViewOf(frame())->document()->blockCount(), DemoShots::kLogLinesWanted);
}

} // namespace
