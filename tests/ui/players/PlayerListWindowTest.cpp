/*
 * Drives the player list window, joined to a game session, a main window, a history viewer and
 * message editors, against a fake server peer. Messages reach the session either directly through
 * HandleGameMessage, with BlockHandled standing for the end of a block, or over the connection
 * through game.Send. Results are read from the model, the view, Qt signals, recorded question
 * boxes and the lines the fake server received. The derived fixtures add three players for the
 * filter tests, and helpers for the tests where the rows must hold still.
 */
#include "ui/players/PlayerListWindow.h"

#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/FakeServerPeer.h"
#include "support/FakeUiServices.h"
#include "support/MainWindowParts.h"
#include "ui/common/KeyboardConventions.h"
#include "support/SessionOpening.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PaintedToolButton.h"
#include "ui/messages/HistoryViewer.h"
#include "ui/messages/PrivateMessageWindow.h"
#include "support/RowPrinting.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeView>
#include <algorithm>
#include <gtest/gtest.h>

// googletest finds a PrintTo through the namespace of the printed type. QString is in the global
// namespace, so this overload must stay outside the unnamed one to be used in failure messages.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using RowPrinting::PrintTo;

// The limit for one wait. A passing test goes on as soon as its condition holds, while a missing
// line costs the full five seconds.
constexpr int kWaitMs = 5000;

// An attribute is one byte, its index plus 32, followed by the value. Index 0 gives a space and
// index 20 gives '4' (52). The value is appended as it stands, so texts must already have gone
// through EncodeStr1.
std::string Attribute(int index, const std::string& value) {
    return static_cast<char>(index + 32) + value;
}

class PlayerListWindowTest : public testing::Test {
protected:
    // Wires the parts by hand. The session and the main window are put into the context before
    // ConnectSession receives it, the list and the history viewer after.
    PlayerListWindowTest() {
        settings.Nickname = "Keeper";
        context.gameSession = &session;
        context.mainWindow = &frame;
        ConnectSession(context);
        context.playerListWindow = &playerList;
        context.historyViewer = &history;
        // Waiting messages are cleared only once a reader has shown them.
        QObject::connect(&playerList, &PlayerListWindow::receivedMessagesRequested, &editors, [this](const Player& player) {
            editors.takeEditor(&playerList)->showReceived(&player);
        });
    }

    void StartSession() {
        OpenSession(session, settings, "127.0.0.1", game.port());
        // Waits until the login's own attributes have arrived, so that they are the first entry
        // when a test later collects TO_GAME_SET_OWN_ATTRIBUTES. A failed ASSERT leaves just this
        // helper, and the calling test runs on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return game.Find(TO_GAME_SET_OWN_ATTRIBUTES) != nullptr; }, kWaitMs));
    }

    // FROM_GAME_ADD_PLAYER with a nickname and a level, then the end of the block.
    void Arrive(int id, const std::string& nickname, const std::string& account = "acc") {
        // The payload is the id, the account and then the attributes, here index 0 for the
        // nickname and index 20 for the level. BlockHandled follows at once, so the list may sort
        // after each single arrival.
        session.HandleGameMessage(FROM_GAME_ADD_PLAYER, EncodeNum2(id) + EncodeStr1(account) +
                                                            Attribute(0, EncodeStr1(nickname)) +
                                                            Attribute(20, EncodeStr1("start.quarv")));
        session.BlockHandled();
    }

    // Gives the ids in the order of the window's own model, which a filter does not shorten.
    // ShownIds is its counterpart for what the view shows.
    std::vector<int> RowIds() const {
        std::vector<int> ids;
        for (int row = 0; row < playerList.model().rowCount(); ++row)
            ids.push_back(playerList.model().PlayerAt(row)->id);
        return ids;
    }

    // Takes rows of the window's model and lets viewIndex turn them into rows of the view. The old
    // selection is cleared first, and each row is then added, so the order of the arguments leaves
    // no trace in the selection.
    void SelectRows(std::initializer_list<int> rows) {
        playerList.playerView()->clearSelection();
        for (int row : rows)
            playerList.playerView()->selectionModel()->select(playerList.viewIndex(row),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Every line with this id the fake server has got so far, once the next poll has sent them.
    std::vector<std::string> SentPayloads(int id, std::size_t atLeast) {
        // The list is rebuilt at each look, since the condition runs repeatedly and would
        // otherwise collect the same lines again. atLeast ends the wait but does not cut the
        // result: a surplus line that has already arrived is returned too and fails an exact
        // comparison.
        std::vector<std::string> payloads;
        // A timeout shows in the caller's check of what arrived.
        (void)QTest::qWaitFor(
            [&] {
                payloads.clear();
                for (const ReceivedLine& line : game.received)
                    if (line.id == id)
                        payloads.push_back(line.payload);
                return payloads.size() >= atLeast;
            },
            kWaitMs);
        return payloads;
    }

    // Compares the whole caption, ampersand included, and searches just the top level of the menu.
    // It returns null when nothing matches, and the tests use the result unchecked, so a caption
    // changed in the window must be changed in the tests too.
    QAction* MenuItem(const char* caption) {
        for (QAction* action : playerList.playerMenu()->actions())
            if (action->text() == QString::fromLatin1(caption))
                return action;
        return nullptr;
    }

    // The order of these members matters: each is built from ones above it, and destruction runs
    // the other way, so the windows and editors go before the session, services and settings they
    // were given.
    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + "/", {}};
    // The session runs on the clock of the fake services, which a test moves by changing
    // services.fakeClock.now.
    GameSession session{1, settings, services.clock(), context.programFolder};
    MainWindow frame{session, settings, services};
    PlayerListWindow playerList{session, settings, services};
    HistoryViewer history{settings, services, context.programFolder};
    // Waiting messages are cleared only once they have been shown.
    MessageEditors editors{settings, services, session, session.players(), context.programFolder};
    FakeServerPeer game;
};

TEST_F(PlayerListWindowTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(playerList.windowTitle(), "Player statistics");
    EXPECT_EQ(playerList.size(), QSize(437, 356));
    const QAbstractItemModel* model = playerList.playerView()->model();
    // The position in this list is the column number used throughout these tests: 1 is the
    // nickname, 2 the account, 3 the level and 4 the id.
    const QStringList captions = {"", "Nickname", "Account", "Level", "ID"};
    for (int column = 0; column < captions.size(); ++column)
        EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), captions[column]);
    EXPECT_EQ(playerList.playerView()->columnWidth(0), 20);
    EXPECT_EQ(playerList.playerView()->columnWidth(3), 116);
    EXPECT_EQ(playerList.playerView()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // No session has been opened here, so these three entries are there before a server sends its
    // own status list.
    EXPECT_EQ(playerList.statusBox()->count(), 3);
    EXPECT_EQ(playerList.statusBox()->currentText(), "Online");
    EXPECT_EQ(playerList.rowImages()[0].pixmap(16, 16).size(), QSize(16, 16));
    QStringList items;
    // Separators are left out, so the check fixes the order of the items but not their grouping.
    for (const QAction* action : playerList.playerMenu()->actions())
        if (!action->isSeparator())
            items.append(action->text());
    EXPECT_EQ(items, QStringList({"&Private Message", "&History", "&Edit Attributes", "Edit &Rights",
                                  "Edit &Comments", "Edit &Ban", "Re&set", "Edit &Account", "&Journal for this account", "&Warp",
                                  "&Update Level", "Admin &Message", "&Disconnect", "C&opy"}));
}

