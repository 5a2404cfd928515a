/*
 * Drives the private-message windows from the player list to the game and the history files.
 * Players arrive and leave, messages come in, and the tests compare what a window shows with what
 * was sent and stored. Writers are opened from the player menu and found through openWriters();
 * readers are opened from the player list and found as its children. Where a test changes a
 * setting, it does so before StartSession, and a player has to arrive before his row can be
 * selected. Sent messages are compared in wire form: the recipients, then the lines as a comma
 * list.
 */
#include "ui/messages/PrivateMessageWindow.h"

#include "MessagingSession.h"
#include "core/GameRequests.h"
#include "core/MessageHistory.h"
#include "core/WireText.h"
#include "protocol/Recipients.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/MainWindowParts.h"
#include "ui/messages/PrivateMessageWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextTable>
#include <QTextEdit>
#include <QTreeView>
#include <functional>

namespace {

// The helpers act on the player list as a user would, by selecting rows and triggering menu items,
// and then look up the window that came of it.
class MessageEditorTest : public MessagingSession {
protected:
    // Captions are compared with their ampersand, so "History" does not find "&History".
    QAction* MenuItem(const char* caption) {
        for (QAction* action : playerStats.playerMenu()->actions())
            if (action->text() == QString::fromLatin1(caption))
                return action;
        return nullptr;
    }

