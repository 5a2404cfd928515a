/*
 * Drives the player list window beside a main window, with a fake game server as the peer and fake
 * services for message boxes and the clock. Incoming messages are handed straight to
 * frame.HandleGameMessage(), which changes the players, the list and its buttons. Requests travel
 * over the connection and are read back with SentPayloads(), so tests that check them call
 * StartSession() first. Blinking is stepped by calling Timer1Timer() by hand, one call per tick.
 */
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "session/FakeServerPeer.h"
#include "support/BytePrinting.h"
#include "support/MainWindowParts.h"
#include "support/FakeUiServices.h"
#include "ui/common/AppContext.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PaintedToolButton.h"
#include "ui/messages/HistoryViewer.h"
#include "ui/players/PlayerListWindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, and QString lives in the global namespace,
// so the function must stay outside the unnamed namespace below. Without it a failed comparison
// would not print readable text.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

constexpr int kWaitMs = 5000;

// An attribute is its index plus 32 as one byte, then the value: index 0 gives a space, index 20
// gives '4' (52).
std::string Attribute(int index, const std::string& value) {
    return static_cast<char>(index + 32) + value;
}

// The member order matters: the context refers to settings and services, the frame reads
// context.programFolder, and both windows take the context. Each is built after what it uses and
// destroyed before it.
class PlayerStatsTest : public testing::Test {
protected:
    PlayerStatsTest() {
        settings.Nickname = "Keeper";
        context.remoteFrame = &frame;
        ConnectMainWindow(context);
        context.playerStats = &stats;
        context.rtfMessage = &history;
    }

    // Connecting takes time, so this waits for the line with the own attributes, which the login
    // sends. A failed ASSERT leaves just this helper; the calling test runs on.
    void StartSession() {
        frame.connectGameServer("127.0.0.1", game.port());
        ASSERT_TRUE(QTest::qWaitFor([&] { return game.Find(TO_GAME_SET_OWN_ATTRIBUTES) != nullptr; }, kWaitMs));
    }

    // FROM_GAME_ADD_PLAYER with a nickname and a level, then the end of the block.
    void Arrive(int id, const std::string& nickname, const std::string& account = "acc") {
        // The id takes two base-128 digits, each with 32 added, so id 5 becomes the bytes 32 and
        // 37.
        frame.HandleGameMessage(FROM_GAME_ADD_PLAYER, EncodeNum2(id) + EncodeStr1(account) +
                                                          Attribute(0, EncodeStr1(nickname)) +
                                                          Attribute(20, EncodeStr1("start.quarv")));
        frame.BlockHandled();
    }

    // Ids from the top row down, so a test can check the order or learn which player a row holds.
    std::vector<int> RowIds() const {
        std::vector<int> ids;
        for (int row = 0; row < stats.model().rowCount(); ++row)
            ids.push_back(stats.model().PlayerAt(row)->id);
        return ids;
    }

