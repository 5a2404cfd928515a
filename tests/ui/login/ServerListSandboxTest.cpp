/*
 * Runs the real windows and a real game session against a sandbox process that plays both the list
 * server and the game server. MakeWindows builds the windows and wires them together, then puts
 * the sandbox's address and staff login into the shared settings. A test changes those settings
 * afterwards if it wants a failure, starts the fetch and waits in the event loop for the outcome.
 * The results are read from the session, the windows' visibility and the recorded boxes.
 */
#include "LoginTestSupport.h"
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "protocol/LoopbackPeer.h"
#include "support/FakeUiServices.h"
#include "support/SandboxProcess.h"
#include "support/SessionOpening.h"
#include "ui/login/LoginDialog.h"
#include "ui/login/ProgressNote.h"
#include "ui/login/ServerListWindow.h"
#include "ui/main/MainWindow.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// An upper limit only: qWaitFor returns as soon as its condition holds.
constexpr int kWaitMs = 10000;

// The windows of a run, against the sandbox's list and game server.
class ServerListWithSandbox : public testing::Test {
protected:
    // The sandbox says which port it listens on, so the address is filled in at run time.
    void UseSandboxLogin() {
        settings.ListServerHost = "127.0.0.1";
        settings.ListServerPort = std::to_string(sandbox.listPort());
        settings.AccountName = sandbox.staffAccount();
        settings.Password = sandbox.staffPassword();
        settings.Nickname = "tester";
    }

    // The order matters: the main window is built on the session, and ConnectSession is given a
    // context that must already hold both. A test that wants other login data has to set it after
    // this call, because the last step overwrites it.
    void MakeWindows(const QString& autoConnect = {}) {
        session = std::make_unique<GameSession>(1, settings, services.clock(), context.programFolder);
        remoteFrame = std::make_unique<MainWindow>(*session, settings, services);
        context.gameSession = session.get();
        context.mainWindow = remoteFrame.get();
        ConnectSession(context);
        startFrame = std::make_unique<LoginDialog>(settings, services, context.programFolder);
        context.loginDialog = startFrame.get();
        MainWindow* mainWindow = remoteFrame.get();
        GameSession* open = session.get();
        // The list asks the session each time whether there is a connection, so its answer follows
        // the session's state during the test.
        serverList = std::make_unique<ServerListWindow>(
            settings, services, [open] { return open->hasGameConnection(); },
            autoConnect.isEmpty() ? QStringList() : QStringList{autoConnect});
        context.serverListWindow = serverList.get();
        note = std::make_unique<ProgressNote>();
        context.progressNote = note.get();
        ShowProgressIn(*serverList, *note);
        // With the session as receiver, Qt drops this connection when the session is destroyed.
        QObject::connect(serverList.get(), &ServerListWindow::closeSessionRequested, open,
                         &GameSession::close);
        QObject::connect(
            serverList.get(), &ServerListWindow::connectRequested, open,
            [this, open](const std::string& name, const std::string& host, const std::string& port) {
                // The signal brings name, host, port, but OpenSession takes the name last. They
                // are all strings, so the compiler would not notice a mix-up.
                OpenSession(*open, settings, host, port, name);
            });
        // These two connections are the way back to the login: the main window goes, the login
        // dialog comes.
        QObject::connect(serverList.get(), &ServerListWindow::loggedOut, mainWindow, &QWidget::hide);
        QObject::connect(serverList.get(), &ServerListWindow::loggedOut, startFrame.get(), &QWidget::show);
        // Whatever the login dialog loaded, this run logs in as the sandbox's staff.
        UseSandboxLogin();
    }

    void TearDown() override {
        // The main window goes first: its teardown still talks to the others.
        remoteFrame.reset();
        // Cleared at once, so that nothing reading the context afterwards finds a destroyed
        // window.
        context.mainWindow = nullptr;
        session.reset();
        context.gameSession = nullptr;
    }

    bool WaitForRows(int count) {
        return QTest::qWaitFor([&] { return serverList->serverView()->topLevelItemCount() == count; },
                               kWaitMs);
    }

    SandboxProcess sandbox;
    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    // Built from the settings, the services and the home folder, so it has to be declared after
    // them.
    ProgramParts context{settings, services, home.path() + '/', {}};
    std::unique_ptr<GameSession> session;
    std::unique_ptr<MainWindow> remoteFrame;
    std::unique_ptr<LoginDialog> startFrame;
    std::unique_ptr<ServerListWindow> serverList;
    std::unique_ptr<ProgressNote> note;
};

