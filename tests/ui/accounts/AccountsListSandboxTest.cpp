/*
 * Runs the accounts list, its query dialog and its editors against a sandbox server in a separate
 * process, wired together as at program start. The fixture logs in with the sandbox's staff
 * account and waits for the welcome line. After that a test fills the list with Query, picks a row
 * with Select and uses Open to request a record and wait until its editor appears. Select depends
 * on the names that the last Query left in the list. Changes are checked by asking the server
 * again, not by reading back the window that sent them.
 */
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "core/StartOptions.h"
#include "protocol/RightsBits.h"
#include "support/FakeUiServices.h"
#include "support/MainWindowParts.h"
#include "support/SandboxProcess.h"
#include "support/SessionOpening.h"
#include "ui/accounts/AccountEditor.h"
#include "ui/accounts/AccountsListWindow.h"
#include "ui/accounts/AccountsQueryDialog.h"
#include "ui/accounts/BanEditor.h"
#include "ui/accounts/CommentsEditor.h"
#include "ui/accounts/RightsEditor.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// An upper limit in milliseconds. The waits end as soon as their condition holds, so just a
// failing one takes this long.
constexpr int kWaitMs = 20000;

class AccountsWithSandbox : public testing::Test {
protected:
    // The sandbox is a member and thus already exists here, so its account and password can be
    // read. The login in SetUp uses these settings.
    AccountsWithSandbox() {
        settings.Nickname = "tester";
        settings.AccountName = sandbox.staffAccount();
        settings.Password = sandbox.staffPassword();
    }

    // The login is done here and not in the constructor because ASSERT needs a void function. A
    // failure here also keeps the test body from running without a session.
    void SetUp() override {
        // Fills the window and session pointers in context, which the next lines dereference.
        CreateWindows(context, windows, {});
        MainWindow& frame = *context.mainWindow;
        GameSession& session = *context.gameSession;
        OpenSession(session, settings, "127.0.0.1", std::to_string(sandbox.gamePort()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return LogViewOf(frame)->toPlainText().contains("Server: welcome to the Quarv sandbox"); }, kWaitMs));
    }

    AccountsListWindow& list() { return *context.accountsListWindow; }

    std::vector<std::string> Query(const char* pattern, const char* conditions) {
        // An answer that is the same as the last one would not show; an impossible
        // pattern empties the list first.
        list().showAccountList({"(waiting)"});
        AccountsQueryDialog& query = *context.accountsQueryDialog;
        // This button belongs to the list and brings up the query dialog; the one of the same name
        // further down belongs to the dialog and sends the request.
        list().getListButton()->click();
        query.patternEdit()->setText(QString::fromLatin1(pattern));
        query.conditionsEdit()->setText(QString::fromLatin1(conditions));
        query.getListButton()->click();
        // An empty answer also differs from the placeholder, so a pattern without matches ends the
        // wait like any other.
        const bool answered = QTest::qWaitFor(
            [&] { return list().model().accountNames() != std::vector<std::string>{"(waiting)"}; }, kWaitMs);
        // The function returns a value, so ASSERT cannot be used. After a timeout the caller gets
        // the placeholder name back.
        EXPECT_TRUE(answered) << "no answer for " << pattern << " / " << conditions;
        return list().model().accountNames();
    }

    void Select(const std::string& account) {
        const std::vector<std::string>& names = list().model().accountNames();
        const auto found = std::find(names.begin(), names.end(), account);
        // This leaves Select alone, not the test that called it.
        ASSERT_NE(found, names.end()) << account;
        // The position in the names is used as the row in the view, so both must keep the same
        // order. ClearAndSelect drops the earlier choice, leaving one account selected.
        list().accountView()->selectionModel()->select(
            list().accountView()->model()->index(static_cast<int>(found - names.begin()), 0),
            QItemSelectionModel::ClearAndSelect);
    }

    // The request goes out, and the reply opens the editor.
    void Open(QAction* action, QWidget& editor) {
        // The editor may still be open from an earlier step; hidden first, its return shows that
        // the new reply has come.
        editor.hide();
        action->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isVisible(); }, kWaitMs)) << editor.windowTitle().toStdString();
    }

    // Members are destroyed in reverse order: the windows go first and the sandbox last, so the
    // server outlives the windows that talk to it.
    SandboxProcess sandbox;
    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + '/', {}};
    ProgramWindows windows;
};

