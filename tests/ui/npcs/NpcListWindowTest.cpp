/*
 * Tests the NPC list and the dialogs reached from it without a real server. Server reports are fed
 * straight into the session, which updates the rows, and user actions are checked by the bytes
 * that arrive at the fake NPC and game peers of the base fixture. A test that expects bytes calls
 * StartSessions first; row and layout tests can do without it. Where nothing should be sent, the
 * tests poll and look for an empty result, since there is no message to wait for.
 */
#include "core/GameRequests.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/MainWindowParts.h"
#include "support/NpcListTestSupport.h"
#include "ui/main/PaintedToolButton.h"
#include "ui/messages/WarpDialog.h"
#include "ui/npcs/AddNpcDialog.h"
#include "ui/npcs/LocalNpcsDialog.h"
#include "ui/npcs/NpcListWindow.h"
#include "support/RowPrinting.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

using RowPrinting::PrintTo;

// Makes the windows and joins them by signals, so that a click in the list reaches the dialogs.
// The members are public because the free functions and lambdas of the key test's table reach them
// from outside the class.
class NpcListWindowTest : public NpcSessionTest {
public:
    // The windows are members declared further down, but they are already built when this body
    // runs, so their addresses can go into the context.
    NpcListWindowTest() {
        context.npcListWindow = &list;
        context.addNpcDialog = &addNpc;
        context.localNpcsDialog = &localNpcs;
        context.warpDialog = &warp;
        // As the program start wires them.
        QObject::connect(&list, &NpcListWindow::addNpcRequested, &addNpc, &AddNpcDialog::showAndActivate);
        QObject::connect(&list, &NpcListWindow::warpRequested, &warp, &WarpDialog::openForNpc);
        // The list only emits the level; the request itself goes through the session here. Without
        // this connection, the update test would see no message at the game peer.
        QObject::connect(&list, &NpcListWindow::levelUpdateRequested, &frame,
                         [this](const std::string& level) { static_cast<void>(SendUpdateLevels(session, {level})); });
    }

    QTreeView& view() const { return Child<QTreeView>(list, "npcView"); }
    QMenu& menu() const { return Child<QMenu>(list, "npcMenu"); }
    QPushButton& listButton(const char* name) const { return Child<QPushButton>(list, name); }
    QLineEdit& addNpcField(const char* name) const { return Child<QLineEdit>(addNpc, name); }
    QComboBox& typeCombo() const { return Child<QComboBox>(addNpc, "typeCombo"); }

    // Gives the numbers in row order, so one comparison checks both which NPCs are listed and how
    // they are sorted.
    std::vector<int> RowIds() const {
        std::vector<int> ids;
        for (int row = 0; row < list.model().rowCount(); ++row)
            ids.push_back(list.model().NpcAt(row)->NpcId);
        return ids;
    }

    // Columns are 0 name, 1 type, 2 level and 3 number.
    QString Shown(int row, int column) const { return list.model().index(row, column).data().toString(); }

