/*
 * Drives the program's real windows against a server process running in a sandbox, so each action
 * makes the full round trip: a click sends a request, the server answers, and a list or the editor
 * changes. The fixture builds the windows, logs in with the sandbox's staff account and lets a
 * test start once the NPC list button shows. Because answers come later through the event loop,
 * the tests wait on a visible result with a time limit before they read it. Message boxes go to a
 * fake service, which supplies queued answers and records what was asked.
 */
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "core/ServerNpc.h"
#include "core/StartOptions.h"
#include "support/FakeUiServices.h"
#include "support/MainWindowParts.h"
#include "support/SandboxProcess.h"
#include "support/SessionOpening.h"
#include "support/WidgetLookup.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/classes/ClassesWindow.h"
#include "ui/classes/WeaponsWindow.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PaintedToolButton.h"
#include "ui/npcs/AddNpcDialog.h"
#include "ui/npcs/NpcListWindow.h"

#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <gtest/gtest.h>

// Stands outside the unnamed namespace because gtest finds a printer through the namespace of the
// printed type, and QString lives in the global one.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Upper limit of one wait. qWaitFor returns as soon as its condition holds, so only a failing test
// spends the whole time.
constexpr int kWaitMs = 10000;

// The program's windows logged in to the sandbox, with its NPC session up.
class NpcWindowsWithSandbox : public testing::Test {
protected:
    // The windows are created before the session opens, so they are there when the login's answers
    // arrive. The button's visibility is the sign that the NPC session is up; if the wait fails,
    // the fatal assertion makes gtest skip the test body.
    void SetUp() override {
        CreateWindows(context, windows, login);
        settings.Nickname = "tester";
        settings.AccountName = sandbox.staffAccount();
        settings.Password = sandbox.staffPassword();
        OpenSession(session(), settings, "127.0.0.1", std::to_string(sandbox.gamePort()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ToolButtonOf(frame(), "npcListButton")->isVisible(); }, kWaitMs));
    }

    MainWindow& frame() { return *context.mainWindow; }
    GameSession& session() { return *context.gameSession; }
    NpcListWindow& list() { return *context.npcListWindow; }
    TextEditorWindow& editor() { return *context.textEditorWindow; }

    // -1 while the list has no row with that name.
    int RowNamed(const QString& name) {
        const NpcListModel& model = list().model();
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, 0).data().toString() == name)
                return row;
        // Tests use this value as "gone" after a delete, so it must stay distinct from each valid
        // row.
        return -1;
    }

    // Replaces the earlier selection. The row must exist, since -1 from RowNamed would give an
    // invalid index and leave nothing selected.
    void SelectRow(int row) {
        Child<QTreeView>(list(), "npcView").selectionModel()->select(
            list().model().index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Triggers the action without opening the menu. The caption must include its "&"; one that
    // matches no item does nothing, which shows only in the check that follows.
    void TriggerMenuItem(const QString& caption) {
        for (QAction* action : Child<QMenu>(list(), "npcMenu").actions())
            if (action->text() == caption)
                action->trigger();
    }

    // The add dialog and the editor's Send: how a new class or weapon reaches the server.
    void AddScript(int kind, const QString& name, const QString& image, const QString& script) {
        // The editor's fields are filled straight after the dialog's click, without a wait, so
        // that click has to open the editor before it returns.
        context.addClassDialog->showAddDialog(kind);
        Child<QLineEdit>(*context.addClassDialog, "nameEdit").setText(name);
        Child<QPushButton>(*context.addClassDialog, "addButton").click();
        editor().imageEdit()->setText(image);
        editor().textEdit()->setText(script);
        editor().sendButton()->click();
    }

    static bool Lists(const NameListModel& model, const std::string& name) {
        const auto& names = model.names();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // Members are built in this order and destroyed in reverse. The settings, services and folder
    // must come before the context that is built from them, and the sandbox comes first so that
    // its server outlives the windows.
    SandboxProcess sandbox;
    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + '/', {}};
    LoginOverrides login;
    ProgramWindows windows;
};

TEST_F(NpcWindowsWithSandbox, TheServersNpcsAreListedAndAddedEditedAndDeletedThroughTheWindows) {
    emit ToolButtonOf(frame(), "npcListButton")->clicked();
    ASSERT_TRUE(list().isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowNamed("Shopkeeper") >= 0; }, kWaitMs));
    // The table has to show the session's whole NPC collection, with no row missing or doubled.
    EXPECT_EQ(list().model().rowCount(), static_cast<int>(session().npcs().size()));

    SelectRow(RowNamed("Shopkeeper"));
    TriggerMenuItem("&Edit Script");
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor().isVisible(); }, kWaitMs));
    EXPECT_EQ(editor().windowTitle(), "Script from NPC Shopkeeper");
    EXPECT_EQ(editor().npcId(), list().selectedNpc()->NpcId);

    Child<QPushButton>(list(), "addButton").click();
    AddNpcDialog& addNpc = *context.addNpcDialog;
    ASSERT_TRUE(addNpc.isVisible());
    // Read before the add, because the number is needed later to find the new row's NPC and to
    // prove that it is gone.
    const int proposed = Child<QLineEdit>(addNpc, "idEdit").text().toInt();
    EXPECT_EQ(session().FindNpcById(proposed), nullptr);
    Child<QLineEdit>(addNpc, "nameEdit").setText("Lamp Post");
    Child<QLineEdit>(addNpc, "scripterEdit").setText(QString::fromStdString(sandbox.staffAccount()));
    Child<QPushButton>(addNpc, "addButton").click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowNamed("Lamp Post") >= 0; }, kWaitMs));
    EXPECT_EQ(list().model().index(RowNamed("Lamp Post"), 3).data().toString(), QString::number(proposed));
    // No level was typed, so this is the dialog's preset level after its trip through the server.
    EXPECT_EQ(list().model().index(RowNamed("Lamp Post"), 2).data().toString(), "worldu-15.nw");

    SelectRow(RowNamed("Lamp Post"));
    // The answer is queued before the trigger, because the delete question is answered while the
    // menu action runs.
    services.okCancelAnswers = {true};
    TriggerMenuItem("&Delete");
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowNamed("Lamp Post") < 0; }, kWaitMs));
    EXPECT_EQ(session().FindNpcById(proposed), nullptr);
    // Counts the boxes of the whole test, so an unexpected warning in an earlier step fails here
    // too.
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "Do you really want to delete the npc \"Lamp Post\" ?");
}

