/*
 * Runs the program's real windows against a sandbox server and checks that edits survive a full
 * round trip. The fixture starts the server, creates the windows and opens a session with the
 * server's staff login. Each test fetches a record into its editor, changes the controls, applies,
 * and fetches again, so the second look shows what the server stored and not what the editor still
 * held.
 */
#include "FindControl.h"
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "core/PlayerRoster.h"
#include "core/StartOptions.h"
#include "protocol/AccountAttributes.h"
#include "protocol/AccountRecord.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/FakeUiServices.h"
#include "support/SandboxProcess.h"
#include "support/SessionOpening.h"
#include "ui/accounts/AccountEditor.h"
#include "ui/accounts/PlayerAttributesEditor.h"
#include "ui/main/MainWindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An upper limit for each wait, not a delay: qWaitFor returns as soon as its condition holds.
constexpr int kWaitMs = 20000;

class EditorsWithSandbox : public testing::Test {
protected:
    EditorsWithSandbox() {
        settings.Nickname = "tester";
        settings.AccountName = sandbox.staffAccount();
        settings.Password = sandbox.staffPassword();
        // The windows are created before the session opens, so they are in place when the first
        // messages arrive.
        CreateWindows(context, windows, {});
        OpenSession(session(), settings, "127.0.0.1", std::to_string(sandbox.gamePort()));
    }

    MainWindow& frame() { return *context.mainWindow; }
    GameSession& session() { return *context.gameSession; }
    AccountEditor& accountEditor() { return *context.accountEditor; }
    PlayerAttributesEditor& attributeEditor() { return *context.playerAttributesEditor; }

    // One request once the login is through (the server has sent its players), and its
    // reply opens the editor. Asking again on a slow reply would let a stale second reply
    // reopen the editor with the record as it was before an apply.
    template <typename Editor> bool Fetch(Editor& editor, int id, const std::string& payload) {
        if (!QTest::qWaitFor([&] { return session().players().Count() > 0; }, kWaitMs))
            return false;
        // The editor may still be open from an earlier fetch; hidden first, it can only be visible
        // again through a new reply.
        editor.hide();
        EXPECT_EQ(session().SendToGame(id, payload), SendResult::Queued);
        return QTest::qWaitFor([&] { return editor.isVisible(); }, kWaitMs);
    }

    // The order of these members matters. The sandbox is up before the constructor body asks for
    // its port and goes last; the context holds what it is given from the settings, services and
    // folder, so those come before it, and the windows are destroyed first.
    SandboxProcess sandbox;
    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + '/', {}};
    ProgramWindows windows;
};

TEST_F(EditorsWithSandbox, AnAccountEditedInTheWindowComesBackAsSaved) {
    ASSERT_TRUE(Fetch(accountEditor(), TO_GAME_GET_ACCOUNT, "Brask"));
    EXPECT_EQ(accountEditor().emailEdit()->text(), "brask@sandbox.invalid");
    EXPECT_FALSE(accountEditor().banTimeEdit()->text().isEmpty());
    // The spaces around the address are there to be trimmed; the second fetch expects it without
    // them.
    accountEditor().emailEdit()->setText(" changed@sandbox.invalid ");
    accountEditor().adminLevelEdit()->setText("3");
    accountEditor().applyButton()->click();
    ASSERT_FALSE(accountEditor().isVisible());

    ASSERT_TRUE(Fetch(accountEditor(), TO_GAME_GET_ACCOUNT, "Brask"));
    EXPECT_EQ(accountEditor().emailEdit()->text(), "changed@sandbox.invalid");
    EXPECT_EQ(accountEditor().adminLevelEdit()->text(), "3");
    // The reason was not touched in the window, so the apply must have sent it back unchanged.
    EXPECT_EQ(accountEditor().editedRecord()->banReason, ToCommaList({"spamming toall"}));
}

