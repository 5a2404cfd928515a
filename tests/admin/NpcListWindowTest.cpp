/*
 * Drives the NPC list window and its add, level and warp dialogs through their widgets, then
 * checks the rows, message boxes and encoded messages that result. The windows share one context,
 * through which an action in one can open another. Data comes in through SetNpc or
 * frame.HandleNpcMessage and is read back from the list's model, while requests leave through menu
 * items, buttons, keys or the mouse and are looked for at the npc or game side. Tests that expect
 * a message call StartSessions before triggering it. Adding and deleting leave the rows alone
 * until a server report arrives, so requests and row changes are checked apart.
 */
#include "admin/NpcListTestSupport.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/MainWindowParts.h"
#include "ui/main/PaintedToolButton.h"
#include "ui/messages/WarpDialog.h"
#include "ui/npcs/AddNpcDialog.h"
#include "ui/npcs/LocalNpcsDialog.h"
#include "ui/npcs/NpcListWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

class NpcListWindowTest : public NpcSessionTest {
protected:
    // Member initialisers run before this body, so the four windows are constructed while the
    // context does not yet hold these pointers. A window can find the others through the context
    // only after construction.
    NpcListWindowTest() {
        context.npcList = &list;
        context.addNpcFrame = &addNpc;
        context.localNpcs = &localNpcs;
        context.warpFrame = &warp;
    }

    // Walks the model from top to bottom, so the result shows the current row order as well as
    // which NPCs are present.
    std::vector<int> RowIds() const {
        std::vector<int> ids;
        for (int row = 0; row < list.model().rowCount(); ++row)
            ids.push_back(list.model().NpcAt(row)->NpcId);
        return ids;
    }

    // Reads the display text of a cell. The columns run name, type, level, number.
    QString Shown(int row, int column) const { return list.model().index(row, column).data().toString(); }

