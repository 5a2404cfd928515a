/*
 * Exercises the accounts list and its query dialog through both ends of a session: answers go in
 * through HandleGameMessage, and requests come back out through SentSoFar. In between, the tests
 * click buttons, trigger actions, press keys and read the view's model. Tests that check sent
 * messages call StartSession first, and question boxes are answered from a queue filled beforehand
 * in services. Strings in messages carry a leading length byte offset by 32, so many expected
 * payloads can be read by hand.
 */
#include "AccountEditorsTestSupport.h"

#include "core/AccountListModel.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/AccountRecord.h"
#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/MainWindowParts.h"
#include "ui/accounts/AccountEditor.h"
#include "ui/accounts/AccountsListWindow.h"
#include "ui/accounts/AccountsQueryDialog.h"
#include "ui/accounts/BanEditor.h"
#include "ui/accounts/CommentsEditor.h"
#include "ui/accounts/RightsEditor.h"
#include "ui/common/UiServices.h"
#include "ui/main/PaintedToolButton.h"
#include "ui/players/PlayerListWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// Holds the list together with the query dialog, the player list and the editors it can lead to,
// since a click in the list may show or use one of the others. GoogleTest builds a new fixture for
// each test, so no selection, filter or sent message carries over.
class AccountsListWindowTest : public AccountEditorsTest {
protected:
    // The body runs after all members are constructed, so the context and the connections get
    // pointers and references to finished windows. Registration has to precede the first message
    // or click of a test.
    AccountsListWindowTest() {
        context.playerListWindow = &stats;
        context.accountsListWindow = &list;
        context.accountsQueryDialog = &query;
        context.rightsEditor = &rights;
        context.commentsEditor = &comments;
        context.banEditor = &ban;
        context.accountEditor = &account;
        ConnectAccountsList(list, query, account, stats);
    }

    // Builds an account list answer by joining the encoded names with no count or terminator, so
    // an empty vector gives an empty payload, which is a valid answer with no names.
    void ReceiveNames(const std::vector<std::string>& names) {
        std::string payload;
        for (const std::string& name : names)
            payload += EncodeStr1(name);
        session.HandleGameMessage(FROM_GAME_ACCOUNT_LIST, payload);
    }

    // Reads the model behind the view, so the result is what the user sees: sorted, and with names
    // hidden by the filter left out.
    QStringList Rows() const {
        QStringList rows;
        const QAbstractItemModel* model = list.accountView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->data(model->index(row, 0)).toString());
        return rows;
    }

    // Selects through the selection model, which leaves the current index where it was. Selection
    // and current row are separate states in Qt, and the action test below depends on setting them
    // apart.
    void SelectRow(int row) {
        list.accountView()->selectionModel()->select(list.accountView()->model()->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect);
    }

    PlayerListWindow stats{session, settings, services};
    AccountsListWindow list{session, services};
    AccountsQueryDialog query{session, services};
    RightsEditor rights{session, services};
    CommentsEditor comments{session, services};
    BanEditor ban{session, services};
    AccountEditor account{session, services};
};

TEST_F(AccountsListWindowTest, TheWindowsAreMadeAsTheirFormsSay) {
    EXPECT_EQ(list.windowTitle(), "DB Accounts List");
    EXPECT_EQ(list.size(), QSize(602, 378));
    EXPECT_EQ(list.accountView()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.accountView()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list.accountView()->flow(), QListView::TopToBottom);
    EXPECT_EQ(list.getListButton()->text(), "&Get Accounts List");
    EXPECT_EQ(list.addButton()->text(), "&Add");
    EXPECT_EQ(list.deleteButton()->text(), "&Delete");
    EXPECT_EQ(list.closeButton()->text(), "&Close");
    QStringList items;
    // A separator has no useful text, so it is written as "-" to let one string list check both
    // the captions and the grouping of the menu.
    for (const QAction* action : list.accountMenu()->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, QStringList({"&Edit Account", "-", "Edit &Attributes", "Edit &Rights", "Edit &Comments",
                                  "Edit &Ban", "Re&set", "&Journal for this account"}));
    EXPECT_EQ(list.accountMenu()->defaultAction(), list.editAccountAction());
    EXPECT_EQ(list.accountImage().pixmap(16, 16).size(), QSize(16, 16));

    EXPECT_EQ(query.windowTitle(), "Get Accounts List");
    EXPECT_EQ(query.size(), QSize(454, 260));
    EXPECT_EQ(query.findChild<QLabel*>("patternHint")->text(), "example: Varn%");
    EXPECT_EQ(query.findChild<QLabel*>("conditionsHint")->text(), "example: adminlevel>0");
    EXPECT_EQ(query.getListButton()->text(), "&Get List");
    EXPECT_EQ(query.closeButton()->text(), "&Close");
}

