/*
 * Covers the list of script classes, the dialog that asks for the name of a new class or weapon,
 * and the editor that the dialog opens. Class names arrive as messages from the NPC server and
 * fill the list; Edit or a double click asks that server for the selected class. Adding runs from
 * the list's button to the dialog and on to an empty script in the editor, through signals
 * connected in the fixture. The scripts themselves are not sent in these tests.
 */
#include "protocol/FromNpcIds.h"
#include "protocol/ToNpcIds.h"
#include "support/BytePrinting.h"
#include "support/MainWindowParts.h"
#include "support/NpcListTestSupport.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/classes/ClassesWindow.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/main/PaintedToolButton.h"
#include "support/RowPrinting.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

using RowPrinting::PrintTo;

// Holds the three windows together, because adding a class passes through all of them.
class ClassesTest : public NpcSessionTest {
protected:
    ClassesTest() {
        context.classesWindow = &classes;
        context.addClassDialog = &addClass;
        context.textEditorWindow = &flagList;
        // As the program start wires them.
        QObject::connect(&classes, &ClassesWindow::addDialogRequested, &addClass, &AddClassDialog::showAddDialog);
        // flagList is the receiver of this connection, so the lambda can't run after it is gone.
        // Members are destroyed in reverse order, which takes flagList away before the dialog that
        // emits the signal.
        QObject::connect(&addClass, &AddClassDialog::newScriptRequested, &flagList,
                         [this](EditorMode mode, const std::string& name) {
                             flagList.showText(mode, nullptr, nullptr, {}, name);
                         });
    }

    QListView& nameList() const { return Child<QListView>(classes, "nameList"); }
    QPushButton& classesButton(const char* name) const { return Child<QPushButton>(classes, name); }
    QPushButton& addClassButton(const char* name) const { return Child<QPushButton>(addClass, name); }
    QLineEdit& nameEdit() const { return Child<QLineEdit>(addClass, "nameEdit"); }
    QGroupBox& attributesGroup() const { return Child<QGroupBox>(addClass, "attributesGroup"); }

    // Gives the name to the session as if the NPC server had announced it, so the list has changed
    // when this returns.
    void AddClass(const std::string& name) { session.HandleNpcMessage(FROM_NPC_ADD_CLASS, name); }

    // Selects through the selection model, so the window needn't be shown. The row counts in the
    // sorted order of the model, not in the order in which the names were added.
    void SelectRow(int row) {
        nameList().selectionModel()->select(classes.model().index(row),
                                                    QItemSelectionModel::ClearAndSelect);
    }

    ClassesWindow classes{session, services};
    AddClassDialog addClass{services};
    TextEditorWindow flagList{session, session, services, session.npcs()};
};

TEST_F(ClassesTest, TheWindowsAreMadeAsTheirFormsSay) {
    EXPECT_EQ(classes.windowTitle(), "Classes");
    EXPECT_EQ(classes.size(), QSize(489, 414));
    EXPECT_EQ(nameList().viewMode(), QListView::ListMode);
    EXPECT_TRUE(nameList().isWrapping());
    EXPECT_EQ(nameList().editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(classesButton("addButton").text(), "&Add");
    EXPECT_EQ(classesButton("editButton").text(), "&Edit");
    EXPECT_EQ(classesButton("closeButton").text(), "&Close");
    EXPECT_EQ(addClass.windowTitle(), "Add Class");
    EXPECT_EQ(addClass.size(), QSize(412, 158));
    EXPECT_EQ(Child<QLabel>(addClass, "nameLabel").text(), "Name:");
    EXPECT_EQ(addClassButton("addButton").text(), "&Add");
    EXPECT_EQ(addClassButton("cancelButton").text(), "&Cancel");
}

TEST_F(ClassesTest, AnnouncedClassesAreListedOnceInOrderWithoutShowingTheWindow) {
    // Six announcements with two repeats leave four names. "Door" is not a repeat of "door", since
    // case makes a different class.
    for (const char* name : {"gate", "door", "gate", "door", "Door", "arch"})
        AddClass(name);
    const std::vector<std::string>& names = classes.model().names();
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "door"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Door"), 1);
    // The position of a name in the list, or the size of the list if it is missing.
    const auto at = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(at("arch"), at("door"));
    EXPECT_LT(at("door"), at("gate"));
    EXPECT_FALSE(classes.isVisible());
}

TEST_F(ClassesTest, EditAndADoubleClickAskForTheSelectedClass) {
    StartSessions();
    AddClass("door");
    AddClass("gate");
    classesButton("editButton").click();
    // This has to wait for a poll, because a wrong request would reach the server only after a
    // moment.
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_GET_CLASS).empty()) << "nothing without a selection";

    // Row 1 is "gate", as "door" sorts before it.
    SelectRow(1);
    classesButton("editButton").click();
    classes.show();
    // The row's rectangle and the mouse events need a window that is on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&classes));
    QWidget* viewport = nameList().viewport();
    const QPoint door = nameList().visualRect(classes.model().index(0)).center();
    // The click moves the selection from "gate" to "door" first, so the following double click
    // asks for "door". The two names in the result therefore tell the button's request from the
    // mouse's.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, door);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, door);
    const std::vector<std::string> sent = Received(npc, TO_NPC_GET_CLASS, 2);
    EXPECT_EQ(sent, (std::vector<std::string>{"gate", "door"}));
}