    // The Select flag adds to what is already selected, so the old selection is cleared first;
    // otherwise an earlier row could remain the first selected one. Selecting this way does not
    // move the view's current index.
    void SelectRow(int row) {
        list.ListView1->clearSelection();
        list.ListView1->selectionModel()->select(list.model().index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Compares the whole caption including the "&" that marks the shortcut letter, so "Delete"
    // finds nothing while "&Delete" does. The result is null when no caption matches.
    QAction* MenuItem(const QString& caption) const {
        for (QAction* action : list.PopupMenu1->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }

    // The point is the middle of the row's first cell in viewport coordinates, which is why the
    // mouse tests send their events to the viewport and not to the view itself.
    QPoint RowCentre(int row) const {
        return list.ListView1->visualRect(list.model().index(row, 0)).center();
    }

    NpcListWindow list{context};
    AddNpcDialog addNpc{context};
    LocalNpcsDialog localNpcs{context};
    WarpDialog warp{context};
};

TEST_F(NpcListWindowTest, TheWindowsAreMadeAsTheirFormsSay) {
    EXPECT_EQ(list.windowTitle(), "NPC List");
    EXPECT_EQ(list.size(), QSize(437, 356));
    const std::vector<int> widths = {135, 80, 125, 65};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(list.ListView1->columnWidth(column), widths[static_cast<std::size_t>(column)]);
    EXPECT_EQ(list.ListView1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list.ListView1->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list.ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list.Button1->text(), "&Add");
    EXPECT_EQ(list.Button2->text(), "&Close");
    QStringList items;
    for (const QAction* action : list.PopupMenu1->actions())
        items.append(action->text());
    EXPECT_EQ(items, QStringList({"&View Attributes", "&Edit Script", "Edit &Flags", "&Reset", "&Warp",
                                  "&Update Level", "&Delete"}));
    EXPECT_EQ(list.PopupMenu1->defaultAction(), MenuItem("&View Attributes"));

    EXPECT_EQ(addNpc.windowTitle(), "Add NPC");
    EXPECT_EQ(addNpc.GroupBox1->title(), " NPC attributes ");
    EXPECT_TRUE(addNpc.ComboBox1->isEditable());
    QStringList types;
    for (int index = 0; index < addNpc.ComboBox1->count(); ++index)
        types.append(addNpc.ComboBox1->itemText(index));
    EXPECT_EQ(types, QStringList({"OBJECT", "ANIMAL", "POLICE", "HORSE", "BOAT", "HOUSEC"}));
    EXPECT_EQ(addNpc.ComboBox1->currentText(), "OBJECT");
    EXPECT_EQ(addNpc.Edit1->text(), "");
    // The defaults in Edit4 and Edit6 matter beyond this test: the add test leaves both untouched
    // and expects them in the message.
    EXPECT_EQ(addNpc.Edit4->text(), "worldu-15.nw");
    EXPECT_EQ(addNpc.Edit5->text(), "30.5");
    EXPECT_EQ(addNpc.Edit6->text(), "30");
    EXPECT_EQ(addNpc.Button1->text(), "&Add");
    EXPECT_EQ(addNpc.Button2->text(), "&Cancel");

    EXPECT_EQ(localNpcs.windowTitle(), "Dump variables");
    EXPECT_EQ(localNpcs.GroupBox1->title(), " Level ");
    EXPECT_EQ(localNpcs.Button1->text(), "&Get NPC attributes");
    EXPECT_EQ(localNpcs.Button2->text(), "&Close");
}

TEST_F(NpcListWindowTest, TheServersReportsMakeChangeAndRemoveRows) {
    // Only the level is given, so the row appears at once with blank name and type cells.
    SetNpc(1001, {}, {}, "start.nw");
    ASSERT_EQ(RowIds(), std::vector<int>{1001});
    EXPECT_EQ(Shown(0, 0), "");
    EXPECT_EQ(Shown(0, 1), "");
    EXPECT_EQ(Shown(0, 2), "start.nw");
    EXPECT_EQ(Shown(0, 3), "1001");

    // Only what the message carries changes; a code other than R, S and T ends it.
    SetNpc(1001, "Guard", "POLICE");
    // After the number come pairs of a code letter and a string. R turns "Guard" into "Chief", X
    // ends the reading, and the T behind it is never reached, so the level stays "start.nw"; the
    // type stays "POLICE" because no S was sent.
    frame.HandleNpcMessage(FROM_NPC_SET_NPC, EncodeNum3(1001) + 'R' + EncodeStr1("Chief") + 'X' +
                                                 EncodeStr1("?") + 'T' + EncodeStr1("never.nw"));
    ASSERT_EQ(RowIds(), std::vector<int>{1001});
    EXPECT_EQ(Shown(0, 0), "Chief");
    EXPECT_EQ(Shown(0, 1), "POLICE");
    EXPECT_EQ(Shown(0, 2), "start.nw");

    SetNpc(1002, "Cat");
    // Removing a number that is not in the list must leave the other rows alone.
    frame.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(4444));
    EXPECT_EQ(RowIds(), (std::vector<int>{1001, 1002}));
    frame.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(1001));
    EXPECT_EQ(RowIds(), std::vector<int>{1002});
    // The NPC has to be gone from the frame's lookup too, not just from the rows.
    EXPECT_EQ(frame.FindNpcById(1001), nullptr);
}

TEST_F(NpcListWindowTest, RowsAreOrderedWhenTheWindowIsShownAfterAChangeAndOnAHeaderClick) {
    SetNpc(10000, "dora");
    SetNpc(1000, "Bert");
    SetNpc(999, "carl");
    SetNpc(99999, "Anna");
    SetNpc(100000, "ed");
    // Until the window is shown the rows stand in the order in which the reports arrived.
    EXPECT_EQ(RowIds(), (std::vector<int>{10000, 1000, 999, 99999, 100000}));
    list.show();
    // Six digits and more compare as text.
    EXPECT_EQ(RowIds(), (std::vector<int>{999, 1000, 10000, 100000, 99999}));

    // A change outside the sort column leaves the order as it is.
    SetNpc(999, "zoe");
    list.hide();
    list.show();
    EXPECT_EQ(RowIds(), (std::vector<int>{999, 1000, 10000, 100000, 99999}));
    // Emitting the header's signal stands in for a click on the name column. The names now sort as
    // Anna, Bert, dora, ed, zoe, which puts 999 last.
    list.ListView1->header()->sectionClicked(0);
    EXPECT_EQ(RowIds(), (std::vector<int>{99999, 1000, 10000, 100000, 999}));

    // One inside it waits for the next showing.
    SetNpc(999, "al");
    // Renaming "zoe" to "al" touches the sort column, yet the row stays last while the window is
    // open.
    EXPECT_EQ(RowIds().back(), 999);
    list.hide();
    list.show();
    // "al" comes before "Anna" only when case is ignored, since a comparison by character code
    // would put the capital first.
    EXPECT_EQ(RowIds(), (std::vector<int>{999, 99999, 1000, 10000, 100000}));
}

TEST_F(NpcListWindowTest, TheSelectionFollowsItsNpcThroughASort) {
    for (int id : {1003, 1001, 1002})
        SetNpc(id, "npc");
    // Row 0 is 1003 here because nothing has sorted the rows yet. The sort moves it to row 2, so a
    // selection kept by row number would end up on 1001.
    SelectRow(0);
    ASSERT_EQ(list.SelectedNpc(), frame.FindNpcById(1003));
    list.SortNpcs();
    EXPECT_EQ(RowIds(), (std::vector<int>{1001, 1002, 1003}));
    EXPECT_EQ(list.SelectedNpc(), frame.FindNpcById(1003));
}

struct RequestCase {
    const char* name;
    const char* item;
    int id;
};

// The base fixture is already a googletest fixture, so just the parameter interface is added;
// testing::TestWithParam would bring in a second testing::Test base.
class NpcRequestTest : public NpcListWindowTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(NpcRequestTest, TheMenuItemSendsTheNumberOfTheFirstSelectedNpc) {
    const RequestCase& c = GetParam();
    StartSessions();
    SetNpc(1000, "Low");
    SetNpc(1500, "High");
    SetNpc(2000, "Higher");
    QAction* item = MenuItem(QString::fromLatin1(c.item));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(ReceivedAfterPoll(npc, c.id).empty()) << "nothing without a selection";