TEST_F(AccountsListWindowTest, EveryCaptionShowsWholeInsideItsBoxInBothWindows) {
    ExpectControlsFit(list);
    ExpectControlsFit(query);
    ExpectControlsFitAtLargerFont(list);
    ExpectControlsFitAtLargerFont(query);
}

TEST_F(AccountsListWindowTest, TheListGrowsWithItsWindow) {
    ExpectGrowsWithWindow(list, *list.accountView());
}

TEST_F(AccountsListWindowTest, EscapeClosesTheListAndTheQueryAndEnterSendsTheQuery) {
    StartSession();
    list.show();
    // Key handling such as Escape needs an active window, so the test stops here if the window
    // system does not grant activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    QTest::keyClick(list.accountView(), Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    query.showQuery();
    QTest::keyClick(query.patternEdit(), Qt::Key_Escape);
    EXPECT_FALSE(query.isVisible());
    query.showQuery();
    query.patternEdit()->setText("Varn%");
    QTest::keyClick(query.patternEdit(), Qt::Key_Return);
    EXPECT_FALSE(query.isVisible());
    // Exactly one message is expected, so neither Escape sent anything. The unused conditions box
    // still contributes an encoded empty string.
    EXPECT_EQ(SentSoFar(TO_GAME_GET_ACCOUNT_LIST), std::vector<std::string>{EncodeStr1("Varn%") + EncodeStr1("")});
}