    // Select adds to the current selection, so the old one is cleared first and the rows then pile
    // up. The Rows flag widens the index in column 0 to the full row.
    void SelectRows(std::initializer_list<int> rows) {
        stats.ListView1->clearSelection();
        for (int row : rows)
            stats.ListView1->selectionModel()->select(stats.model().index(row, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Every line with this id the fake server has got so far, once the next poll has sent them.
    std::vector<std::string> SentPayloads(int id, std::size_t atLeast) {
        std::vector<std::string> payloads;
        // A timeout shows in the caller's check of what arrived.
        (void)QTest::qWaitFor(
            [&] {
                // The condition is polled repeatedly, so the list is rebuilt on each call;
                // otherwise a line would be counted once per poll.
                payloads.clear();
                for (const ReceivedLine& line : game.received)
                    if (line.id == id)
                        payloads.push_back(line.payload);
                return payloads.size() >= atLeast;
            },
            kWaitMs);
        return payloads;
    }

    // Captions are compared with their '&' marks included. The callers use the result at once, so
    // the caption passed in must match exactly.
    QAction* MenuItem(const char* caption) {
        for (QAction* action : stats.PopupMenu1->actions())
            if (action->text() == QString::fromLatin1(caption))
                return action;
        return nullptr;
    }

    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    AppContext context{settings, services, home.path() + "/", {}};
    MainWindow frame{settings, services, context.programFolder};
    PlayerListWindow stats{context};
    // Waiting messages are cleared only once they have been shown.
    HistoryViewer history{context};
    FakeServerPeer game;
};

TEST_F(PlayerStatsTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(stats.windowTitle(), "Player statistics");
    EXPECT_EQ(stats.size(), QSize(437, 356));
    const QAbstractItemModel* model = stats.ListView1->model();
    // Column 0 has no caption; it carries the row image.
    const QStringList captions = {"", "Nickname", "Account", "Level", "ID"};
    for (int column = 0; column < captions.size(); ++column)
        EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), captions[column]);
    EXPECT_EQ(stats.ListView1->columnWidth(0), 20);
    EXPECT_EQ(stats.ListView1->columnWidth(3), 116);
    EXPECT_EQ(stats.ListView1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(stats.ComboBox1->count(), 3);
    EXPECT_EQ(stats.ComboBox1->currentText(), "Online");
    EXPECT_EQ(stats.ImageList1[0].pixmap(16, 16).size(), QSize(16, 16));
    QStringList items;
    for (const QAction* action : stats.PopupMenu1->actions())
        if (!action->isSeparator())
            items.append(action->text());
    EXPECT_EQ(items, QStringList({"&Private Message", "&History", "&Edit Attributes", "Edit &Rights",
                                  "Edit &Comments", "Edit &Ban", "Re&set", "Edit &Account", "&Warp",
                                  "&Update Level", "Admin &Message", "&Disconnect"}));
}

TEST_F(PlayerStatsTest, TheAllButtonsFollowWhetherThereArePlayers) {
    StartSession();
    stats.show();
    EXPECT_FALSE(stats.Button6->isEnabled());
    EXPECT_FALSE(stats.Button2->isEnabled());
    Arrive(5, "ann");
    EXPECT_TRUE(stats.Button6->isEnabled());
    EXPECT_TRUE(stats.Button2->isEnabled());
    // No BlockHandled() follows, so the buttons have to change with the removal message itself.
    frame.HandleGameMessage(FROM_GAME_REMOVE_PLAYER, EncodeNum2(5));
    EXPECT_FALSE(stats.Button6->isEnabled());
    EXPECT_FALSE(stats.Button2->isEnabled());
}

TEST_F(PlayerStatsTest, DeleteDisconnectsTheFirstSelectedEvenFromTheStatusBox) {
    StartSession();
    stats.show();
    Arrive(7, "carl");
    Arrive(8, "dora");
    Arrive(9, "emil");
    const std::vector<int> ids = RowIds();
    // Row 2 is selected before row 1, yet the request must name row 1: the first selected is the
    // topmost in the list, not the earliest picked. The ids are read from the model, so the test
    // does not rely on where arrivals are placed.
    SelectRows({2, 1});
    stats.ComboBox1->setFocus();
    QTest::keyClick(stats.ComboBox1, Qt::Key_Delete);
    const std::vector<std::string> sent = SentPayloads(TO_GAME_DISCONNECT_PLAYER, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], EncodeNum2(ids[1]));
}

TEST_F(PlayerStatsTest, HeaderClickSortsByIdAsFiveDigitTexts) {
    StartSession();
    stats.show();
    // Plain texts would sort as 10, 100, 9. Padded to five digits, 00009, 00010 and 00100 sort as
    // the numbers do. The arrival order matches neither.
    for (int id : {100, 9, 10})
        Arrive(id, "p" + std::to_string(id));
    QHeaderView* header = stats.ListView1->header();
    const QPoint idHeader(header->sectionViewportPosition(4) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, idHeader);
    EXPECT_EQ(RowIds(), (std::vector<int>{9, 10, 100}));
    // The same header again sorts the same way: there is no descending order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, idHeader);
    EXPECT_EQ(RowIds(), (std::vector<int>{9, 10, 100}));
    EXPECT_EQ(stats.model().SortColumn(), 4);
}

TEST_F(PlayerStatsTest, UnreadMessagesBlinkUntilEnterOpensThem) {
    StartSession();
    stats.show();
    Arrive(3, "quiet");
    Arrive(4, "writer");
    frame.HandleGameMessage(FROM_GAME_PRIVATE_MESSAGE, EncodeNum2(4) + "hello");
    frame.BlockHandled();
    // The newest activity with unread messages heads the list.
    ASSERT_EQ(RowIds().front(), 4);
    const auto image = [&](int row) {
        return stats.model().data(stats.model().index(row, 0), PlayerListModel::RowImageRole).toInt();
    };

    // A tick flips the blink phase. In the on phase the row with unread messages and the tray both
    // show image 1, in the off phase both go back to 0; the quiet row stays at 0 even while the
    // other is lit.
    stats.Timer1Timer();
    ASSERT_TRUE(stats.blink());
    EXPECT_EQ(image(0), 1);
    EXPECT_EQ(image(1), 0);
    EXPECT_EQ(settings.TrayIconIndex, 1);
    stats.Timer1Timer();
    EXPECT_EQ(image(0), 0);
    EXPECT_EQ(settings.TrayIconIndex, 0);
    stats.Timer1Timer();
    EXPECT_EQ(image(0), 1);

    // Moves the clock on, so lastActivity can equal the new time only if opening the messages
    // stamped it again.
    services.fakeClock.now += 5000;
    SelectRows({0});
    stats.ListView1->setFocus();
    QTest::keyClick(stats.ListView1, Qt::Key_Return);
    Player* writer = frame.FindPlayerById(4);
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->pendingMessages.empty());
    EXPECT_EQ(writer->lastActivity, services.fakeClock.now);
    // Three ticks cover both phases, so a 0 here cannot be just the off phase. The row is looked
    // up afresh on each tick, as it may have moved.
    for (int tick = 0; tick < 3; ++tick) {
        stats.Timer1Timer();
        EXPECT_EQ(image(stats.model().RowOf(*writer)), 0);
        EXPECT_EQ(settings.TrayIconIndex, 0);
    }
}