TEST_F(ServerListWithSandbox, TheListLeadsToAGameSession) {
    MakeWindows();
    serverList->showAndFetchServerList();
    ASSERT_TRUE(WaitForRows(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !serverList->fetching(); }, kWaitMs));
    EXPECT_TRUE(services.boxes.empty());
    // A click on the Name header sorts by name.
    QTest::mouseClick(serverList->serverView()->header()->viewport(), Qt::LeftButton, {},
                      QPoint(20, serverList->serverView()->header()->height() / 2));
    EXPECT_EQ(Captions(serverList->serverView()),
              (std::vector<std::string>{"Quarv Classic", "Quarv Sandbox", "Quarv Underground"}));
    // Sorted by name, "Quarv Classic" is on top, yet the choice stays on the server selected
    // before the click.
    EXPECT_EQ(serverList->selectedServerName(), "Quarv Sandbox");

    QTest::mouseClick(serverList->findChild<QPushButton*>("connectButton"), Qt::LeftButton);
    // Checked without waiting: the click has opened the connection by the time it returns.
    EXPECT_TRUE(session->hasGameConnection());
    EXPECT_FALSE(serverList->isVisible());
    EXPECT_EQ(session->profile().serverName, "Quarv Sandbox");
    EXPECT_EQ(session->profile().port, std::to_string(sandbox.gamePort()));
    EXPECT_TRUE(services.exitCodes.empty());
}

TEST_F(ServerListWithSandbox, TheCommandLineServerIsConnectedByItself) {
    MakeWindows(QStringLiteral("Quarv Underground"));
    // No row is clicked in this test; the name given to MakeWindows is enough to connect.
    startFrame->hide();
    serverList->showAndFetchServerList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->hasGameConnection(); }, kWaitMs));
    EXPECT_EQ(session->profile().serverName, "Quarv Underground");
    EXPECT_FALSE(serverList->isVisible());
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(ServerListWithSandbox, AWrongPasswordIsTheListServersWordAndBackToTheLogin) {
    MakeWindows();
    // Set after MakeWindows, which would otherwise put the right password back.
    settings.Password = "not the password";
    // Hidden first, so that its being visible at the end comes from the log-out.
    startFrame->hide();
    serverList->showAndFetchServerList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !serverList->fetching(); }, kWaitMs));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Error");
    EXPECT_EQ(services.boxes[0].text, "Account name or password is wrong.");
    EXPECT_FALSE(serverList->isVisible());
    EXPECT_TRUE(startFrame->isVisible());
    EXPECT_TRUE(services.exitCodes.empty());
}

TEST_F(ServerListWithSandbox, DuringASessionALostListServerOrAClosedListEndsNothing) {
    MakeWindows(QStringLiteral("Quarv Classic"));
    serverList->showAndFetchServerList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->hasGameConnection(); }, kWaitMs));

    // F8 in the main window brings the list back; now the list server is gone.
    settings.ListServerPort = UnusedPort();
    serverList->showAndFetchServerList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !serverList->fetching(); }, kWaitMs));
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(serverList->isVisible());
    serverList->close();
    EXPECT_FALSE(serverList->isVisible());

    // A refusal during a session hides the list rather than logging out.
    settings.ListServerPort = std::to_string(sandbox.listPort());
    settings.Password = "not the password";
    serverList->showAndFetchServerList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !serverList->fetching(); }, kWaitMs));
    // One box in all, the one for the refusal: losing the list server earlier in this test did not
    // add any.
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "Account name or password is wrong.");
    EXPECT_FALSE(serverList->isVisible());
    EXPECT_TRUE(session->hasGameConnection());
    EXPECT_TRUE(services.exitCodes.empty());
}

TEST_F(ServerListWithSandbox, LogOutEndsTheSessionAndShowsTheLogin) {
    MakeWindows(QStringLiteral("Quarv Sandbox"));
    startFrame->hide();
    serverList->showAndFetchServerList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->hasGameConnection(); }, kWaitMs));
    // Connecting has hidden the list, so it is brought back before F8 is pressed in it.
    serverList->show();
    QTest::keyClick(serverList->serverView(), Qt::Key_F8);
    // F8 sends closeSessionRequested and loggedOut; the wiring in MakeWindows turns them into a
    // closed session, a hidden main window and a visible login dialog.
    EXPECT_FALSE(session->hasGameConnection());
    EXPECT_FALSE(remoteFrame->isVisible());
    EXPECT_FALSE(serverList->isVisible());
    EXPECT_TRUE(startFrame->isVisible());
}

} // namespace
