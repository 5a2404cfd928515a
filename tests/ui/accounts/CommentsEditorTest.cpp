/*
 * Checks the comments editor from received message to sent message. The account name comes
 * encoded, followed directly by a comma-separated list that the view shows one entry per line.
 * Each received message replaces the text and the account being edited, and Apply joins the lines
 * into a list again under that account. Escape and Cancel hide the window and send nothing.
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

class CommentsEditorTest : public AccountEditorsTest {
protected:
    CommentsEditorTest() { context.commentsEditor = &comments; }

    // The list is appended as given, without quoting, so a test has to write it in its wire form
    // with quotes where an entry needs them.
    void ReceiveComments(const std::string& account, const std::string& commaList) {
        session.HandleGameMessage(FROM_GAME_COMMENTS, EncodeStr1(account) + commaList);
    }

    CommentsEditor comments{session, services};
};

TEST_F(CommentsEditorTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(comments.windowTitle(), "Edit Comments");
    EXPECT_EQ(comments.size(), QSize(368, 319));
    EXPECT_FALSE(comments.commentsView()->isReadOnly());
    EXPECT_EQ(comments.commentsView()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(comments.commentsView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(comments.applyButton()->text(), "&Apply");
    EXPECT_EQ(comments.cancelButton()->text(), "&Cancel");
}

TEST_F(CommentsEditorTest, EveryCaptionShowsWholeInsideItsBox) {
    ExpectControlsFit(comments);
    ExpectControlsFitAtLargerFont(comments);
}

// Enter must reach the text even though Apply is the default button. Otherwise, starting a new
// line would send the comments and close the window.
TEST_F(CommentsEditorTest, TheViewGrowsWithTheWindowAndTakesEnterAsANewLine) {
    ExpectGrowsWithWindow(comments, *comments.commentsView());
    StartSession();
    ReceiveComments("Brask", "old");
    QTest::keyClick(comments.commentsView(), Qt::Key_Return);
    EXPECT_TRUE(comments.isVisible());
    // The cursor stands at the start of newly loaded text, so the line break lands before "old".
    EXPECT_EQ(comments.commentsView()->toPlainText(), "\nold");
    QTest::keyClick(comments.commentsView(), Qt::Key_Escape);
    EXPECT_FALSE(comments.isVisible());
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_COMMENTS).empty());
    EXPECT_TRUE(comments.applyButton()->isDefault());
}

TEST_F(CommentsEditorTest, TheServersCommentsShowWithTheAccountInTheCaptionAndTheFocusInTheView) {
    ReceiveComments("Brask", "\"Warned twice for spam.\",\"Banned after the third time.\"");
    ASSERT_TRUE(comments.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&comments));
    EXPECT_EQ(comments.windowTitle(), "Comments of account Brask");
    EXPECT_EQ(comments.editedAccount(), "Brask");
    // Quotes are stripped even where an entry has no comma and would not need them.
    EXPECT_EQ(comments.commentsView()->toPlainText(), "Warned twice for spam.\nBanned after the third time.");
    EXPECT_EQ(QApplication::focusWidget(), comments.commentsView());
}

TEST_F(CommentsEditorTest, AnotherAccountsCommentsReplaceTheOpenOnes) {
    ReceiveComments("Brask", "first");
    // Unsaved typing does not hold back the next message. Text, caption and account have to change
    // together, or Apply would store one account's comments under another.
    comments.commentsView()->setPlainText("typed, not applied");
    ReceiveComments("Asha", "second,third");
    EXPECT_EQ(comments.windowTitle(), "Comments of account Asha");
    EXPECT_EQ(comments.editedAccount(), "Asha");
    EXPECT_EQ(comments.commentsView()->toPlainText(), "second\nthird");
}

// With no name in the message there is nothing to edit, so the caption also keeps its initial
// wording.
TEST_F(CommentsEditorTest, AnEmptyMessageOpensNothing) {
    session.HandleGameMessage(FROM_GAME_COMMENTS, "");
    EXPECT_FALSE(comments.isVisible());
    EXPECT_EQ(comments.windowTitle(), "Edit Comments");
}

TEST_F(CommentsEditorTest, ApplySendsTheLinesUnderTheReceivedNameAndHides) {
    StartSession();
    ReceiveComments("Brask", "old");
    // The first line has a comma and is sent in quotes, while the second goes as it is. The line
    // break at the end adds no empty third entry to the list.
    comments.commentsView()->setPlainText("Warned, twice.\nBanned.\n");
    comments.applyButton()->click();
    EXPECT_FALSE(comments.isVisible());
    const std::vector<std::string> sent = SentSoFar(TO_GAME_SET_COMMENTS);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeStr1("Brask") + "\"Warned, twice.\",Banned."));
}

TEST_F(CommentsEditorTest, CancelHidesAndSendsNothing) {
    StartSession();
    ReceiveComments("Brask", "old");
    comments.cancelButton()->click();
    EXPECT_FALSE(comments.isVisible());
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_COMMENTS).empty());
}

} // namespace
