/*
 * Exercises the class list window and the dialog that starts a new class or weapon script.
 * Announcements are fed straight into the main window's NPC handler and fill the list; choosing a
 * class there sends a request, which is read at the test's NPC server end and so needs
 * StartSessions first. The dialog sends nothing itself: it hands the trimmed name to the text
 * editor, which is why the editor belongs to the fixture. The windows find one another through the
 * shared context.
 */
#include "admin/NpcListTestSupport.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToNpcIds.h"
#include "support/BytePrinting.h"
#include "support/MainWindowParts.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/classes/ClassesWindow.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/main/PaintedToolButton.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class ClassesTest : public NpcSessionTest {
protected:
    // The windows below are members, so they are built before this body runs: they cannot count on
    // these pointers in their own constructors, only when they are used.
    ClassesTest() {
        context.classesList = &classes;
        context.addClass = &addClass;
        context.flagList = &flagList;
    }

    // Skips the connection and calls the handler directly, so a list can be filled without
    // StartSessions.
    void AddClass(const std::string& name) { frame.HandleNpcMessage(FROM_NPC_ADD_CLASS, name); }

    // Changes the selection but not the view's current index, so the tests show that the window
    // goes by what is selected.
    void SelectRow(int row) {
        classes.ListView1->selectionModel()->select(classes.model().index(row),
                                                    QItemSelectionModel::ClearAndSelect);
    }

    ClassesWindow classes{context};
    AddClassDialog addClass{context};
    TextEditorWindow flagList{context};
};

TEST_F(ClassesTest, TheWindowsAreMadeAsTheirFormsSay) {
    EXPECT_EQ(classes.windowTitle(), "Classes");
    EXPECT_EQ(classes.size(), QSize(489, 414));
    EXPECT_EQ(classes.ListView1->viewMode(), QListView::ListMode);
    EXPECT_TRUE(classes.ListView1->isWrapping());
    EXPECT_EQ(classes.ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(classes.Button1->text(), "&Add");
    EXPECT_EQ(classes.Button2->text(), "&Edit");
    EXPECT_EQ(classes.Button3->text(), "&Close");
    EXPECT_EQ(addClass.windowTitle(), "Add Class");
    EXPECT_EQ(addClass.size(), QSize(412, 158));
    EXPECT_EQ(addClass.Label1->text(), "Name:");
    EXPECT_EQ(addClass.Button1->text(), "&Add");
    EXPECT_EQ(addClass.Button2->text(), "&Cancel");
}

// Six announcements leave four names: the repeated "gate" and "door" are dropped, while "Door"
// stays beside "door", so duplicates are compared with case. The order is checked for arch, door
// and gate; where "Door" stands is left open.
TEST_F(ClassesTest, AnnouncedClassesAreListedOnceInOrderWithoutShowingTheWindow) {
    for (const char* name : {"gate", "door", "gate", "door", "Door", "arch"})
        AddClass(name);
    const std::vector<std::string>& names = classes.model().names();
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "door"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Door"), 1);
    // Gives a name's position, or names.size() when it is not listed.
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
    classes.Button2->click();
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_GET_CLASS).empty()) << "nothing without a selection";

    // Row 1 is "gate". Its request has to come first in the list checked below, before the one for
    // "door".
    SelectRow(1);
    classes.Button2->click();
    classes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&classes));
    QWidget* viewport = classes.ListView1->viewport();
    // The rectangle is asked for only after the window is exposed, when the view has laid out its
    // items.
    const QPoint door = classes.ListView1->visualRect(classes.model().index(0)).center();
    // Moves the selection from "gate" to "door" before the double click.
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
    QWidget* viewport = classes.ListView1->viewport();
    // Near the bottom right corner, far from the single item at the start of the list; the
    // assertion below makes sure no item lies there.
    const QPoint empty(viewport->width() - 5, viewport->height() - 5);
    ASSERT_FALSE(classes.ListView1->indexAt(empty).isValid());
    // Built by hand so that the double click arrives without a press before it; a press on empty
    // space could clear the selection the test depends on.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, empty, viewport->mapToGlobal(empty), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &doubleClick);
    EXPECT_EQ(Received(npc, TO_NPC_GET_CLASS, 1), std::vector<std::string>{"door"});
}