    // Clears first, so that afterwards this row is the whole selection and selectedNpc cannot come
    // from an older one.
    void SelectRow(int row) {
        view().clearSelection();
        view().selectionModel()->select(list.model().index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Returns null for an unknown caption. Most callers dereference the result at once, so a
    // changed caption crashes the test instead of failing an expectation.
    QAction* MenuItem(const QString& caption) const {
        for (QAction* action : menu().actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }

    // The point is in viewport coordinates, as showMenuAt and the simulated mouse clicks expect.
    // It means something only once the window is shown and laid out.
    QPoint RowCentre(int row) const {
        return view().visualRect(list.model().index(row, 0)).center();
    }

    // These hold on to the session and services of the base class, which is built before them and
    // destroyed after them.
    NpcListWindow list{session, session.npcs(), services};
    AddNpcDialog addNpc{session, session.npcs(), services};
    LocalNpcsDialog localNpcs{session, services};
    WarpDialog warp{services, session, session, session.players(), session.npcs()};
};

TEST_F(NpcListWindowTest, TheWindowsAreMadeAsTheirFormsSay) {
    EXPECT_EQ(list.windowTitle(), "NPC List");
    EXPECT_EQ(list.size(), QSize(437, 356));
    // One width for each column in order; the loop below relies on there being four.
    const std::vector<int> widths = {135, 80, 125, 65};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(view().columnWidth(column), widths[static_cast<std::size_t>(column)]);
    EXPECT_EQ(view().selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(view().selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(view().editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(listButton("addButton").text(), "&Add");
    EXPECT_EQ(listButton("closeButton").text(), "&Close");
    QStringList items;
    for (const QAction* action : menu().actions())
        items.append(action->text());
    // Compares the order as well as the captions, so moving an item in the menu fails here.
    EXPECT_EQ(items, QStringList({"&View Attributes", "&Edit Script", "Edit &Flags", "&Reset", "&Warp",
                                  "&Update Level", "&Delete"}));
    EXPECT_EQ(menu().defaultAction(), MenuItem("&View Attributes"));

    EXPECT_EQ(addNpc.windowTitle(), "Add NPC");
    EXPECT_EQ(Child<QGroupBox>(addNpc, "attributesGroup").title(), " NPC attributes ");
    EXPECT_TRUE(typeCombo().isEditable());
    QStringList types;
    for (int index = 0; index < typeCombo().count(); ++index)
        types.append(typeCombo().itemText(index));
    EXPECT_EQ(types, QStringList({"OBJECT", "ANIMAL", "POLICE", "HORSE", "BOAT", "HOUSEC"}));
    EXPECT_EQ(typeCombo().currentText(), "OBJECT");
    EXPECT_EQ(addNpcField("nameEdit").text(), "");
    EXPECT_EQ(addNpcField("levelEdit").text(), "worldu-15.nw");
    EXPECT_EQ(addNpcField("xEdit").text(), "30.5");
    EXPECT_EQ(addNpcField("yEdit").text(), "30");
    EXPECT_EQ(Child<QPushButton>(addNpc, "addButton").text(), "&Add");
    EXPECT_EQ(Child<QPushButton>(addNpc, "cancelButton").text(), "&Cancel");

    EXPECT_EQ(localNpcs.windowTitle(), "Dump variables");
    EXPECT_EQ(Child<QGroupBox>(localNpcs, "levelGroup").title(), " Level ");
    EXPECT_EQ(Child<QPushButton>(localNpcs, "getAttributesButton").text(), "&Get NPC attributes");
    EXPECT_EQ(Child<QPushButton>(localNpcs, "closeButton").text(), "&Close");
}

TEST_F(NpcListWindowTest, TheServersReportsMakeChangeAndRemoveRows) {
    // A first report with only a level is enough for a row; name and type stay empty until a later
    // report brings them.
    SetNpc(1001, {}, {}, "start.nw");
    ASSERT_EQ(RowIds(), std::vector<int>{1001});
    EXPECT_EQ(Shown(0, 0), "");
    EXPECT_EQ(Shown(0, 1), "");
    EXPECT_EQ(Shown(0, 2), "start.nw");
    EXPECT_EQ(Shown(0, 3), "1001");

    // Only what the message carries changes; a code other than R, S and T ends it.
    SetNpc(1001, "Guard", "POLICE");
    // Built by hand to hold an unknown code in the middle. R sets the name to "Chief", X stops the
    // reading, and so the T after it with "never.nw" is not applied and the level stays
    // "start.nw".
    session.HandleNpcMessage(FROM_NPC_SET_NPC, EncodeNum3(1001) + 'R' + EncodeStr1("Chief") + 'X' +
                                                   EncodeStr1("?") + 'T' + EncodeStr1("never.nw"));
    ASSERT_EQ(RowIds(), std::vector<int>{1001});
    EXPECT_EQ(Shown(0, 0), "Chief");
    EXPECT_EQ(Shown(0, 1), "POLICE");
    EXPECT_EQ(Shown(0, 2), "start.nw");

    SetNpc(1002, "Cat");
    // Removing a number that is not listed must leave the rows alone.
    session.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(4444));
    EXPECT_EQ(RowIds(), (std::vector<int>{1001, 1002}));
    session.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(1001));
    EXPECT_EQ(RowIds(), std::vector<int>{1002});
    EXPECT_EQ(session.FindNpcById(1001), nullptr);
}

TEST_F(NpcListWindowTest, RowsAreOrderedWhenTheWindowIsShownAfterAChangeAndOnAHeaderClick) {
    SetNpc(10000, "dora");
    SetNpc(1000, "Bert");
    SetNpc(999, "carl");
    SetNpc(99999, "Anna");
    SetNpc(100000, "ed");
    // While the window has not been shown, rows stand in the order of arrival.
    EXPECT_EQ(RowIds(), (std::vector<int>{10000, 1000, 999, 99999, 100000}));
    list.show();
    // Six digits and more compare as text.
    EXPECT_EQ(RowIds(), (std::vector<int>{999, 1000, 10000, 100000, 99999}));

    // A change outside the sort column leaves the order as it is.
    SetNpc(999, "zoe");
    list.hide();
    list.show();
    EXPECT_EQ(RowIds(), (std::vector<int>{999, 1000, 10000, 100000, 99999}));
    // Calling the signal directly stands in for a mouse click on the name header. The names then
    // run Anna, Bert, dora, ed, zoe.
    view().header()->sectionClicked(0);
    EXPECT_EQ(RowIds(), (std::vector<int>{99999, 1000, 10000, 100000, 999}));

    // One inside it waits for the next showing.
    SetNpc(999, "al");
    // The name "al" belongs at the top now, yet the row is still last until the window is shown
    // again.
    EXPECT_EQ(RowIds().back(), 999);
    list.hide();
    list.show();
    // Case is ignored: "al" comes before "Anna", which a comparison by character code would turn
    // round.
    EXPECT_EQ(RowIds(), (std::vector<int>{999, 99999, 1000, 10000, 100000}));
}

TEST_F(NpcListWindowTest, TheSelectionFollowsItsNpcThroughASort) {
    // The numbers arrive unsorted, so NPC 1003 starts in row 0 and the sort moves it to row 2. A
    // selection tied to the row would end up on 1001.
    for (int id : {1003, 1001, 1002})
        SetNpc(id, "npc");
    SelectRow(0);
    ASSERT_EQ(list.selectedNpc(), session.FindNpcById(1003));
    list.SortNpcs();
    EXPECT_EQ(RowIds(), (std::vector<int>{1001, 1002, 1003}));
    EXPECT_EQ(list.selectedNpc(), session.FindNpcById(1003));
}

// One menu item and the message it must send. The name becomes the last part of the test's name,
// and id is the message number expected at the NPC peer.
struct RequestCase {
    const char* name;
    const char* item;
    int id;
};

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
    // The same item is triggered with nothing selected first, so a request made without a
    // selection would show up here.
    EXPECT_TRUE(ReceivedAfterPoll(npc, c.id).empty()) << "nothing without a selection";

    // The lower row is selected before the upper one. Rows 2 and 1 hold 2000 and 1500, so the
    // expected 1500 shows that the topmost selected row counts, not the one selected first and not
    // row 0.
    view().selectionModel()->select(list.model().index(2, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view().selectionModel()->select(list.model().index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    item->trigger();
    const std::vector<std::string> sent = Received(npc, c.id, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeNum3(1500)));
    // None of these items asks a question, and that includes the reset.
    EXPECT_TRUE(services.boxes.empty());
}

// gtest accepts only letters, digits and underscores in the names made by the last argument, and
// they must be unique within the suite.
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
    // 2097151 is 2 to the power of 21, less one. It checks that a large number reaches the request
    // unchanged.
    SetNpc(2097151, "Last");
    list.show();
    // Row positions and the viewport's height are only reliable once the window is really on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QWidget* viewport = view().viewport();
    // A double click is a click and then the second press.
    const QPoint empty(20, viewport->height() - 5);
    // Guards the test itself: if rows ever reached this far down, the clicks below would hit an
    // NPC and the check would mean something else.
    ASSERT_FALSE(view().indexAt(empty).isValid());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, empty);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, empty);
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_GET_NPC_ATTRIBUTES).empty());