TEST_F(PlayerListWindowTest, TheAllButtonsFollowWhetherThereArePlayers) {
    StartSession();
    playerList.show();
    EXPECT_FALSE(playerList.adminMessageToAllButton()->isEnabled());
    EXPECT_FALSE(playerList.privateMessageToAllButton()->isEnabled());
    Arrive(5, "ann");
    EXPECT_TRUE(playerList.adminMessageToAllButton()->isEnabled());
    EXPECT_TRUE(playerList.privateMessageToAllButton()->isEnabled());
    // No BlockHandled follows, so the buttons must change with the removal itself and not wait for
    // the end of the block.
    session.HandleGameMessage(FROM_GAME_REMOVE_PLAYER, EncodeNum2(5));
    EXPECT_FALSE(playerList.adminMessageToAllButton()->isEnabled());
    EXPECT_FALSE(playerList.privateMessageToAllButton()->isEnabled());
}

TEST_F(PlayerListWindowTest, DeleteDisconnectsTheFirstSelectedEvenFromTheStatusBox) {
    StartSession();
    playerList.show();
    Arrive(7, "carl");
    Arrive(8, "dora");
    Arrive(9, "emil");
    // The expected ids are read from the model rather than assumed, since the sort and not the
    // order of arrival decides the rows.
    const std::vector<int> ids = RowIds();
    // Row 2 is selected before row 1, yet ids[1] is expected below: the first selected player is
    // the topmost one, not the one picked first.
    SelectRows({2, 1});
    // The status box has the focus, so the key must work for the window as a whole and not just
    // inside the list.
    playerList.statusBox()->setFocus();
    QTest::keyClick(playerList.statusBox(), Qt::Key_Delete);
    const std::vector<std::string> sent = SentPayloads(TO_GAME_DISCONNECT_PLAYER, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], EncodeNum2(ids[1]));
}

TEST_F(PlayerListWindowTest, HeaderClickSortsByIdAsFiveDigitTexts) {
    StartSession();
    playerList.show();
    // These ids tell the sort orders apart. Padded to five digits they give 00009, 00010, 00100,
    // while as plain texts they would give 10, 100, 9.
    for (int id : {100, 9, 10})
        Arrive(id, QStringLiteral("p%1").arg(id).toStdString());
    QHeaderView* header = playerList.playerView()->header();
    // Five pixels inside the section, because a press close to the border between two sections can
    // start a resize instead of a click.
    const QPoint idHeader(header->sectionViewportPosition(4) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, idHeader);
    EXPECT_EQ(RowIds(), (std::vector<int>{9, 10, 100}));
    // The same header again sorts the same way: there is no descending order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, idHeader);
    EXPECT_EQ(RowIds(), (std::vector<int>{9, 10, 100}));
    EXPECT_EQ(playerList.model().SortColumn(), 4);
}

TEST_F(PlayerListWindowTest, UnreadMessagesBlinkUntilEnterOpensThem) {
    StartSession();
    playerList.show();
    Arrive(3, "quiet");
    Arrive(4, "writer");
    session.HandleGameMessage(FROM_GAME_PRIVATE_MESSAGE, EncodeNum2(4) + "hello");
    session.BlockHandled();
    // The newest activity with unread messages heads the list.
    ASSERT_EQ(RowIds().front(), 4);
    // Reads the image number the model gives for a row: in this test 1 is the lit new-message
    // image and 0 the plain one.
    const auto image = [&](int row) {
        return playerList.model().data(playerList.model().index(row, 0), PlayerListModel::RowImageRole).toInt();
    };

    // The tick is called directly, so the test does not depend on the timer's pace. Each call
    // flips the phase, which gives 1, 0, 1 for the waiting row and the same for the tray.
    playerList.onBlinkTimeout();
    ASSERT_TRUE(playerList.blink());
    EXPECT_EQ(image(0), 1);
    EXPECT_EQ(image(1), 0);
    EXPECT_EQ(session.trayImage(), 1);
    playerList.onBlinkTimeout();
    EXPECT_EQ(image(0), 0);
    EXPECT_EQ(session.trayImage(), 0);
    playerList.onBlinkTimeout();
    EXPECT_EQ(image(0), 1);

    // Moves the clock on, so that the activity time checked below can be told from one set when
    // the message came: reading a message must stamp the player anew.
    services.fakeClock.now += 5000;
    SelectRows({0});
    playerList.playerView()->setFocus();
    QTest::keyClick(playerList.playerView(), Qt::Key_Return);
    Player* writer = session.FindPlayerById(4);
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->pendingMessages.empty());
    EXPECT_EQ(writer->lastActivity, services.fakeClock.now);
    // More than one tick is needed, since a single one could fall in the dark phase and pass by
    // chance. The row is looked up each time because reading may have moved it.
    for (int tick = 0; tick < 3; ++tick) {
        playerList.onBlinkTimeout();
        EXPECT_EQ(image(playerList.model().RowOf(*writer)), 0);
        EXPECT_EQ(session.trayImage(), 0);
    }
    EXPECT_FALSE(playerList.blinkRunning()) << "nothing waits: the blink rests";
}