TEST_F(ClassesTest, TheMainWindowsButtonOnlyShowsTheListAndTheEndOfTheNpcSessionEmptiesIt) {
    StartSessions();
    AddClass("door");
    emit ToolButtonOf(frame, "classesButton")->clicked();
    EXPECT_TRUE(classes.isVisible());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_GET_CLASS).empty());
    // Ending the NPC session takes the rows away; the Close button must still work afterwards, as
    // hiding needs no server.
    frame.closeNpcSession();
    EXPECT_EQ(classes.model().rowCount(), 0);
    classes.Button3->click();
    EXPECT_FALSE(classes.isVisible());
}

struct AddCase {
    // Becomes the ending of the test's name, so it must be unique and hold only characters
    // GoogleTest allows there.
    const char* name;
    int kind;
    const char* typed;
    // Empty: the dialog stays open and the editor closed.
    const char* caption;
    EditorMode mode;
};

class AddDialogTest : public ClassesTest, public testing::WithParamInterface<AddCase> {};

TEST_P(AddDialogTest, TheTrimmedNameOpensAnEmptyScriptInTheEditor) {
    const AddCase& c = GetParam();
    // Puts the editor into another mode and hides it again, so that the mode, caption and
    // visibility checked later can only come from the dialog.
    flagList.showText(EditorMode::ServerOptions, nullptr, nullptr, {}, {});
    flagList.hide();
    addClass.showAddDialog(c.kind);
    ASSERT_TRUE(addClass.isVisible());
    addClass.Edit1->setText(QString::fromLatin1(c.typed));
    addClass.Button1->click();
    // The rows "Blank" and "Empty" end here, so their mode is never compared.
    if (*c.caption == '\0') {
        EXPECT_TRUE(addClass.isVisible());
        EXPECT_FALSE(flagList.isVisible());
        return;
    }
    EXPECT_FALSE(addClass.isVisible());
    ASSERT_TRUE(flagList.isVisible());
    EXPECT_EQ(flagList.windowTitle(), QString::fromLatin1(c.caption));
    EXPECT_EQ(flagList.mode(), c.mode);
    EXPECT_EQ(flagList.Editor->toPlainText(), "");
    EXPECT_EQ(flagList.Edit1->text(), "");
    EXPECT_EQ(flagList.npcId(), std::nullopt);
    // Nothing goes to the server before the editor's Send.
    EXPECT_TRUE(npc.received.empty());
}

// "  sword  " becomes "sword" and a leading tab goes the same way. A name of nothing but blanks
// and tabs trims to nothing and is treated like an empty one.
INSTANTIATE_TEST_SUITE_P(
    Names, AddDialogTest,
    testing::Values(AddCase{"Weapon", AddClassDialog::WeaponKind, "  sword  ", "Script from Weapon sword",
                            EditorMode::WeaponScript},
                    AddCase{"Class", AddClassDialog::ClassKind, "\tdoor", "Script from Class door",
                            EditorMode::ClassScript},
                    AddCase{"Blank", AddClassDialog::ClassKind, " \t ", "", EditorMode::ClassScript},
                    AddCase{"Empty", AddClassDialog::WeaponKind, "", "", EditorMode::WeaponScript}),
    [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

// Cancel does not clear the name: "half", typed for a class, is still there when the same dialog
// is shown for a weapon. Only the captions follow the kind.
TEST_F(ClassesTest, TheAddDialogTakesItsCaptionsFromItsKindAndKeepsTheTypedName) {
    classes.Button1->click();
    EXPECT_EQ(addClass.kind(), AddClassDialog::ClassKind);
    EXPECT_EQ(addClass.windowTitle(), "Add Class");
    EXPECT_EQ(addClass.GroupBox1->title(), " Class attributes ");
    addClass.Edit1->setText("half");
    addClass.Button2->click();
    EXPECT_FALSE(addClass.isVisible());
    addClass.showAddDialog(AddClassDialog::WeaponKind);
    EXPECT_EQ(addClass.windowTitle(), "Add Weapon");
    EXPECT_EQ(addClass.GroupBox1->title(), " Weapon attributes ");
    EXPECT_EQ(addClass.Edit1->text(), "half");
    EXPECT_TRUE(flagList.isHidden());
}

} // namespace