TEST_F(PlayerStatsTest, DoubleClickAddsTheRowToTheSelectionAndOpensItsMessages) {
    StartSession();
    stats.show();
    Arrive(3, "quiet");
    Arrive(4, "writer");
    frame.HandleGameMessage(FROM_GAME_PRIVATE_MESSAGE, EncodeNum2(4) + "hello");
    frame.BlockHandled();
    Player* writer = frame.FindPlayerById(4);
    ASSERT_NE(writer, nullptr);
    // Brings the on phase, so the 0 expected after the double click is a change and not the
    // starting state.
    stats.Timer1Timer();
    const auto image = [&](int row) {
        return stats.model().data(stats.model().index(row, 0), PlayerListModel::RowImageRole).toInt();
    };
    const int writerRow = stats.model().RowOf(*writer);
    ASSERT_EQ(image(writerRow), 1);
    // With two rows, 1 - writerRow is the other one: 0 gives 1 and 1 gives 0. Selecting it first
    // shows whether the double click adds to the selection or replaces it.
    SelectRows({1 - writerRow});

    // Row positions need a window that is laid out, hence the wait. visualRect() answers in
    // viewport coordinates, so the clicks go to the viewport and not to the view.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stats));
    const QPoint centre = stats.ListView1->visualRect(stats.model().index(writerRow, 1)).center();
    // A double click is a click and then the second press, here with Ctrl held.
    QTest::mouseClick(stats.ListView1->viewport(), Qt::LeftButton, Qt::ControlModifier, centre);
    QTest::mouseDClick(stats.ListView1->viewport(), Qt::LeftButton, Qt::ControlModifier, centre);
    EXPECT_TRUE(writer->pendingMessages.empty());
    const int rowNow = stats.model().RowOf(*writer);
    EXPECT_EQ(image(rowNow), 0);
    const QItemSelectionModel* selection = stats.ListView1->selectionModel();
    EXPECT_TRUE(selection->isRowSelected(rowNow));
    EXPECT_TRUE(selection->isRowSelected(stats.model().RowOf(*frame.FindPlayerById(3))));

    // Below the last row there is no row: nothing happens.
    const QPoint empty(5, stats.ListView1->viewport()->height() - 3);
    // Guards the test itself: if the rows reached this far down, the click would hit a player.
    ASSERT_FALSE(stats.ListView1->indexAt(empty).isValid());
    QTest::mouseDClick(stats.ListView1->viewport(), Qt::LeftButton, Qt::ControlModifier, empty);
    EXPECT_EQ(stats.ListView1->selectionModel()->selectedRows().size(), 2);
}