TEST_F(NpcWindowsWithSandbox, ANewClassIsAnnouncedAndANewWeaponListedAndBothOpenAgainFromTheirLists) {
    // The blanks around the name are deliberate: the class is expected back as "lantern".
    AddScript(AddClassDialog::ClassKind, "  lantern ", {}, "function onCreated() {\n}\n");
    ClassesWindow& classes = *context.classesWindow;
    // The classes window has not been opened yet, so its model must take in the announcement while
    // hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lists(classes.model(), "lantern"); }, kWaitMs));
    // Without this the wait for a visible editor below would pass at once and prove nothing about
    // the edit button.
    editor().hide();
    emit ToolButtonOf(frame(), "classesButton")->clicked();
    ASSERT_TRUE(classes.isVisible());
    const auto& classNames = classes.model().names();
    // The position in names() is used as the model's row. The wait above has shown that the name
    // is there, so find cannot return end().
    const int classRow =
        static_cast<int>(std::find(classNames.begin(), classNames.end(), "lantern") - classNames.begin());
    Child<QListView>(classes, "nameList").selectionModel()->select(classes.model().index(classRow),
                                                QItemSelectionModel::ClearAndSelect);
    Child<QPushButton>(classes, "editButton").click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor().isVisible(); }, kWaitMs));
    EXPECT_EQ(editor().windowTitle(), "Script from Class lantern");
    EXPECT_EQ(editor().text(), "function onCreated() {\n}\n");

    AddScript(AddClassDialog::WeaponKind, "Crossbow", "crossbow.png", "shoot;\n");
    editor().hide();
    WeaponsWindow& weapons = *context.weaponsWindow;
    emit ToolButtonOf(frame(), "weaponsButton")->clicked();
    // Window and content are awaited together, as the click need not have brought either by the
    // time it returns.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return weapons.isVisible() && Lists(weapons.model(), "Crossbow"); }, kWaitMs));
    const auto& weaponNames = weapons.model().names();
    const int weaponRow =
        static_cast<int>(std::find(weaponNames.begin(), weaponNames.end(), "Crossbow") - weaponNames.begin());
    Child<QListView>(weapons, "nameList").selectionModel()->select(weapons.model().index(weaponRow),
                                                QItemSelectionModel::ClearAndSelect);
    Child<QPushButton>(weapons, "editButton").click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor().isVisible(); }, kWaitMs));
    EXPECT_EQ(editor().windowTitle(), "Script from Weapon Crossbow");
    EXPECT_EQ(editor().imageEdit()->text(), "crossbow.png");

    services.okCancelAnswers = {true};
    Child<QPushButton>(weapons, "deleteButton").click();
    // The window is closed and opened again, so the check reads the list as it stands on a new
    // showing after the delete.
    weapons.hide();
    emit ToolButtonOf(frame(), "weaponsButton")->clicked();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return weapons.isVisible() && !Lists(weapons.model(), "Crossbow"); }, kWaitMs));
    // The single box is the delete question; adding and editing raised none.
    EXPECT_EQ(services.boxes.size(), 1u);
}

} // namespace
