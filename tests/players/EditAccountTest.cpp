/*
 * Checks the account form from the received message to the bytes sent back, for existing accounts
 * and for new ones. Receive hands an encoded reply to the frame, which opens the editor; AppliedAs
 * clicks Apply and returns the payload sent under the given message id. The id matters because an
 * account opened as new goes out as an addition and a received one as a change. The editor holds
 * one record while it is open, and applying, closing or the end of the session frees it, so each
 * of these needs another record before the next Apply.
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
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// FROM_GAME_ACCOUNT as the server sends it.
std::string Reply(const std::string& name, int adminLevel, const std::string& optional) {
    // The two characters "! " are the check boxes, 1 and 0 with 32 added. The ban time and ban
    // reason come last and may be missing, so the caller passes them already encoded, or an empty
    // string.
    return EncodeStr1(name) + EncodeStr1("secret") + EncodeStr1(name + "@mail") + "! " + EncodeNum1(adminLevel) +
           EncodeStr1("all") + optional;
}

// The reason is a comma list with one item per line of the view. An item with a space is quoted,
// so these two travel as "too long",spam with the quotes around the first.
const std::string kFullReply =
    Reply("Brask", 2, EncodeStr1("2026-01-01 12:00") + EncodeStr1(ToCommaList({"too long", "spam"})));

class EditAccountTest : public AccountEditorsTest {
protected:
    EditAccountTest() { context.editAccount = &editor; }

    void Receive(const std::string& payload) { frame.HandleGameMessage(FROM_GAME_ACCOUNT, payload); }

    // A wrong id shows up as a count of 0 instead of 1. The function returns a value, so it cannot
    // use ASSERT_EQ and has to guard back() itself.
    std::string AppliedAs(int id) {
        editor.Button1->click();
        const std::vector<std::string> sent = SentSoFar(id);
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? std::string() : sent.back();
    }

    AccountEditor editor{context};
};

TEST_F(EditAccountTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(editor.windowTitle(), "Edit Account");
    EXPECT_EQ(editor.size(), QSize(306, 402));
    EXPECT_EQ(editor.GroupBox1->title(), " Account attributes ");
    EXPECT_EQ(editor.GroupBox1->size(), QSize(281, 321));
    EXPECT_EQ(editor.Edit1->geometry(), QRect(136, 29, 121, 21));
    // The edit rows are 24 pixels apart and the first is at 29, so the fifth starts at 125.
    EXPECT_EQ(editor.Edit5->geometry().top(), 29 + 4 * 24);
    EXPECT_EQ(editor.Edit2->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(editor.Edit6->isReadOnly());
    EXPECT_EQ(editor.BanReasonView->geometry(), QRect(24, 240, 233, 65));
    EXPECT_EQ(editor.Button1->text(), "&Apply");
    EXPECT_EQ(editor.Button2->text(), "&Close");
}

TEST_F(EditAccountTest, EveryCaptionShowsWholeInsideItsBox) {
    ExpectControlsFit(editor);
}

TEST_F(EditAccountTest, AReplyFillsTheFormWithoutThePassword) {
    StartSession();
    Receive(kFullReply);
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.Edit1->text(), "Brask");
    EXPECT_FALSE(editor.Edit1->isEnabled());
    // The reply carries "secret", but the form leaves the box empty and does not reveal that a
    // password came.
    EXPECT_TRUE(editor.Edit2->text().isEmpty());
    EXPECT_EQ(editor.Edit3->text(), "Brask@mail");
    EXPECT_EQ(editor.Edit4->text(), "2");
    EXPECT_EQ(editor.Edit5->text(), "all");
    EXPECT_EQ(editor.Edit6->text(), "2026-01-01 12:00");
    EXPECT_EQ(editor.BanReasonView->toPlainText(), "too long\nspam");
    EXPECT_TRUE(editor.CheckBox1->isChecked());
    EXPECT_FALSE(editor.CheckBox2->isChecked());
    // This flag decides which message Apply sends: false leads to TO_GAME_SET_ACCOUNT, true to
    // TO_GAME_ADD_ACCOUNT.
    EXPECT_FALSE(editor.isNew);
}

TEST_F(EditAccountTest, ApplyingUnchangedSendsTheRecordWithAnEmptyPasswordAndNoBanTime) {
    StartSession();
    Receive(kFullReply);
    // In "! \"" the last character is the admin level, 2 + 32 = 34. The ban time is left out, so
    // the reason directly follows the worlds text. Both sides pass through EscapeBytes so that a
    // failure prints readable text.
    EXPECT_EQ(EscapeBytes(AppliedAs(TO_GAME_SET_ACCOUNT)),
              EscapeBytes(EncodeStr1("Brask") + EncodeStr1("") + EncodeStr1("Brask@mail") + "! \"" +
                          EncodeStr1("all") + EncodeStr1("\"too long\",spam")));
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.editedRecord, nullptr);
    EXPECT_EQ(game.Count(TO_GAME_ADD_ACCOUNT), 0);
}

TEST_F(EditAccountTest, TypedFieldsAreTrimmedAndAnInvalidLevelKeepsTheRecordsLevel) {
    StartSession();
    Receive(kFullReply);
    editor.Edit2->setText("  new pass ");
    editor.Edit3->setText(" b@mail\t");
    // "abc" cannot be read as a level, so the 2 from the record is sent. The outer spaces and the
    // tab of the other fields are removed, while the space inside "new pass" stays.
    editor.Edit4->setText("abc");
    editor.Edit5->setText(" world1 ");
    editor.CheckBox1->setChecked(false);
    editor.CheckBox2->setChecked(true);
    // A long ban reason is cut to 220 characters and sent, unlike the password, e-mail and worlds
    // texts, which are refused when they are too long.
    editor.BanReasonView->setPlainText(QString(300, 'r'));
    EXPECT_EQ(EscapeBytes(AppliedAs(TO_GAME_SET_ACCOUNT)),
              EscapeBytes(EncodeStr1("Brask") + EncodeStr1("new pass") + EncodeStr1("b@mail") + " !\"" +
                          EncodeStr1("world1") + EncodeStr1(std::string(220, 'r'))));
}

TEST_F(EditAccountTest, AReceivedRecordWithoutBanTimeAndReasonShowsBothEmpty) {
    StartSession();
    // Old text is put in first to show that a reply without the optional fields clears them and
    // does not just skip them.
    editor.Edit6->setText("old");
    editor.BanReasonView->setPlainText("old");
    Receive(Reply("Asha", 0, ""));
    ASSERT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.Edit6->text().isEmpty());
    EXPECT_TRUE(editor.BanReasonView->toPlainText().isEmpty());
}

TEST_F(EditAccountTest, ANewAccountIsTypedInFullAndAdded) {
    StartSession();
    // The editor takes ownership of the record. True marks it as new, which also opens the name
    // box for typing.
    editor.showAccount(std::make_unique<AccountRecord>(NewAccount()), true);
    ASSERT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.Edit1->isEnabled());
    EXPECT_EQ(editor.Edit4->text(), "0");
    EXPECT_EQ(editor.Edit5->text(), "all");
    editor.Edit1->setText(" Newcomer ");
    editor.Edit2->setText("pw-1");
    // The three spaces are both check boxes and the admin level, all 0. The name is trimmed like
    // the other fields.
    EXPECT_EQ(EscapeBytes(AppliedAs(TO_GAME_ADD_ACCOUNT)),
              EscapeBytes(EncodeStr1("Newcomer") + EncodeStr1("pw-1") + EncodeStr1("") + "   " + EncodeStr1("all") +
                          EncodeStr1("")));
    EXPECT_EQ(game.Count(TO_GAME_SET_ACCOUNT), 0);
}

TEST_F(EditAccountTest, CutShortRepliesOpenNothing) {
    StartSession();
    const std::string head = EncodeStr1("Brask") + EncodeStr1("") + EncodeStr1("e");
    // Each payload stops one step later than the one before. The last has the check boxes and
    // level 3 but no worlds text, the last field that a reply must have.
    for (const std::string& payload : {std::string(), EncodeStr1("Brask"), EncodeStr1("Brask") + EncodeStr1(""),
                                       head, head + "! #"}) {
        SCOPED_TRACE(EscapeBytes(payload));
        Receive(payload);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(editor.editedRecord, nullptr);
    }
}

TEST_F(EditAccountTest, ASecondReplyReplacesTheRecordAndTheEdits) {
    StartSession();
    Receive(kFullReply);
    editor.Edit3->setText("typed@mail");
    Receive(Reply("Tobin", 1, ""));
    EXPECT_EQ(editor.Edit1->text(), "Tobin");
    EXPECT_EQ(editor.Edit3->text(), "Tobin@mail");
    EXPECT_EQ(AppliedAs(TO_GAME_SET_ACCOUNT).substr(0, 6), EncodeStr1("Tobin"));
}

TEST_F(EditAccountTest, CloseAndTheSessionsEndHideWithoutSendingAndFreeTheRecord) {
    StartSession();
    Receive(kFullReply);
    editor.Button2->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.editedRecord, nullptr);
    // With the record gone, a direct call must do nothing: no message is sent and the window does
    // not open again.
    editor.ApplyAccount();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT).empty());

    Receive(kFullReply);
    ASSERT_TRUE(editor.isVisible());
    frame.closeSession();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.editedRecord, nullptr);
}

TEST_F(EditAccountTest, WhatTheWireCannotCarryIsRefusedAndTheEditsStay) {
    StartSession();
    // Each row is one step past what can be encoded: 224 characters where a Str1 ends at 223, and
    // levels on either side of 0 to 223.
    const struct {
        const char* name;
        void (*type)(AccountEditor&);
    } rows[] = {
        {"a long password", [](AccountEditor& e) { e.Edit2->setText(QString(224, 'p')); }},
        {"a long e-mail", [](AccountEditor& e) { e.Edit3->setText(QString(224, 'e')); }},
        {"a long worlds text", [](AccountEditor& e) { e.Edit5->setText(QString(224, 'w')); }},
        {"level 224", [](AccountEditor& e) { e.Edit4->setText("224"); }},
        {"level -1", [](AccountEditor& e) { e.Edit4->setText("-1"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        services.boxes.clear();
        // A refused Apply leaves the window open with its edits, so a new reply is needed to clear
        // the previous row's bad value.
        Receive(kFullReply);
        row.type(editor);
        editor.Button1->click();
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].title, "Warning");
        EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_NE(editor.editedRecord, nullptr);
    }
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT).empty());
}

TEST_F(EditAccountTest, ARefusedApplyLeavesTheReceivedRecordAsItCame) {
    StartSession();
    Receive(kFullReply);
    // The number reads well but is out of range. If it were stored in the record before the range
    // check, the fallback for "abc" below would send 300 instead of the received 2.
    editor.Edit4->setText("300");
    editor.Button1->click();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "The admin level must be between 0 and 223.");
    ASSERT_TRUE(editor.isVisible());
    // Not a number: the level stays the one received, not the refused one.
    editor.Edit4->setText("abc");
    EXPECT_EQ(EscapeBytes(AppliedAs(TO_GAME_SET_ACCOUNT)),
              EscapeBytes(EncodeStr1("Brask") + EncodeStr1("") + EncodeStr1("Brask@mail") + "! \"" +
                          EncodeStr1("all") + EncodeStr1("\"too long\",spam")));
    // Still the one box from the refused attempt: the fallback to the received level gives no
    // warning.
    EXPECT_EQ(services.boxes.size(), 1u);
}

} // namespace