TEST_F(EditorsWithSandbox, StoredAttributesEditedInTheWindowComeBackAsSaved) {
    // The attributes are one string that itself contains a length-prefixed level name. The "%" in
    // it is 37, and 37 - 32 = 5 is the full hearts value expected below.
    std::string record = EncodeStr1("Mirelle") + EncodeStr1("second") + EncodeStr1(std::string("!%\"(") + "4" +
                                                                                   EncodeStr1("cave.quarv"));
    record += EncodeNum2(2) + EncodeStr1("flag.b") + EncodeStr1("flag.a");
    // Flags and chests have a two-byte count before them, the weapons a one-byte count. A chest is
    // x, y and level name: "#" is 35 and "$" is 36, which gives the "(3, 4) in b.nw" checked at
    // the end.
    record += EncodeNum2(2) + EncodeStr1("*4a.nw") + EncodeStr1("#$b.nw");
    record += EncodeNum1(1) + EncodeStr1("Bow") + EncodeStr1("tail");
    // Stored first through the session, as another staff client would have left them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session().hasGameConnection(); }, kWaitMs));
    // Queued ahead of the fetch on the same session, so the request below goes out after the
    // record.
    EXPECT_EQ(session().SendToGame(TO_GAME_SET_ACCOUNT_ATTRIBUTES, record), SendResult::Queued);

    const std::string request = EncodeStr1("Mirelle") + EncodeStr1("");
    ASSERT_TRUE(Fetch(attributeEditor(), TO_GAME_GET_ACCOUNT_ATTRIBUTES, request));
    EXPECT_EQ(Control<QLineEdit>(attributeEditor(), "levelEdit")->text(), "cave.quarv");
    EXPECT_EQ(Control<QLineEdit>(attributeEditor(), "fullHeartsEdit")->text(), "5");
    ASSERT_EQ(Control<QListWidget>(attributeEditor(), "chestList")->count(), 2);
    Control<QLineEdit>(attributeEditor(), "levelEdit")->setText("town.quarv");
    Control<QLineEdit>(attributeEditor(), "fullHeartsEdit")->setText("12");
    Control<QPlainTextEdit>(attributeEditor(), "flagsText")->setPlainText("flag.a\nflag.c");
    // Selects the chest in a.nw; pressing the button takes it out of the list, and only the one in
    // b.nw is left after the apply.
    Control<QListWidget>(attributeEditor(), "chestList")->item(0)->setSelected(true);
    Control<QPushButton>(attributeEditor(), "fillChestsButton")->click();
    Control<QPushButton>(attributeEditor(), "applyButton")->click();
    ASSERT_FALSE(attributeEditor().isVisible());

    ASSERT_TRUE(Fetch(attributeEditor(), TO_GAME_GET_ACCOUNT_ATTRIBUTES, request));
    EXPECT_EQ(Control<QLineEdit>(attributeEditor(), "levelEdit")->text(), "town.quarv");
    EXPECT_EQ(Control<QLineEdit>(attributeEditor(), "fullHeartsEdit")->text(), "12");
    EXPECT_EQ(Control<QPlainTextEdit>(attributeEditor(), "flagsText")->toPlainText(), "flag.a\nflag.c");
    ASSERT_EQ(Control<QListWidget>(attributeEditor(), "chestList")->count(), 1);
    EXPECT_EQ(Control<QListWidget>(attributeEditor(), "chestList")->item(0)->text(), "(3, 4) in b.nw");
    EXPECT_EQ(Control<QPlainTextEdit>(attributeEditor(), "weaponsText")->toPlainText(), "Bow");
    ASSERT_NE(attributeEditor().shownRecord(), nullptr);
    // The test edits neither of these texts, yet both must come back: an apply has to carry along
    // the parts of the record it did not change.
    EXPECT_EQ(attributeEditor().shownRecord()->secondText, "second");
    EXPECT_EQ(attributeEditor().shownRecord()->trailingText, "tail");
}

} // namespace
