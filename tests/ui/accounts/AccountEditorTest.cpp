/*
 * Drives the account editor through its own controls and checks the exact bytes it sends. Replies
 * are handed straight to the session, so the editor opens without a round trip, while what it
 * sends travels over the connection to the fake game server and is collected by SentSoFar. Tests
 * that receive or send therefore call StartSession first. The cases cover layout, filling the
 * form, applying edited and new accounts, cut-short replies, closing, and values the wire format
 * has no room for.
 */
#include "AccountEditorsTestSupport.h"

#include "core/AccountForm.h"
#include "protocol/AccountRecord.h"
#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "ui/accounts/AccountEditor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// FROM_GAME_ACCOUNT as the server sends it.
std::string Reply(const std::string& name, int adminLevel, const std::string& optional) {
    // The two characters before the level are flags: "!" is 1 and a space is 0, so this account is
    // banned and not load-only. Numbers of one byte are sent as value + 32; level 2 becomes 34,
    // the quote character in the expected payloads below.
    return EncodeStr1(name) + EncodeStr1("secret") + EncodeStr1(name + "@mail") + "! " + EncodeNum1(adminLevel) +
           EncodeStr1("all") + optional;
}

const std::string kFullReply =
    Reply("Brask", 2, EncodeStr1("2026-01-01 12:00") + EncodeStr1(ToCommaList({"too long", "spam"})));

class AccountEditorTest : public AccountEditorsTest {
protected:
    // The base constructor has already run ConnectSession by now; the editor is a member of this
    // class and can be put into the context only afterwards.
    AccountEditorTest() { context.accountEditor = &editor; }

    void Receive(const std::string& payload) { session.HandleGameMessage(FROM_GAME_ACCOUNT, payload); }

    // SentSoFar returns every line with this id since the test began, so a test can use this once
    // per id; a second successful apply would make the count 2. On failure it returns an empty
    // string, and the comparison in the test fails too.
    std::string AppliedAs(int id) {
        editor.applyButton()->click();
        const std::vector<std::string> sent = SentSoFar(id);
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? std::string() : sent.back();
    }

    AccountEditor editor{session, services};
};

TEST_F(AccountEditorTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(editor.windowTitle(), "Edit Account");
    // Checked before the window is shown, while it still has the size it was made with.
    EXPECT_EQ(editor.size(), QSize(306, 402));
    ASSERT_NE(editor.findChild<QGroupBox*>(), nullptr);
    EXPECT_EQ(editor.findChild<QGroupBox*>()->title(), " Account attributes ");
    // The fields in one column, top to bottom, in the order of the record.
    const QLineEdit* column[] = {editor.nameEdit(), editor.passwordEdit(), editor.emailEdit(), editor.adminLevelEdit(),
                                 editor.adminWorldsEdit()};
    ShowLaidOut(editor);
    for (std::size_t field = 1; field < std::size(column); ++field) {
        EXPECT_EQ(column[field]->x(), column[0]->x()) << field;
        EXPECT_GT(column[field]->y(), column[field - 1]->y()) << field;
    }
    EXPECT_EQ(editor.passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(editor.banTimeEdit()->isReadOnly());
    EXPECT_EQ(editor.applyButton()->text(), "&Apply");
    EXPECT_EQ(editor.closeButton()->text(), "&Close");
}

TEST_F(AccountEditorTest, EveryCaptionShowsWholeInsideItsBox) {
    ExpectControlsFit(editor);
    // Goes last because it leaves the window with the larger font.
    ExpectControlsFitAtLargerFont(editor);
}

TEST_F(AccountEditorTest, TheBanReasonGrowsWithTheWindow) {
    ExpectGrowsWithWindow(editor, *editor.banReasonView());
}

TEST_F(AccountEditorTest, EnterAppliesAndEscapeClosesWithoutSending) {
    StartSession();
    Receive(kFullReply);
    QTest::keyClick(editor.emailEdit(), Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.editedRecord(), nullptr);
    // SentSoFar waits for a marker line sent after the key press, so an empty result means nothing
    // was sent, not that it is still under way.
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT).empty());
    Receive(kFullReply);
    QTest::keyClick(editor.emailEdit(), Qt::Key_Return);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(SentSoFar(TO_GAME_SET_ACCOUNT).size(), 1u);
}