// An idle client wakes for nothing: the blink runs from the first message that waits
// until the last is read and nothing shows lit.
TEST_F(PlayerListWindowTest, TheBlinkRunsOnlyWhileMessagesWait) {
    StartSession();
    // The list stays hidden in this test, so the blink has to start for the tray's sake alone.
    Arrive(4, "writer");
    EXPECT_FALSE(playerList.blinkRunning());
    session.HandleGameMessage(FROM_GAME_PRIVATE_MESSAGE, EncodeNum2(4) + "hello");
    EXPECT_TRUE(playerList.blinkRunning());
    playerList.onBlinkTimeout();
    EXPECT_EQ(session.trayImage(), 1);
    // Reads the message through the tray. The signal is emitted by hand, as no real tray icon can
    // be clicked here.
    emit TrayIconOf(frame)->activated(QSystemTrayIcon::DoubleClick);
    ASSERT_TRUE(session.FindPlayerById(4)->pendingMessages.empty());
    EXPECT_TRUE(playerList.blinkRunning()) << "the tray still shows the new-message image";
    // This tick puts the image back to 0 and then lets the blink rest. Had it stopped as soon as
    // the last message was read, the tray would have stayed at 1.
    playerList.onBlinkTimeout();
    EXPECT_EQ(session.trayImage(), 0);
    EXPECT_FALSE(playerList.blinkRunning());
}

TEST_F(PlayerListWindowTest, WhatOnePollBringsIsSortedWhenThePollEnds) {
    StartSession();
    playerList.show();
    // Builds the same message as Arrive, without a level, but as an id and payload pair for
    // game.Send. The session then gets it over the connection and ends the block itself.
    const auto arrival = [](int id, const std::string& nickname) {
        return std::pair<int, std::string>(FROM_GAME_ADD_PLAYER, EncodeNum2(id) + EncodeStr1("acc") +
                                                                      Attribute(0, EncodeStr1(nickname)));
    };
    game.Send({arrival(3, "quiet"), arrival(4, "writer"), {FROM_GAME_PRIVATE_MESSAGE, EncodeNum2(4) + "hello"}});
    // The row count alone is not enough to wait for: both rows can be there while the sort is
    // still pending.
    ASSERT_TRUE(QTest::qWaitFor([&] { return playerList.model().rowCount() == 2 && !playerList.NeedsResort(); },
                                kWaitMs));
    EXPECT_EQ(RowIds(), (std::vector<int>{4, 3})) << "the writer with unread messages heads the list";
}

// A burst in one block is handled in one poll: the count (and its label, whose layout
// cost thousands of arrivals paid once each) is told once, at the poll's end.
TEST_F(PlayerListWindowTest, APollsArrivalsChangeTheCountOnce) {
    StartSession();
    // The spy is made after the login, so count changes from opening the session are not included.
    QSignalSpy counts(&session, &GameSession::playerCountChanged);
    std::vector<std::pair<int, std::string>> arrivals;
    for (int id = 1; id <= 200; ++id)
        arrivals.emplace_back(FROM_GAME_ADD_PLAYER, EncodeNum2(id) + EncodeStr1("acc") + Attribute(0, EncodeStr1("p")));
    game.Send(arrivals);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.players().Count() == 200; }, kWaitMs));
    // A second wait, because the records can reach 200 before the signal goes out at the end of
    // the poll.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !counts.isEmpty(); }, kWaitMs));
    // Telling the count at each arrival would give 200 signals here instead of one.
    EXPECT_EQ(counts.size(), 1);
    EXPECT_EQ(counts.back().front().toInt(), 200);
    EXPECT_EQ(PlayerCountLabelOf(frame)->text(), "Players: 200");
}

TEST_F(PlayerListWindowTest, DoubleClickAddsTheRowToTheSelectionAndOpensItsMessages) {
    StartSession();
    playerList.show();
    Arrive(3, "quiet");
    Arrive(4, "writer");
    session.HandleGameMessage(FROM_GAME_PRIVATE_MESSAGE, EncodeNum2(4) + "hello");
    session.BlockHandled();
    Player* writer = session.FindPlayerById(4);
    ASSERT_NE(writer, nullptr);
    playerList.onBlinkTimeout();
    const auto image = [&](int row) {
        return playerList.model().data(playerList.model().index(row, 0), PlayerListModel::RowImageRole).toInt();
    };
    // The row is asked for, not assumed, since the unread message may have moved the writer.
    const int writerRow = playerList.model().RowOf(*writer);
    ASSERT_EQ(image(writerRow), 1);
    // With two rows, 0 and 1, 1 - writerRow is the other one. It is selected first so that the
    // test can see whether the double click keeps it.
    SelectRows({1 - writerRow});

    // The view needs its final layout before visualRect gives a point that can be clicked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&playerList));
    const QPoint centre = playerList.playerView()->visualRect(playerList.viewIndex(writerRow, 1)).center();
    // A double click is a click and then the second press, here with Ctrl held.
    QTest::mouseClick(playerList.playerView()->viewport(), Qt::LeftButton, Qt::ControlModifier, centre);
    QTest::mouseDClick(playerList.playerView()->viewport(), Qt::LeftButton, Qt::ControlModifier, centre);
    EXPECT_TRUE(writer->pendingMessages.empty());
    // Looked up again: reading the message may have sorted the list, and the old row number could
    // now mean the other player.
    const int rowNow = playerList.model().RowOf(*writer);
    EXPECT_EQ(image(rowNow), 0);
    const QItemSelectionModel* selection = playerList.playerView()->selectionModel();
    EXPECT_TRUE(selection->isRowSelected(rowNow));
    EXPECT_TRUE(selection->isRowSelected(playerList.model().RowOf(*session.FindPlayerById(3))));

    // Below the last row there is no row: nothing happens.
    const QPoint empty(5, playerList.playerView()->viewport()->height() - 3);
    // Makes sure of the premise: if a row reached this point, the double click below would test
    // something else.
    ASSERT_FALSE(playerList.playerView()->indexAt(empty).isValid());
    QTest::mouseDClick(playerList.playerView()->viewport(), Qt::LeftButton, Qt::ControlModifier, empty);
    EXPECT_EQ(playerList.playerView()->selectionModel()->selectedRows().size(), 2);
}

