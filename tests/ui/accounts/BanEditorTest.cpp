/*
 * Checks the ban editor by feeding it ban messages and reading back what Apply sends. A ban is an
 * encoded account name, one flag byte offset by 32 and a comma-separated list of reasons, shown
 * one per line. The received message opens the window and fixes the account, and Apply sends the
 * edited flag and reasons under that name in the same layout. Escape and Cancel hide the window
 * without sending.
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

class BanEditorTest : public AccountEditorsTest {
protected:
    // Registers the editor in the context before a test hands its first ban message to the
    // session.
    BanEditorTest() { context.banEditor = &ban; }

    BanEditor ban{session, services};
};

TEST_F(BanEditorTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(ban.windowTitle(), "Local Ban");
    EXPECT_EQ(ban.size(), QSize(414, 318));
    EXPECT_EQ(ban.bannedBox()->text(), "Banned");
    EXPECT_FALSE(ban.reasonsView()->isReadOnly());
    QWidget* afterBox = ban.bannedBox()->nextInFocusChain();
    // Labels and other widgets without a focus policy also sit in Qt's focus chain, so they are
    // skipped to find where Tab really goes from the box.
    while (afterBox->focusPolicy() == Qt::NoFocus)
        afterBox = afterBox->nextInFocusChain();
    EXPECT_EQ(afterBox, ban.reasonsView());
}

TEST_F(BanEditorTest, EveryCaptionShowsWholeInsideItsBox) {
    ExpectControlsFit(ban);
    ExpectControlsFitAtLargerFont(ban);
}

TEST_F(BanEditorTest, TheReasonsGrowWithTheWindow) {
    ExpectGrowsWithWindow(ban, *ban.reasonsView());
}

TEST_F(BanEditorTest, EnterOnTheBoxAppliesAndEscapeCancels) {
    StartSession();
    session.HandleGameMessage(FROM_GAME_BAN, EncodeStr1("Brask") + "!old");
    QTest::keyClick(ban.reasonsView(), Qt::Key_Escape);
    EXPECT_FALSE(ban.isVisible());
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_BAN).empty());
    // Escape hid the window, so the message is delivered again to reopen it before Enter is tried.
    session.HandleGameMessage(FROM_GAME_BAN, EncodeStr1("Brask") + "!old");
    // The key goes to the check box because Enter in the reasons view would belong to the text.
    // The untouched ban then returns byte for byte as it came.
    QTest::keyClick(ban.bannedBox(), Qt::Key_Return);
    EXPECT_FALSE(ban.isVisible());
    EXPECT_EQ(SentSoFar(TO_GAME_SET_BAN), std::vector<std::string>{EncodeStr1("Brask") + "!old"});
}

TEST_F(BanEditorTest, OnlyAFlagOfExactlyOneShowsTheAccountBanned) {
    const struct {
        int flagByte;
        // With the offset of 32 removed, the values are 1, 0, 2, 127 and -1. Only the first counts
        // as banned, so a test for "not zero" would be wrong.
        bool checked;
    } cases[] = {{33, true}, {32, false}, {34, false}, {159, false}, {31, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.flagByte);
        // Sets the box to the opposite first, so the check passes only if the message itself
        // changed it.
        ban.bannedBox()->setChecked(!row.checked);
        session.HandleGameMessage(FROM_GAME_BAN,
                                  EncodeStr1("Brask") + static_cast<char>(row.flagByte) + "why");
        ASSERT_TRUE(ban.isVisible());
        EXPECT_EQ(ban.bannedBox()->isChecked(), row.checked);
        EXPECT_EQ(ban.reasonsView()->toPlainText(), "why");
    }
}

TEST_F(BanEditorTest, TheBanShowsWithTheAccountInTheCaptionAndTheFocusInTheView) {
    session.HandleGameMessage(FROM_GAME_BAN, EncodeStr1("Brask") + "!\"spam in toall\",again");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ban));
    EXPECT_EQ(ban.windowTitle(), "Local Ban of account Brask");
    EXPECT_EQ(ban.editedAccount(), "Brask");
    // The quotes around the first reason belong to the list format and are removed, and the comma
    // between the entries becomes a line break.
    EXPECT_EQ(ban.reasonsView()->toPlainText(), "spam in toall\nagain");
    EXPECT_EQ(QApplication::focusWidget(), ban.reasonsView());
}

// Without a flag byte there is no ban to show, so the window stays hidden and no account is taken
// over for a later Apply.
TEST_F(BanEditorTest, AnEmptyBanOrOneEndingAfterTheNameOpensNothing) {
    for (const std::string& payload : {std::string(), EncodeStr1("Brask")}) {
        SCOPED_TRACE(EscapeBytes(payload));
        session.HandleGameMessage(FROM_GAME_BAN, payload);
        EXPECT_FALSE(ban.isVisible());
        EXPECT_TRUE(ban.editedAccount().empty());
    }
}

TEST_F(BanEditorTest, ApplySendsTheFlagAndReasonsUnderTheReceivedNameAndHides) {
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
        session.HandleGameMessage(FROM_GAME_BAN, EncodeStr1("Brask") + " old");
        ban.bannedBox()->setChecked(row.banned);
        ban.reasonsView()->setPlainText(QString::fromLatin1(row.reasons));
        ban.applyButton()->click();
        EXPECT_FALSE(ban.isVisible());
        const std::vector<std::string> sent = SentSoFar(TO_GAME_SET_BAN);
        ASSERT_EQ(sent.size(), sentBefore + 1);
        sentBefore = sent.size();
        EXPECT_EQ(EscapeBytes(sent.back()), EscapeBytes(EncodeStr1("Brask") + row.payload));
    }
}

TEST_F(BanEditorTest, CancelHidesAndSendsNothing) {
    StartSession();
    session.HandleGameMessage(FROM_GAME_BAN, EncodeStr1("Brask") + "!old");
    // Changes the flag first, so that Cancel has an edit to throw away.
    ban.bannedBox()->setChecked(false);
    ban.cancelButton()->click();
    EXPECT_FALSE(ban.isVisible());
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_BAN).empty());
}

} // namespace