    // Showing the window sorted the rows by number, so row 1 is 2097151. Nothing is selected
    // beforehand; the click has to do that before the double click asks.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, RowCentre(1));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, RowCentre(1));
    EXPECT_EQ(list.selectedNpc(), session.FindNpcById(2097151));
    const std::vector<std::string> sent = Received(npc, TO_NPC_GET_NPC_ATTRIBUTES, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeNum3(2097151)));
}

TEST_F(NpcListWindowTest, EnterInTheListAsksForTheAttributesAndEscapeHidesTheWindow) {
    StartSessions();
    SetNpc(1234, "Guard");
    list.show();
    SelectRow(0);
    QTest::keyClick(&view(), Qt::Key_Return);
    const std::vector<std::string> sent = Received(npc, TO_NPC_GET_NPC_ATTRIBUTES, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeNum3(1234)));
    // Escape goes to a button, not to the table, so hiding must work wherever the focus is among
    // these two.
    QTest::keyClick(&listButton("addButton"), Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    list.show();
    listButton("closeButton").click();
    EXPECT_FALSE(list.isVisible());
}

TEST_F(NpcListWindowTest, TheMenuOpensOnARowOnly) {
    SetNpc(1000, "Guard");
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Calls the menu's entry point with a viewport position, five pixels above the bottom edge,
    // where the single row does not reach.
    list.showMenuAt(QPoint(20, view().viewport()->height() - 5));
    EXPECT_FALSE(menu().isVisible());
    list.showMenuAt(RowCentre(0));
    EXPECT_TRUE(menu().isVisible());
    // An open popup takes over mouse and keyboard input, so it is closed before the test ends.
    menu().hide();
}