TEST_F(PlayerStatsTest, TheTrayBlinksWhileTheListIsHidden) {
    StartSession();
    Arrive(4, "writer");
    frame.HandleGameMessage(FROM_GAME_PRIVATE_MESSAGE, EncodeNum2(4) + "hello");
    // The list was not shown, so the tick lights the tray but leaves the row image at 0.
    stats.Timer1Timer();
    EXPECT_EQ(settings.TrayIconIndex, 1);
    EXPECT_EQ(stats.model().data(stats.model().index(0, 0), PlayerListModel::RowImageRole).toInt(), 0);
    // The tray's double click opens the waiting messages instead of showing the main window.
    frame.hide();
    emit TrayIconOf(frame)->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(frame.FindPlayerById(4)->pendingMessages.empty());
    EXPECT_FALSE(frame.isVisible());
    // No message is waiting any more, so the same double click now brings up the main window.
    emit TrayIconOf(frame)->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(PlayerStatsTest, ResetAsksFirstAndSendsOnlyOnOk) {
    StartSession();
    stats.show();
    Arrive(6, "fred", "Fred\"s");
    SelectRows({0});
    // The answers are used in order: refusal for the first trigger, OK for the second. Two boxes
    // but one payload prove that the refusal sent nothing.
    services.okCancelAnswers = {false, true};
    MenuItem("Re&set")->trigger();
    MenuItem("Re&set")->trigger();
    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(services.boxes[0].title, "Question");
    // The text names the account, not the nickname "fred", and puts it in unchanged with its inner
    // quote. The payload is the same bare account without a length byte.
    EXPECT_EQ(services.boxes[0].text, "Do you really want to reset the attributes of \"Fred\"s\" ?");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Question);
    const std::vector<std::string> sent = SentPayloads(TO_GAME_RESET_ATTRIBUTES, 1);
    EXPECT_EQ(sent, std::vector<std::string>{"Fred\"s"});
}

TEST_F(PlayerStatsTest, EveryMenuItemSendsItsRequestForTheSelectedPlayer) {
    StartSession();
    stats.show();
    Arrive(12, "gina", "gin");
    // Replaces the level set by Arrive() with a name padded with spaces. The update request must
    // carry it trimmed, as 10 characters behind their length byte.
    frame.HandleGameMessage(FROM_GAME_PLAYER_ATTRIBUTES, EncodeNum2(12) + Attribute(20, EncodeStr1("  cave.quarv ")));
    // Nothing is selected: nothing is sent.
    for (const char* item : {"&Edit Attributes", "Edit &Rights", "&Disconnect", "&Update Level"})
        MenuItem(item)->trigger();
    SelectRows({0});
    // Attributes and disconnect name the player by id; rights, comments, ban and account use the
    // bare account name.
    const struct {
        const char* item;
        int id;
        std::string payload;
    } cases[] = {
        {"&Edit Attributes", TO_GAME_GET_PLAYER_ATTRIBUTES, EncodeNum2(12)},
        {"Edit &Rights", TO_GAME_GET_RIGHTS, "gin"},
        {"Edit &Comments", TO_GAME_GET_COMMENTS, "gin"},
        {"Edit &Ban", TO_GAME_GET_BAN, "gin"},
        {"Edit &Account", TO_GAME_GET_ACCOUNT, "gin"},
        {"&Update Level", TO_GAME_UPDATE_LEVELS, EncodeNum2(1) + EncodeStr1("cave.quarv")},
        {"&Disconnect", TO_GAME_DISCONNECT_PLAYER, EncodeNum2(12)},
    };
    for (const auto& c : cases)
        MenuItem(c.item)->trigger();
    for (const auto& c : cases) {
        const std::vector<std::string> sent = SentPayloads(c.id, 1);
        // Comparing the full list also catches the earlier triggers without a selection: a request
        // from them would stand here as a second payload.
        EXPECT_EQ(sent, std::vector<std::string>{c.payload}) << c.item;
    }
}