TEST_F(AccountEditorTest, AReplyFillsTheFormWithoutThePassword) {
    StartSession();
    Receive(kFullReply);
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.nameEdit()->text(), "Brask");
    EXPECT_FALSE(editor.nameEdit()->isEnabled());
    // The reply does carry a password, "secret"; the form must leave it out.
    EXPECT_TRUE(editor.passwordEdit()->text().isEmpty());
    EXPECT_EQ(editor.emailEdit()->text(), "Brask@mail");
    EXPECT_EQ(editor.adminLevelEdit()->text(), "2");
    EXPECT_EQ(editor.adminWorldsEdit()->text(), "all");
    EXPECT_EQ(editor.banTimeEdit()->text(), "2026-01-01 12:00");
    // The reason travels as a comma list and is shown with one entry per line.
    EXPECT_EQ(editor.banReasonView()->toPlainText(), "too long\nspam");
    EXPECT_TRUE(editor.bannedBox()->isChecked());
    EXPECT_FALSE(editor.loadOnlyBox()->isChecked());
    EXPECT_FALSE(editor.isNewRecord());
}

TEST_F(AccountEditorTest, ApplyingUnchangedSendsTheRecordWithAnEmptyPasswordAndNoBanTime) {
    StartSession();
    Receive(kFullReply);
    // The worlds text is followed directly by the reason: the ban time of the reply is not sent
    // back. "too long" is quoted in the list because of its space, "spam" is not.
    EXPECT_EQ(EscapeBytes(AppliedAs(TO_GAME_SET_ACCOUNT)),
              EscapeBytes(EncodeStr1("Brask") + EncodeStr1("") + EncodeStr1("Brask@mail") + "! \"" +
                          EncodeStr1("all") + EncodeStr1("\"too long\",spam")));
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.editedRecord(), nullptr);
    EXPECT_EQ(game.Count(TO_GAME_ADD_ACCOUNT), 0);
}

TEST_F(AccountEditorTest, TypedFieldsAreTrimmedAndAnInvalidLevelKeepsTheRecordsLevel) {
    StartSession();
    Receive(kFullReply);
    editor.passwordEdit()->setText("  new pass ");
    editor.emailEdit()->setText(" b@mail\t");
    editor.adminLevelEdit()->setText("abc");
    editor.adminWorldsEdit()->setText(" world1 ");
    editor.bannedBox()->setChecked(false);
    editor.loadOnlyBox()->setChecked(true);
    // The 300 characters are cut to 220, which still fits a string with a one-byte length.
    editor.banReasonView()->setPlainText(QString(300, 'r'));
    EXPECT_EQ(EscapeBytes(AppliedAs(TO_GAME_SET_ACCOUNT)),
              EscapeBytes(EncodeStr1("Brask") + EncodeStr1("new pass") + EncodeStr1("b@mail") + " !\"" +
                          EncodeStr1("world1") + EncodeStr1(std::string(220, 'r'))));
}

TEST_F(AccountEditorTest, AReceivedRecordWithoutBanTimeAndReasonShowsBothEmpty) {
    StartSession();
    // Old text is put in first, so an editor that skipped the missing fields instead of clearing
    // them would fail.
    editor.banTimeEdit()->setText("old");
    editor.banReasonView()->setPlainText("old");
    Receive(Reply("Asha", 0, ""));
    ASSERT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.banTimeEdit()->text().isEmpty());
    EXPECT_TRUE(editor.banReasonView()->toPlainText().isEmpty());
}

TEST_F(AccountEditorTest, ANewAccountIsTypedInFullAndAdded) {
    StartSession();
    editor.showAccount(std::make_unique<AccountRecord>(NewAccount()), true);
    ASSERT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.nameEdit()->isEnabled());
    EXPECT_EQ(editor.adminLevelEdit()->text(), "0");
    EXPECT_EQ(editor.adminWorldsEdit()->text(), "all");
    editor.nameEdit()->setText(" Newcomer ");
    editor.passwordEdit()->setText("pw-1");
    EXPECT_EQ(EscapeBytes(AppliedAs(TO_GAME_ADD_ACCOUNT)),
              EscapeBytes(EncodeStr1("Newcomer") + EncodeStr1("pw-1") + EncodeStr1("") + "   " + EncodeStr1("all") +
                          EncodeStr1("")));
    EXPECT_EQ(game.Count(TO_GAME_SET_ACCOUNT), 0);
}