    // The ids must belong to players who have arrived, because the looked-up player is
    // dereferenced. RowOf gives a row of the model, and viewIndex turns it into the index that the
    // view's selection needs.
    void SelectRowsOf(const std::vector<int>& ids) {
        playerStats.playerView()->clearSelection();
        for (int id : ids)
            playerStats.playerView()->selectionModel()->select(
                playerStats.viewIndex(playerStats.model().RowOf(*session.FindPlayerById(id))),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // "&Private Message" of the player list for these players; the writer when it is the only one.
    PrivateMessageWindow* OpenWriterTo(const std::vector<int>& ids) {
        // The result is null when another writer is open as well, so this suits a test only while
        // no writer to other players is open.
        SelectRowsOf(ids);
        MenuItem("&Private Message")->trigger();
        return OnlyWriter();
    }

    // None and two both give nullptr. Comparing a writer with this result therefore also checks
    // that no second writer has appeared. An open reader does not count.
    PrivateMessageWindow* OnlyWriter() {
        const std::vector<PrivateMessageWindow*> writers = editors().openWriters();
        return writers.size() == 1 ? writers.front() : nullptr;
    }

    // What the user reads in a received-message window.
    static QString Shown(const PrivateMessageWindow& editor) {
        // A reader without HTML has no browser and shows its text in the edit, so both places have
        // to be considered.
        return editor.browser() != nullptr && editor.browser()->isVisible() ? editor.browser()->toPlainText()
                                                                        : editor.messageEdit()->toPlainText();
    }
};

TEST_F(MessageEditorTest, TheSameRecipientsGetTheOpenWriterAgain) {
    StartSession();
    Arrive(3, "alice", "alice");
    Arrive(4, "bob", "bob");
    Arrive(5, "carl", "carl");
    PrivateMessageWindow* writer = OpenWriterTo({3, 4, 5});
    ASSERT_NE(writer, nullptr);
    // Two bytes for the count and two for each id: 2 + 3 * 2 = 8.
    EXPECT_EQ(writer->recipients().size(), 8u);
    EXPECT_EQ(writer->partyLabel()->text(), "to selected");
    EXPECT_EQ(writer->windowTitle(), "Send Message");
    EXPECT_EQ(writer->partyBox()->title(), "To : ");
    EXPECT_EQ(writer->promptLabel()->text(), "Enter Message:");
    EXPECT_EQ(writer->closeButton()->text(), "&Cancel");
    EXPECT_EQ(writer->sendButton()->text(), "&Send");
    EXPECT_TRUE(writer->isVisible());
    EXPECT_FALSE(writer->historyButton()->isVisible());

    // Alice, bob and carl are still selected, so the same recipients are asked for again. A second
    // writer would make OnlyWriter() return null and fail the comparison.
    MenuItem("&Private Message")->trigger();
    EXPECT_EQ(OnlyWriter(), writer);
    // The writer is a window of its own: hiding the player list leaves it open.
    playerStats.show();
    playerStats.hide();
    EXPECT_TRUE(writer->isVisible());

    // One recipient: a writer of its own, with the history button.
    SelectRowsOf({4});
    MenuItem("&Private Message")->trigger();
    ASSERT_EQ(editors().openWriters().size(), 2u);
    PrivateMessageWindow* toBob = editors().openWriters().back();
    EXPECT_EQ(EscapeBytes(toBob->recipients()), EscapeBytes(MakeRecipients({4})));
    EXPECT_EQ(toBob->partyLabel()->text(), "bob");
    EXPECT_TRUE(toBob->historyButton()->isVisible());

    // Closing takes the window off the list of open writers at once. Bob is still selected, so the
    // next trigger asks for him again and has to make another window. From here on toBob is used
    // only as an address to compare.
    toBob->closeButton()->click();
    EXPECT_EQ(OnlyWriter(), writer);
    MenuItem("&Private Message")->trigger();
    ASSERT_EQ(editors().openWriters().size(), 2u);
    EXPECT_NE(editors().openWriters().back(), toBob);
}

TEST_F(MessageEditorTest, ThePrivateMessageItemIsTheMenusFirstAndDefault) {
    StartSession();
    const QList<QAction*> actions = playerStats.playerMenu()->actions();
    // The items are checked by position, so the list must be known to hold three before it is
    // indexed.
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "&Private Message");
    EXPECT_EQ(actions[1]->text(), "&History");
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(playerStats.playerMenu()->defaultAction(), actions[0]);
}

TEST_F(MessageEditorTest, ToAllWritesToEveryRowSelectedOrNot) {
    StartSession();
    EXPECT_FALSE(playerStats.privateMessageToAllButton()->isEnabled());
    Arrive(3, "alice", "alice");
    Arrive(4, "bob", "bob");
    // Only bob is selected, yet alice has to be among the recipients too.
    SelectRowsOf({4});
    playerStats.privateMessageToAllButton()->click();
    PrivateMessageWindow* writer = OnlyWriter();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->partyLabel()->text(), "to all");
    // The expected ids are read from the model's rows, because the recipients follow the row
    // order, which need not be the order of arrival.
    const int first = playerStats.model().PlayerAt(0)->id;
    const int second = playerStats.model().PlayerAt(1)->id;
    EXPECT_EQ(EscapeBytes(writer->recipients()), EscapeBytes(MakeRecipients({first, second})));
}

TEST_F(MessageEditorTest, SendingSendsTheLinesAndWritesEachRecipientsHistory) {
    StartSession();
    Arrive(3, "alice", "alice");
    // Name and account differ here, so the history file below is found only if it is named by the
    // account.
    Arrive(4, "bob", "b.b");
    PrivateMessageWindow* writer = OpenWriterTo({3, 4});
    ASSERT_NE(writer, nullptr);
    writer->messageEdit()->setPlainText("hello\nhow are you\n---");
    writer->sendButton()->click();
    EXPECT_FALSE(writer->isVisible());
    EXPECT_TRUE(editors().openWriters().empty());

    const std::vector<std::string> sent = SentToGame(TO_GAME_PRIVATE_MESSAGE);
    ASSERT_EQ(sent.size(), 1u);
    // The line with spaces is quoted and the other two go bare, so three lines of text become
    // three items of the list.
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(MakeRecipients({3, 4}) + "hello,\"how are you\",---"));
    for (const char* account : {"alice", "b.b"}) {
        const std::string file = HistoryFileOf(account);
        EXPECT_TRUE(file.starts_with("You (")) << account;
        // Three dashes end an entry in the file. The message's own line of three is therefore
        // stored with four, and the three after the blank line are the real end.
        EXPECT_TRUE(file.ends_with("):\r\n\r\nhello\r\nhow are you\r\n----\r\n\r\n---\r\n"))
            << EscapeBytes(file);
    }
}

// Random printable bytes do not compress: far beyond what one block can carry.
QString IncompressibleText(std::size_t size) {
    std::string text;
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        // The state wraps at 32 bits, and the fixed seed gives the same text in each run. The top
        // byte is used because the low bits of such a generator repeat quickly. The first state is
        // 87628868, whose top byte is 5, so the text begins with '&'. The characters run from '!'
        // to 'z', about 6.5 bits each, so 240,000 of them hold some 190 KB.
        state = state * 1664525u + 1013904223u;
        text += static_cast<char>('!' + (state >> 24) % 90);
    }
    return QString::fromLatin1(text);
}