TEST_F(AccountsListWindowTest, AnAnswerIsShownSortedWithoutCaseKeepingEveryName) {
    const struct {
        const char* name;
        std::vector<std::string> received;
        QStringList rows;
    } cases[] = {
        {"mixed case", {"b", "A", "c"}, {"A", "b", "c"}},
        {"duplicates in received order", {"bob", "Bob", "alf", "bob"}, {"alf", "bob", "Bob", "bob"}},
        {"a prefix goes first", {"Varnel", "var", "Varn"}, {"var", "Varn", "Varnel"}},
        {"empty", {}, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ReceiveNames(row.received);
        EXPECT_EQ(Rows(), row.rows);
        // An answer fills the list but must not open it. Showing the window is left to the user.
        EXPECT_FALSE(list.isVisible());
    }
}

TEST_F(AccountsListWindowTest, ANameLongerThanTheFirstIsShownWhole) {
    // Enough names to wrap into several columns.
    std::vector<std::string> names{"Asha", "Mirelle_of_the_north"};
    for (int i = 0; i < 40; ++i)
        names.push_back("name" + std::to_string(i));
    ReceiveNames(names);
    list.show();
    QApplication::processEvents();
    // After sorting, Asha is row 0 and the long name is row 1. A width taken from the first row
    // alone would cut this one off, which the check below would catch.
    const QModelIndex longer = list.accountView()->model()->index(1, 0);
    EXPECT_GE(list.accountView()->visualRect(longer).width(),
              list.accountView()->fontMetrics().horizontalAdvance(longer.data().toString()));
}

TEST_F(AccountsListWindowTest, ATrailingByteIsIgnoredAndAShortNameTakesWhatRemains) {
    const struct {
        const char* name;
        std::string payload;
        QStringList rows;
    } cases[] = {
        {"trailing byte", EncodeStr1("alf") + "x", {"alf"}},
        {"name longer than the rest", EncodeStr1("alf") + "*Bo", {"alf", "Bo"}},
        {"length byte below 32", EncodeStr1("alf") + "\x05" + EncodeStr1("Bob"), {"", "alf", "Bob"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        session.HandleGameMessage(FROM_GAME_ACCOUNT_LIST, row.payload);
        EXPECT_EQ(Rows(), row.rows);
    }
}

TEST_F(AccountsListWindowTest, TypingSearchesFromTheCurrentRowAndWraps) {
    ReceiveNames({"alf", "anna", "Bob"});
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Starting on Bob, the last row, the search for "a" finds nothing further down and has to wrap
    // to the top, where alf comes before anna.
    list.accountView()->setCurrentIndex(list.accountView()->model()->index(2, 0));
    list.accountView()->setFocus();
    QTest::keyClick(list.accountView(), Qt::Key_A);
    EXPECT_EQ(list.accountView()->currentIndex().row(), 0);
    EXPECT_EQ(list.selectedAccount(), "alf");
}

TEST_F(AccountsListWindowTest, DeleteWantsARowAndAnOk) {
    StartSession();
    ReceiveNames({"Asha", "Brask"});
    list.show();
    EXPECT_FALSE(list.deleteButton()->isEnabled());
    // Clicking a disabled button does nothing in Qt, so no question may appear either.
    list.deleteButton()->click();
    EXPECT_TRUE(services.boxes.empty());

    SelectRow(1);
    EXPECT_TRUE(list.deleteButton()->isEnabled());
    const struct {
        bool ok;
        std::size_t deletes;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.ok);
        // One answer is queued per round. The queue being empty after the loop shows that each
        // click asked its question and took the answer.
        services.okCancelAnswers = {row.ok};
        list.deleteButton()->click();
        EXPECT_EQ(SentSoFar(TO_GAME_DELETE_ACCOUNT).size(), row.deletes);
    }
    EXPECT_EQ(services.okCancelAnswers.size(), 0u);
    EXPECT_EQ(SentSoFar(TO_GAME_DELETE_ACCOUNT), std::vector<std::string>{"Brask"});
    // The deleted name stays in the list, because sending the request does not alter the rows.
    // They change when a new answer arrives.
    EXPECT_EQ(Rows(), QStringList({"Asha", "Brask"}));
}

TEST_F(AccountsListWindowTest, TheQuestionsNameTheAccount) {
    ReceiveNames({"Brask"});
    SelectRow(0);
    // Both questions are refused, so the test looks only at their wording. The first answer goes
    // to delete and the second to reset.
    services.okCancelAnswers = {false, false};
    list.deleteButton()->click();
    list.resetAction()->trigger();
    // Stops the test on a wrong count, since the lines below index into the boxes.
    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(services.boxes[0].title, "Question");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Question);
    EXPECT_EQ(services.boxes[0].text, "Do you really want to delete the account \"Brask\" ?");
    EXPECT_EQ(services.boxes[1].title, "Question");
    EXPECT_EQ(services.boxes[1].text, "Do you really want to reset the attributes of \"Brask\" ?");
}

// Runs each way of opening an editor in three states: nothing selected and no current row, a
// selected row, and only a current row. The first must send nothing and the other two must send
// the same request.
TEST_F(AccountsListWindowTest, EachActionSendsItsRequestForTheSelectedName) {
    StartSession();
    ReceiveNames({"Asha", "Tobin"});
    const auto enter = [this] { QTest::keyClick(list.accountView(), Qt::Key_Return); };
    const auto doubleClick = [this] {
        const QRect rect = list.accountView()->visualRect(list.accountView()->model()->index(1, 0));
        QTest::mouseDClick(list.accountView()->viewport(), Qt::LeftButton, {}, rect.center());
    };
    const struct {
        const char* name;
        std::function<void()> act;
        int id;
        std::string payload;
    } cases[] = {
        {"edit account", [this] { list.editAccountAction()->trigger(); }, TO_GAME_GET_ACCOUNT, "Tobin"},
        {"edit attributes", [this] { list.editAttributesAction()->trigger(); }, TO_GAME_GET_ACCOUNT_ATTRIBUTES, "%Tobin "},
        {"double click", doubleClick, TO_GAME_GET_ACCOUNT_ATTRIBUTES, "%Tobin "},
        {"enter", enter, TO_GAME_GET_ACCOUNT_ATTRIBUTES, "%Tobin "},
        {"edit rights", [this] { list.editRightsAction()->trigger(); }, TO_GAME_GET_RIGHTS, "Tobin"},
        {"edit comments", [this] { list.editCommentsAction()->trigger(); }, TO_GAME_GET_COMMENTS, "Tobin"},
        {"edit ban", [this] { list.editBanAction()->trigger(); }, TO_GAME_GET_BAN, "Tobin"},
    };
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Both states have to be cleared, because clearing the selection leaves the current row in
        // place and the actions fall back on it.
        list.accountView()->clearSelection();
        list.accountView()->setCurrentIndex({});
        // Three cases share one message id and the sent messages add up over the loop, so each
        // case compares against its own starting count.
        const std::size_t before = SentSoFar(row.id).size();
        row.act();
        EXPECT_EQ(SentSoFar(row.id).size(), before) << "sent without a selection or a current row";
        SelectRow(1);
        list.accountView()->setFocus();
        row.act();
        std::vector<std::string> sent = SentSoFar(row.id);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(EscapeBytes(sent.back()), EscapeBytes(row.payload));
        // The current row, which the keyboard shows, when nothing is selected.
        list.accountView()->selectionModel()->setCurrentIndex(list.accountView()->model()->index(1, 0),
                                                              QItemSelectionModel::Clear);
        row.act();
        sent = SentSoFar(row.id);
        ASSERT_EQ(sent.size(), before + 2);
        EXPECT_EQ(EscapeBytes(sent.back()), EscapeBytes(row.payload));
    }
}

