/*
 * Covers the comments editor and the payload it sends: an account name with its length in front,
 * then one comma list item per line of text. ReceiveComments passes such a message to the frame,
 * which fills and opens the window. Apply sends the lines under the name that was received.
 * Showing comments works without a session; the tests that check what is sent start one first.
 */
#include "AccountEditorsTestSupport.h"

#include "protocol/AccountEditorMessages.h"
#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "ui/accounts/CommentsEditor.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// An item is quoted when it holds a space or a comma or is empty. The quotes make a single empty
// line ("") different from no lines at all, which adds nothing after the name.
TEST(SetCommentsPayloadTest, TheNameThenOneItemPerLine) {
    const struct {
        std::vector<std::string> lines;
        std::string payload;
    } cases[] = {
        {{}, "%Brask"},
        {{"Warned twice."}, "%Brask\"Warned twice.\""},
        {{"a", "b,c"}, "%Brask" "a,\"b,c\""},
        {{""}, "%Brask\"\""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(EscapeBytes(row.payload));
        EXPECT_EQ(EscapeBytes(EncodeSetComments("Brask", row.lines)), EscapeBytes(row.payload));
    }
}

class EditCommentsTest : public AccountEditorsTest {
protected:
    EditCommentsTest() { context.editComments = &comments; }

    void ReceiveComments(const std::string& account, const std::string& commaList) {
        // The list has no length in front; it runs to the end of the message.
        frame.HandleGameMessage(FROM_GAME_COMMENTS, EncodeStr1(account) + commaList);
    }

    CommentsEditor comments{context};
};

TEST_F(EditCommentsTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(comments.windowTitle(), "Edit Comments");
    EXPECT_EQ(comments.size(), QSize(368, 319));
    EXPECT_EQ(comments.CommentsView->geometry(), QRect(16, 24, 313, 193));
    EXPECT_FALSE(comments.CommentsView->isReadOnly());
    EXPECT_EQ(comments.CommentsView->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(comments.CommentsView->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(comments.Button1->text(), "&Apply");
    EXPECT_EQ(comments.Button2->text(), "&Cancel");
}

TEST_F(EditCommentsTest, EveryCaptionShowsWholeInsideItsBox) {
    ExpectControlsFit(comments);
}

TEST_F(EditCommentsTest, TheServersCommentsShowWithTheAccountInTheCaptionAndTheFocusInTheView) {
    ReceiveComments("Brask", "\"Warned twice for spam.\",\"Banned after the third time.\"");
    ASSERT_TRUE(comments.isVisible());
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // check below has to wait for the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&comments));
    EXPECT_EQ(comments.windowTitle(), "Comments of account Brask");
    EXPECT_EQ(comments.EditedAccount(), "Brask");
    EXPECT_EQ(comments.CommentsView->toPlainText(), "Warned twice for spam.\nBanned after the third time.");
    EXPECT_EQ(QApplication::focusWidget(), comments.CommentsView);
}

TEST_F(EditCommentsTest, AnotherAccountsCommentsReplaceTheOpenOnes) {
    ReceiveComments("Brask", "first");
    // Typed text that was not applied is given up when another account's comments arrive. The
    // account changes together with the text, so the lines cannot end up under the wrong name.
    comments.CommentsView->setPlainText("typed, not applied");
    ReceiveComments("Asha", "second,third");
    EXPECT_EQ(comments.windowTitle(), "Comments of account Asha");
    EXPECT_EQ(comments.EditedAccount(), "Asha");
    EXPECT_EQ(comments.CommentsView->toPlainText(), "second\nthird");
}

TEST_F(EditCommentsTest, AnEmptyMessageOpensNothing) {
    // Without a name there is no account to edit, so the caption also stays as it was.
    frame.HandleGameMessage(FROM_GAME_COMMENTS, "");
    EXPECT_FALSE(comments.isVisible());
    EXPECT_EQ(comments.windowTitle(), "Edit Comments");
}

TEST_F(EditCommentsTest, ApplySendsTheLinesUnderTheReceivedNameAndHides) {
    StartSession();
    ReceiveComments("Brask", "old");
    // The comma and the space force quotes around the first line, while "Banned." goes without.
    // The line break at the end adds no empty item.
    comments.CommentsView->setPlainText("Warned, twice.\nBanned.\n");
    comments.Button1->click();
    EXPECT_FALSE(comments.isVisible());
    const std::vector<std::string> sent = SentSoFar(TO_GAME_SET_COMMENTS);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeStr1("Brask") + "\"Warned, twice.\",Banned."));
}

TEST_F(EditCommentsTest, CancelHidesAndSendsNothing) {
    StartSession();
    ReceiveComments("Brask", "old");
    comments.Button2->click();
    EXPECT_FALSE(comments.isVisible());
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_COMMENTS).empty());
}

} // namespace