// The answer given to the question and how many delete messages must follow from it.
struct DeleteCase {
    const char* name;
    bool ok;
    std::size_t sent;
};

class NpcDeleteTest : public NpcListWindowTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(NpcDeleteTest, DeletingAsksFirstAndTheRowWaitsForTheServer) {
    const DeleteCase& c = GetParam();
    StartSessions();
    // The quotes in the name must appear in the question as they are, neither escaped nor removed,
    // inside the quotes the question adds itself.
    SetNpc(1700, "Old \"Tom\"");
    SelectRow(0);
    services.okCancelAnswers = {c.ok};
    MenuItem("&Delete")->trigger();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Question");
    EXPECT_EQ(services.boxes[0].text, "Do you really want to delete the npc \"Old \"Tom\"\" ?");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Question);
    // With Ok the test waits for the one message. With Cancel there is nothing to wait for, so it
    // polls and expects an empty result.
    const std::vector<std::string> sent =
        c.sent > 0 ? Received(npc, TO_NPC_DELETE_NPC, c.sent) : ReceivedAfterPoll(npc, TO_NPC_DELETE_NPC);
    // Has to be fatal, because the next step reads sent[0].
    ASSERT_EQ(sent.size(), c.sent);
    if (c.ok) {
        EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeNum3(1700)));
    }
    // The row is still there even after Ok: the request alone removes nothing, and no remove
    // report was fed in.
    EXPECT_EQ(RowIds(), std::vector<int>{1700});
}

INSTANTIATE_TEST_SUITE_P(Answers, NpcDeleteTest,
                         testing::Values(DeleteCase{"Ok", true, 1}, DeleteCase{"Cancel", false, 0}),
                         [](const testing::TestParamInfo<DeleteCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(NpcListWindowTest, UpdateLevelSendsTheTrimmedLevelToTheGameServerAndNothingForAnEmptyOne) {
    StartSessions();
    // This level consists of blanks and a tab, so it is empty once trimmed and must cause no
    // message.
    SetNpc(1000, "Nowhere", {}, " \t ");
    SetNpc(1001, "Somewhere", {}, "  house1.nw ");
    SelectRow(0);
    MenuItem("&Update Level")->trigger();
    EXPECT_TRUE(ReceivedAfterPoll(game, TO_GAME_UPDATE_LEVELS).empty());
    SelectRow(1);
    MenuItem("&Update Level")->trigger();
    const std::vector<std::string> sent = Received(game, TO_GAME_UPDATE_LEVELS, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The payload is a count of levels, here 1, followed by the level without its surrounding
    // blanks.
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeNum2(1) + EncodeStr1("house1.nw")));
    // Checks the other peer too, so a request sent to the wrong server is noticed.
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_GAME_UPDATE_LEVELS).empty());
}

TEST_F(NpcListWindowTest, WarpOpensTheWarpDialogForTheNpc) {
    SetNpc(1000, "Walker");
    // Nothing is selected yet, so the dialog must stay closed.
    MenuItem("&Warp")->trigger();
    EXPECT_FALSE(warp.isVisible());
    SelectRow(0);
    MenuItem("&Warp")->trigger();
    EXPECT_TRUE(warp.isVisible());
    EXPECT_EQ(warp.targetNpc(), session.FindNpcById(1000));
    // The dialog can aim at a player or an NPC; opening it for an NPC must leave no player as
    // target.
    EXPECT_EQ(warp.targetPlayer(), nullptr);
}