// Refusing sends nothing and accepting sends one reset. The answer queue must be empty after
// either, which shows that the question was asked both times.
TEST_F(AccountsListWindowTest, ResetAsksThePlayerListsQuestionFirst) {
    StartSession();
    ReceiveNames({"Varnel"});
    SelectRow(0);
    const struct {
        bool ok;
        std::size_t resets;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.ok);
        services.okCancelAnswers = {row.ok};
        list.resetAction()->trigger();
        EXPECT_TRUE(services.okCancelAnswers.empty());
        EXPECT_EQ(SentSoFar(TO_GAME_RESET_ATTRIBUTES).size(), row.resets);
    }
    EXPECT_EQ(SentSoFar(TO_GAME_RESET_ATTRIBUTES), std::vector<std::string>{"Varnel"});
}

TEST_F(AccountsListWindowTest, TheQueryDialogSendsWhatIsTypedAndKeepsIt) {
    StartSession();
    list.getListButton()->click();
    ASSERT_TRUE(query.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&query));
    EXPECT_EQ(QApplication::focusWidget(), query.patternEdit());

    // Sends with both boxes still empty. An empty query is allowed and goes out as two length
    // bytes of 32, which are the two spaces compared below.
    query.getListButton()->click();
    EXPECT_FALSE(query.isVisible());
    query.show();
    query.patternEdit()->setText("  Varn% ");
    query.conditionsEdit()->setText("adminlevel>0 ");
    query.getListButton()->click();
    // Surrounding spaces are trimmed from what is sent, not from the box, so the user finds the
    // text as typed when the dialog is opened again.
    EXPECT_EQ(query.patternEdit()->text(), "  Varn% ");
    const std::vector<std::string> sent = SentSoFar(TO_GAME_GET_ACCOUNT_LIST);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(EscapeBytes(sent[0]), "  ");
    EXPECT_EQ(EscapeBytes(sent[1]), EscapeBytes(EncodeStr1("Varn%") + EncodeStr1("adminlevel>0")));

    query.show();
    query.closeButton()->click();
    EXPECT_FALSE(query.isVisible());
    EXPECT_EQ(SentSoFar(TO_GAME_GET_ACCOUNT_LIST).size(), 2u);
}

// A length byte goes up to 255 and is offset by 32, which leaves 255 - 32 = 223 characters. Both
// boxes cut longer text to that limit, so no encoded length can overflow its byte.
TEST_F(AccountsListWindowTest, TheQueryBoxesHoldNoMoreThanAStringCanCarry) {
    query.patternEdit()->setText(QString(300, 'a'));
    query.conditionsEdit()->setText(QString(300, 'b'));
    EXPECT_EQ(query.patternEdit()->text().size(), 223);
    EXPECT_EQ(query.conditionsEdit()->text().size(), 223);
}

TEST_F(AccountsListWindowTest, TheMainWindowShowsTheListAndTheSessionsEndHidesEveryAccountWindow) {
    QTest::mouseClick(ToolButtonOf(frame, "accountsListButton"), Qt::LeftButton);
    EXPECT_TRUE(list.isVisible());
    ReceiveNames({"Asha"});
    // The element type is spelled out because the pointers are of different classes and would not
    // deduce to a common type.
    for (QWidget* window : std::initializer_list<QWidget*>{&query, &rights, &comments, &ban})
        window->show();
    session.close();
    for (QWidget* window : std::initializer_list<QWidget*>{&list, &query, &rights, &comments, &ban})
        EXPECT_FALSE(window->isVisible()) << window->windowTitle().toStdString();
    // The last answer stays for the next session.
    EXPECT_EQ(Rows(), QStringList({"Asha"}));
}

