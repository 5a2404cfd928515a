/*
 * Drives the weapons window through both of its ends: list messages go into the NPC session as if
 * the server had sent them, and requests the window causes are read back from the fake NPC server.
 * Clicks on buttons and rows stand between the two, and questions to the user land in the fake UI
 * services. Tests that check for requests open the sessions first; the others only feed or read
 * the window. Row numbers refer to the sorted list, not to the order in which names were received.
 */
#include "protocol/FromNpcIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/MainWindowParts.h"
#include "support/NpcListTestSupport.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/classes/WeaponsWindow.h"
#include "ui/main/PaintedToolButton.h"
#include "support/RowPrinting.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

using RowPrinting::PrintTo;

class WeaponsTest : public NpcSessionTest {
protected:
    // The base class has built the session, services and context by the time this body runs, so
    // the windows only need to be entered in the context.
    WeaponsTest() {
        context.weaponsWindow = &weapons;
        context.addClassDialog = &addClass;
        // As the program start wires them.
        QObject::connect(&weapons, &WeaponsWindow::addDialogRequested, &addClass, &AddClassDialog::showAddDialog);
    }

    QListView& nameList() const { return Child<QListView>(weapons, "nameList"); }
    QPushButton& button(const char* name) const { return Child<QPushButton>(weapons, name); }

    // The payload is just the encoded names one after another, with no count in front, so an empty
    // vector gives an empty payload, which is how a list without weapons is made.
    void ReceiveList(const std::vector<std::string>& names) {
        std::string payload;
        for (const std::string& name : names)
            payload += EncodeStr1(name);
        session.HandleNpcMessage(FROM_NPC_WEAPON_LIST, payload);
    }

    // ClearAndSelect drops the earlier selection, so one row is selected however often this is
    // called in a test.
    void SelectRow(int row) {
        nameList().selectionModel()->select(weapons.model().index(row),
                                                    QItemSelectionModel::ClearAndSelect);
    }

    WeaponsWindow weapons{session, services};
    AddClassDialog addClass{services};
};

TEST_F(WeaponsTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(weapons.windowTitle(), "Weapons");
    EXPECT_EQ(weapons.size(), QSize(496, 397));
    EXPECT_EQ(nameList().viewMode(), QListView::ListMode);
    EXPECT_EQ(nameList().editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(button("addButton").text(), "&Add");
    EXPECT_EQ(button("deleteButton").text(), "&Delete");
    EXPECT_EQ(button("editButton").text(), "&Edit");
    EXPECT_EQ(button("closeButton").text(), "&Close");
}

TEST_F(WeaponsTest, ANameLongerThanTheFirstIsShownWhole) {
    ReceiveList({"a", "a_much_longer_weapon_name"});
    QApplication::processEvents();
    const QModelIndex longer = weapons.model().index(1);
    // The second name is much wider than the first, so a row width taken from the first item alone
    // would fail here.
    EXPECT_GE(nameList().visualRect(longer).width(),
              nameList().fontMetrics().horizontalAdvance(longer.data().toString()));
}

TEST_F(WeaponsTest, TheButtonAsksForTheListAndEveryListReplacesTheRowsSortedWithoutCaseAndShowsThem) {
    StartSessions();
    // Emitting the signal directly needs neither a shown frame nor a mouse position.
    emit ToolButtonOf(frame, "weaponsButton")->clicked();
    EXPECT_EQ(Received(npc, TO_NPC_GET_WEAPON_LIST, 1), std::vector<std::string>{""});
    // Without case "A" and "a" are equal; "A" arrived first and is expected first, giving A, a, b,
    // c.
    ReceiveList({"b", "A", "c", "a"});
    EXPECT_TRUE(weapons.isVisible());
    EXPECT_EQ(weapons.model().names(), (std::vector<std::string>{"A", "a", "b", "c"}));
    EXPECT_EQ(weapons.model().index(0).data().toString(), "A");
    button("closeButton").click();
    EXPECT_FALSE(weapons.isVisible());
    // An empty list is an answer too: it reopens the closed window and removes the four old rows.
    ReceiveList({});
    EXPECT_TRUE(weapons.isVisible());
    EXPECT_EQ(weapons.model().rowCount(), 0);
}

TEST_F(WeaponsTest, EditAndADoubleClickAskForTheSelectedWeapon) {
    StartSessions();
    ReceiveList({"Bow", "Axe"});
    button("editButton").click();
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_GET_WEAPON).empty()) << "nothing without a selection";
    // The rows are sorted, so row 0 is Axe and row 1 is Bow, the reverse of the order received.
    SelectRow(1);
    button("editButton").click();
    // Item rectangles and mouse events need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&weapons));
    QWidget* viewport = nameList().viewport();
    const QPoint axe = nameList().visualRect(weapons.model().index(0)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, axe);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, axe);
    EXPECT_EQ(Received(npc, TO_NPC_GET_WEAPON, 2), (std::vector<std::string>{"Bow", "Axe"}));
}

// One answer to the delete question, with the number of delete requests that must follow from it.
struct DeleteCase {
    const char* name;
    bool ok;
    std::size_t sent;
};

class WeaponDeleteTest : public WeaponsTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(WeaponDeleteTest, DeletingAsksFirstAndTheRowStaysUntilTheListIsFetchedAgain) {
    const DeleteCase& c = GetParam();
    StartSessions();
    ReceiveList({"Old \"Bow\"", "Sword"});
    button("deleteButton").click();
    EXPECT_TRUE(services.boxes.empty()) << "no question without a selection";
    SelectRow(0);
    services.okCancelAnswers = {c.ok};
    button("deleteButton").click();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Question");
    // The quotes inside the name stay as they are between the quotes of the sentence; nothing is
    // escaped.
    EXPECT_EQ(services.boxes[0].text, "Do you really want to delete the weapon \"Old \"Bow\"\" ?");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Question);
    // With no request expected there is no arrival to wait for, so Cancel takes the other helper.
    const std::vector<std::string> sent = c.sent > 0 ? Received(npc, TO_NPC_DELETE_WEAPON, c.sent)
                                                     : ReceivedAfterPoll(npc, TO_NPC_DELETE_WEAPON);
    // Looking again after a poll catches a second request that one click must not cause.
    EXPECT_EQ(ReceivedAfterPoll(npc, TO_NPC_DELETE_WEAPON).size(), c.sent);
    if (c.ok) {
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], "Old \"Bow\"");
    }
    // Neither answer touches the rows: the model changes when the next list message comes in.
    EXPECT_EQ(weapons.model().names(), (std::vector<std::string>{"Old \"Bow\"", "Sword"}));
}

INSTANTIATE_TEST_SUITE_P(Answers, WeaponDeleteTest,
                         testing::Values(DeleteCase{"Ok", true, 1}, DeleteCase{"Cancel", false, 0}),
                         [](const testing::TestParamInfo<DeleteCase>& info) {
                             // The name becomes the end of the test's name, so it may hold only
                             // letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(WeaponsTest, AddOpensTheDialogForAWeapon) {
    button("addButton").click();
    EXPECT_TRUE(addClass.isVisible());
    EXPECT_EQ(addClass.kind(), AddClassDialog::WeaponKind);
    EXPECT_EQ(addClass.windowTitle(), "Add Weapon");
}

} // namespace
