/*
 * Checks the toall chat window from both ends: lines put in by addChatLine or by handled game
 * messages, and what typing, picking an account and the menu send back. Results are read from the
 * view's text document, from the queued messages and from the recorded boxes, so many tests never
 * show the window. Those that use the mouse or measure geometry show it first. Menu tests follow a
 * fixed order: a player arrives, a line with the account is added, the account is picked, and the
 * menu is hidden before an action is triggered.
 */
#include "MessagingSession.h"
#include "protocol/FromGameIds.h"
#include "protocol/Recipients.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/MainWindowParts.h"
#include "ui/common/ReadableColours.h"
#include "ui/main/PaintedToolButton.h"
#include "ui/messages/PrivateMessageWindow.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>

namespace {

// A stretch of one line whose characters share a format; a change of colour or weight starts the
// next one.
struct TextRun {
    QString text;
    QColor color;
    bool bold;
};

class ChatWindowTest : public MessagingSession {
protected:
    // Gives one entry per text block. An empty document still has one block, so a cleared view
    // yields a list with one empty string, not an empty list; tests for no output ask the
    // document's isEmpty() instead.
    QStringList Lines() const {
        QStringList lines;
        for (QTextBlock block = chatWindow.chatView()->document()->begin(); block.isValid(); block = block.next())
            lines.append(block.text());
        return lines;
    }

    // Qt splits a block into fragments where the character format changes, so the number of runs
    // is itself a check. Text without a foreground of its own reads as black, the colour of a
    // default brush. A line number past the end gives no runs.
    std::vector<TextRun> RunsOfLine(int line) const {
        std::vector<TextRun> runs;
        const QTextBlock block = chatWindow.chatView()->document()->findBlockByNumber(line);
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            runs.push_back({fragment.fragment().text(), format.foreground().color(),
                            format.fontWeight() == QFont::Bold});
        }
        return runs;
    }

    // setText replaces what was in the line and lets a test include a line break, which key
    // presses could not enter.
    void Type(const QString& text) {
        chatWindow.toallLine()->setText(text);
        QTest::keyClick(chatWindow.toallLine(), Qt::Key_Return);
    }

    // Selects the first occurrence of text in the view and releases the mouse over it.
    void PickText(const QString& text) {
        // The search starts at the top and ignores case. In "ann:Annie: hello", "ann" therefore
        // finds the account, not the start of the nickname, and "an" finds just its first two
        // letters.
        const QTextCursor found = chatWindow.chatView()->document()->find(text);
        // A failed ASSERT leaves only this helper, which must return void for it; the calling test
        // carries on with the failure recorded.
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        chatWindow.chatView()->setTextCursor(found);
        // cursorRect answers in viewport coordinates, so the release goes to the viewport. No
        // press is sent before it, as a press would drop the selection just set.
        const QPoint at = chatWindow.chatView()->cursorRect(found).center();
        QTest::mouseRelease(chatWindow.chatView()->viewport(), Qt::LeftButton, {}, at);
    }

    // Actions are found by object name, so the strings in the tests must match the names the
    // window gives them; an unknown name yields null.
    QAction* MenuAction(const char* name) const {
        return chatWindow.playerMenu()->findChild<QAction*>(QString::fromUtf8(name));
    }

    // Waits until the window is really on screen, so that the layout has run before geometry is
    // read or the mouse is used.
    void ShowWindow() {
        chatWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chatWindow));
    }
};