TEST_F(MessageEditorTest, AMessageThatCannotGoWarnsAndKeepsTheWriterWithItsText) {
    struct Case {
        const char* what;
        bool connected;
        QString text;
        QString warning;
    };
    // The order matters: the case without a connection stands first, because StartSession, once
    // called for the second case, leaves the connection up for the third.
    const Case cases[] = {
        {"not connected", false, "hello", "The game server is not connected."},
        {"too large", true, IncompressibleText(240'000), "This message is too large to send in one message (the limit is "
                                                         "64 KB after compression)."},
        {"a character the servers cannot take", true, QString::fromUtf8("hello\nsee \u2192 there"),
         UnsendableTextMessage(QString(QChar(0x2192)))},
    };
    for (const Case& c : cases) {
        if (c.connected && !session.hasGameConnection())
            StartSession();
        Arrive(3, "alice", "alice");
        PrivateMessageWindow* writer = OpenWriterTo({3});
        ASSERT_NE(writer, nullptr) << c.what;
        writer->messageEdit()->setPlainText(c.text);
        // Earlier boxes are dropped so that the count of one below belongs to this click alone.
        services.boxes.clear();
        writer->sendButton()->click();
        ASSERT_EQ(services.boxes.size(), 1u) << c.what;
        EXPECT_EQ(services.boxes[0].title, "Warning") << c.what;
        EXPECT_EQ(services.boxes[0].text, c.warning) << c.what;
        EXPECT_TRUE(writer->isVisible()) << c.what;
        EXPECT_EQ(OnlyWriter(), writer) << c.what;
        EXPECT_EQ(writer->messageEdit()->toPlainText(), c.text) << c.what;
        EXPECT_TRUE(HistoryFileOf("alice").empty()) << c.what << ": a message that did not go is in no history";
        if (c.connected) {
            EXPECT_TRUE(SentToGame(TO_GAME_PRIVATE_MESSAGE).empty()) << c.what;
        }
        // Left open, this writer would be handed out again for alice, so it is closed to give the
        // next case a new one.
        writer->close();
    }
}

// The account decides who a recipient is, not the id. Alice back as 13 is reached under 13, while
// an id 3 now held by mallory counts as alice being gone. When some recipients remain, the message
// goes to them and the window closes; when none remains, nothing is sent and the text stays.
TEST_F(MessageEditorTest, ARecipientWhoLeftIsFoundAgainByAccountOrTheWriterSaysSo) {
    struct Case {
        const char* what;
        std::vector<int> to;
        // What happens between opening the writer and Send.
        std::function<void()> meanwhile;
        std::vector<int> sentTo;
        QString warning;
        bool stays;
    };
    const Case cases[] = {
        {"back under a new id", {3}, [this] { Leave(3); Arrive(13, "alice", "alice"); }, {13}, {},
         false},
        {"gone", {3}, [this] { Leave(3); }, {}, "alice has left; the message was not sent.", true},
        {"the id taken by another account", {3},
         [this] { Leave(3); Arrive(3, "mallory", "mallory"); }, {},
         "alice has left; the message was not sent.", true},
        {"all gone", {3, 4}, [this] { Leave(3); Leave(4); }, {},
         "alice, bob have left; the message was not sent.", true},
        {"one of two gone", {3, 4}, [this] { Leave(4); }, {3},
         "The message was sent, but not to bob: they have left.", false},
    };
    StartSession();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes whatever the previous case ended with, such as alice under 13 after the first or
        // mallory under 3 after the third. Leave is also called here for ids that nobody holds.
        for (int id : {3, 4, 13})
            Leave(id);
        Arrive(3, "alice", "alice");
        Arrive(4, "bob", "bob");
        // A writer that closes after sending may be deleted at the next turn of the event loop.
        const QPointer<PrivateMessageWindow> writer = OpenWriterTo(c.to);
        ASSERT_NE(writer, nullptr);
        writer->messageEdit()->setPlainText("are you there");
        c.meanwhile();
        services.boxes.clear();
        writer->sendButton()->click();
        // The first and the last case both expect exactly one message, so this counts on getting
        // only what was sent since the previous call.
        const std::vector<std::string> sent = SentToGame(TO_GAME_PRIVATE_MESSAGE);
        if (c.sentTo.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            // The ids are those found at the time of sending: the first case expects 13 although
            // its writer was opened for 3.
            EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(MakeRecipients(c.sentTo) + "\"are you there\""));
        }
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(services.boxes.empty());
        } else {
            ASSERT_EQ(services.boxes.size(), 1u);
            EXPECT_EQ(services.boxes[0].title, "Warning");
            EXPECT_EQ(services.boxes[0].text, c.warning);
        }
        // A deleted writer has turned the QPointer null, which counts as closed here.
        EXPECT_EQ(writer && writer->isVisible(), c.stays);
        if (c.stays) {
            ASSERT_NE(writer, nullptr);
            EXPECT_EQ(writer->messageEdit()->toPlainText(), "are you there") << "what was written stays";
            writer->close();
        }
    }
}

