/*
 * Checks the dialog that warps a player through the game server or an NPC through the NPC server.
 * A test opens it for a target, fills in level and position, and confirms or cancels; the packet
 * returned by SentToGame or SentToNpc then shows how the input was trimmed, rounded and limited.
 * The target belongs to one opening of the dialog and is cleared by a warp, while the text in the
 * edits lives on into the next opening.
 */
#include "ChatWindowSession.h"
#include "core/ServerNpc.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

// Adds shortcuts for filling in the dialog and for building the position part of the expected
// packet.
class WarpTest : public ChatWindowSession {
protected:
    // Only fills the edits; nothing is sent until the test clicks Warp or presses Enter.
    void Type(const QString& level, const QString& x, const QString& y) {
        warpFrame.levelLine()->setText(level);
        warpFrame.xLine()->setText(x);
        warpFrame.yLine()->setText(y);
    }

    // Takes half-tile steps and not tiles, so the position 30.5, 30 is written as Position(61,
    // 60).
    static std::string Position(int xSteps, int ySteps) {
        return EncodeNum1(xSteps) + EncodeNum1(ySteps);
    }
};

TEST_F(WarpTest, TheDialogIsMadeAsItsFormSays) {
    EXPECT_EQ(warpFrame.windowTitle(), "Quick Warp");
    EXPECT_EQ(warpFrame.size(), QSize(298, 167));
    EXPECT_EQ(warpFrame.destinationBox()->title(), "Destination");
    EXPECT_EQ(warpFrame.levelLabel()->text(), "Level:");
    EXPECT_EQ(warpFrame.xLabel()->text(), "x:");
    EXPECT_EQ(warpFrame.yLabel()->text(), "y:");
    EXPECT_EQ(warpFrame.levelLine()->text(), "onlinestartlocal.quarv");
    EXPECT_EQ(warpFrame.xLine()->text(), "30.5");
    EXPECT_EQ(warpFrame.yLine()->text(), "30");
    EXPECT_EQ(warpFrame.warpButton()->text(), "&Warp");
    EXPECT_EQ(warpFrame.cancelButton()->text(), "&Cancel");
    EXPECT_EQ(warpFrame.targetPlayer(), nullptr);
    EXPECT_EQ(warpFrame.targetNpc(), nullptr);
}

TEST_F(WarpTest, APlayerIsWarpedToTheLevelAndThePositionInHalfTileSteps) {
    struct Case {
        const char* what;
        QString level;
        QString x;
        QString y;
        std::string after;
    };
    // Coordinates are doubled and rounded, with ties going to the even number: 10.25 gives 20.5
    // and so 20, 10.75 gives 21.5 and so 22. Text that is no number falls back to 30.5 and 30,
    // that is 61 and 60. Results are kept within 0 to 223, so -4 becomes 0 and 300 becomes 223.
    // The first case writes its bytes out, 93 and 92 being 61 and 60 plus 32, so that it doesn't
    // depend on EncodeNum1.
    const Case cases[] = {
        {"the first position", "onlinestartlocal.quarv", "30.5", "30",
         std::string() + char(93) + char(92) + "onlinestartlocal.quarv"},
        {"quarters", "cave.quarv", "10.25", "10.75", Position(20, 22) + "cave.quarv"},
        {"halves to even", "cave.quarv", "30.25", "30.75", Position(60, 62) + "cave.quarv"},
        {"unreadable numbers", "cave.quarv", "abc", "", Position(61, 60) + "cave.quarv"},
        {"a trimmed level", "  cave.quarv \t", "1", "2", Position(2, 4) + "cave.quarv"},
        {"an empty level", "   ", "1", "2", Position(2, 4)},
        {"a pasted second line", "cave.quarv\nx", "1", "2", Position(2, 4) + "cave.quarv"},
        {"beyond the map", "cave.quarv", "-4", "300", Position(0, 223) + "cave.quarv"},
    };
    StartSession();
    for (const Case& c : cases) {
        Player& ann = Arrive(300, "Annie", "ann");
        warpFrame.openForPlayer(ann);
        Type(c.level, c.x, c.y);
        QTest::mouseClick(warpFrame.warpButton(), Qt::LeftButton);
        EXPECT_EQ(SentToGame(TO_GAME_WARP_PLAYER), std::vector<std::string>{EncodeNum2(300) + c.after}) << c.what;
        EXPECT_FALSE(warpFrame.isVisible()) << c.what;
        // Warping drops the target, so every case has to open the dialog again.
        EXPECT_EQ(warpFrame.targetPlayer(), nullptr) << c.what;
    }
}