    // Row 2 is selected before row 1, and neither call clears the other. The expected 1500 from
    // row 1 shows that "first" means the topmost selected row, not the one selected earliest.
    list.ListView1->selectionModel()->select(list.model().index(2, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.ListView1->selectionModel()->select(list.model().index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    item->trigger();
    const std::vector<std::string> sent = Received(npc, c.id, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeNum3(1500)));
    // None of these items may open a box; for "&Reset" this means that it acts without asking.
    EXPECT_TRUE(services.boxes.empty());
}

// The name field supplies the test's suffix because googletest accepts only letters, digits and
// underscores there, which rules out captions with "&" and blanks.
INSTANTIATE_TEST_SUITE_P(
    Items, NpcRequestTest,
    testing::Values(RequestCase{"ViewAttributes", "&View Attributes", TO_NPC_GET_NPC_ATTRIBUTES},
                    RequestCase{"EditScript", "&Edit Script", TO_NPC_GET_NPC_SCRIPT},
                    RequestCase{"EditFlags", "Edit &Flags", TO_NPC_GET_NPC_FLAGS},
                    RequestCase{"ResetWithoutAQuestion", "&Reset", TO_NPC_RESET_NPC}),
    [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

TEST_F(NpcListWindowTest, ADoubleClickOnARowSelectsItAndAsksForItsAttributesOneOnEmptySpaceNothing) {
    StartSessions();
    SetNpc(1000, "Guard");
    SetNpc(2097151, "Last");
    list.show();
    // The view needs its final geometry before points are worked out from the viewport height and
    // the row rectangles.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QWidget* viewport = list.ListView1->viewport();
    // A double click is a click and then the second press.
    const QPoint empty(20, viewport->height() - 5);
    // Makes sure that the point, five pixels above the lower edge, really lies below the two rows;
    // otherwise the check for no request would test the wrong thing.
    ASSERT_FALSE(list.ListView1->indexAt(empty).isValid());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, empty);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, empty);
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_GET_NPC_ATTRIBUTES).empty());

    QTest::mouseClick(viewport, Qt::LeftButton, {}, RowCentre(1));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, RowCentre(1));
    EXPECT_EQ(list.SelectedNpc(), frame.FindNpcById(2097151));
    const std::vector<std::string> sent = Received(npc, TO_NPC_GET_NPC_ATTRIBUTES, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeNum3(2097151)));
}

TEST_F(NpcListWindowTest, EnterInTheListAsksForTheAttributesAndEscapeHidesTheWindow) {
    StartSessions();
    SetNpc(1234, "Guard");
    list.show();
    SelectRow(0);
    QTest::keyClick(list.ListView1, Qt::Key_Return);
    const std::vector<std::string> sent = Received(npc, TO_NPC_GET_NPC_ATTRIBUTES, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeNum3(1234)));
    // The key goes to a button and not to the list, so hiding on Escape must work while another
    // control has the key.
    QTest::keyClick(list.Button1, Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    list.show();
    list.Button2->click();
    EXPECT_FALSE(list.isVisible());
}

TEST_F(NpcListWindowTest, TheMenuOpensOnARowOnly) {
    SetNpc(1000, "Guard");
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // The handler is called directly with a viewport position. It has to return while the menu is
    // open, since a menu run modally would hold the test before the visibility check.
    list.ListView1ContextPopup(QPoint(20, list.ListView1->viewport()->height() - 5));
    EXPECT_FALSE(list.PopupMenu1->isVisible());
    list.ListView1ContextPopup(RowCentre(0));
    EXPECT_TRUE(list.PopupMenu1->isVisible());
    // An open popup grabs mouse and keyboard input, so it is closed before the test ends.
    list.PopupMenu1->hide();
}