TEST_F(NpcListWindowTest, TheAddDialogProposesTheFirstFreeNumberAndSendsTheSevenTextsAsTyped) {
    StartSessions();
    // The gap at 1002 is the point: a proposal of the highest number plus one would give 1004.
    for (int id : {1000, 1001, 1003})
        SetNpc(id, "n");
    listButton("addButton").click();
    ASSERT_TRUE(addNpc.isVisible());
    EXPECT_EQ(addNpcField("idEdit").text(), "1002");

    // Blanks, a comma and quotes in one name test both that nothing is trimmed and that the comma
    // list can carry them.
    addNpcField("nameEdit").setText(" Lamp, \"big\" ");
    typeCombo().setEditText("LAMP");
    addNpcField("scripterEdit").setText("super");
    // A position that is not a number goes out as typed; the dialog does not check it.
    addNpcField("xEdit").setText("x");
    Child<QPushButton>(addNpc, "addButton").click();
    EXPECT_FALSE(addNpc.isVisible());
    const std::vector<std::string> sent = Received(npc, TO_NPC_ADD_NPC, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The order is name, number, type, scripter, level, x and y. Level and y were not touched and
    // carry their presets.
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(ToCommaList({" Lamp, \"big\" ", "1002", "LAMP", "super",
                                                             "worldu-15.nw", "x", "30"})));
    // Reading the list back must give seven entries. If the comma in the name were not protected,
    // there would be eight.
    EXPECT_EQ(FromCommaList(sent[0]).size(), 7u);
    // No row until the server reports the NPC.
    EXPECT_EQ(list.model().rowCount(), 3);

    // Only the number is proposed anew.
    SetNpc(1002, "n");
    addNpcField("idEdit").setText("typed");
    listButton("addButton").click();
    EXPECT_EQ(addNpcField("idEdit").text(), "1004");
    EXPECT_EQ(addNpcField("nameEdit").text(), " Lamp, \"big\" ");
    EXPECT_EQ(typeCombo().currentText(), "LAMP");
    EXPECT_EQ(addNpcField("xEdit").text(), "x");
    Child<QPushButton>(addNpc, "cancelButton").click();
    EXPECT_FALSE(addNpc.isVisible());
    // The count is still one, the message from the first add, so Cancel sent nothing.
    EXPECT_EQ(ReceivedAfterPoll(npc, TO_NPC_ADD_NPC).size(), 1u);
}

// What is typed into the level field and the bytes expected at the NPC peer.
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
    Child<QLineEdit>(localNpcs, "levelEdit").setText(QString::fromLatin1(c.typed));
    Child<QPushButton>(localNpcs, "getAttributesButton").click();
    // The dialog hides in each case, including the empty one that sends nothing.
    EXPECT_FALSE(localNpcs.isVisible());
    if (c.sent == nullptr) {
        EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_GET_LEVEL_ATTRIBUTES).empty());
        return;
    }
    const std::vector<std::string> sent = Received(npc, TO_NPC_GET_LEVEL_ATTRIBUTES, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(c.sent));
}

// The part after the last slash or backslash is kept, trimmed and lowered. For the second case
// that leaves " Cave 1.nw ", which becomes "cave 1.nw": the outer blanks go, the inner one stays.
INSTANTIATE_TEST_SUITE_P(Levels, LocalNpcsTest,
                         testing::Values(LevelCase{"FolderAndCase", "Levels/MyLevel.NW", "mylevel.nw"},
                                         LevelCase{"BackslashAndBlanks", "a\\b\\ Cave 1.nw ", "cave 1.nw"},
                                         LevelCase{"Empty", "", nullptr}),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                             return std::string(info.param.name);
                         });

// Dialog and field are given as functions because the table is built before a fixture exists. Each
// test calls them with its own fixture to get the widgets.
struct DialogKeyCase {
    const char* name;
    QWidget& (*dialog)(NpcListWindowTest&);
    // Where the focus is when the key comes.
    QWidget& (*field)(NpcListWindowTest&);
    Qt::Key key;
    int id;
    // Null: nothing is sent.
    const char* sent;
};

class DialogKeyTest : public NpcListWindowTest, public testing::WithParamInterface<DialogKeyCase> {};

QWidget& AddNpc(NpcListWindowTest& t) {
    return t.addNpc;
}

QWidget& LocalNpcs(NpcListWindowTest& t) {
    return t.localNpcs;
}

TEST_P(DialogKeyTest, EnterPressesTheDefaultButtonAndEscapeHidesTheDialog) {
    const DialogKeyCase& c = GetParam();
    StartSessions();
    QWidget& dialog = c.dialog(*this);
    dialog.show();
    // Filled in for each case, so that Escape in the level dialog has something it could send and
    // the empty result means more.
    Child<QLineEdit>(localNpcs, "levelEdit").setText("Levels/Cave.NW");
    QWidget& field = c.field(*this);
    field.setFocus();
    QTest::keyClick(&field, c.key);
    EXPECT_FALSE(dialog.isVisible());
    if (c.sent == nullptr) {
        EXPECT_TRUE(ReceivedAfterPoll(npc, c.id).empty());
        return;
    }
    const std::vector<std::string> sent = Received(npc, c.id, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(c.sent));
}