TEST_F(ChatWindowTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(chatWindow.windowTitle(), "Toalls");
    EXPECT_EQ(chatWindow.geometry(), QRect(100, 100, 459, 273));
    const QFont font = chatWindow.chatView()->font();
    EXPECT_EQ(font.family(), "Courier New");
    // pixelSize() is -1 for a font sized in points, so this also requires the size to be set in
    // pixels.
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(chatWindow.chatView()->isReadOnly());
    EXPECT_EQ(chatWindow.chatView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(chatWindow.chatView()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    ShowWindow();
    // The view on top, the input line under it across the whole width, the button below at the left.
    const QRect view = chatWindow.chatView()->geometry();
    const QRect line = chatWindow.toallLine()->geometry();
    const QRect button = chatWindow.closeButton()->geometry();
    EXPECT_EQ(view.topLeft(), QPoint(0, 0));
    EXPECT_EQ(view.width(), 459);
    // QRect::bottom() is the last row inside the rectangle. A view 200 high from row 0 has its
    // bottom at 199, and the input line must start at 200, with no gap or overlap.
    EXPECT_EQ(line, QRect(0, view.bottom() + 1, 459, line.height()));
    EXPECT_GE(line.height(), 24);
    EXPECT_EQ(chatWindow.closeButton()->text(), "&Close");
    EXPECT_EQ(button.left(), 16);
    EXPECT_GT(button.top(), line.bottom());
    EXPECT_LE(button.bottom(), chatWindow.height());
    EXPECT_GE(button.width(), 75);
    EXPECT_GE(button.height(), 28);
    QStringList items;
    for (const QAction* action : chatWindow.playerMenu()->actions())
        items.append(action->text());
    // The access keys P, H, E, C, A, W, U and D all differ; a new item needs a letter of its own
    // to keep it so.
    EXPECT_EQ(items, QStringList({"&Private Message", "&History", "&Edit Attributes", "Edit A&ccount",
                                  "&Admin Message", "&Warp", "&Update Level", "&Disconnect"}));
    EXPECT_EQ(chatWindow.playerMenu()->defaultAction(), MenuAction("privateMessageAction"));
}

TEST_F(ChatWindowTest, ResizingGivesTheInputLineTheClientWidthAndTheViewTheRest) {
    ShowWindow();
    // The height of everything below the view, which must not change on resizing. If it were 73 of
    // the 273 rows, the view would get 227 of 300.
    const int bandHeight = chatWindow.height() - chatWindow.chatView()->height();
    chatWindow.resize(600, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chatWindow.width() == 600; }));
    EXPECT_EQ(chatWindow.toallLine()->width(), 600);
    EXPECT_EQ(chatWindow.chatView()->geometry(), QRect(0, 0, 600, 300 - bandHeight));
}

// Red, as deep as it must be to read at 4.5:1 on the view's base.
bool ReadableRed(const QColor& colour, const QWidget& view) {
    // The exact shade is left open because it depends on the base colour. On white, full red (255)
    // reaches only about 4:1 and fails, while 200 reaches about 6:1 and passes.
    return colour.green() == 0 && colour.blue() == 0 && colour.red() >= 200 &&
           ContrastRatio(colour, view.palette().color(QPalette::Base)) >= kReadableContrast;
}

TEST_F(ChatWindowTest, ALineIsTheNameInRedBoldAndTheTextInBlack) {
    chatWindow.addChatLine("ann:Annie", "hello there");
    chatWindow.addChatLine("bob:Bob", "hi");
    EXPECT_EQ(Lines(), QStringList({"ann:Annie: hello there", "bob:Bob: hi"}));
    for (int line = 0; line < 2; ++line) {
        // The colon belongs to the name's run and the blank after it to the text's run. Checking
        // two lines shows that the second does not take over the format in which the first ended.
        const std::vector<TextRun> runs = RunsOfLine(line);
        ASSERT_EQ(runs.size(), 2u) << "line " << line;
        EXPECT_TRUE(runs[0].text.endsWith(':'));
        EXPECT_TRUE(ReadableRed(runs[0].color, *chatWindow.chatView())) << runs[0].color.name().toStdString();
        EXPECT_TRUE(runs[0].bold);
        EXPECT_TRUE(runs[1].text.startsWith(' '));
        EXPECT_EQ(runs[1].color, QColor(0, 0, 0));
        EXPECT_FALSE(runs[1].bold);
    }
    EXPECT_TRUE(chatWindow.chatView()->textCursor().atEnd());
}