TEST_F(WarpTest, AnNpcIsWarpedThroughTheNpcServerByItsNumber) {
    StartSession();
    StartNpcSession();
    ServerNpc& guard = AddNpc(1000, "Guard");
    warpFrame.openForNpc(guard);
    EXPECT_EQ(warpFrame.targetNpc(), &guard);
    EXPECT_EQ(warpFrame.targetPlayer(), nullptr);
    Type("town.quarv", "30.5", "30");
    QTest::mouseClick(warpFrame.warpButton(), Qt::LeftButton);
    // An NPC's id is written with EncodeNum3 where a player's uses EncodeNum2; level and position
    // have the same form for both. Nothing may reach the game server.
    EXPECT_EQ(SentToNpc(TO_NPC_WARP_NPC),
              std::vector<std::string>{EncodeNum3(1000) + Position(61, 60) + "town.quarv"});
    EXPECT_TRUE(SentToGame(TO_GAME_WARP_PLAYER).empty());
    EXPECT_EQ(warpFrame.targetNpc(), nullptr);
    EXPECT_FALSE(warpFrame.isVisible());
}

TEST_F(WarpTest, NothingIsSentForAPlayerOrAnNpcThatLeftMeanwhile) {
    StartSession();
    StartNpcSession();
    Player& ann = Arrive(300, "Annie", "ann");
    warpFrame.openForPlayer(ann);
    // The player leaves while the dialog is open on them. The click must then close the dialog
    // without sending, and the same holds for the NPC below.
    Leave(300);
    QTest::mouseClick(warpFrame.warpButton(), Qt::LeftButton);
    EXPECT_TRUE(SentToGame(TO_GAME_WARP_PLAYER).empty());
    EXPECT_FALSE(warpFrame.isVisible());

    ServerNpc& guard = AddNpc(1000, "Guard");
    warpFrame.openForNpc(guard);
    RemoveNpc(1000);
    QTest::mouseClick(warpFrame.warpButton(), Qt::LeftButton);
    EXPECT_TRUE(SentToNpc(TO_NPC_WARP_NPC).empty());
    EXPECT_FALSE(warpFrame.isVisible());
}

TEST_F(WarpTest, EnterInAnEditWarpsAndEscapeCancels) {
    StartSession();
    Player& ann = Arrive(300, "Annie", "ann");
    warpFrame.openForPlayer(ann);
    Type("cave.quarv", "1", "2");
    // Key_Enter is the key on the number pad; the main one is Key_Return.
    QTest::keyClick(warpFrame.yLine(), Qt::Key_Enter);
    EXPECT_FALSE(warpFrame.isVisible());
    EXPECT_EQ(SentToGame(TO_GAME_WARP_PLAYER), std::vector<std::string>{ann.EncodeId() + Position(2, 4) + "cave.quarv"});

    warpFrame.openForPlayer(ann);
    QTest::keyClick(warpFrame.levelLine(), Qt::Key_Escape);
    EXPECT_FALSE(warpFrame.isVisible());
    // The packet of the first warp was already taken by the check above, so an empty result means
    // that Escape added none.
    EXPECT_TRUE(SentToGame(TO_GAME_WARP_PLAYER).empty());
}

TEST_F(WarpTest, CancelOnlyClosesAndTheEditsKeepWhatWasTyped) {
    StartSession();
    Player& ann = Arrive(300, "Annie", "ann");
    warpFrame.openForPlayer(ann);
    // Keyboard focus is only reported for an active window, so the check of the focused edit has
    // to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&warpFrame));
    EXPECT_EQ(QApplication::focusWidget(), warpFrame.levelLine());
    Type("cave.quarv", "12", "13");
    QTest::mouseClick(warpFrame.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(warpFrame.isVisible());
    EXPECT_TRUE(SentToGame(TO_GAME_WARP_PLAYER).empty());

    warpFrame.openForPlayer(ann);
    // Opening the dialog again, even for the same player, must not put the default level and
    // position back.
    EXPECT_EQ(warpFrame.levelLine()->text(), "cave.quarv");
    EXPECT_EQ(warpFrame.xLine()->text(), "12");
    EXPECT_EQ(warpFrame.yLine()->text(), "13");
    QTest::mouseClick(warpFrame.warpButton(), Qt::LeftButton);
    // The kept 12 and 13 are what gets sent, doubled to 24 and 26.
    EXPECT_EQ(SentToGame(TO_GAME_WARP_PLAYER),
              std::vector<std::string>{EncodeNum2(300) + Position(24, 26) + "cave.quarv"});
}

TEST_F(WarpTest, ThePlayerListWarpsItsSelectedPlayer) {
    StartSession();
    Player& ann = Arrive(5, "Annie", "ann");
    playerStats.show();
    QAction* warp = nullptr;
    // The caption is compared with its ampersand; if no action has it, the assertion below stops
    // the test before the null pointer is used.
    for (QAction* action : playerStats.playerMenu()->actions())
        if (action->text() == "&Warp")
            warp = action;
    ASSERT_NE(warp, nullptr);
    warp->trigger();
    EXPECT_FALSE(warpFrame.isVisible()) << "no selection, no dialog";
    // Selects the full row through the view's own index, which is what the menu action needs to
    // find its player.
    playerStats.playerView()->selectionModel()->select(playerStats.viewIndex(0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    warp->trigger();
    EXPECT_TRUE(warpFrame.isVisible());
    EXPECT_EQ(warpFrame.targetPlayer(), &ann);
    EXPECT_EQ(warpFrame.targetNpc(), nullptr);
}

} // namespace