TEST_F(ClassesTest, ADoubleClickOnEmptySpaceActsOnTheSelectedClass) {
    StartSessions();
    AddClass("door");
    SelectRow(0);
    classes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&classes));
    QWidget* viewport = nameList().viewport();
    // Five pixels in from the lower right corner, well away from the single row at the top left.
    // The assertion after it stops the test if a row should reach that far.
    const QPoint empty(viewport->width() - 5, viewport->height() - 5);
    ASSERT_FALSE(nameList().indexAt(empty).isValid());
    // Only the double click itself is sent, with no press before it that could change the
    // selection.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, empty, viewport->mapToGlobal(empty), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &doubleClick);
    EXPECT_EQ(Received(npc, TO_NPC_GET_CLASS, 1), std::vector<std::string>{"door"});
}

TEST_F(ClassesTest, TheMainWindowsButtonOnlyShowsTheListAndTheEndOfTheNpcSessionEmptiesIt) {
    StartSessions();
    AddClass("door");
    // The signal is emitted directly, so the main window needn't be shown for a real click.
    emit ToolButtonOf(frame, "classesButton")->clicked();
    EXPECT_TRUE(classes.isVisible());
    // Opening the list asks for nothing, although it holds a class. Scripts are requested only for
    // a selected one.
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_GET_CLASS).empty());
    session.closeNpcSession();
    EXPECT_EQ(classes.model().rowCount(), 0);
    classesButton("closeButton").click();
    EXPECT_FALSE(classes.isVisible());
}

// One way of filling in the add dialog and what should come of it. The name becomes part of the
// test's name.
struct AddCase {
    const char* name;
    int kind;
    const char* typed;
    // Empty: the dialog stays open and the editor closed.
    const char* caption;
    EditorMode mode;
};

// Takes the windows and helpers from ClassesTest and adds the row as a parameter.
class AddDialogTest : public ClassesTest, public testing::WithParamInterface<AddCase> {};

TEST_P(AddDialogTest, TheTrimmedNameOpensAnEmptyScriptInTheEditor) {
    const AddCase& c = GetParam();
    // Puts the editor into another mode first and hides it. The checks at the end then show that
    // opening a new script sets mode, caption and text anew instead of relying on a fresh window.
    flagList.showText(EditorMode::ServerOptions, nullptr, nullptr, {}, {});
    flagList.hide();
    addClass.showAddDialog(c.kind);
    ASSERT_TRUE(addClass.isVisible());
    nameEdit().setText(QString::fromLatin1(c.typed));
    addClassButton("addButton").click();
    // A name that is empty after trimming must leave the user in the dialog. The rest of the test
    // is about the editor, so it ends here.
    if (*c.caption == '\0') {
        EXPECT_TRUE(addClass.isVisible());
        EXPECT_FALSE(flagList.isVisible());
        return;
    }
    EXPECT_FALSE(addClass.isVisible());
    ASSERT_TRUE(flagList.isVisible());
    EXPECT_EQ(flagList.windowTitle(), QString::fromLatin1(c.caption));
    EXPECT_EQ(flagList.mode(), c.mode);
    EXPECT_EQ(flagList.text(), "");
    EXPECT_EQ(flagList.imageEdit()->text(), "");
    // A new script belongs to no existing NPC, so the editor must not hold an id.
    EXPECT_EQ(flagList.npcId(), std::nullopt);
    // Nothing goes to the server before the editor's Send.
    EXPECT_TRUE(npc.received.empty());
}

// Blanks at both ends, a tab in front, blanks only and nothing at all. "  sword  " has to reach
// the caption as "sword". The function at the end builds the test names, for which the test
// library accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, AddDialogTest,
    testing::Values(AddCase{"Weapon", AddClassDialog::WeaponKind, "  sword  ", "Script from Weapon sword",
                            EditorMode::WeaponScript},
                    AddCase{"Class", AddClassDialog::ClassKind, "\tdoor", "Script from Class door",
                            EditorMode::ClassScript},
                    AddCase{"Blank", AddClassDialog::ClassKind, " \t ", "", EditorMode::ClassScript},
                    AddCase{"Empty", AddClassDialog::WeaponKind, "", "", EditorMode::WeaponScript}),
    [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

TEST_F(ClassesTest, TheAddDialogTakesItsCaptionsFromItsKindAndKeepsTheTypedName) {
    // Goes through the button of the list to test the connection as well: from there the dialog
    // has to open for a class, not a weapon.
    classesButton("addButton").click();
    EXPECT_EQ(addClass.kind(), AddClassDialog::ClassKind);
    EXPECT_EQ(addClass.windowTitle(), "Add Class");
    EXPECT_EQ(attributesGroup().title(), " Class attributes ");
    nameEdit().setText("half");
    addClassButton("cancelButton").click();
    EXPECT_FALSE(addClass.isVisible());
    addClass.showAddDialog(AddClassDialog::WeaponKind);
    EXPECT_EQ(addClass.windowTitle(), "Add Weapon");
    EXPECT_EQ(attributesGroup().title(), " Weapon attributes ");
    // The name typed before Cancel is still there, even though the dialog was opened again for the
    // other kind.
    EXPECT_EQ(nameEdit().text(), "half");
    EXPECT_TRUE(flagList.isHidden());
}

TEST_F(ClassesTest, EnterInTheAddDialogIsItsAddAndEscapeItsCancel) {
    addClass.showAddDialog(AddClassDialog::ClassKind);
    nameEdit().setText("gate");
    QTest::keyClick(&nameEdit(), Qt::Key_Escape);
    EXPECT_FALSE(addClass.isVisible());
    EXPECT_TRUE(flagList.isHidden());
    addClass.showAddDialog(AddClassDialog::ClassKind);
    // The name is not typed again. Return uses the "gate" that stayed in the field after Escape,
    // which is why the editor's caption can show it.
    QTest::keyClick(&nameEdit(), Qt::Key_Return);
    EXPECT_FALSE(addClass.isVisible());
    ASSERT_TRUE(flagList.isVisible());
    EXPECT_EQ(flagList.windowTitle(), "Script from Class gate");
}

} // namespace