TEST_F(MessageEditorTest, LinesGoOutAsWindows1252AndALineBreakInsideAParagraphSplitsIt) {
    StartSession();
    Arrive(3, "alice", "alice");
    PrivateMessageWindow* writer = OpenWriterTo({3});
    ASSERT_NE(writer, nullptr);
    writer->messageEdit()->setPlainText(QString::fromUtf8("\u201chi\u201d") + QChar::LineSeparator + QString::fromUtf8("\u20ac5"));
    writer->sendButton()->click();
    // The curly quotes become 0x93 and 0x94, U+2028 splits the paragraph into two list items, and
    // the euro sign becomes 0x80. The literal is cut before the 5 because a hex escape would take
    // that digit in as well.
    EXPECT_EQ(EscapeBytes(SentToGame(TO_GAME_PRIVATE_MESSAGE).at(0)),
              EscapeBytes(MakeRecipients({3}) + "\x93hi\x94,\x80" "5"));
}

TEST_F(MessageEditorTest, AnEmptyMessageOnlyClosesTheWindow) {
    StartSession();
    Arrive(4, "bob", "bob");
    PrivateMessageWindow* writer = OpenWriterTo({4});
    ASSERT_NE(writer, nullptr);
    // With nothing typed, the Send button leaves no trace: no message to the game and no entry in
    // bob's history.
    writer->sendButton()->click();
    EXPECT_FALSE(writer->isVisible());
    EXPECT_TRUE(SentToGame(TO_GAME_PRIVATE_MESSAGE).empty());
    EXPECT_TRUE(HistoryFileOf("bob").empty());
}

