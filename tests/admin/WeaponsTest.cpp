/*
 * Checks the weapons window: how a list from the server becomes sorted rows, and which requests
 * its buttons and a double click send. ReceiveList passes an encoded list straight to the frame,
 * so tests of the display need no session, while tests of requests call StartSessions first. Each
 * list replaces the rows and shows the window, which is why later steps can click in it without
 * showing it themselves. Rows are selected by their sorted position, not by their place in the
 * message.
 */
#include "admin/NpcListTestSupport.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/MainWindowParts.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/classes/WeaponsWindow.h"
#include "ui/main/PaintedToolButton.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

class WeaponsTest : public NpcSessionTest {
protected:
    // The pointers are set once both windows exist, which lets the Add button find the dialog when
    // it is clicked.
    WeaponsTest() {
        context.weaponsList = &weapons;
        context.addClass = &addClass;
    }

    // The payload is the encoded names one after another with no count in front, so an empty
    // vector gives an empty payload, which stands for a list without weapons.
    void ReceiveList(const std::vector<std::string>& names) {
        std::string payload;
        for (const std::string& name : names)
            payload += EncodeStr1(name);
        frame.HandleNpcMessage(FROM_NPC_WEAPON_LIST, payload);
    }

    // ClearAndSelect drops the earlier selection in the same step, leaving exactly one row
    // selected.
    void SelectRow(int row) {
        weapons.ListView1->selectionModel()->select(weapons.model().index(row),
                                                    QItemSelectionModel::ClearAndSelect);
    }

    WeaponsWindow weapons{context};
    AddClassDialog addClass{context};
};

TEST_F(WeaponsTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(weapons.windowTitle(), "Weapons");
    EXPECT_EQ(weapons.size(), QSize(496, 397));
    EXPECT_EQ(weapons.ListView1->viewMode(), QListView::ListMode);
    EXPECT_EQ(weapons.ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(weapons.Button1->text(), "&Add");
    EXPECT_EQ(weapons.Button2->text(), "&Delete");
    EXPECT_EQ(weapons.Button3->text(), "&Edit");
    EXPECT_EQ(weapons.Button4->text(), "&Close");
}

TEST_F(WeaponsTest, ANameLongerThanTheFirstIsShownWhole) {
    ReceiveList({"a", "a_much_longer_weapon_name"});
    // Lets the view carry out its pending layout before the rectangle is measured. If row widths
    // were taken from the first name, "a", the second would be cut off.
    QApplication::processEvents();
    const QModelIndex longer = weapons.model().index(1);
    EXPECT_GE(weapons.ListView1->visualRect(longer).width(),
              weapons.ListView1->fontMetrics().horizontalAdvance(longer.data().toString()));
}

TEST_F(WeaponsTest, TheButtonAsksForTheListAndEveryListReplacesTheRowsSortedWithoutCaseAndShowsThem) {
    StartSessions();
    emit ToolButtonOf(frame, "weaponsButton")->clicked();
    // The request has no payload, so one message shows up as one empty string, which is not the
    // same as an empty vector.
    EXPECT_EQ(Received(npc, TO_NPC_GET_WEAPON_LIST, 1), std::vector<std::string>{""});
    ReceiveList({"b", "A", "c", "a"});
    EXPECT_TRUE(weapons.isVisible());
    // "A" and "a" differ only in case, and both are kept as rows of their own.
    EXPECT_EQ(weapons.model().names(), (std::vector<std::string>{"A", "a", "b", "c"}));
    EXPECT_EQ(weapons.model().index(0).data().toString(), "A");
    weapons.Button4->click();
    EXPECT_FALSE(weapons.isVisible());
    // An empty list is treated like any other: it clears the old rows and brings the closed window
    // back.
    ReceiveList({});
    EXPECT_TRUE(weapons.isVisible());
    EXPECT_EQ(weapons.model().rowCount(), 0);
}

TEST_F(WeaponsTest, EditAndADoubleClickAskForTheSelectedWeapon) {
    StartSessions();
    ReceiveList({"Bow", "Axe"});
    weapons.Button3->click();
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_GET_WEAPON).empty()) << "nothing without a selection";
    // Sorting puts "Axe" in row 0 and "Bow" in row 1, so this selects "Bow" although it came first
    // in the message.
    SelectRow(1);
    weapons.Button3->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&weapons));
    QWidget* viewport = weapons.ListView1->viewport();
    const QPoint axe = weapons.ListView1->visualRect(weapons.model().index(0)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, axe);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, axe);
    // The button accounts for "Bow" and the double click for "Axe". The click that comes before
    // the double click selects the row without sending a request.
    EXPECT_EQ(Received(npc, TO_NPC_GET_WEAPON, 2), (std::vector<std::string>{"Bow", "Axe"}));
}

// The NPC list tests have a struct of the same name; the unnamed namespaces keep the two apart.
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
    weapons.Button2->click();
    EXPECT_TRUE(services.boxes.empty()) << "no question without a selection";
    SelectRow(0);
    services.okCancelAnswers = {c.ok};
    weapons.Button2->click();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Question");
    EXPECT_EQ(services.boxes[0].text, "Do you really want to delete the weapon \"Old \"Bow\"\" ?");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Question);
    const std::vector<std::string> sent = c.sent > 0 ? Received(npc, TO_NPC_DELETE_WEAPON, c.sent)
                                                     : ReceivedAfterPoll(npc, TO_NPC_DELETE_WEAPON);
    // Looks once more after a poll, so that a delete sent twice would show up as a wrong count.
    EXPECT_EQ(ReceivedAfterPoll(npc, TO_NPC_DELETE_WEAPON).size(), c.sent);
    if (c.ok) {
        ASSERT_EQ(sent.size(), 1u);
        // The payload is the bare name, with neither a length in front nor added quotes.
        EXPECT_EQ(sent[0], "Old \"Bow\"");
    }
    // The row stays even after Ok, because rows are replaced only when a new list arrives.
    EXPECT_EQ(weapons.model().names(), (std::vector<std::string>{"Old \"Bow\"", "Sword"}));
}

INSTANTIATE_TEST_SUITE_P(Answers, WeaponDeleteTest,
                         testing::Values(DeleteCase{"Ok", true, 1}, DeleteCase{"Cancel", false, 0}),
                         [](const testing::TestParamInfo<DeleteCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WeaponsTest, AddOpensTheDialogForAWeapon) {
    weapons.Button1->click();
    EXPECT_TRUE(addClass.isVisible());
    // The dialog has a kind, so the test checks that the Weapons window chose the weapon one and
    // that the title agrees.
    EXPECT_EQ(addClass.kind(), AddClassDialog::WeaponKind);
    EXPECT_EQ(addClass.windowTitle(), "Add Weapon");
}

} // namespace