// A new record is filled in locally with its defaults, and nothing is sent merely by opening the
// editor.
TEST_F(AccountsListWindowTest, AddOpensTheAccountEditorOnANewRecordWithoutSending) {
    StartSession();
    list.addButton()->click();
    EXPECT_TRUE(account.isVisible());
    EXPECT_TRUE(account.nameEdit()->text().isEmpty());
    EXPECT_EQ(account.adminLevelEdit()->text(), "0");
    EXPECT_EQ(account.adminWorldsEdit()->text(), "all");
    EXPECT_FALSE(account.bannedBox()->isChecked());
    EXPECT_FALSE(account.loadOnlyBox()->isChecked());
    EXPECT_TRUE(SentSoFar(TO_GAME_ADD_ACCOUNT).empty());
}

TEST_F(AccountsListWindowTest, CloseHidesTheList) {
    list.show();
    list.closeButton()->click();
    EXPECT_FALSE(list.isVisible());
}

TEST_F(AccountsListWindowTest, TheCountAndTheFilterFollowTheNames) {
    std::vector<std::string> names;
    // The names run from acct10000 to acct12313. The filter typed below matches inside a name and
    // without regard to case, so "CT1230" leaves acct12300 to acct12309, ten of them.
    for (int number = 0; number < 2314; ++number)
        names.push_back("acct" + std::to_string(10000 + number));
    ReceiveNames(names);
    EXPECT_EQ(list.countLabel()->text(), "2,314 accounts");
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.filterBox()->setFocus();
    QTest::keyClicks(list.filterBox(), "CT1230");
    EXPECT_EQ(Rows(), QStringList({"acct12300", "acct12301", "acct12302", "acct12303", "acct12304", "acct12305",
                                   "acct12306", "acct12307", "acct12308", "acct12309"}));
    EXPECT_EQ(list.countLabel()->text(), "10 of 2,314 accounts");
    // A new answer keeps the filter.
    ReceiveNames({"Brask"});
    // The filter still holds "CT1230", which Brask does not contain. The singular follows the
    // total of one, not the zero that are shown.
    EXPECT_EQ(list.countLabel()->text(), "0 of 1 account");
    QTest::keyClick(list.filterBox(), Qt::Key_Escape);
    EXPECT_TRUE(list.isVisible()) << "Escape in a filled box only empties it";
    EXPECT_EQ(list.countLabel()->text(), "1 account");
    // The box is empty by now, so this second Escape acts on the window and closes it.
    QTest::keyClick(list.filterBox(), Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
}

TEST_F(AccountsListWindowTest, TypingActionsAndTheMenuWorkOnTheShownNames) {
    StartSession();
    ReceiveNames({"alf", "anna", "Bob", "bobby", "carla"});
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Only Bob and bobby contain a "b", so view rows no longer equal positions in the full list:
    // row 0 is Bob here, while alf is first without the filter.
    list.filterBox()->setText("b");
    ASSERT_EQ(Rows(), QStringList({"Bob", "bobby"}));
    // Type-ahead finds among the shown names only, from the current one on.
    list.accountView()->setCurrentIndex(list.accountView()->model()->index(0, 0));
    list.accountView()->setFocus();
    QTest::keyClick(list.accountView(), Qt::Key_C);
    EXPECT_EQ(list.selectedAccount(), "Bob") << "carla is hidden";
    const QRect rect = list.accountView()->visualRect(list.accountView()->model()->index(0, 0));
    // Qt's item views take a double click on an item that was not pressed before as a plain press,
    // so a single click goes first.
    QTest::mouseClick(list.accountView()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list.accountView()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(list.selectedAccount(), "Bob");
    list.editRightsAction()->trigger();
    // Only the double click may have sent an attributes request, and it names the row as shown.
    // '#' is 35, the length byte for the three letters of Bob.
    EXPECT_EQ(SentSoFar(TO_GAME_GET_ACCOUNT_ATTRIBUTES), std::vector<std::string>{"#Bob "});
    EXPECT_EQ(SentSoFar(TO_GAME_GET_RIGHTS), std::vector<std::string>{"Bob"});
    // A selected name the filter hides is no longer the one the buttons act on: the
    // first name left is, selected where the user sees it.
    list.filterBox()->setText("bobb");
    EXPECT_TRUE(list.deleteButton()->isEnabled());
    EXPECT_EQ(list.selectedAccount(), "bobby");
    EXPECT_TRUE(list.accountView()->selectionModel()->isSelected(list.accountView()->model()->index(0, 0)));
}

} // namespace