TEST_F(MessageEditorTest, CtrlEnterSendsAndEscapeCancels) {
    StartSession();
    Arrive(4, "bob", "bob");
    PrivateMessageWindow* writer = OpenWriterTo({4});
    ASSERT_NE(writer, nullptr);
    writer->messageEdit()->setPlainText("dropped");
    // Written text does not hold the window open; Escape drops it without sending.
    QTest::keyClick(writer->messageEdit(), Qt::Key_Escape);
    EXPECT_FALSE(writer->isVisible());

    writer = OpenWriterTo({4});
    ASSERT_NE(writer, nullptr);
    writer->messageEdit()->setFocus();
    QTest::keyClicks(writer->messageEdit(), "line");
    // Return alone starts a new line and Return with Ctrl sends, so the two words go out as two
    // items. The whole vector is compared, so "dropped" would show up as an extra message.
    QTest::keyClick(writer->messageEdit(), Qt::Key_Return);
    QTest::keyClicks(writer->messageEdit(), "two");
    QTest::keyClick(writer->messageEdit(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(SentToGame(TO_GAME_PRIVATE_MESSAGE),
              std::vector<std::string>{MakeRecipients({4}) + "line,two"});
}

TEST_F(MessageEditorTest, ManyRecipientsOrTheIgnoredReplyGetNoHistory) {
    StartSession();
    std::vector<int> ids;
    for (int id = 1; id <= 51; ++id) {
        Arrive(id, std::string("p").append(std::to_string(id)),
               std::string("acc").append(std::to_string(id)));
        ids.push_back(id);
    }
    // Both messages go straight to SendPrivateMessage, without a window. Both are queued for the
    // game, yet neither may leave a history: the first has 51 recipients, and the second consists
    // of the configured ignored reply.
    EXPECT_EQ(SendPrivateMessage(session, session.players(),
                                 ServerHistoryFolder(context.programFolder, session.profile().serverName),
                                 settings.IgnoredReply, MakeRecipients(ids) + "hi all", 0),
              SendResult::Queued);
    EXPECT_EQ(SendPrivateMessage(session, session.players(),
                                 ServerHistoryFolder(context.programFolder, session.profile().serverName),
                                 settings.IgnoredReply, MakeRecipients({1}) + settings.IgnoredReply, 0),
              SendResult::Queued);
    const std::vector<std::string> sent = SentToGame(TO_GAME_PRIVATE_MESSAGE);
    ASSERT_EQ(sent.size(), 2u);
    // The message starts with the number of its recipients.
    EXPECT_EQ(DecodeNum2(sent[0]), 51);
    // The list is also empty when the folder does not exist, so it does not matter whether the
    // folder was made.
    EXPECT_TRUE(QDir(context.programFolder + "pms").entryList(QDir::Files).isEmpty());
}

TEST_F(MessageEditorTest, ReceivedMessagesAreWrittenToHistoryAndShownBeforeTheyAreCleared) {
    StartSession();
    playerStats.show();
    Player& bob = Arrive(4, "bob", "bob");
    Receive(4, "hello");
    Receive(4, "\"how are you\"");
    // Waiting messages keep their wire form, quotes included, with a newline between them. The
    // quotes come off when a reader shows them.
    EXPECT_EQ(bob.pendingMessages, "hello\n\"how are you\"");
    const std::string file = HistoryFileOf("bob");
    EXPECT_TRUE(file.starts_with("Opposite (")) << EscapeBytes(file);
    // The heading of the second entry follows directly on the end of the first. Both entries are
    // in the file before anyone has opened the messages.
    EXPECT_NE(file.find("):\r\n\r\nhello\r\n\r\n---\r\nOpposite ("), std::string::npos) << EscapeBytes(file);

    SelectRowsOf({4});
    playerStats.playerView()->setFocus();
    // Return on the selected row opens the waiting messages, and with them on show nothing is left
    // pending.
    QTest::keyClick(playerStats.playerView(), Qt::Key_Return);
    EXPECT_TRUE(bob.pendingMessages.empty());
    // The reader belongs to the player list as a child window, which is how it can be found
    // although openWriters() does not list it.
    const QList<PrivateMessageWindow*> readers = playerStats.findChildren<PrivateMessageWindow*>();
    ASSERT_EQ(readers.size(), 1u);
    PrivateMessageWindow& reader = *readers.front();
    EXPECT_TRUE(reader.isVisible());
    EXPECT_FALSE(reader.isWriting());
    EXPECT_EQ(reader.windowTitle(), "Read Message");
    EXPECT_EQ(reader.partyBox()->title(), "From : ");
    EXPECT_EQ(reader.partyLabel()->text(), "bob");
    EXPECT_EQ(reader.promptLabel()->text(), "Message:");
    EXPECT_EQ(reader.closeButton()->text(), "&Close");
    EXPECT_EQ(reader.sendButton()->text(), "&Reply");
    EXPECT_TRUE(reader.historyButton()->isVisible());
    ASSERT_NE(reader.browser(), nullptr);
    EXPECT_TRUE(reader.browserReady());
    // In the browser each message ends with a line break, the last one too.
    EXPECT_EQ(Shown(reader), "hello\nhow are you\n");
}

// A file where the history folder should be: every history write fails.
TEST_F(MessageEditorTest, AHistoryThatCannotBeWrittenIsReportedForBothDirections) {
    // The file takes the folder's own name before the session starts, so the folder cannot be
    // created when the first message arrives.
    QFile blocker(context.programFolder + "pms");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StartSession();
    playerStats.show();
    Player& bob = Arrive(4, "bob", "bob");
    Receive(4, "hello");
    QApplication::processEvents();
    EXPECT_TRUE(
        LogViewOf(frame)->toPlainText().contains("The message with bob could not be written to the history"))
        << LogViewOf(frame)->toPlainText().toStdString();
    SelectRowsOf({4});
    playerStats.playerView()->setFocus();
    QTest::keyClick(playerStats.playerView(), Qt::Key_Return);
    const QList<PrivateMessageWindow*> readers = playerStats.findChildren<PrivateMessageWindow*>();
    ASSERT_EQ(readers.size(), 1u);
    // The failure at arrival is remembered with the player until the messages are read. The
    // reader's prompt then tells of it, and the flag is cleared.
    EXPECT_TRUE(readers.front()->promptLabel()->text().contains("could not be written to the history"));
    EXPECT_FALSE(bob.pendingNotInHistory);

    // Started only now, so nothing that happened for the received message can add to the count.
    QSignalSpy logged(&messageEditors, &MessageEditors::historyWriteFailed);
    PrivateMessageWindow* writer = OpenWriterTo({4});
    ASSERT_NE(writer, nullptr);
    writer->messageEdit()->setPlainText("answer");
    writer->sendButton()->click();
    EXPECT_EQ(SentToGame(TO_GAME_PRIVATE_MESSAGE).size(), 1u) << "the message goes out all the same";
    ASSERT_EQ(logged.count(), 1);
    // The boxes have not been cleared in this test, so the last one is the one that belongs to
    // this send.
    ASSERT_FALSE(services.boxes.empty());
    EXPECT_EQ(services.boxes.back().title, "Warning");
    EXPECT_TRUE(services.boxes.back().text.startsWith("The message was sent."));
    // The next message of the player, written again, says nothing.
    ASSERT_TRUE(QFile::remove(context.programFolder + "pms"));
    // With the blocking file gone the folder can be made again, so this write succeeds and must
    // not raise the flag.
    Receive(4, "again");
    EXPECT_FALSE(bob.pendingNotInHistory);
}

TEST_F(MessageEditorTest, WithoutHtmlTheLinesStandInTheReadOnlyEdit) {
    settings.NoHtmlInPms = true;
    StartSession();
    Player& bob = Arrive(4, "bob", "bob");
    // The comma parts the message into two lines, and without HTML the tags are shown as they were
    // typed.
    Receive(4, "a,<b>x</b>");
    playerStats.openPendingMessages(&bob);
    const QList<PrivateMessageWindow*> readers = playerStats.findChildren<PrivateMessageWindow*>();
    ASSERT_EQ(readers.size(), 1u);
    EXPECT_EQ(readers.front()->browser(), nullptr);
    EXPECT_TRUE(readers.front()->messageEdit()->isReadOnly());
    EXPECT_EQ(Shown(*readers.front()), "a\n<b>x</b>");
    // Nothing used a view that is slow to make: closing destroys the window.
    QPointer<PrivateMessageWindow> reader = readers.front();
    reader->closeButton()->click();
    EXPECT_TRUE(editors().editorPool().empty());
    // The window is deleted in a later turn of the event loop, so the test waits for the pointer
    // to turn null instead of checking right after the click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader.isNull(); }));
}

TEST_F(MessageEditorTest, AClosedReaderIsPooledAndReusedWhereItWas) {
    StartSession();
    Player& bob = Arrive(4, "bob", "bob");
    Player& carl = Arrive(5, "carl", "carl");
    Receive(4, "first");
    playerStats.openPendingMessages(&bob);
    const QList<PrivateMessageWindow*> readers = playerStats.findChildren<PrivateMessageWindow*>();
    ASSERT_EQ(readers.size(), 1u);
    PrivateMessageWindow* reader = readers.front();
    reader->move(500, 200);
    // Read back from the window, so the comparison below holds even if the platform put it
    // elsewhere than asked.
    const QPoint where = reader->pos();
    reader->closeButton()->click();
    EXPECT_FALSE(reader->isVisible());
    EXPECT_EQ(editors().editorPool(), std::vector<PrivateMessageWindow*>{reader});

    // The pooled reader is free at this point, yet a writer does not take it. It gets a window of
    // its own at the remembered bounds, not at the reader's place.
    PrivateMessageWindow* writer = OpenWriterTo({5});
    ASSERT_NE(writer, nullptr);
    EXPECT_NE(writer, reader);
    EXPECT_EQ(writer->pos(), editors().editorBounds().topLeft());

    Receive(5, "second");
    playerStats.openPendingMessages(&carl);
    // Carl's message takes bob's old reader out of the pool, and the window keeps its position.
    // With the writer that makes two windows; a third would mean that a new reader had been made.
    EXPECT_TRUE(editors().editorPool().empty());
    EXPECT_TRUE(reader->isVisible());
    EXPECT_EQ(reader->pos(), where);
    EXPECT_EQ(reader->partyLabel()->text(), "carl");
    EXPECT_EQ(Shown(*reader), "second\n");
    EXPECT_EQ(playerStats.findChildren<PrivateMessageWindow*>().size(), 2u);
}

TEST_F(MessageEditorTest, ReplyWritesToTheSenderInTheSameWindow) {
    StartSession();
    Player& bob = Arrive(4, "bob", "bob");
    Receive(4, "question");
    playerStats.openPendingMessages(&bob);
    PrivateMessageWindow* reader = playerStats.findChildren<PrivateMessageWindow*>().front();
    // In a reader this button is the reply button. The first click turns the window into a writer
    // to bob, and the second one sends.
    reader->sendButton()->click();
    EXPECT_TRUE(reader->isWriting());
    EXPECT_EQ(reader->windowTitle(), "Send Message");
    EXPECT_EQ(OnlyWriter(), reader);
    EXPECT_FALSE(reader->messageEdit()->isReadOnly());
    EXPECT_TRUE(reader->messageEdit()->toPlainText().isEmpty());
    reader->messageEdit()->setPlainText("answer");
    reader->sendButton()->click();
    EXPECT_EQ(SentToGame(TO_GAME_PRIVATE_MESSAGE), std::vector<std::string>{MakeRecipients({4}) + "answer"});
    // The window still has its browser from reading, so after sending it goes back to the pool.
    EXPECT_EQ(editors().editorPool(), std::vector<PrivateMessageWindow*>{reader});
}

TEST_F(MessageEditorTest, TheHistoryButtonShowsTheHistoryWhileThePlayerIsThere) {
    StartSession();
    Player& bob = Arrive(4, "bob", "bob");
    Receive(4, "hi");
    playerStats.openPendingMessages(&bob);
    PrivateMessageWindow* reader = playerStats.findChildren<PrivateMessageWindow*>().front();
    reader->historyButton()->click();
    EXPECT_TRUE(history.isVisible());
    EXPECT_EQ(history.windowTitle(), "History: bob");
    // Hidden first, so that a history window seen after the next click could only have come from
    // that click.
    history.hide();
    Leave(4);
    reader->historyButton()->click();
    EXPECT_FALSE(history.isVisible());
}

TEST_F(MessageEditorTest, OnlyWebLinksOpenAndNothingIsLoaded) {
    // Images are allowed here, so the empty resource below cannot be the work of this setting.
    settings.NoHtmlImages = false;
    StartSession();
    Player& bob = Arrive(4, "bob", "bob");
    const QString image = context.programFolder + "a.png";
    // The image really exists at that path, so an empty resource does not just mean a missing
    // file.
    QImage(4, 4, QImage::Format_RGB32).save(image);
    // ToCommaList keeps the text a single line of the message in spite of its spaces and quotes.
    Receive(4, ToCommaList({std::string("see www.q <img src=\"file://")
                                .append(image.toStdString())
                                .append("\"> <a href=\"file:///etc/passwd\">x</a>")}));
    playerStats.openPendingMessages(&bob);
    PrivateMessageWindow* reader = playerStats.findChildren<PrivateMessageWindow*>().front();
    ASSERT_NE(reader->browser(), nullptr);
    // Empty but not null, or Qt reads the file itself.
    const QVariant resource =
        reader->browser()->document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(image));
    EXPECT_FALSE(resource.isNull());
    EXPECT_TRUE(resource.toByteArray().isEmpty());
    const QString html = reader->browser()->toHtml();
    EXPECT_TRUE(html.contains("href=\"http://www.q\"")) << html.toStdString();
    EXPECT_FALSE(html.contains("file:")) << html.toStdString();
    // The signal is raised by hand because the page has no file link to click. The file address
    // must be dropped, and the other two must reach the desktop in this order.
    reader->browser()->anchorClicked(QUrl("file:///etc/passwd"));
    reader->browser()->anchorClicked(QUrl("http://www.q"));
    reader->browser()->anchorClicked(QUrl("mailto:staff@q.example"));
    EXPECT_EQ(services.openedWithDesktop, (QStringList{"http://www.q", "mailto:staff@q.example"}))
        << "a mail address goes to the desktop's mail program";
}

// What a staff member formats on purpose shows as it was meant.
TEST_F(MessageEditorTest, ABenignFormattedMessageShowsBoldColouredCentredAndAsATable) {
    settings.NoHtmlInPms = false;
    StartSession();
    Player& bob = Arrive(4, "bob", "bob");
    // A first line that needs no quotes: a quoted first one would be read as the server's heading.
    Receive(4, ToCommaList({"Hi!", "<center><b>Event tonight</b></center>",
                            "<span style=\"color:#c00000;font-weight:bold\">red</span>",
                            "<table bgcolor=#ffff80 border=1 cellpadding=3><tr><td bgcolor=#80ff80>cell</td></tr></table>"}));
    playerStats.openPendingMessages(&bob);
    PrivateMessageWindow* reader = playerStats.findChildren<PrivateMessageWindow*>().front();
    ASSERT_NE(reader->browser(), nullptr);
    const QTextDocument* document = reader->browser()->document();

    const auto blockWith = [&](const QString& text) {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            if (block.text().contains(text))
                return block;
        return QTextBlock();
    };
    // Looks for the words within one fragment, a run of text with a single format. Words that are
    // split between formats are not found and give a default format, which fails the checks for
    // weight and colour.
    const auto formatOf = [&](const QString& text) {
        const QTextBlock block = blockWith(text);
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().text().contains(text))
                return fragment.fragment().charFormat();
        return QTextCharFormat();
    };

    const QTextBlock heading = blockWith("Event tonight");
    ASSERT_TRUE(heading.isValid()) << document->toHtml().toStdString();
    EXPECT_TRUE(heading.blockFormat().alignment().testFlag(Qt::AlignHCenter));
    EXPECT_EQ(formatOf("Event tonight").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf("red").foreground().color(), QColor(0xc0, 0, 0));
    EXPECT_EQ(formatOf("red").fontWeight(), QFont::Bold);

    QTextCursor cell(blockWith("cell"));
    // currentTable() is null outside a table, so the assertion shows that the markup became a real
    // table and not just text.
    const QTextTable* table = cell.currentTable();
    ASSERT_NE(table, nullptr);
    // Table and cell have colours of their own, ffff80 and 80ff80, so a cell that merely took over
    // the table's colour would fail.
    EXPECT_EQ(table->format().background().color(), QColor(0xff, 0xff, 0x80));
    EXPECT_EQ(table->cellAt(cell).format().background().color(), QColor(0x80, 0xff, 0x80));
    EXPECT_GT(table->format().border(), 0);
}

