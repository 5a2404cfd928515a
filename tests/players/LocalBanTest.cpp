/*
 * Hands ban messages to the main window and checks what the ban editor shows, then clicks its
 * buttons and checks what the fake game server gets. A ban travels as the account name behind a
 * length byte, one flag byte and a comma list of reasons, which the editor shows one per line.
 * Tests that look at sent lines call StartSession() first, since the lines need a connection to
 * travel over.
 */
#include "AccountEditorsTestSupport.h"

#include "protocol/AccountEditorMessages.h"
#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "ui/accounts/BanEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Numbers go out with 32 added: "Brask" has 5 letters, so its length byte is 37, '%', and the flag
// is '!' (33) for banned or a space (32) for not banned. An item that contains a space is quoted.
TEST(SetBanPayloadTest, TheNameTheFlagThenOneItemPerLine) {
    const struct {
        bool banned;
        std::vector<std::string> lines;
        std::string payload;
    } cases[] = {
        {true, {"spam in toall"}, "%Brask!\"spam in toall\""},
        {false, {}, "%Brask "},
        {false, {"a", "b"}, "%Brask a,b"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(EscapeBytes(row.payload));
        EXPECT_EQ(EscapeBytes(EncodeSetBan("Brask", row.banned, row.lines)), EscapeBytes(row.payload));
    }
}

class LocalBanTest : public AccountEditorsTest {
protected:
    // The main window reaches the editor through the context, so the pointer must be set before a
    // ban message is handled.
    LocalBanTest() { context.localBan = &ban; }

    BanEditor ban{context};
};

TEST_F(LocalBanTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(ban.windowTitle(), "Local Ban");
    EXPECT_EQ(ban.size(), QSize(414, 318));
    EXPECT_EQ(ban.CheckBox1->text(), "Banned");
    EXPECT_EQ(ban.ReasonsView->geometry(), QRect(16, 72, 353, 145));
    EXPECT_FALSE(ban.ReasonsView->isReadOnly());
    // The focus chain also holds widgets that take no focus, so those are stepped over to find
    // where Tab would go.
    QWidget* afterBox = ban.CheckBox1->nextInFocusChain();
    while (afterBox->focusPolicy() == Qt::NoFocus)
        afterBox = afterBox->nextInFocusChain();
    EXPECT_EQ(afterBox, ban.ReasonsView);
}

TEST_F(LocalBanTest, EveryCaptionShowsWholeInsideItsBox) {
    ExpectControlsFit(ban);
}

TEST_F(LocalBanTest, OnlyAFlagOfExactlyOneShowsTheAccountBanned) {
    const struct {
        int flagByte;
        bool checked;
    } cases[] = {{33, true}, {32, false}, {34, false}, {159, false}, {31, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.flagByte);
        // Starting from the opposite state proves that the message set the box. With 32 taken off,
        // the flag bytes are 1, 0, 2, 127 and -1.
        ban.CheckBox1->setChecked(!row.checked);
        frame.HandleGameMessage(FROM_GAME_BAN, EncodeStr1("Brask") + static_cast<char>(row.flagByte) + "why");
        ASSERT_TRUE(ban.isVisible());
        EXPECT_EQ(ban.CheckBox1->isChecked(), row.checked);
        EXPECT_EQ(ban.ReasonsView->toPlainText(), "why");
    }
}

TEST_F(LocalBanTest, TheBanShowsWithTheAccountInTheCaptionAndTheFocusInTheView) {
    frame.HandleGameMessage(FROM_GAME_BAN, EncodeStr1("Brask") + "!\"spam in toall\",again");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ban));
    EXPECT_EQ(ban.windowTitle(), "Local Ban of account Brask");
    EXPECT_EQ(ban.EditedAccount(), "Brask");
    EXPECT_EQ(ban.ReasonsView->toPlainText(), "spam in toall\nagain");
    EXPECT_EQ(QApplication::focusWidget(), ban.ReasonsView);
}

TEST_F(LocalBanTest, AnEmptyBanOrOneEndingAfterTheNameOpensNothing) {
    // The bare name lacks the flag byte, so it is as incomplete as the empty payload.
    for (const std::string& payload : {std::string(), EncodeStr1("Brask")}) {
        SCOPED_TRACE(EscapeBytes(payload));
        frame.HandleGameMessage(FROM_GAME_BAN, payload);
        EXPECT_FALSE(ban.isVisible());
        EXPECT_TRUE(ban.EditedAccount().empty());
    }
}

TEST_F(LocalBanTest, ApplySendsTheFlagAndReasonsUnderTheReceivedNameAndHides) {
    StartSession();
    const struct {
        bool banned;
        const char* reasons;
        std::string payload;
    } cases[] = {
        {true, "spam\nflooding, twice", "!spam,\"flooding, twice\""},
        {false, "", " "},
    };
    std::size_t sentBefore = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.reasons);
        // Shows the window again with the flag off and "old" as the reason, so what Apply sends
        // has to come from the edits that follow.
        frame.HandleGameMessage(FROM_GAME_BAN, EncodeStr1("Brask") + " old");
        ban.CheckBox1->setChecked(row.banned);
        ban.ReasonsView->setPlainText(QString::fromLatin1(row.reasons));
        ban.Button1->click();
        EXPECT_FALSE(ban.isVisible());
        const std::vector<std::string> sent = SentSoFar(TO_GAME_SET_BAN);
        ASSERT_EQ(sent.size(), sentBefore + 1);
        sentBefore = sent.size();
        EXPECT_EQ(EscapeBytes(sent.back()), EscapeBytes(EncodeStr1("Brask") + row.payload));
    }
}

TEST_F(LocalBanTest, CancelHidesAndSendsNothing) {
    StartSession();
    frame.HandleGameMessage(FROM_GAME_BAN, EncodeStr1("Brask") + "!old");
    // The box now differs from the received flag, so Cancel has an edit to drop.
    ban.CheckBox1->setChecked(false);
    ban.Button2->click();
    EXPECT_FALSE(ban.isVisible());
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_BAN).empty());
}

} // namespace