TEST_F(AccountEditorTest, CutShortRepliesOpenNothing) {
    StartSession();
    const std::string head = EncodeStr1("Brask") + EncodeStr1("") + EncodeStr1("e");
    // Each payload stops one step later than the one before it, and the last has its flags and
    // level but still no worlds text. None may open the editor or leave a record behind.
    for (const std::string& payload : {std::string(), EncodeStr1("Brask"), EncodeStr1("Brask") + EncodeStr1(""),
                                       head, head + "! #"}) {
        SCOPED_TRACE(EscapeBytes(payload));
        Receive(payload);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(editor.editedRecord(), nullptr);
    }
}

TEST_F(AccountEditorTest, ASecondReplyReplacesTheRecordAndTheEdits) {
    StartSession();
    Receive(kFullReply);
    editor.emailEdit()->setText("typed@mail");
    Receive(Reply("Tobin", 1, ""));
    EXPECT_EQ(editor.nameEdit()->text(), "Tobin");
    EXPECT_EQ(editor.emailEdit()->text(), "Tobin@mail");
    // Six bytes are the length byte and the five letters of "Tobin".
    EXPECT_EQ(AppliedAs(TO_GAME_SET_ACCOUNT).substr(0, 6), EncodeStr1("Tobin"));
}

TEST_F(AccountEditorTest, CloseAndTheSessionsEndHideWithoutSendingAndFreeTheRecord) {
    StartSession();
    Receive(kFullReply);
    editor.closeButton()->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.editedRecord(), nullptr);
    // Applying with no record held must neither send nor show anything.
    editor.applyAccount();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT).empty());

    Receive(kFullReply);
    ASSERT_TRUE(editor.isVisible());
    session.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.editedRecord(), nullptr);
}

TEST_F(AccountEditorTest, WhatTheWireCannotCarryIsRefusedAndTheEditsStay) {
    StartSession();
    // A one-byte number or length holds at most 223, since 223 + 32 = 255. So 224 is the first
    // value too large, and -1 lies below the range.
    const struct {
        const char* name;
        void (*type)(AccountEditor&);
    } rows[] = {
        {"a long password", [](AccountEditor& e) { e.passwordEdit()->setText(QString(224, 'p')); }},
        {"a long e-mail", [](AccountEditor& e) { e.emailEdit()->setText(QString(224, 'e')); }},
        {"a long worlds text", [](AccountEditor& e) { e.adminWorldsEdit()->setText(QString(224, 'w')); }},
        {"level 224", [](AccountEditor& e) { e.adminLevelEdit()->setText("224"); }},
        {"level -1", [](AccountEditor& e) { e.adminLevelEdit()->setText("-1"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        services.boxes.clear();
        // Receiving the reply again puts the good values back, so each row fails by its own field
        // alone.
        Receive(kFullReply);
        row.type(editor);
        editor.applyButton()->click();
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].title, "Warning");
        EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_NE(editor.editedRecord(), nullptr);
    }
    // One check after the loop covers all rows, as SentSoFar looks back to the start of the test.
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT).empty());
}

TEST_F(AccountEditorTest, ARefusedApplyLeavesTheReceivedRecordAsItCame) {
    StartSession();
    Receive(kFullReply);
    editor.adminLevelEdit()->setText("300");
    editor.applyButton()->click();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "The admin level must be between 0 and 223.");
    ASSERT_TRUE(editor.isVisible());
    // Not a number: the level stays the one received, not the refused one.
    editor.adminLevelEdit()->setText("abc");
    // The quote character after the flags is level 2: had the refused apply written 300 into the
    // record, this second apply would not send 2.
    EXPECT_EQ(EscapeBytes(AppliedAs(TO_GAME_SET_ACCOUNT)),
              EscapeBytes(EncodeStr1("Brask") + EncodeStr1("") + EncodeStr1("Brask@mail") + "! \"" +
                          EncodeStr1("all") + EncodeStr1("\"too long\",spam")));
    EXPECT_EQ(services.boxes.size(), 1u);
}

} // namespace