// Each of these froze the view or made it read /dev/zero until memory ran out.
TEST_F(MessageEditorTest, HostileHtmlShowsAsItsTextAndLoadsNothing) {
    settings.NoHtmlImages = true;
    StartSession();
    Player& bob = Arrive(4, "bob", "bob");
    std::string tables;
    // No tag is closed, so each table opens inside the cell of the one before, 300 levels deep.
    for (int i = 0; i < 300; ++i)
        tables += "<table><tr><td>deep";
    // These are four lines of one message; the last is a single word of 1,048,576 characters.
    Receive(4, ToCommaList({tables, "<table background=/dev/zero><tr><td>bg</table>",
                            "<p style=\"background-image:url(/dev/zero)\">css</p><style>@import url(/dev/zero)</style>",
                            std::string(1024 * 1024, 'w')}));
    playerStats.openPendingMessages(&bob);
    PrivateMessageWindow* reader = playerStats.findChildren<PrivateMessageWindow*>().front();
    ASSERT_NE(reader->browser(), nullptr);
    // A text document puts off its layout until something needs it. Asking for the size makes the
    // whole layout run here, inside the test.
    reader->browser()->document()->documentLayout()->documentSize();
    const QString text = reader->browser()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("deep")));
    EXPECT_TRUE(text.contains(QStringLiteral("bg")));
    EXPECT_TRUE(text.contains(QStringLiteral("css")));
    EXPECT_TRUE(text.contains(QStringLiteral("[message shortened]")));
}

