/*
 * Tests the accounts list window together with the query dialog and the editors it opens. Answers
 * from the server are handed directly to the main window's message handler and read back from the
 * list's model, while requests travel over a real session to the fake server and are read with
 * SentSoFar. Questions to the user are answered in advance through the fake services, one queued
 * answer for each question. Two small tests at the start cover the row search and the query
 * encoding without any window.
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

TEST(AccountSearchTest, TheFirstNameFromTheStartRowOnThatBeginsWithTheTypedText) {
    // The search goes from the start row to the end and then on from the top, ignoring case. "a"
    // from row 2 passes Bob and wraps to alf in row 0. Start rows outside the list, 7 and -1, also
    // find row 0, and an empty text matches the start row itself.
    const std::vector<std::string> names = {"alf", "anna", "Bob"};
    const struct {
        const char* typed;
        int start;
        int row;
    } cases[] = {
        {"a", 2, 0}, {"a", 1, 1}, {"a", 0, 0}, {"b", 0, 2}, {"B", 1, 2}, {"AN", 0, 1},
        {"ann", 2, 1}, {"c", 0, -1}, {"alfa", 0, -1}, {"", 1, 1}, {"a", 7, 0}, {"a", -1, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.typed) + " from " + std::to_string(row.start));
        EXPECT_EQ(FindAccountRow(names, row.typed, row.start), row.row);
    }
    EXPECT_EQ(FindAccountRow({}, "a", 0), -1);
}

TEST(AccountQueryPayloadTest, PatternAndConditionsGoOutTrimmedAsTwoStrings) {
    // Each string goes out behind a byte that is its length plus 32. "Varn%" has 5 characters and
    // so gets "%", byte 37, and the 12 of "adminlevel>0" give ",", byte 44. Two empty strings are
    // therefore two spaces, and the length is taken after trimming.
    const struct {
        const char* pattern;
        const char* conditions;
        std::string payload;
    } cases[] = {
        {"", "", "  "},
        {"Varn%", "adminlevel>0", "%Varn%,adminlevel>0"},
        {" \tVarn% ", "\r adminlevel>0 and blocked=1 ", "%Varn%:adminlevel>0 and blocked=1"},
        {"%", "", "!% "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(EscapeBytes(row.payload));
        EXPECT_EQ(EscapeBytes(EncodeAccountListQuery(row.pattern, row.conditions)), EscapeBytes(row.payload));
    }
}

class AccountsListTest : public AccountEditorsTest {
protected:
    AccountsListTest() {
        // The base constructor has already called ConnectMainWindow when these pointers are filled
        // in, so whatever it connects can see the windows just by reading the context at the time
        // it runs.
        context.playerStats = &stats;
        context.dbAccountsList = &list;
        context.getAccountsList = &query;
        context.editRights = &rights;
        context.editComments = &comments;
        context.localBan = &ban;
        context.editAccount = &account;
    }

    // Goes past the network, so tests that do not look at sent lines can use it without
    // StartSession.
    void ReceiveNames(const std::vector<std::string>& names) {
        std::string payload;
        for (const std::string& name : names)
            payload += EncodeStr1(name);
        frame.HandleGameMessage(FROM_GAME_ACCOUNT_LIST, payload);
    }

    // Read from the model, so it works while the window is hidden.
    QStringList Rows() const {
        QStringList rows;
        const QAbstractItemModel* model = list.ListView1->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->data(model->index(row, 0)).toString());
        return rows;
    }

    // Selects without moving the current row; the typing test, which depends on the current row,
    // uses setCurrentIndex instead.
    void SelectRow(int row) {
        list.ListView1->selectionModel()->select(list.ListView1->model()->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect);
    }

    PlayerListWindow stats{context};
    AccountsListWindow list{context};
    AccountsQueryDialog query{context};
    RightsEditor rights{context};
    CommentsEditor comments{context};
    BanEditor ban{context};
    AccountEditor account{context};
};

TEST_F(AccountsListTest, TheWindowsAreMadeAsTheirFormsSay) {
    EXPECT_EQ(list.windowTitle(), "DB Accounts List");
    EXPECT_EQ(list.size(), QSize(602, 378));
    EXPECT_EQ(list.ListView1->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list.ListView1->flow(), QListView::TopToBottom);
    EXPECT_EQ(list.Button5->text(), "&Get Accounts List");
    EXPECT_EQ(list.Button2->text(), "&Add");
    EXPECT_EQ(list.Button3->text(), "&Delete");
    EXPECT_EQ(list.Button1->text(), "&Close");
    QStringList items;
    // Separators have no text to compare, so they are written as "-" to check their place among
    // the actions.
    for (const QAction* action : list.PopupMenu1->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, QStringList({"&Edit Account", "-", "Edit &Attributes", "Edit &Rights", "Edit &Comments",
                                  "Edit &Ban", "Re&set"}));
    EXPECT_EQ(list.PopupMenu1->defaultAction(), list.EditAccount1);
    // An icon without an image would give a null pixmap of size 0 by 0.
    EXPECT_EQ(list.AccountImage.pixmap(16, 16).size(), QSize(16, 16));

    EXPECT_EQ(query.windowTitle(), "Get Accounts List");
    EXPECT_EQ(query.size(), QSize(454, 260));
    EXPECT_EQ(query.Label3->text(), "example: Varn%");
    EXPECT_EQ(query.Label4->text(), "example: adminlevel>0");
    EXPECT_EQ(query.Button1->text(), "&Get List");
    EXPECT_EQ(query.Button2->text(), "&Close");
}

TEST_F(AccountsListTest, EveryCaptionShowsWholeInsideItsBoxInBothWindows) {
    ExpectControlsFit(list);
    ExpectControlsFit(query);
}

TEST_F(AccountsListTest, AnAnswerIsShownSortedWithoutCaseKeepingEveryName) {
    // Names that differ in case alone count as equal and keep the order they came in: bob, Bob,
    // alf, bob becomes alf, bob, Bob, bob. An answer replaces the rows of the one before it, so
    // the empty case at the end clears the list.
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
        // An answer fills the list but does not open its window.
        EXPECT_FALSE(list.isVisible());
    }
}

TEST_F(AccountsListTest, ANameLongerThanTheFirstIsShownWhole) {
    // Enough names to wrap into several columns.
    std::vector<std::string> names{"Asha", "Mirelle_of_the_north"};
    for (int i = 0; i < 40; ++i)
        names.push_back("name" + std::to_string(i));
    ReceiveNames(names);
    list.show();
    // The view has to be laid out before visualRect can give the width an item really gets.
    QApplication::processEvents();
    // Sorted, the names start with Asha and Mirelle_of_the_north, so row 1 is the long one. A
    // width taken from the short name in row 0 would cut it.
    const QModelIndex longer = list.ListView1->model()->index(1, 0);
    EXPECT_GE(list.ListView1->visualRect(longer).width(),
              list.ListView1->fontMetrics().horizontalAdvance(longer.data().toString()));
}

TEST_F(AccountsListTest, ATrailingByteIsIgnoredAndAShortNameTakesWhatRemains) {
    // The "x" claims 88 characters with none left and adds no row. "*" claims 10, finds two and
    // gives "Bo". The byte 5 would be a length of -27; it counts as an empty name, and reading
    // goes on with the next byte, so Bob still comes out whole. The empty name sorts to the top.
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
        frame.HandleGameMessage(FROM_GAME_ACCOUNT_LIST, row.payload);
        EXPECT_EQ(Rows(), row.rows);
    }
}

TEST_F(AccountsListTest, TypingSearchesFromTheCurrentRowAndWraps) {
    ReceiveNames({"alf", "anna", "Bob"});
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Starting at Bob, the last row, the key A can reach alf just by wrapping to the top.
    list.ListView1->setCurrentIndex(list.ListView1->model()->index(2, 0));
    list.ListView1->setFocus();
    QTest::keyClick(list.ListView1, Qt::Key_A);
    EXPECT_EQ(list.ListView1->currentIndex().row(), 0);
    EXPECT_EQ(list.SelectedAccountItem(), "alf");
}

TEST_F(AccountsListTest, DeleteWantsARowAndAnOk) {
    StartSession();
    ReceiveNames({"Asha", "Brask"});
    list.show();
    EXPECT_FALSE(list.Button3->isEnabled());
    // Called directly because clicking a disabled button does nothing. The handler has its own
    // check for a selection and must return before it asks.
    list.Button3Click();
    EXPECT_TRUE(services.boxes.empty());

    SelectRow(1);
    EXPECT_TRUE(list.Button3->isEnabled());
    const struct {
        bool ok;
        std::size_t deletes;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.ok);
        // One answer for the one question this round should ask. Cancel comes first, so the count
        // of 0 is checked before anything has been sent.
        services.okCancelAnswers = {row.ok};
        list.Button3->click();
        EXPECT_EQ(SentSoFar(TO_GAME_DELETE_ACCOUNT).size(), row.deletes);
    }
    EXPECT_EQ(services.okCancelAnswers.size(), 0u);
    EXPECT_EQ(SentSoFar(TO_GAME_DELETE_ACCOUNT), std::vector<std::string>{"Brask"});
    // Sending the request does not take the name out of the list; the rows stay as the last answer
    // gave them.
    EXPECT_EQ(Rows(), QStringList({"Asha", "Brask"}));
}

TEST_F(AccountsListTest, TheQuestionsNameTheAccount) {
    ReceiveNames({"Brask"});
    SelectRow(0);
    // Both questions are refused, so the test needs no session and looks just at the texts.
    services.okCancelAnswers = {false, false};
    list.Button3->click();
    list.Reset1->trigger();
    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(services.boxes[0].title, "Question");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Question);
    EXPECT_EQ(services.boxes[0].text, "Do you really want to delete the account \"Brask\" ?");
    EXPECT_EQ(services.boxes[1].title, "Question");
    EXPECT_EQ(services.boxes[1].text, "Do you really want to reset the attributes of \"Brask\" ?");
}

TEST_F(AccountsListTest, EachActionSendsItsRequestForTheSelectedName) {
    StartSession();
    ReceiveNames({"Asha", "Tobin"});
    const auto enter = [this] { QTest::keyClick(list.ListView1, Qt::Key_Return); };
    // The place of the row is worked out at the time of the click, when the window is shown and
    // laid out.
    const auto doubleClick = [this] {
        const QRect rect = list.ListView1->visualRect(list.ListView1->model()->index(1, 0));
        QTest::mouseDClick(list.ListView1->viewport(), Qt::LeftButton, {}, rect.center());
    };
    // The attributes request holds two strings: "%" is the length byte for the 5 letters of Tobin,
    // and the space at the end is the length byte of an empty second string. The other requests
    // are the bare name, with no length in front.
    const struct {
        const char* name;
        std::function<void()> act;
        int id;
        std::string payload;
    } cases[] = {
        {"edit account", [this] { list.EditAccount1->trigger(); }, TO_GAME_GET_ACCOUNT, "Tobin"},
        {"edit attributes", [this] { list.EditAttributes1->trigger(); }, TO_GAME_GET_ACCOUNT_ATTRIBUTES, "%Tobin "},
        {"double click", doubleClick, TO_GAME_GET_ACCOUNT_ATTRIBUTES, "%Tobin "},
        {"enter", enter, TO_GAME_GET_ACCOUNT_ATTRIBUTES, "%Tobin "},
        {"edit rights", [this] { list.EditRights1->trigger(); }, TO_GAME_GET_RIGHTS, "Tobin"},
        {"edit comments", [this] { list.EditComments1->trigger(); }, TO_GAME_GET_COMMENTS, "Tobin"},
        {"edit ban", [this] { list.Editban1->trigger(); }, TO_GAME_GET_BAN, "Tobin"},
    };
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        list.ListView1->clearSelection();
        // Several actions share the attributes id and the fake server keeps its lines, so the test
        // counts from here and not from zero.
        const std::size_t before = SentSoFar(row.id).size();
        row.act();
        EXPECT_EQ(SentSoFar(row.id).size(), before) << "sent without a selection";
        SelectRow(1);
        list.ListView1->setFocus();
        row.act();
        const std::vector<std::string> sent = SentSoFar(row.id);
        // An ASSERT, because back() on an empty vector would be undefined.
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(EscapeBytes(sent.back()), EscapeBytes(row.payload));
    }
}

TEST_F(AccountsListTest, ResetAsksThePlayerListsQuestionFirst) {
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
        list.Reset1->trigger();
        // The queued answer is used up, which shows that the question was asked, also in the round
        // that sends nothing.
        EXPECT_TRUE(services.okCancelAnswers.empty());
        EXPECT_EQ(SentSoFar(TO_GAME_RESET_ATTRIBUTES).size(), row.resets);
    }
    EXPECT_EQ(SentSoFar(TO_GAME_RESET_ATTRIBUTES), std::vector<std::string>{"Varnel"});
}

TEST_F(AccountsListTest, TheQueryDialogSendsWhatIsTypedAndKeepsIt) {
    StartSession();
    list.Button5->click();
    ASSERT_TRUE(query.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&query));
    EXPECT_EQ(QApplication::focusWidget(), query.Edit1);

    // Empty boxes are a valid query too: it goes out as two empty strings, the two spaces expected
    // in sent[0] below.
    query.Button1->click();
    EXPECT_FALSE(query.isVisible());
    query.show();
    query.Edit1->setText("  Varn% ");
    query.Edit2->setText("adminlevel>0 ");
    query.Button1->click();
    // Trimming applies to the sent strings alone; the box keeps the spaces as typed for the next
    // query.
    EXPECT_EQ(query.Edit1->text(), "  Varn% ");
    const std::vector<std::string> sent = SentSoFar(TO_GAME_GET_ACCOUNT_LIST);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(EscapeBytes(sent[0]), "  ");
    EXPECT_EQ(EscapeBytes(sent[1]), EscapeBytes(EncodeStr1("Varn%") + EncodeStr1("adminlevel>0")));

    query.show();
    query.Button2->click();
    EXPECT_FALSE(query.isVisible());
    // Still two after Close, so leaving the dialog that way sends no query.
    EXPECT_EQ(SentSoFar(TO_GAME_GET_ACCOUNT_LIST).size(), 2u);
}

TEST_F(AccountsListTest, TheQueryBoxesHoldNoMoreThanAStringCanCarry) {
    query.Edit1->setText(QString(300, 'a'));
    query.Edit2->setText(QString(300, 'b'));
    // The length byte is the length plus 32 and a byte ends at 255, which leaves 223 characters at
    // most.
    EXPECT_EQ(query.Edit1->text().size(), 223);
    EXPECT_EQ(query.Edit2->text().size(), 223);
}

TEST_F(AccountsListTest, TheMainWindowShowsTheListAndTheSessionsEndHidesEveryAccountWindow) {
    QTest::mouseClick(ToolButtonOf(frame, "accountsListButton"), Qt::LeftButton);
    EXPECT_TRUE(list.isVisible());
    ReceiveNames({"Asha"});
    // The list is open already from the click above. The element type is spelled out because the
    // pointers have different types and none could be deduced from them.
    for (QWidget* window : std::initializer_list<QWidget*>{&query, &rights, &comments, &ban})
        window->show();
    frame.closeSession();
    for (QWidget* window : std::initializer_list<QWidget*>{&list, &query, &rights, &comments, &ban})
        EXPECT_FALSE(window->isVisible()) << window->windowTitle().toStdString();
    // The last answer stays for the next session.
    EXPECT_EQ(Rows(), QStringList({"Asha"}));
}

TEST_F(AccountsListTest, AddOpensTheAccountEditorOnANewRecordWithoutSending) {
    StartSession();
    list.Button2->click();
    EXPECT_TRUE(account.isVisible());
    EXPECT_TRUE(account.Edit1->text().isEmpty());
    EXPECT_EQ(account.Edit4->text(), "0");
    EXPECT_EQ(account.Edit5->text(), "all");
    EXPECT_FALSE(account.CheckBox1->isChecked());
    EXPECT_FALSE(account.CheckBox2->isChecked());
    // The marker behind this call has gone through the same connection, so an empty result means
    // nothing was sent, not that a line is still on its way.
    EXPECT_TRUE(SentSoFar(TO_GAME_ADD_ACCOUNT).empty());
}

TEST_F(AccountsListTest, CloseHidesTheList) {
    list.show();
    list.Button1->click();
    EXPECT_FALSE(list.isVisible());
}

} // namespace