TEST_F(ChatWindowTest, LongNamesAreCutToNineteenBytesAndAFullStop) {
    struct Case {
        std::string name;
        QString shown;
    };
    // The limit is 20 bytes: 20 stay whole, while 21 become 19 and a full stop, again 20 in all.
    // An empty name keeps its colon, and a byte above 127 shows as its Latin-1 character.
    const Case cases[] = {
        {std::string(25, 'n'), QString(19, 'n') + ".: x"},
        {std::string(21, 'n'), QString(19, 'n') + ".: x"},
        {std::string(20, 'n'), QString(20, 'n') + ": x"},
        {"", ": x"},
        {"Caf\xe9", QString::fromLatin1("Caf\xe9") + ": x"},
    };
    for (const Case& c : cases) {
        chatWindow.addChatLine(c.name, "x");
        EXPECT_EQ(Lines().last(), c.shown) << c.name.size() << " bytes";
    }
}

TEST_F(ChatWindowTest, TheHundredAndFirstLinePushesOutTheFirst) {
    for (int i = 1; i <= 100; ++i)
        chatWindow.addChatLine("n", std::to_string(i));
    // A new document already holds one empty block. Exactly 100 lines with "n: 1" first means that
    // the first entry filled that block instead of leaving a blank line above it.
    EXPECT_EQ(Lines().size(), 100);
    EXPECT_EQ(Lines().first(), "n: 1");
    chatWindow.addChatLine("n", "101");
    const QStringList lines = Lines();
    EXPECT_EQ(lines.size(), 100);
    EXPECT_EQ(lines.first(), "n: 2");
    EXPECT_EQ(lines.last(), "n: 101");
    // The name of the new first line keeps its colour.
    EXPECT_TRUE(ReadableRed(RunsOfLine(0).front().color, *chatWindow.chatView()));
}

TEST_F(ChatWindowTest, AnEntryOfSeveralLinesPushesOutAsManySoTheViewHoldsExactlyAHundred) {
    struct Case {
        const char* what;
        int before;
        int adminLines;
        QString first;
        QString last;
    };
    // The lines dropped are the sum less 100: 99 + 3 drops two, so "n: 3" leads; 100 + 3 drops
    // three, so "n: 4" leads; 100 + 150 drops the hundred old lines and l0 to l49, so l50 leads.
    const Case cases[] = {
        {"three lines onto 99", 99, 3, "n: 3", "l2"},
        {"three lines onto 100", 100, 3, "n: 4", "l2"},
        {"150 lines keep their own last hundred", 100, 150, "l50", "l149"},
    };
    for (const Case& c : cases) {
        chatWindow.chatView()->clear();
        for (int i = 1; i <= c.before; ++i)
            chatWindow.addChatLine("n", std::to_string(i));
        std::string text = "l0";
        // A section sign separates the lines within one admin message, so adminLines counts l0 as
        // well and needs one sign fewer than lines.
        for (int i = 1; i < c.adminLines; ++i) {
            text += kSectionSign;
            text += 'l';
            text += std::to_string(i);
        }
        session.HandleGameMessage(FROM_GAME_ADMIN_MESSAGE, text);
        const QStringList lines = Lines();
        EXPECT_EQ(lines.size(), 100) << c.what;
        EXPECT_EQ(lines.first(), c.first) << c.what;
        EXPECT_EQ(lines.last(), c.last) << c.what;
    }
}

