/*
 * Runs the program's real windows against a sandbox server process and checks that a text sent
 * from the editor is what the server hands back. Each test logs in first, because that creates the
 * windows the helpers reach through context. It then asks for a text as a user would, edits and
 * sends it, waits for the server's line in the log, and asks again to compare. Answers arrive
 * through the event loop, so each step that depends on one waits with a time limit.
 */
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "core/StartOptions.h"
#include "support/FakeUiServices.h"
#include "support/MainWindowParts.h"
#include "support/SandboxProcess.h"
#include "support/SessionOpening.h"
#include "support/WidgetLookup.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PaintedToolButton.h"
#include "ui/npcs/NpcListWindow.h"

#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <Qsci/qsciscintilla.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Upper limit for a single wait; qWaitFor returns as soon as its condition holds.
constexpr int kWaitMs = 10000;

// Every window of a run, logged in to the sandbox's game and NPC servers.
class TextEditorWithSandbox : public testing::Test {
protected:
    void LogIn() {
        settings.Nickname = "tester";
        settings.AccountName = sandbox.staffAccount();
        settings.Password = sandbox.staffPassword();
        // The windows must exist before the session opens, since the wait below reads a label in
        // the main window.
        CreateWindows(context, windows, {});
        OpenSession(session(), settings, "127.0.0.1", std::to_string(sandbox.gamePort()));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return NpcServerLabelOf(frame())->text() == "Connected to NPC-Server"; }, kWaitMs));
    }

    MainWindow& frame() { return *context.mainWindow; }
    GameSession& session() { return *context.gameSession; }
    TextEditorWindow& editor() { return *context.textEditorWindow; }

    // Hides the editor, lets request() ask again and waits for the answer to open it.
    bool Reopen(EditorMode mode, const std::function<void()>& request) {
        // An editor left open after a send would satisfy the wait at once with its old text, so it
        // is hidden first.
        editor().hide();
        request();
        return QTest::qWaitFor([&] { return editor().isVisible() && editor().mode() == mode; }, kWaitMs);
    }

    bool LogShows(const QString& text) {
        // Searches the whole log, so a line that arrived before the call counts too.
        return QTest::qWaitFor([&] { return LogViewOf(frame())->toPlainText().contains(text); }, kWaitMs);
    }

    // Declared first and so destroyed last: the server process outlives the windows and sessions
    // that talk to it.
    SandboxProcess sandbox;
    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    // Built from settings, services and home, so it has to follow them.
    ProgramParts context{settings, services, home.path() + '/', {}};
    ProgramWindows windows;
};

TEST_F(TextEditorWithSandbox, ServerFlagsComeBackAsSent) {
    LogIn();
    const auto askFlags = [&] { emit ToolButtonOf(frame(), "serverFlagsButton")->clicked(); };
    ASSERT_TRUE(Reopen(EditorMode::ServerFlags, askFlags));
    EXPECT_EQ(editor().windowTitle(), "Server. script flags");
    const QString before = editor().text();
    EXPECT_TRUE(before.contains("server.motd=Welcome to the sandbox\n"));

    // Two names that differ only in case must stay two flags. Both count towards the 6 in the log;
    // merging them would give 5.
    editor().textEdit()->setText(before + "Admora.Test=1\nadmora.test=1\n");
    editor().onSendClicked();
    // Sending server flags closes the editor right away, whereas the NPC script editor below stays
    // open.
    EXPECT_FALSE(editor().isVisible());
    ASSERT_TRUE(LogShows("Server: 6 server flags saved"));

    ASSERT_TRUE(Reopen(EditorMode::ServerFlags, askFlags));
    const QString after = editor().text();
    EXPECT_TRUE(after.contains("Admora.Test=1\nadmora.test=1\n")) << after.toStdString();
    EXPECT_TRUE(after.contains("weather=rain\n"));
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(TextEditorWithSandbox, AnNpcScriptFromTheNpcListComesBackAsSent) {
    LogIn();
    NpcListWindow& npcList = *context.npcListWindow;
    // NPCs arrive some time after the login, so the lookup is repeated until this one is known.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session().FindNpcById(1000) != nullptr; }, kWaitMs));
    const ServerNpc& guard = *session().FindNpcById(1000);
    const int row = npcList.model().RowOf(guard);
    ASSERT_GE(row, 0);
    // Selects the NPC's row afresh and triggers the menu entry by its text, where the ampersand
    // marks the shortcut letter. If no entry matched, nothing would be asked for and Reopen would
    // time out.
    const auto askScript = [&] {
        auto& view = Child<QTreeView>(npcList, "npcView");
        view.clearSelection();
        view.selectionModel()->select(npcList.model().index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        for (QAction* action : Child<QMenu>(npcList, "npcMenu").actions())
            if (action->text() == "&Edit Script")
                action->trigger();
    };
    ASSERT_TRUE(Reopen(EditorMode::NpcScript, askScript));
    EXPECT_EQ(editor().windowTitle(), "Script from NPC Guard");
    EXPECT_EQ(editor().text(), "if (playerenters) {\n  message Hello;\n}\n");

    // Quotes, a comma and an empty line are included to show that they survive the trip to the
    // server and back.
    editor().textEdit()->setText("if (playerenters) {\n  message \"Hello, you\";\n\n}\n");
    editor().onSendClicked();
    EXPECT_TRUE(editor().isVisible());
    ASSERT_TRUE(LogShows("NPC-Server: script of Guard saved"));

    ASSERT_TRUE(Reopen(EditorMode::NpcScript, askScript));
    EXPECT_EQ(editor().text(), "if (playerenters) {\n  message \"Hello, you\";\n\n}\n");
    EXPECT_TRUE(services.boxes.empty());
}

} // namespace