TEST_F(PlayerStatsTest, AwayWhenHiddenLeavesAStatusTheUserPicked) {
    // The setting and the status list must be in place before the login, because the login already
    // sends a status index.
    settings.AttachAway = true;
    frame.HandleGameMessage(FROM_GAME_STATUS_LIST, "Online,Busy,Away");
    StartSession();
    // The login's own attributes carry the away entry, since the list starts hidden.
    EXPECT_EQ(game.Find(TO_GAME_SET_OWN_ATTRIBUTES)->payload.back(), static_cast<char>(32 + 2));
    const auto shown = [&] { return stats.ComboBox1->currentText(); };
    stats.show();
    EXPECT_EQ(shown(), "Online");
    stats.hide();
    EXPECT_EQ(shown(), "Away");
    stats.show();
    stats.ComboBox1->setCurrentIndex(1);
    stats.ComboBox1Change();
    stats.hide();
    EXPECT_EQ(shown(), "Away");
    // Changing the index without ComboBox1Change() sends nothing, so this adds no line to those
    // counted below; the next show() sends Busy.
    stats.ComboBox1->setCurrentIndex(1);
    stats.show();
    EXPECT_EQ(shown(), "Busy");
    // Login, show, hide, show, pick, hide, show: each sends the own status.
    const std::vector<std::string> sent = SentPayloads(TO_GAME_SET_OWN_ATTRIBUTES, 7);
    std::vector<std::string> statuses;
    // Skips the login's line, whose last byte was checked above. The others are 'U' and one digit
    // with the entry's index: 0, 2, 0, 1, 2, 1.
    for (std::size_t i = 1; i < sent.size(); ++i)
        statuses.push_back(sent[i]);
    EXPECT_EQ(statuses, (std::vector<std::string>{"U" + EncodeNum1(0), "U" + EncodeNum1(2), "U" + EncodeNum1(0),
                                                  "U" + EncodeNum1(1), "U" + EncodeNum1(2),
                                                  "U" + EncodeNum1(1)}));
}

TEST_F(PlayerStatsTest, WithoutAnAwayEntryTheStatusStaysButIsStillSent) {
    settings.AttachAway = true;
    frame.HandleGameMessage(FROM_GAME_STATUS_LIST, "Online,DND");
    StartSession();
    // The list has no Away entry to switch to, so show and hide both send index 1, which makes
    // three lines together with the login's.
    stats.ComboBox1->setCurrentIndex(1);
    stats.show();
    stats.hide();
    EXPECT_EQ(stats.ComboBox1->currentText(), "DND");
    const std::vector<std::string> sent = SentPayloads(TO_GAME_SET_OWN_ATTRIBUTES, 3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], "U" + EncodeNum1(1));
    EXPECT_EQ(sent[2], "U" + EncodeNum1(1));
}

TEST_F(PlayerStatsTest, AStatusListKeepsTheShownEntryWhenItCan) {
    stats.ComboBox1->setCurrentIndex(2);
    frame.HandleGameMessage(FROM_GAME_STATUS_LIST, "Online,Away,DND,Busy");
    EXPECT_EQ(stats.ComboBox1->count(), 4);
    EXPECT_EQ(stats.ComboBox1->currentText(), "DND");
    // DND was shown and is missing from this list, so the box falls back to the first entry.
    frame.HandleGameMessage(FROM_GAME_STATUS_LIST, "Online,Away");
    EXPECT_EQ(stats.ComboBox1->currentText(), "Online");
    frame.HandleGameMessage(FROM_GAME_STATUS_LIST, "");
    EXPECT_EQ(stats.ComboBox1->count(), 0);
    // An empty combo box has -1 as its current index, but OwnStatus() still reports 0.
    EXPECT_EQ(stats.OwnStatus(), 0);
}

// The player is still listed when the session ends, so it is closeSession() that empties the
// model, not a removal message.
TEST_F(PlayerStatsTest, TheEndOfTheSessionHidesTheListAndEmptiesIt) {
    StartSession();
    stats.show();
    Arrive(1, "ann");
    frame.closeSession();
    EXPECT_FALSE(stats.isVisible());
    EXPECT_EQ(stats.model().rowCount(), 0);
}

TEST_F(PlayerStatsTest, EscapeHidesTheWindowAndCloseToo) {
    stats.show();
    // The key goes to the list inside the window, so Escape has to work while a child has the
    // focus.
    QTest::keyClick(stats.ListView1, Qt::Key_Escape);
    EXPECT_FALSE(stats.isVisible());
    stats.show();
    QTest::mouseClick(stats.Button1, Qt::LeftButton);
    EXPECT_FALSE(stats.isVisible());
    emit ToolButtonOf(frame, "playerListButton")->clicked();
    EXPECT_TRUE(stats.isVisible());
}

} // namespace