// One answer to the delete question: ok is the button pressed, and sent is the number of delete
// messages that must follow.
struct DeleteCase {
    const char* name;
    bool ok;
    std::size_t sent;
};

class NpcDeleteTest : public NpcListWindowTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(NpcDeleteTest, DeletingAsksFirstAndTheRowWaitsForTheServer) {
    const DeleteCase& c = GetParam();
    StartSessions();
    SetNpc(1700, "Old \"Tom\"");
    SelectRow(0);
    // The answer must be queued before the trigger, because the question is asked and answered
    // within that call.
    services.okCancelAnswers = {c.ok};
    MenuItem("&Delete")->trigger();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Question");
    // The quotes inside the name appear as they are, without escaping, between the quotes of the
    // sentence.
    EXPECT_EQ(services.boxes[0].text, "Do you really want to delete the npc \"Old \"Tom\"\" ?");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Question);
    const std::vector<std::string> sent =
        c.sent > 0 ? Received(npc, TO_NPC_DELETE_NPC, c.sent) : ReceivedAfterPoll(npc, TO_NPC_DELETE_NPC);
    ASSERT_EQ(sent.size(), c.sent);
    // After Cancel the vector is empty, so there is no first element to look at.
    if (c.ok) {
        EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeNum3(1700)));
    }
    // Even after Ok the row remains; it takes a remove message from the server, as in the test of
    // the reports, to drop it.
    EXPECT_EQ(RowIds(), std::vector<int>{1700});
}

INSTANTIATE_TEST_SUITE_P(Answers, NpcDeleteTest,
                         testing::Values(DeleteCase{"Ok", true, 1}, DeleteCase{"Cancel", false, 0}),
                         [](const testing::TestParamInfo<DeleteCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(NpcListWindowTest, UpdateLevelSendsTheTrimmedLevelToTheGameServerAndNothingForAnEmptyOne) {
    StartSessions();
    // This level is all white space, so trimming leaves nothing to send. The level of 1001 has
    // blanks around it and must arrive as "house1.nw".
    SetNpc(1000, "Nowhere", {}, " \t ");
    SetNpc(1001, "Somewhere", {}, "  house1.nw ");
    SelectRow(0);
    MenuItem("&Update Level")->trigger();
    EXPECT_TRUE(ReceivedAfterPoll(game, TO_GAME_UPDATE_LEVELS).empty());
    SelectRow(1);
    MenuItem("&Update Level")->trigger();
    const std::vector<std::string> sent = Received(game, TO_GAME_UPDATE_LEVELS, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The payload starts with the number 1 and then holds the one level as a length-prefixed
    // string.
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeNum2(1) + EncodeStr1("house1.nw")));
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_GAME_UPDATE_LEVELS).empty());
}

TEST_F(NpcListWindowTest, WarpOpensTheWarpDialogForTheNpc) {
    SetNpc(1000, "Walker");
    // Without a selection there is no NPC to warp, so the dialog must stay closed.
    MenuItem("&Warp")->trigger();
    EXPECT_FALSE(warp.isVisible());
    SelectRow(0);
    MenuItem("&Warp")->trigger();
    EXPECT_TRUE(warp.isVisible());
    EXPECT_EQ(warp.TargetNpc(), frame.FindNpcById(1000));
    EXPECT_EQ(warp.TargetPlayer(), nullptr);
}