TEST_F(PlayerListWindowTest, TheTrayBlinksWhileTheListIsHidden) {
    StartSession();
    Arrive(4, "writer");
    session.HandleGameMessage(FROM_GAME_PRIVATE_MESSAGE, EncodeNum2(4) + "hello");
    // The tray lights up although the row keeps its plain image, because the list is not shown.
    playerList.onBlinkTimeout();
    EXPECT_EQ(session.trayImage(), 1);
    EXPECT_EQ(playerList.model().data(playerList.model().index(0, 0), PlayerListModel::RowImageRole).toInt(), 0);
    // The tray's double click opens the waiting messages instead of showing the main window.
    frame.hide();
    emit TrayIconOf(frame)->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(session.FindPlayerById(4)->pendingMessages.empty());
    EXPECT_FALSE(frame.isVisible());
    // No message waits any longer, so the same double click now shows the main window.
    emit TrayIconOf(frame)->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(PlayerListWindowTest, ResetAsksFirstAndSendsOnlyOnOk) {
    StartSession();
    playerList.show();
    // The account contains a quotation mark, to show that it goes unchanged into both the question
    // and the payload.
    Arrive(6, "fred", "Fred\"s");
    SelectRows({0});
    // One answer for each trigger: the first question is cancelled and the second confirmed. With
    // two boxes but one line sent, the cancelled one sent nothing.
    services.okCancelAnswers = {false, true};
    MenuItem("Re&set")->trigger();
    MenuItem("Re&set")->trigger();
    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(services.boxes[0].title, "Question");
    EXPECT_EQ(services.boxes[0].text, "Do you really want to reset the attributes of \"Fred\"s\" ?");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Question);
    const std::vector<std::string> sent = SentPayloads(TO_GAME_RESET_ATTRIBUTES, 1);
    EXPECT_EQ(sent, std::vector<std::string>{"Fred\"s"});
}

TEST_F(PlayerListWindowTest, EveryMenuItemSendsItsRequestForTheSelectedPlayer) {
    StartSession();
    playerList.show();
    Arrive(12, "gina", "gin");
    // Replaces the level with one that has spaces around it. The level request below must carry
    // the trimmed text, cave.quarv.
    session.HandleGameMessage(FROM_GAME_PLAYER_ATTRIBUTES,
                              EncodeNum2(12) + Attribute(20, EncodeStr1("  cave.quarv ")));
    // Nothing is selected: nothing is sent.
    for (const char* item : {"&Edit Attributes", "Edit &Rights", "&Disconnect", "&Update Level"})
        MenuItem(item)->trigger();
    SelectRows({0});
    // The requests name the player in different ways: attributes and disconnecting use the encoded
    // id, while rights, comments, ban and account use the plain account text. The level request
    // carries the number 1 and then one level name.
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
    // The items are all triggered before the first payload is collected, so the lines are checked
    // by id and not by their order among each other.
    for (const auto& c : cases)
        MenuItem(c.item)->trigger();
    for (const auto& c : cases) {
        const std::vector<std::string> sent = SentPayloads(c.id, 1);
        EXPECT_EQ(sent, std::vector<std::string>{c.payload}) << c.item;
    }
}

// The items that other windows carry out name the selected player to them, and nobody without a selection.
TEST_F(PlayerListWindowTest, ItemsForOtherWindowsAskForTheSelectedPlayer) {
    StartSession();
    playerList.show();
    Arrive(12, "gina", "gin");
    Arrive(13, "hugo", "hug");
    std::vector<std::string> asked;
    // Makes one slot for each signal. The label is captured by value because the parameter is gone
    // when the slot runs, and the shared list by reference so that the entries keep the order of
    // the calls.
    const auto record = [&asked](const char* what) {
        return [&asked, what](const Player& player) {
            std::string entry = what;
            entry += ' ';
            entry += player.account;
            asked.push_back(entry);
        };
    };
    QObject::connect(&playerList, &PlayerListWindow::historyRequested, &playerList, record("history"));
    QObject::connect(&playerList, &PlayerListWindow::warpRequested, &playerList, record("warp"));
    QObject::connect(&playerList, &PlayerListWindow::adminMessageRequested, &playerList, record("admin"));
    const char* const items[] = {"&History", "&Warp", "Admin &Message"};
    for (const char* item : items)
        MenuItem(item)->trigger();
    EXPECT_TRUE(asked.empty());
    // Two rows are selected, but each item names one player, the topmost one. Row 0 is therefore
    // expected although row 1 was selected first.
    SelectRows({1, 0});
    for (const char* item : items)
        MenuItem(item)->trigger();
    const std::string first = playerList.model().PlayerAt(0)->account;
    EXPECT_EQ(asked, (std::vector<std::string>{"history " + first, "warp " + first, "admin " + first}));
}

TEST_F(PlayerListWindowTest, WritersAreAskedForTheSelectionOrForAll) {
    StartSession();
    playerList.show();
    Arrive(12, "gina");
    Arrive(13, "hugo");
    // The first argument holds the recipients as encoded bytes, the second the text that describes
    // them.
    QSignalSpy writers(&playerList, &PlayerListWindow::writerRequested);
    QSignalSpy toAll(&playerList, &PlayerListWindow::adminMessageToAllRequested);
    SelectRows({1});
    MenuItem("&Private Message")->trigger();
    SelectRows({0, 1});
    MenuItem("&Private Message")->trigger();
    playerList.privateMessageToAllButton()->click();
    playerList.adminMessageToAllButton()->click();
    // Three, not four: the admin message to all has a signal of its own, which is counted below.
    ASSERT_EQ(writers.size(), 3);
    const int second = playerList.model().PlayerAt(1)->id;
    // The recipients are a count followed by the ids. EscapeBytes makes both sides printable
    // should they differ.
    EXPECT_EQ(EscapeBytes(writers[0][0].value<std::string>()), EscapeBytes(EncodeNum2(1) + EncodeNum2(second)));
    EXPECT_EQ(writers[0][1].toString(), QString::fromStdString(playerList.model().PlayerAt(1)->nickname));
    EXPECT_EQ(writers[1][1].toString(), "to selected");
    // Two bytes for the count and two for each of the two ids make 6.
    EXPECT_EQ(writers[1][0].value<std::string>().size(), 6u);
    EXPECT_EQ(writers[2][1].toString(), "to all");
    EXPECT_EQ(toAll.size(), 1);
}