// The table keeps only c_str() pointers, so this string must live as long as the tests and be
// initialised before the table, which its place above it ensures. It holds the dialog's presets,
// with 1000 as the number while no NPC is listed.
const std::string kAddedNpc = ToCommaList({"", "1000", "OBJECT", "", "worldu-15.nw", "30.5", "30"});

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyTest,
    testing::Values(
        DialogKeyCase{"AddNpcEnterInName", AddNpc,
                      [](NpcListWindowTest& t) -> QWidget& { return Child<QLineEdit>(t.addNpc, "nameEdit"); },
                      Qt::Key_Return, TO_NPC_ADD_NPC, kAddedNpc.c_str()},
        DialogKeyCase{"AddNpcEnterInType", AddNpc,
                      [](NpcListWindowTest& t) -> QWidget& {
                          // In an editable combo box the keys go to its inner line edit, so Enter
                          // has to find its way from there to the dialog's default button.
                          return *Child<QComboBox>(t.addNpc, "typeCombo").lineEdit();
                      },
                      Qt::Key_Enter, TO_NPC_ADD_NPC, kAddedNpc.c_str()},
        DialogKeyCase{"AddNpcEscape", AddNpc,
                      [](NpcListWindowTest& t) -> QWidget& { return Child<QLineEdit>(t.addNpc, "yEdit"); },
                      Qt::Key_Escape, TO_NPC_ADD_NPC, nullptr},
        DialogKeyCase{"LocalNpcsEnter", LocalNpcs,
                      [](NpcListWindowTest& t) -> QWidget& { return Child<QLineEdit>(t.localNpcs, "levelEdit"); },
                      Qt::Key_Return, TO_NPC_GET_LEVEL_ATTRIBUTES, "cave.nw"},
        DialogKeyCase{"LocalNpcsEscape", LocalNpcs,
                      [](NpcListWindowTest& t) -> QWidget& { return Child<QLineEdit>(t.localNpcs, "levelEdit"); },
                      Qt::Key_Escape, TO_NPC_GET_LEVEL_ATTRIBUTES, nullptr}),
    [](const testing::TestParamInfo<DialogKeyCase>& info) { return std::string(info.param.name); });

TEST_F(NpcListWindowTest, TheMainWindowsButtonsShowTheListAndTheEndOfTheSessionsEmptiesAndHidesIt) {
    StartSessions();
    emit ToolButtonOf(frame, "npcListButton")->clicked();
    EXPECT_TRUE(list.isVisible());
    SetNpc(1000, "Guard");
    SetNpc(1001, "Cat");
    SelectRow(1);
    // Ending the NPC session alone empties the rows and the selection but leaves the window open.
    // Only the end of the whole session below hides it.
    session.closeNpcSession();
    EXPECT_EQ(list.model().rowCount(), 0);
    EXPECT_EQ(list.selectedNpc(), nullptr);
    EXPECT_TRUE(list.isVisible());
    session.close();
    EXPECT_FALSE(list.isVisible());
}

TEST_F(NpcListWindowTest, RequestsWithoutAnNpcSessionSayTheNpcServerIsNotConnected) {
    // The report is handed to the session directly, so there is a row to act on although no
    // session was started.
    SetNpc(1000, "Guard");
    SelectRow(0);
    // One answer is enough, as only the delete asks.
    services.okCancelAnswers = {true};
    for (const char* item : {"&View Attributes", "&Edit Script", "Edit &Flags", "&Reset", "&Delete"})
        MenuItem(item)->trigger();
    // Four warnings, the delete question, and its warning.
    ASSERT_EQ(services.boxes.size(), 6u);
    // Boxes 0 to 3 come from the first four items. Box 4 is the delete question and is left out
    // here; box 5 is the warning that follows its Ok.
    for (const std::size_t warning : {0u, 1u, 2u, 3u, 5u}) {
        EXPECT_EQ(services.boxes[warning].title, "Warning");
        EXPECT_EQ(services.boxes[warning].text, "The NPC server is not connected.");
    }
    EXPECT_TRUE(npc.received.empty());
}

} // namespace