TEST_F(NpcListWindowTest, TheAddDialogProposesTheFirstFreeNumberAndSendsTheSevenTextsAsTyped) {
    StartSessions();
    for (int id : {1000, 1001, 1003})
        SetNpc(id, "n");
    list.Button1->click();
    ASSERT_TRUE(addNpc.isVisible());
    // 1000 and 1001 are taken and 1003 is too, so the gap at 1002 is proposed and not the number
    // after the highest.
    EXPECT_EQ(addNpc.Edit2->text(), "1002");

    addNpc.Edit1->setText(" Lamp, \"big\" ");
    addNpc.ComboBox1->setEditText("LAMP");
    addNpc.Edit3->setText("super");
    addNpc.Edit5->setText("x");
    addNpc.Button1->click();
    EXPECT_FALSE(addNpc.isVisible());
    const std::vector<std::string> sent = Received(npc, TO_NPC_ADD_NPC, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The order is name, number, type, Edit3, level, Edit5, Edit6. Nothing is trimmed or checked:
    // the blanks around the name and the "x" in a coordinate field go out unchanged.
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(ToCommaList({" Lamp, \"big\" ", "1002", "LAMP", "super",
                                                             "worldu-15.nw", "x", "30"})));
    // The name contains a comma and quotes, so splitting back into seven parts proves that it was
    // quoted; a bare comma would give eight.
    EXPECT_EQ(FromCommaList(sent[0]).size(), 7u);
    // No row until the server reports the NPC.
    EXPECT_EQ(list.model().rowCount(), 3);

    // Only the number is proposed anew.
    SetNpc(1002, "n");
    // With 1002 now taken, 1000 to 1003 are in use and 1004 is next. It replaces even a number
    // typed by hand, while the other fields keep their contents.
    addNpc.Edit2->setText("typed");
    list.Button1->click();
    EXPECT_EQ(addNpc.Edit2->text(), "1004");
    EXPECT_EQ(addNpc.Edit1->text(), " Lamp, \"big\" ");
    EXPECT_EQ(addNpc.ComboBox1->currentText(), "LAMP");
    EXPECT_EQ(addNpc.Edit5->text(), "x");
    addNpc.Button2->click();
    EXPECT_FALSE(addNpc.isVisible());
    // The single message is still the one from the first Add, so Cancel has sent nothing.
    EXPECT_EQ(ReceivedAfterPoll(npc, TO_NPC_ADD_NPC).size(), 1u);
}

struct LevelCase {
    const char* name;
    const char* typed;
    // Null: nothing is sent.
    const char* sent;
};

class LocalNpcsTest : public NpcListWindowTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(LocalNpcsTest, TheLevelDialogSendsTheLoweredFileNameAndHides) {
    const LevelCase& c = GetParam();
    StartSessions();
    emit ToolButtonOf(frame, "localNpcsButton")->clicked();
    ASSERT_TRUE(localNpcs.isVisible());
    localNpcs.Edit1->setText(QString::fromLatin1(c.typed));
    localNpcs.Button1->click();
    // The dialog hides in every case, including the one where an empty level sends nothing.
    EXPECT_FALSE(localNpcs.isVisible());
    if (c.sent == nullptr) {
        EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_GET_LEVEL_ATTRIBUTES).empty());
        return;
    }
    const std::vector<std::string> sent = Received(npc, TO_NPC_GET_LEVEL_ATTRIBUTES, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(c.sent));
}

INSTANTIATE_TEST_SUITE_P(Levels, LocalNpcsTest,
                         testing::Values(LevelCase{"FolderAndCase", "Levels/MyLevel.NW", "mylevel.nw"},
                                         LevelCase{"BackslashAndBlanks", "a\\b\\ Cave 1.nw ", "cave 1.nw"},
                                         LevelCase{"Empty", "", nullptr}),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(NpcListWindowTest, TheMainWindowsButtonsShowTheListAndTheEndOfTheSessionsEmptiesAndHidesIt) {
    StartSessions();
    emit ToolButtonOf(frame, "npcListButton")->clicked();
    EXPECT_TRUE(list.isVisible());
    SetNpc(1000, "Guard");
    SetNpc(1001, "Cat");
    SelectRow(1);
    // Ending just the NPC session empties the rows and the selection but leaves the window open;
    // ending the main session is what hides it.
    frame.closeNpcSession();
    EXPECT_EQ(list.model().rowCount(), 0);
    EXPECT_EQ(list.SelectedNpc(), nullptr);
    EXPECT_TRUE(list.isVisible());
    frame.closeSession();
    EXPECT_FALSE(list.isVisible());
}

// StartSessions is left out on purpose, so each request ends in a warning instead of a message.
TEST_F(NpcListWindowTest, RequestsWithoutAnNpcSessionSayTheNpcServerIsNotConnected) {
    SetNpc(1000, "Guard");
    SelectRow(0);
    // One answer is enough, as "&Delete" is the only one of these items that asks.
    services.okCancelAnswers = {true};
    for (const char* item : {"&View Attributes", "&Edit Script", "Edit &Flags", "&Reset", "&Delete"})
        MenuItem(item)->trigger();
    // Four warnings, the delete question, and its warning.
    ASSERT_EQ(services.boxes.size(), 6u);
    // Index 4 is skipped because it is the delete question; the connection is reported missing
    // only after that has been answered.
    for (const std::size_t warning : {0u, 1u, 2u, 3u, 5u}) {
        EXPECT_EQ(services.boxes[warning].title, "Warning");
        EXPECT_EQ(services.boxes[warning].text, "The NPC server is not connected.");
    }
    EXPECT_TRUE(npc.received.empty());
}

} // namespace