TEST_F(PlayerListWindowTest, TheTrayIsToldOnlyWhenItsImageChanges) {
    StartSession();
    Arrive(4, "writer");
    QSignalSpy tray(&session, &GameSession::trayImageChanged);
    // Nothing waits yet, so the image stays 0 through both ticks and no signal may be sent.
    playerList.onBlinkTimeout();
    playerList.onBlinkTimeout();
    EXPECT_EQ(tray.size(), 0);
    session.HandleGameMessage(FROM_GAME_PRIVATE_MESSAGE, EncodeNum2(4) + "hello");
    for (int tick = 0; tick < 3; ++tick)
        playerList.onBlinkTimeout();
    // The ticks give 1, 0, 1, each a change from the image before, hence three signals. This is an
    // ASSERT because the lines below index into the spy.
    ASSERT_EQ(tray.size(), 3);
    EXPECT_EQ(tray[0][0].toInt(), 1);
    EXPECT_EQ(tray[1][0].toInt(), 0);
    EXPECT_EQ(tray[2][0].toInt(), 1);
}

TEST_F(PlayerListWindowTest, AwayWhenHiddenLeavesAStatusTheUserPicked) {
    settings.AttachAway = true;
    // The status list comes before the login, so that the entry Away is already known when the
    // login sends its attributes.
    session.HandleGameMessage(FROM_GAME_STATUS_LIST, "Online,Busy,Away");
    StartSession();
    // The login's own attributes carry the away entry, since the list starts hidden.
    EXPECT_EQ(game.Find(TO_GAME_SET_OWN_ATTRIBUTES)->payload.back(), static_cast<char>(32 + 2));
    const auto shown = [&] { return playerList.statusBox()->currentText(); };
    playerList.show();
    EXPECT_EQ(shown(), "Online");
    playerList.hide();
    EXPECT_EQ(shown(), "Away");
    playerList.show();
    playerList.statusBox()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it to stand for a pick.
    emit playerList.statusBox()->activated(1);
    playerList.hide();
    EXPECT_EQ(shown(), "Away");
    // This change comes without activated, so it sends nothing itself. The entry goes out with the
    // show that follows.
    playerList.statusBox()->setCurrentIndex(1);
    playerList.show();
    EXPECT_EQ(shown(), "Busy");
    // Login, show, hide, show, pick, hide, show: each sends the own status.
    const std::vector<std::string> sent = SentPayloads(TO_GAME_SET_OWN_ATTRIBUTES, 7);
    std::vector<std::string> statuses;
    // Starts at 1 to leave out the login's payload, which has been checked above.
    for (std::size_t i = 1; i < sent.size(); ++i)
        statuses.push_back(sent[i]);
    // The steps give entry 0 on show, 2 on hide, 0 on show, 1 for the pick, 2 on hide and 1 on
    // show. The leading U (85) is what Attribute would write for index 53.
    EXPECT_EQ(statuses, (std::vector<std::string>{"U" + EncodeNum1(0), "U" + EncodeNum1(2), "U" + EncodeNum1(0),
                                                  "U" + EncodeNum1(1), "U" + EncodeNum1(2),
                                                  "U" + EncodeNum1(1)}));
}

TEST_F(PlayerListWindowTest, WithoutAnAwayEntryTheStatusStaysButIsStillSent) {
    settings.AttachAway = true;
    session.HandleGameMessage(FROM_GAME_STATUS_LIST, "Online,DND");
    StartSession();
    // DND is entry 1 of this list. With no Away to switch to, that index must come through both
    // the show and the hide.
    playerList.statusBox()->setCurrentIndex(1);
    playerList.show();
    playerList.hide();
    EXPECT_EQ(playerList.statusBox()->currentText(), "DND");
    // Three lines: the login, the show and the hide. The last two carry the same status, so it is
    // sent even when it has not changed.
    const std::vector<std::string> sent = SentPayloads(TO_GAME_SET_OWN_ATTRIBUTES, 3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], "U" + EncodeNum1(1));
    EXPECT_EQ(sent[2], "U" + EncodeNum1(1));
}

TEST_F(PlayerListWindowTest, AStatusListKeepsTheShownEntryWhenItCan) {
    // Entry 2 is shown when the new list arrives, and DND stands at that place in it.
    playerList.statusBox()->setCurrentIndex(2);
    session.HandleGameMessage(FROM_GAME_STATUS_LIST, "Online,Away,DND,Busy");
    EXPECT_EQ(playerList.statusBox()->count(), 4);
    EXPECT_EQ(playerList.statusBox()->currentText(), "DND");
    // DND is missing from this list and it has no third entry, so the box falls back to the first
    // one.
    session.HandleGameMessage(FROM_GAME_STATUS_LIST, "Online,Away");
    EXPECT_EQ(playerList.statusBox()->currentText(), "Online");
    session.HandleGameMessage(FROM_GAME_STATUS_LIST, "");
    EXPECT_EQ(playerList.statusBox()->count(), 0);
    // An empty QComboBox reports -1 as its current index. OwnStatus must still give 0, since the
    // status is sent as a number.
    EXPECT_EQ(playerList.OwnStatus(), 0);
}

TEST_F(PlayerListWindowTest, TheEndOfTheSessionHidesTheListAndEmptiesIt) {
    StartSession();
    playerList.show();
    Arrive(1, "ann");
    // Hiding and emptying are checked without running the event loop, so both must have happened
    // by the time close returns.
    session.close();
    EXPECT_FALSE(playerList.isVisible());
    EXPECT_EQ(playerList.model().rowCount(), 0);
}