TEST_F(ChatWindowTest, AFloodInOnePollEndsWithTheNewestLineInViewAndTheCaretAtTheEnd) {
    ShowWindow();
    // Every seventh line is made 300 characters longer, so the view scrolls over uneven lines. Of
    // the thousand, 901 to 1000 remain; neither 901 nor 1000 is a multiple of 7, so both ends are
    // short lines.
    for (int i = 1; i <= 1000; ++i)
        chatWindow.addChatLine("n", std::to_string(i) + std::string(i % 7 == 0 ? 300 : 0, 'w'));
    QApplication::processEvents();
    EXPECT_EQ(Lines().size(), 100);
    EXPECT_EQ(Lines().first(), "n: 901");
    EXPECT_TRUE(chatWindow.chatView()->textCursor().atEnd());
    EXPECT_GT(chatWindow.chatView()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(chatWindow.chatView()->viewport()->rect().contains(chatWindow.chatView()->cursorRect()));
}

TEST_F(ChatWindowTest, AnAdminMessageShowsWhetherTheWindowIsVisibleOrNot) {
    StartSession();
    ASSERT_FALSE(chatWindow.isVisible());
    session.HandleGameMessage(FROM_GAME_ADMIN_MESSAGE, std::string("a") + kSectionSign + "b");
    EXPECT_EQ(Lines(), QStringList({"Admin Msg: a", "b"}));
    // Only the first line of the entry carries the name, so the second is a single run without
    // bold.
    const std::vector<TextRun> second = RunsOfLine(1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_FALSE(second[0].bold);
    EXPECT_TRUE(LogViewOf(frame)->toPlainText().contains("Admin Msg: a\nb"));
}

TEST_F(ChatWindowTest, ToallLinesOfPlayersAreShownOnlyWhileTheWindowIsVisible) {
    StartSession();
    Arrive(5, "Annie", "ann");
    const std::string toall = EncodeNum2(5) + EncodeStr1("hello all");
    session.HandleGameMessage(FROM_GAME_TOALL_MESSAGE, toall);
    EXPECT_TRUE(chatWindow.chatView()->document()->isEmpty());

    ShowWindow();
    EXPECT_TRUE(chatWindow.chatView()->document()->isEmpty()) << "a hidden line is not kept for later";
    session.HandleGameMessage(FROM_GAME_TOALL_MESSAGE, toall);
    // No player with id 6 has arrived, so there is no name to show the text under and the line is
    // dropped.
    session.HandleGameMessage(FROM_GAME_TOALL_MESSAGE, EncodeNum2(6) + EncodeStr1("nobody"));
    EXPECT_EQ(Lines(), QStringList({"ann:Annie: hello all"}));
}

TEST_F(ChatWindowTest, EnterSendsTheTrimmedLineOfAtMost200Bytes) {
    struct Case {
        const char* what;
        QString typed;
        std::vector<std::string> sent;
        QStringList shown;
    };
    const std::string cut(200, 'x');
    // The text is trimmed, ends at the first line break and is cut to 200 bytes. Characters go out
    // as Windows-1252, so the euro sign becomes the single byte 0x80, while the view shows the
    // sender's own line with the original characters.
    const Case cases[] = {
        {"a plain line", "hello", {EncodeStr1("hello")}, {"Keeper: hello"}},
        {"edge blanks", "  hi there \t", {EncodeStr1("hi there")}, {"Keeper: hi there"}},
        {"only blanks", "   ", {}, {}},
        {"a pasted second line", "hello\nbye", {EncodeStr1("hello")}, {"Keeper: hello"}},
        {"nothing", "", {}, {}},
        {"250 bytes", QString(250, 'x'), {EncodeStr1(cut)}, {"Keeper: " + QString::fromStdString(cut)}},
        {"Latin-1", QString::fromLatin1("gr\xfc\xdf"), {EncodeStr1("gr\xfc\xdf")},
         {"Keeper: " + QString::fromLatin1("gr\xfc\xdf")}},
        {"Windows-1252", QString::fromUtf8("\u201chi\u201d \u20ac"), {EncodeStr1("\x93hi\x94 \x80")},
         {QString::fromUtf8("Keeper: \u201chi\u201d \u20ac")}},
    };
    StartSession();
    for (const Case& c : cases) {
        chatWindow.chatView()->clear();
        Type(c.typed);
        // Compares against this case alone, so SentToGame must hand over only what was queued
        // since it was last asked.
        EXPECT_EQ(SentToGame(TO_GAME_TOALL_MESSAGE), c.sent) << c.what;
        EXPECT_EQ(chatWindow.chatView()->document()->isEmpty() ? QStringList() : Lines(), c.shown) << c.what;
        // The input line is emptied even when there was nothing to send, as for blanks only.
        EXPECT_TRUE(chatWindow.toallLine()->text().isEmpty()) << c.what;
    }
}

} // namespace

namespace {

TEST_F(ChatWindowTest, SelectingAnAccountOfAPlayerOnlineOpensTheMenuForIt) {
    StartSession();
    Arrive(5, "Annie", "ann");
    ShowWindow();
    chatWindow.addChatLine("ann:Annie", "hello");
    chatWindow.addChatLine("gone:Ghost", "boo");

    struct Case {
        QString selected;
        bool opens;
    };
    // The selection must be exactly the account of a player who is online: a nickname, part of an
    // account, ordinary text and an account that never arrived all leave the menu closed.
    const Case cases[] = {{"ann", true}, {"Annie", false}, {"gone", false}, {"hello", false}, {"an", false}};
    for (const Case& c : cases) {
        PickText(c.selected);
        EXPECT_EQ(chatWindow.playerMenu()->isVisible(), c.opens) << c.selected.toStdString();
        if (c.opens) {
            EXPECT_EQ(chatWindow.selectedAccount(), c.selected.toStdString());
        }
        // Closes the menu before the next pick, which would otherwise find it still open from the
        // case before.
        chatWindow.playerMenu()->hide();
    }
}

TEST_F(ChatWindowTest, TheMenuItemsActOnThePlayerWithThePickedAccount) {
    struct Case {
        const char* what;
        const char* action;
        int id;
        std::function<std::string(const Player&)> payload;
    };
    const Case cases[] = {
        {"Edit Attributes", "editAttributesAction", TO_GAME_GET_PLAYER_ATTRIBUTES,
         [](const Player& p) { return p.EncodeId(); }},
        {"Edit Account", "editAccountAction", TO_GAME_GET_ACCOUNT,
         [](const Player& p) { return p.account; }},
        {"Update Level", "updateLevelAction", TO_GAME_UPDATE_LEVELS,
         [](const Player&) { return EncodeNum2(1) + EncodeStr1("cave.quarv"); }},
        {"Disconnect", "disconnectAction", TO_GAME_DISCONNECT_PLAYER,
         [](const Player& p) { return p.EncodeId(); }},
    };
    StartSession();
    // A second player is online, so an action that took the wrong one would show up in the
    // payload.
    Arrive(4, "Other", "other");
    // The level has blanks at both ends, but the Update Level payload expects it trimmed. The
    // reference is read only before Leave(300); the loop after that needs just the message ids.
    const Player& ann = Arrive(300, "Annie", "ann", " cave.quarv ");
    ShowWindow();
    chatWindow.addChatLine("ann:Annie", "hello");
    PickText("ann");
    chatWindow.playerMenu()->hide();
    for (const Case& c : cases) {
        MenuAction(c.action)->trigger();
        EXPECT_EQ(SentToGame(c.id), std::vector<std::string>{c.payload(ann)}) << c.what;
    }

    Leave(300);
    for (const Case& c : cases) {
        // The picked account outlives the player, so it has to be looked up anew at each trigger;
        // finding nobody, the action sends nothing.
        MenuAction(c.action)->trigger();
        EXPECT_TRUE(SentToGame(c.id).empty()) << c.what << " after the player left";
    }
}

TEST_F(ChatWindowTest, AMenuRequestThatCannotGoIsAWarningAsInThePlayerList) {
    // No game session: the requests cannot be queued.
    Arrive(300, "Annie", "ann", "cave.quarv");
    ShowWindow();
    chatWindow.addChatLine("ann:Annie", "hello");
    PickText("ann");
    chatWindow.playerMenu()->hide();
    for (const char* action : {"editAttributesAction", "editAccountAction", "updateLevelAction", "disconnectAction"}) {
        // Emptied for each action, so that the count of one below belongs to that action alone.
        services.boxes.clear();
        MenuAction(action)->trigger();
        ASSERT_EQ(services.boxes.size(), 1u) << action;
        EXPECT_EQ(services.boxes[0].title, "Warning") << action;
        EXPECT_EQ(services.boxes[0].text, "The game server is not connected.") << action;
    }
}

TEST_F(ChatWindowTest, PrivateMessageAndHistoryOpenTheirWindowsForThePickedPlayer) {
    StartSession();
    Arrive(4, "Other", "other");
    Arrive(300, "Annie", "ann");
    ShowWindow();
    chatWindow.addChatLine("ann:Annie", "hello");
    PickText("ann");
    chatWindow.playerMenu()->hide();

    MenuAction("privateMessageAction")->trigger();
    std::vector<PrivateMessageWindow*> writers = editors().openWriters();
    ASSERT_EQ(writers.size(), 1u);
    EXPECT_EQ(writers[0]->recipients(), MakeRecipients({300}));
    // Spells out the bytes that MakeRecipients must give for one player: the count 1, then the id
    // 300, each as a two-byte number.
    EXPECT_EQ(writers[0]->recipients(), EncodeNum2(1) + EncodeNum2(300));
    EXPECT_EQ(writers[0]->partyLabel()->text(), "Annie");
    MenuAction("privateMessageAction")->trigger();
    EXPECT_EQ(editors().openWriters().size(), 1u) << "the open writer is shown again";

    MenuAction("historyAction")->trigger();
    EXPECT_TRUE(history.isVisible());
    EXPECT_EQ(history.windowTitle(), "History: Annie");

    // Both windows are put away before the player leaves; otherwise the last checks would see the
    // old ones and could not tell whether the actions opened anything.
    history.hide();
    writers[0]->close();
    Leave(300);
    MenuAction("privateMessageAction")->trigger();
    MenuAction("historyAction")->trigger();
    EXPECT_TRUE(editors().openWriters().empty());
    EXPECT_FALSE(history.isVisible());
}

TEST_F(ChatWindowTest, UpdateLevelSendsNothingForABlankLevel) {
    StartSession();
    // Two blanks are a level that trims to nothing, and no request may go out for it.
    Arrive(5, "Annie", "ann", "  ");
    ShowWindow();
    chatWindow.addChatLine("ann:Annie", "hello");
    PickText("ann");
    chatWindow.playerMenu()->hide();
    MenuAction("updateLevelAction")->trigger();
    EXPECT_TRUE(SentToGame(TO_GAME_UPDATE_LEVELS).empty());
}

TEST_F(ChatWindowTest, TheMenuOpensTheAdminMessageAndWarpDialogsForThePlayer) {
    StartSession();
    Player& ann = Arrive(5, "Annie", "ann");
    ShowWindow();
    chatWindow.addChatLine("ann:Annie", "hello");
    PickText("ann");
    chatWindow.playerMenu()->hide();

    // Text from an earlier use must be gone once the dialog opens for a new target.
    sendFrame.messageLine()->setText("left over");
    MenuAction("adminMessageAction")->trigger();
    EXPECT_TRUE(sendFrame.isVisible());
    EXPECT_EQ(sendFrame.windowTitle(), "Send Message To Annie");
    EXPECT_TRUE(sendFrame.messageLine()->text().isEmpty());
    EXPECT_EQ(sendFrame.targetPlayer(), &ann);
    EXPECT_FALSE(sendFrame.toAll());

    MenuAction("warpAction")->trigger();
    EXPECT_TRUE(warpFrame.isVisible());
    EXPECT_EQ(warpFrame.targetPlayer(), &ann);
    EXPECT_EQ(warpFrame.targetNpc(), nullptr);
}

TEST_F(ChatWindowTest, TheToallButtonShowsTheWindowAndTheSessionsEndHidesItWithItsLines) {
    StartSession();
    QTest::mouseClick(ToolButtonOf(frame, "toallButton"), Qt::LeftButton);
    EXPECT_TRUE(chatWindow.isVisible());
    QTest::mouseClick(ToolButtonOf(frame, "optionsButton"), Qt::LeftButton);
    EXPECT_TRUE(optionsFrame.isVisible());
    Player& ann = Arrive(5, "Annie", "ann");
    sendFrame.openForPlayer(ann);
    warpFrame.openForPlayer(ann);
    chatWindow.addChatLine("ann:Annie", "hello");

    session.close();
    // The element type is written out because the four windows are of different classes, from
    // which a plain braced list could not deduce one.
    for (const QWidget* window : std::initializer_list<const QWidget*>{&chatWindow, &optionsFrame, &sendFrame,
                                                                      &warpFrame})
        EXPECT_FALSE(window->isVisible()) << window->windowTitle().toStdString();
    // Hiding takes the lines off the screen but does not clear them from the document.
    EXPECT_EQ(Lines(), QStringList({"ann:Annie: hello"}));
}

TEST_F(ChatWindowTest, CloseHidesTheWindow) {
    ShowWindow();
    QTest::mouseClick(chatWindow.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(chatWindow.isVisible());
}

} // namespace

TEST_F(ChatWindowTest, AStampOfTheLocalTimeComesBeforeEachLineWhenAsked) {
    // Built from local time, so the expected stamp holds in any time zone. The 59 seconds show
    // that the minute is cut and not rounded: 09:05, not 09:06.
    services.fakeClock.now = QDateTime(QDate(2026, 12, 22), QTime(9, 5, 59)).toMSecsSinceEpoch();
    chatWindow.addChatLine("ann:Annie", "plain");
    settings.TimeStamps = true;
    chatWindow.addChatLine("ann:Annie", "stamped");
    // One entry gets one stamp, before its first line; the line after the break has none. The
    // entry added before the setting changed stays unstamped.
    chatWindow.addChatLine("Admin Msg", "two\nlines");
    EXPECT_EQ(Lines(), QStringList({"ann:Annie: plain", "[09:05] ann:Annie: stamped", "[09:05] Admin Msg: two",
                                    "lines"}));
    const std::vector<TextRun> runs = RunsOfLine(1);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].text, "[09:05] ");
    EXPECT_FALSE(runs[0].bold) << "the name alone is red and bold";
}