TEST_F(MessageEditorTest, WithoutTheViewerTheMessagesKeepWaiting) {
    // Removes the connection made in the constructor, so the request to show the messages reaches
    // nobody.
    QObject::disconnect(&playerStats, &PlayerListWindow::receivedMessagesRequested, nullptr, nullptr);
    StartSession();
    Player& bob = Arrive(4, "bob", "bob");
    Receive(4, "keep me");
    playerStats.openPendingMessages(&bob);
    // Messages may be cleared only once a window has shown them. Clearing them on the request
    // alone would lose this one unread.
    EXPECT_EQ(bob.pendingMessages, "keep me");
}

TEST_F(MessageEditorTest, MovingAWriterMovesWhereTheNextOneOpens) {
    StartSession();
    Arrive(4, "bob", "bob");
    Arrive(5, "carl", "carl");
    PrivateMessageWindow* writer = OpenWriterTo({4});
    ASSERT_NE(writer, nullptr);
    // The window system may still place a window that is not yet on the screen, so the test waits
    // before moving it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(writer));
    writer->move(300, 120);
    writer->resize(420, 310);
    // The new geometry can reach the editors through later events, so it is waited for. The bounds
    // join the window's pos() with its size(), and the next writer is compared with the same two
    // values.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return editors().editorBounds() == QRect(writer->pos(), writer->size()); }));
    SelectRowsOf({5});
    MenuItem("&Private Message")->trigger();
    ASSERT_EQ(editors().openWriters().size(), 2u);
    PrivateMessageWindow* next = editors().openWriters().back();
    EXPECT_EQ(next->pos(), writer->pos());
    EXPECT_EQ(next->size(), writer->size());
}

} // namespace