TEST_F(PlayerListWindowTest, EscapeHidesTheWindowAndCloseToo) {
    playerList.show();
    QTest::keyClick(playerList.playerView(), Qt::Key_Escape);
    EXPECT_FALSE(playerList.isVisible());
    playerList.show();
    QTest::mouseClick(playerList.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(playerList.isVisible());
    // The main window is not shown in this test, so its button's signal is emitted instead of
    // clicking it.
    emit ToolButtonOf(frame, "playerListButton")->clicked();
    EXPECT_TRUE(playerList.isVisible());
}

// Three players whose nicknames, accounts and ids overlap in parts.
class FilteredPlayerListTest : public PlayerListWindowTest {
protected:
    // The texts are chosen for the filters: "12" is part of two ids, "annab" is found in an
    // account but in no nickname, and "mir" belongs to one player alone. The window must be
    // exposed because some tests click on rows.
    void ArriveThree() {
        StartSession();
        playerList.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&playerList));
        Arrive(7, "Brask", "brask01");
        Arrive(12, "Mirelle", "mira");
        Arrive(120, "Ann", "Annabel");
    }

    std::vector<int> ShownIds() const {
        // Reads the view's model and not the window's own, so rows hidden by the filter are
        // missing here.
        std::vector<int> ids;
        for (int row = 0; row < playerList.playerView()->model()->rowCount(); ++row)
            ids.push_back(playerList.playerView()->model()->index(row, 4).data().toInt());
        // The rows keep the list's own order; which ones are shown is what counts here.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The count follows a burst of changes once the event loop has run.
    QString CountAfterEvents() const {
        QCoreApplication::processEvents();
        return playerList.countLabel()->text();
    }

    // selectedRows returns just the rows selected in all their columns, so a row selected in part
    // would not be counted.
    std::vector<int> SelectedIds() const {
        std::vector<int> ids;
        for (const QModelIndex& row : playerList.playerView()->selectionModel()->selectedRows(4))
            ids.push_back(row.data().toInt());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Types one character at a time, so the filter runs on each prefix as it does for a user. The
    // text is added to what the box already holds, and the focus stays there.
    void TypeFilter(const char* text) {
        playerList.filterBox()->setFocus();
        QTest::keyClicks(playerList.filterBox(), QString::fromLatin1(text));
    }

    // Takes a row as the view shows it, unlike SelectRows, which takes rows of the window's model.
    // It also replaces the selection instead of adding to it.
    void SelectShownRow(int row) {
        playerList.playerView()->selectionModel()->select(playerList.playerView()->model()->index(row, 0),
                                                          QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    }

    // The copy commands are in a submenu, which MenuItem does not search.
    QAction* CopyItem(const char* caption) {
        QMenu* copy = MenuItem("C&opy")->menu();
        for (QAction* action : copy->actions())
            if (action->text() == QString::fromLatin1(caption))
                return action;
        return nullptr;
    }
};

// One row of the table: what is typed, whether Escape follows, which ids remain (in ascending
// order, as ShownIds sorts them) and the exact text of the count label.
struct WindowFilterCase {
    const char* name;
    const char* typed;
    bool escape;
    std::vector<int> ids;
    const char* count;
};

class PlayerListFilterBoxTest : public FilteredPlayerListTest, public testing::WithParamInterface<WindowFilterCase> {};

TEST_P(PlayerListFilterBoxTest, TypingKeepsTheMatchingRowsAndCountsThem) {
    ArriveThree();
    TypeFilter(GetParam().typed);
    // The box holds text here, so Escape empties it and the window stays. In an empty box the same
    // key hides the window, as a later test shows.
    if (GetParam().escape)
        QTest::keyClick(playerList.filterBox(), Qt::Key_Escape);
    EXPECT_EQ(ShownIds(), GetParam().ids);
    EXPECT_EQ(playerList.countLabel()->text(), GetParam().count);
    EXPECT_TRUE(playerList.isVisible()) << "Escape in a filled box only empties it";
    // The session's rows stay whole behind the filter.
    EXPECT_EQ(playerList.model().rowCount(), 3);
}

// The rows cover a nickname typed in other case, an account, part of an id, no match and a cleared
// filter. The label says "of 3" while a filter is set and plainly "3 players" without one. The
// lambda's result becomes part of the test name, so each name must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerListFilterBoxTest,
    testing::Values(WindowFilterCase{"Nickname", "MIR", false, {12}, "1 of 3 players"},
                    WindowFilterCase{"Account", "annab", false, {120}, "1 of 3 players"},
                    WindowFilterCase{"Id", "12", false, {12, 120}, "2 of 3 players"},
                    WindowFilterCase{"NoMatch", "zz", false, {}, "0 of 3 players"},
                    WindowFilterCase{"EscapeClears", "zz", true, {7, 12, 120}, "3 players"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilteredPlayerListTest, TheListHasTheFocusCtrlFReachesTheFilterAndEscapeThereHides) {
    ArriveThree();
    // focusWidget of the window is asked, not that of the application, so this holds whether or
    // not the window is active.
    EXPECT_EQ(playerList.focusWidget(), playerList.playerView());
    QTest::keyClick(playerList.playerView(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(playerList.focusWidget(), playerList.filterBox());
    // The filter box is still empty, so Escape has no text to clear and hides the window.
    QTest::keyClick(playerList.filterBox(), Qt::Key_Escape);
    EXPECT_FALSE(playerList.isVisible());
}

TEST_F(FilteredPlayerListTest, TheSelectionAndTheColumnWidthsOutlastTheFilter) {
    ArriveThree();
    playerList.playerView()->setColumnWidth(1, 211);
    // Selects 12 and 120 by their ids, because the rows depend on the sort.
    for (int row = 0; row < 3; ++row)
        if (playerList.model().PlayerAt(row)->id != 7)
            playerList.playerView()->selectionModel()->select(playerList.viewIndex(row),
                                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    TypeFilter("mir");
    EXPECT_EQ(SelectedIds(), (std::vector<int>{12})) << "a hidden row leaves the selection";
    EXPECT_EQ(playerList.playerView()->columnWidth(1), 211);
    // Clearing the filter brings 120 back into view, but not back into the selection.
    QTest::keyClick(playerList.filterBox(), Qt::Key_Escape);
    EXPECT_EQ(ShownIds(), (std::vector<int>{7, 12, 120}));
    EXPECT_EQ(SelectedIds(), (std::vector<int>{12}));
    EXPECT_EQ(playerList.playerView()->columnWidth(1), 211);
    // Row 0 must belong to a player other than 12 for the count to reach 2.
    playerList.playerView()->selectionModel()->select(playerList.viewIndex(0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(SelectedIds().size(), 2U) << "the view still answers its own selection model";
}

TEST_F(FilteredPlayerListTest, ArrivalsAndDeparturesKeepTheCountAndTheFilter) {
    ArriveThree();
    TypeFilter("ann");
    // Hannah contains "ann" and Zed does not, so one of the two arrivals is shown while both raise
    // the total to 5.
    Arrive(30, "Hannah", "h");
    Arrive(31, "Zed", "z");
    EXPECT_EQ(ShownIds(), (std::vector<int>{30, 120}));
    EXPECT_EQ(CountAfterEvents(), "2 of 5 players");
    // Zeanne contains "ann", so the changed nickname must bring 31 into the view without the
    // filter being typed again.
    session.HandleGameMessage(FROM_GAME_SET_PLAYER_ATTRIBUTES,
                              EncodeNum2(31) + Attribute(0, EncodeStr1("Zeanne")));
    session.BlockHandled();
    EXPECT_EQ(ShownIds(), (std::vector<int>{30, 31, 120})) << "a renamed player is filtered anew";
    EXPECT_EQ(CountAfterEvents(), "3 of 5 players");
    session.close();
    // The filter text outlasts the session, so the label keeps its "of" form even with no players.
    EXPECT_EQ(CountAfterEvents(), "0 of 0 players");
}

TEST_F(FilteredPlayerListTest, DeleteInTheFilterBoxEditsAndElsewhereDisconnectsTheShownPlayer) {
    ArriveThree();
    TypeFilter("xmir");
    SelectShownRow(0);
    // Home puts the cursor before the x, so Delete turns "xmir" into "mir" and the matching row
    // appears.
    QTest::keyClick(playerList.filterBox(), Qt::Key_Home);
    QTest::keyClick(playerList.filterBox(), Qt::Key_Delete);
    EXPECT_EQ(playerList.filterBox()->text(), "mir");
    ASSERT_EQ(ShownIds(), std::vector<int>{12});
    SelectShownRow(0);
    // The shown row is not the session's first: the disconnect must name its player.
    ASSERT_GT(playerList.model().RowOf(*session.FindPlayerById(12)), 0);
    playerList.playerView()->setFocus();
    QTest::keyClick(playerList.playerView(), Qt::Key_Delete);
    // Exactly one line is expected, so this also shows that Delete in the filter box disconnected
    // nobody.
    const std::vector<std::string> sent = SentPayloads(TO_GAME_DISCONNECT_PLAYER, 1);
    EXPECT_EQ(sent, std::vector<std::string>{EncodeNum2(12)});
}

TEST_F(FilteredPlayerListTest, TheKeyboardReachesTheRowsTheActionsActOn) {
    ArriveThree();
    playerList.playerView()->clearSelection();
    // Neither a selection nor a current row is left, so the selection checked next must come from
    // the filter.
    playerList.playerView()->setCurrentIndex({});
    TypeFilter("mir");
    EXPECT_EQ(SelectedIds(), std::vector<int>{12}) << "a filter that leaves rows selects the first";
    // Cleared again, so that the selection after Down comes from the key and not from the filter.
    playerList.playerView()->clearSelection();
    QTest::keyClick(playerList.filterBox(), Qt::Key_Down);
    EXPECT_EQ(playerList.focusWidget(), playerList.playerView()) << "Down moves into the list";
    EXPECT_EQ(SelectedIds(), std::vector<int>{12}) << "and selects its row";

    // The current row, with nothing selected, is what Delete and the menu act on.
    QTest::keyClick(playerList.filterBox(), Qt::Key_Escape);
    playerList.playerView()->setFocus();
    const QModelIndex ann = playerList.viewIndex(playerList.model().RowOf(*session.FindPlayerById(120)));
    // The Clear flag moves the current row without selecting it, which is the state this part
    // needs.
    playerList.playerView()->selectionModel()->setCurrentIndex(ann, QItemSelectionModel::Clear);
    ASSERT_TRUE(SelectedIds().empty());
    QTest::keyClick(playerList.playerView(), Qt::Key_Delete);
    EXPECT_EQ(SentPayloads(TO_GAME_DISCONNECT_PLAYER, 1), std::vector<std::string>{EncodeNum2(120)});
}

TEST_F(FilteredPlayerListTest, TheFirstTabIntoTheListSelectsItsCurrentRow) {
    InstallKeyboardConventions(*qApp);
    ArriveThree();
    // QApplication::focusWidget, used below, depends on the active window, so this window is made
    // active first.
    QApplication::setActiveWindow(&playerList);
    playerList.playerView()->clearSelection();
    playerList.playerView()->setCurrentIndex({});
    playerList.filterBox()->setFocus();
    QTest::keyClick(playerList.filterBox(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), playerList.playerView());
    EXPECT_EQ(SelectedIds().size(), 1U);
    // No filter is set, so the first row of the view is also row 0 of the model.
    EXPECT_EQ(playerList.selectedPlayer(), playerList.model().PlayerAt(0));
}

// A private message moves its sender to the head of the list at the next sort.
class HoldingPlayerListTest : public FilteredPlayerListTest {
protected:
    // Ends the block as well, which is when the list would normally sort. If the order stays the
    // same after this, the list is holding still.
    void MessageFrom(int id) {
        session.HandleGameMessage(FROM_GAME_PRIVATE_MESSAGE, EncodeNum2(id) + "hello");
        session.BlockHandled();
    }
    // sendEvent delivers the event before it returns, so the window's reaction can be checked on
    // the next line. The event carries nothing but its type.
    void Pointer(QEvent::Type type) {
        QEvent event(type);
        QCoreApplication::sendEvent(playerList.playerView()->viewport(), &event);
    }
    int HeadId() const { return playerList.model().PlayerAt(0)->id; }
};

TEST_F(HoldingPlayerListTest, RowsHoldStillUnderThePointerAndSortAtOnceWhenItLeaves) {
    ArriveThree();
    const int head = HeadId();
    // Picks a player who is not at the head, whichever order the arrivals ended up in, so that the
    // message has a move to cause.
    const int other = head == 120 ? 12 : 120;
    SelectRows({playerList.model().RowOf(*session.FindPlayerById(head))});
    Pointer(QEvent::Enter);
    MessageFrom(other);
    EXPECT_TRUE(playerList.NeedsResort());
    EXPECT_EQ(HeadId(), head) << "no re-sort while the pointer is over the list";
    // No event loop runs between this and the checks, so the pending sort must happen inside the
    // leave event itself.
    Pointer(QEvent::Leave);
    EXPECT_FALSE(playerList.NeedsResort());
    EXPECT_EQ(HeadId(), other);
    EXPECT_EQ(SelectedIds(), std::vector<int>{head}) << "the selection stays with its player";
}

TEST_F(HoldingPlayerListTest, AKeyInTheListHoldsTheRowsForTwoSeconds) {
    ArriveThree();
    const int head = HeadId();
    const int other = head == 120 ? 12 : 120;
    playerList.playerView()->setFocus();
    // The key starts the hold, so the message has to come after it. The order is then checked at
    // once, while the hold still lasts.
    QTest::keyClick(playerList.playerView(), Qt::Key_Down);
    MessageFrom(other);
    EXPECT_EQ(HeadId(), head);
    EXPECT_TRUE(playerList.holdsStill());
    // The limit is the hold time plus the usual wait, since the sort is not due before the hold is
    // over.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return HeadId() == other; }, PlayerListWindow::kHoldMilliseconds + kWaitMs))
        << "sorted once the list is left alone";
}

TEST_F(FilteredPlayerListTest, ActionsOnAFilteredRowReachItsPlayer) {
    ArriveThree();
    TypeFilter("brask");
    // The player is row 0 of the filtered view but not of the model. An action that mixed up the
    // two would reach somebody else.
    ASSERT_GT(playerList.model().RowOf(*session.FindPlayerById(7)), 0);
    QSignalSpy writers(&playerList, &PlayerListWindow::writerRequested);
    const QPoint centre = playerList.playerView()->visualRect(playerList.playerView()->model()->index(0, 1)).center();
    QTest::mouseClick(playerList.playerView()->viewport(), Qt::LeftButton, {}, centre);
    // No message waits from this player, so the double click asks for a writer instead of opening
    // messages. The single click before it must not ask for one.
    QTest::mouseDClick(playerList.playerView()->viewport(), Qt::LeftButton, {}, centre);
    ASSERT_EQ(writers.size(), 1);
    EXPECT_EQ(writers[0][1].toString(), "Brask");
    EXPECT_EQ(playerList.selectedPlayer()->id, 7);
    playerList.playerView()->setFocus();
    // Return does the same as the double click, which brings the requests to two.
    QTest::keyClick(playerList.playerView(), Qt::Key_Return);
    ASSERT_EQ(writers.size(), 2);
    EXPECT_EQ(writers[1][1].toString(), "Brask");
}

TEST_F(FilteredPlayerListTest, CopyPutsTheSelectedPlayersOnePerLine) {
    ArriveThree();
    // Row 2 is selected before row 0, so a copy in the order of selecting would come out the wrong
    // way round.
    playerList.playerView()->selectionModel()->select(playerList.viewIndex(2),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    playerList.playerView()->selectionModel()->select(playerList.viewIndex(0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The lines follow the rows, not the order of selecting.
    const auto lines = [this](auto field) {
        return QStringList({field(*playerList.model().PlayerAt(0)), field(*playerList.model().PlayerAt(2))})
            .join('\n');
    };
    const QString nicknames = lines([](const Player& player) { return QString::fromStdString(player.nickname); });
    QGuiApplication::clipboard()->clear();
    playerList.playerView()->setFocus();
    // Ctrl+C is the short way to the nicknames, and the menu item of that name is checked against
    // the same text below.
    QTest::keyClick(playerList.playerView(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), nicknames);
    const struct {
        const char* item;
        QString expected;
    } cases[] = {{"&Nicknames", nicknames},
                 {"&Accounts", lines([](const Player& player) { return QString::fromStdString(player.account); })},
                 {"&IDs", lines([](const Player& player) { return QString::number(player.id); })}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.item);
        // Cleared before each item, so that text left by the one before cannot pass for a result.
        QGuiApplication::clipboard()->clear();
        CopyItem(row.item)->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), row.expected);
    }
    // Nothing selected leaves the clipboard alone.
    playerList.playerView()->clearSelection();
    // The loop ended with the ids, so that text must still be in the clipboard.
    CopyItem("&IDs")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), cases[2].expected);
}

TEST_F(PlayerListWindowTest, ARowsTooltipShowsAHostileNicknameAsText) {
    StartSession();
    playerList.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&playerList));
    // The nickname and the account both look like markup, which a tooltip would render as rich
    // text if it were not escaped.
    Arrive(5, "<img src=/dev/zero>", "<b>acc</b>");
    QWidget* viewport = playerList.playerView()->viewport();
    const QPoint at = playerList.playerView()->visualRect(playerList.viewIndex(0, 1)).center();
    // A help event carries the point twice, relative to the viewport and on the screen, so both
    // must mean the same spot.
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &help);
    const QString tip = QToolTip::text();
    ASSERT_FALSE(tip.isEmpty());
    EXPECT_FALSE(tip.contains("<img")) << tip.toStdString();
    // Parses the tip as HTML and reads back the plain text, so the test sees what a user would
    // read, with the angle brackets intact.
    QTextDocument shown;
    shown.setHtml(tip);
    EXPECT_EQ(shown.toPlainText(), "Nickname: <img src=/dev/zero>\nAccount: <b>acc</b>\nID: 5\n"
                                   "Level: start.quarv\nStatus: Online");
    // The tooltip belongs to the whole application, so it is taken down here rather than left for
    // the next test.
    QToolTip::hideText();
}

TEST_F(PlayerListWindowTest, ColumnWidthsAndSortColumnComeBackInANewWindow) {
    const QString folder = context.programFolder;
    {
        // The inner block destroys this window before the second one is made, so the layout can
        // come back only through the folder.
        PlayerListWindow first{session, settings, services};
        first.restoreLayout(folder);
        first.show();
        first.playerView()->setColumnWidth(1, 203);
        first.playerView()->setColumnWidth(2, 61);
        QHeaderView* header = first.playerView()->header();
        // The position is asked for after the widths were set, because widening column 1 moves the
        // header of column 2.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        first.hide();
    }
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // The mask keeps the read and write rights of the group and of others. An empty result means
    // that none of them is set on the file.
    EXPECT_EQ(QFile::permissions(folder + "admora.ini") & others, QFile::Permissions());
    PlayerListWindow second{session, settings, services};
    // 120 is the width before restoreLayout, which makes 203 below a value that was really read.
    EXPECT_EQ(second.playerView()->columnWidth(1), 120) << "nothing is read before it is asked for";
    second.restoreLayout(folder);
    EXPECT_EQ(second.playerView()->columnWidth(1), 203);
    EXPECT_EQ(second.playerView()->columnWidth(2), 61);
    EXPECT_EQ(second.model().SortColumn(), 2);
}

} // namespace