TEST_F(ChatWindowTest, TheOwnNicknameIsMarkedWhereItIsAWordOfTheText) {
    settings.Nickname = "Keeper";
    chatWindow.addChatLine("keeper:Keeper", "hi keeper, Keeper2 and <b>KEEPER</b>");
    EXPECT_EQ(Lines(), QStringList({"keeper:Keeper: hi keeper, Keeper2 and <b>KEEPER</b>"}));
    const std::vector<TextRun> runs = RunsOfLine(0);
    // The six runs are the name, " hi ", the marked "keeper", the text up to "<b>", the marked
    // "KEEPER" and "</b>". Case does not matter, but Keeper2 is another word and stays plain, and
    // the tags are shown as typed instead of being taken as markup.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "keeper:Keeper:") << "the sender's name is never marked";
    EXPECT_EQ(runs[1].text, " hi ");
    EXPECT_FALSE(runs[1].bold);
    for (const int marked : {2, 4}) {
        EXPECT_EQ(runs[marked].text.compare("keeper", Qt::CaseInsensitive), 0) << runs[marked].text.toStdString();
        EXPECT_TRUE(runs[marked].bold);
        EXPECT_EQ(runs[marked].color, QColor(0, 0, 192));
    }
    EXPECT_EQ(runs[3].text, ", Keeper2 and <b>");
    EXPECT_EQ(runs[5].text, "</b>");
    EXPECT_FALSE(runs[5].bold);
}
