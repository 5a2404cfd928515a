/*
 * Drives the admin-message dialog in a main window logged in to a fake game server and checks what
 * that server receives. The usual path is openForPlayer or openForAll, then text in the line edit,
 * then a button or key; SentToGame afterwards returns the payloads that arrived under the id for
 * one player or the id for all. StartSession has to run before a test looks at payloads, because
 * it puts the login traffic behind the mark that SentToGame counts from. The last test enters
 * through the player list instead, so the signals between the two windows are covered too.
 */
#include "ChatWindowSession.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

class SendMessageTest : public ChatWindowSession {
protected:
    // The caption is compared with its mnemonic sign, so "Admin &Message" matches and "Admin
    // Message" does not. The result is null when no item has the caption, so check it before
    // triggering.
    QAction* PlayerListItem(const char* caption) {
        for (QAction* action : playerStats.playerMenu()->actions())
            if (action->text() == QString::fromLatin1(caption))
                return action;
        return nullptr;
    }

    // Rows widens the one index to its whole row. Select adds to the selection without clearing
    // what was selected before.
    void SelectFirstRow() {
        playerStats.playerView()->selectionModel()->select(playerStats.viewIndex(0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST_F(SendMessageTest, TheDialogIsMadeAsItsFormSays) {
    EXPECT_EQ(sendFrame.windowTitle(), "Send Message");
    EXPECT_EQ(sendFrame.size(), QSize(361, 190));
    EXPECT_EQ(sendFrame.messageBox()->title(), "Message");
    EXPECT_EQ(sendFrame.hintLabel()->text(), "Type in the message that you want to send and press 'send' to do it. "
                                        "Only trusted administrator (or higher) can send toall-Messages.");
    EXPECT_TRUE(sendFrame.hintLabel()->wordWrap());
    EXPECT_TRUE(sendFrame.messageBox()->isAncestorOf(sendFrame.messageLine()));
    EXPECT_EQ(sendFrame.sendButton()->text(), "Send");
    EXPECT_EQ(sendFrame.cancelButton()->text(), "Cancel");
}

// Each row pairs what is typed with what must arrive under both ids. Text is cut at the first line
// break and blanks are kept: "hello\r\nbye" sends "hello", while "\nbye" leaves an empty first
// line and so sends nothing.
TEST_F(SendMessageTest, SendGoesToTheOnePlayerOrToAllAsTypedAndAlwaysCloses) {
    struct Case {
        const char* what;
        bool toAll;
        bool playerLeaves;
        QString typed;
        std::vector<std::string> toOne;
        std::vector<std::string> toAllSent;
    };
    StartSession();
    // This player stays for the whole table, so the player list is not empty in the rows where the
    // addressed player leaves.
    Arrive(4, "Other", "other");
    // 300 is more than one byte can hold, so a prefix that lost the high part of the id would not
    // match.
    const std::string annId = EncodeNum2(300);
    const Case cases[] = {
        {"to a player", false, false, "hello", {annId + "hello"}, {}},
        {"edge blanks kept", false, false, "  hi  ", {annId + "  hi  "}, {}},
        {"to all", true, false, "server restart", {}, {"server restart"}},
        {"to all, edge blanks kept", true, false, " x ", {}, {" x "}},
        {"Latin-1", true, false, QString::fromLatin1("sch\xf6n"), {}, {"sch\xf6n"}},
        {"empty to a player", false, false, "", {}, {}},
        {"a pasted second line", false, false, "hello\r\nbye", {annId + "hello"}, {}},
        {"a pasted second line to all", true, false, "hello\nbye", {}, {"hello"}},
        {"a pasted line break first", true, false, "\nbye", {}, {}},
        {"empty to all", true, false, "", {}, {}},
        {"the player left", false, true, "hello", {}, {}},
        {"to all after the player left", true, true, "hello", {}, {"hello"}},
    };
    for (const Case& c : cases) {
        // Fetched again in each round, because the round before may have removed this player and
        // made the old reference useless.
        Player& ann = Arrive(300, "Annie", "ann");
        if (c.toAll)
            sendFrame.openForAll();
        else
            sendFrame.openForPlayer(ann);
        sendFrame.messageLine()->setText(c.typed);
        // The player goes after the dialog was opened and before Send is clicked, so the target
        // has to be looked up at sending time. The reference ann must not be used from here on.
        if (c.playerLeaves)
            Leave(300);
        QTest::mouseClick(sendFrame.sendButton(), Qt::LeftButton);
        // Both ids are read in every round. That proves nothing went out under the wrong one, and
        // it moves both marks on so that one row's lines cannot show up in the next.
        EXPECT_EQ(SentToGame(TO_GAME_ADMIN_MESSAGE), c.toOne) << c.what;
        EXPECT_EQ(SentToGame(TO_GAME_ADMIN_MESSAGE_ALL), c.toAllSent) << c.what;
        EXPECT_FALSE(sendFrame.isVisible()) << c.what;
    }
}

TEST_F(SendMessageTest, CancelOnlyCloses) {
    StartSession();
    Player& ann = Arrive(5, "Annie", "ann");
    sendFrame.openForPlayer(ann);
    sendFrame.messageLine()->setText("hello");
    QTest::mouseClick(sendFrame.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(sendFrame.isVisible());
    // SentToGame waits until the server has caught up, so an empty result means nothing was sent,
    // not that it is still on its way.
    EXPECT_TRUE(SentToGame(TO_GAME_ADMIN_MESSAGE).empty());
}

TEST_F(SendMessageTest, EnterInTheLineSendsAndEscapeCancels) {
    StartSession();
    Player& ann = Arrive(5, "Annie", "ann");
    sendFrame.openForPlayer(ann);
    sendFrame.messageLine()->setText("by enter");
    QTest::keyClick(sendFrame.messageLine(), Qt::Key_Return);
    EXPECT_FALSE(sendFrame.isVisible());
    // Besides checking the payload, this call moves the mark past "by enter"; the empty result
    // expected after Escape relies on that.
    EXPECT_EQ(SentToGame(TO_GAME_ADMIN_MESSAGE), std::vector<std::string>{EncodeNum2(5) + "by enter"});

    sendFrame.openForPlayer(ann);
    sendFrame.messageLine()->setText("never sent");
    QTest::keyClick(sendFrame.messageLine(), Qt::Key_Escape);
    EXPECT_FALSE(sendFrame.isVisible());
    EXPECT_TRUE(SentToGame(TO_GAME_ADMIN_MESSAGE).empty());
}

TEST_F(SendMessageTest, OpeningEmptiesTheLineAndFocusesIt) {
    StartSession();
    Player& ann = Arrive(5, "Annie", "ann");
    sendFrame.openForPlayer(ann);
    // Qt reports no focus widget while the application has no active window, so the focus can only
    // be checked after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sendFrame));
    EXPECT_EQ(QApplication::focusWidget(), sendFrame.messageLine());
    sendFrame.messageLine()->setText("typed before");
    // Opened again without closing first: the same dialog has to drop the earlier text, caption
    // and target player.
    sendFrame.openForAll();
    EXPECT_TRUE(sendFrame.messageLine()->text().isEmpty());
    EXPECT_EQ(sendFrame.windowTitle(), "Send Message To All");
    EXPECT_EQ(sendFrame.targetPlayer(), nullptr);
    EXPECT_TRUE(sendFrame.toAll());
}

TEST_F(SendMessageTest, ThePlayerListOpensTheDialogForItsSelectionAndForAll) {
    StartSession();
    QTest::mouseClick(playerStats.adminMessageToAllButton(), Qt::LeftButton);
    EXPECT_FALSE(sendFrame.isVisible()) << "no players, no message to all";

    Player& ann = Arrive(5, "Annie", "ann");
    playerStats.show();
    QAction* adminMessage = PlayerListItem("Admin &Message");
    ASSERT_NE(adminMessage, nullptr);
    // The player is in the list but no row is selected yet, so the action has no target.
    adminMessage->trigger();
    EXPECT_FALSE(sendFrame.isVisible()) << "no selection, no dialog";

    SelectFirstRow();
    adminMessage->trigger();
    EXPECT_TRUE(sendFrame.isVisible());
    EXPECT_EQ(sendFrame.windowTitle(), "Send Message To Annie");
    EXPECT_EQ(sendFrame.targetPlayer(), &ann);
    EXPECT_FALSE(sendFrame.toAll());

    // Hidden first, so that the next visibility check can only pass if the button opened the
    // dialog again.
    sendFrame.hide();
    QTest::mouseClick(playerStats.adminMessageToAllButton(), Qt::LeftButton);
    EXPECT_TRUE(sendFrame.isVisible());
    EXPECT_EQ(sendFrame.windowTitle(), "Send Message To All");
    EXPECT_TRUE(sendFrame.toAll());
}

} // namespace