TEST_F(AccountsWithSandbox, TheProgramStartLeadsTheListsButtonsToTheirWindows) {
    // Hidden first, so that being visible afterwards is the button's doing.
    context.accountsQueryDialog->hide();
    list().getListButton()->click();
    EXPECT_TRUE(context.accountsQueryDialog->isVisible());

    list().addButton()->click();
    // Checked without a wait, since a new account needs no record from the server.
    ASSERT_TRUE(context.accountEditor->isVisible());
    EXPECT_TRUE(context.accountEditor->isNewRecord());
    EXPECT_EQ(context.accountEditor->adminWorldsEdit()->text(), "all");

    ASSERT_FALSE(Query("%", "").empty());
    Select("Tobin");
    // The question is refused, so Tobin's attributes stay; what counts is that the question names
    // the selected account.
    services.okCancelAnswers = {false};
    list().resetAction()->trigger();
    ASSERT_FALSE(services.boxes.empty());
    EXPECT_EQ(services.boxes.back().text, "Do you really want to reset the attributes of \"Tobin\" ?");
}

TEST_F(AccountsWithSandbox, PatternsAndConditionsChooseTheAccountsInNameOrder) {
    // The names are compared in order. Case does not count in it: "super" stands between "Quill"
    // and "Tobin", where a plain byte order would put it after "Varnel".
    const struct {
        const char* pattern;
        const char* conditions;
        std::vector<std::string> names;
    } cases[] = {
        {"%", "adminlevel>0", {"Quill", "super", "Tobin"}},
        {"Varn%", "", {"Varnel"}},
        {"%", "blocked=1", {"Brask"}},
        {"%", "", {"Asha", "Brask", "Mirelle", "Quill", "super", "Tobin", "Varnel"}},
        {"nobody%", "", {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.pattern) + " / " + row.conditions);
        EXPECT_EQ(Query(row.pattern, row.conditions), row.names);
    }
}

TEST_F(AccountsWithSandbox, RightsCommentsAndBanGoRoundTheServer) {
    ASSERT_FALSE(Query("%", "").empty());
    RightsEditor& rights = *context.rightsEditor;
    Select("Tobin");
    Open(list().editRightsAction(), rights);
    EXPECT_EQ(rights.editedAccount(), "Tobin");
    // 0x8B is 0x80 + 0x08 + 0x02 + 0x01, so four rights are checked at the start.
    EXPECT_EQ(rights.checkedRights(), 0x8Bu);
    EXPECT_EQ(rights.folderRightsView()->toPlainText(), "r levels/*");
    rights.presetButton(2)->click();
    // The blanks at both ends are there on purpose: the range is expected back without them.
    rights.ipRangeEdit()->setText(" 10.*.*.* ");
    rights.folderRightsView()->setPlainText("r levels/*\nrw uploads/*");
    rights.applyButton()->click();
    // Requests the rights anew, so the checks below see what the server stored.
    Open(list().editRightsAction(), rights);
    EXPECT_EQ(rights.checkedRights(), PresetRights(2));
    EXPECT_EQ(rights.ipRangeEdit()->text(), "10.*.*.*");
    EXPECT_EQ(rights.folderRightsView()->toPlainText(), "r levels/*\nrw uploads/*");

    CommentsEditor& comments = *context.commentsEditor;
    Select("Brask");
    Open(list().editCommentsAction(), comments);
    EXPECT_EQ(comments.windowTitle(), "Comments of account Brask");
    EXPECT_EQ(comments.commentsView()->toPlainText(), "Warned twice for spam.\nBanned after the third time.");
    // The comma inside the first line has to survive the way there and back without splitting the
    // line in two.
    comments.commentsView()->setPlainText("Warned, twice.\nLet go.");
    comments.applyButton()->click();
    Open(list().editCommentsAction(), comments);
    EXPECT_EQ(comments.commentsView()->toPlainText(), "Warned, twice.\nLet go.");

    BanEditor& ban = *context.banEditor;
    // Brask is still selected from the comments step, so no new Select is needed.
    Open(list().editBanAction(), ban);
    EXPECT_TRUE(ban.bannedBox()->isChecked());
    EXPECT_EQ(ban.reasonsView()->toPlainText(), "spam in toall");
    ban.bannedBox()->setChecked(false);
    ban.reasonsView()->setPlainText("served, done");
    ban.applyButton()->click();
    Open(list().editBanAction(), ban);
    EXPECT_FALSE(ban.bannedBox()->isChecked());
    EXPECT_EQ(ban.reasonsView()->toPlainText(), "served, done");
}

TEST_F(AccountsWithSandbox, ADeletedAccountIsGoneFromTheNextAnswer) {
    ASSERT_FALSE(Query("%", "").empty());
    Select("Asha");
    services.okCancelAnswers = {false};
    list().deleteButton()->click();
    // After the refusal the account must still be there. This answer also replaces the list, which
    // is why Asha is selected again below.
    EXPECT_EQ(Query("A%", ""), std::vector<std::string>{"Asha"});
    Select("Asha");
    services.okCancelAnswers = {true};
    list().deleteButton()->click();
    // The list keeps the name until the next answer.
    EXPECT_EQ(list().model().accountNames(), std::vector<std::string>{"Asha"});
    // Query reports a timeout itself, so an empty result here is a real answer without Asha.
    EXPECT_EQ(Query("A%", ""), std::vector<std::string>{});
}

} // namespace
