/*
 * Checks when a desktop notification appears, what it says and what a click on it does. Messages
 * are fed into the session, the notifier's signal is recorded in a list, and clicks and the flush
 * of held-back messages are called by hand, so no real desktop is involved. The focus is a flag
 * and the time a fake clock, both set by the test.
 */
#include "MessagingSession.h"
#include "protocol/FromGameIds.h"
#include "protocol/Recipients.h"
#include "protocol/WireCodec.h"
#include "ui/main/DesktopNotifier.h"

#include <QSignalSpy>

namespace {

struct Shown {
    QString title;
    QString text;
    bool operator==(const Shown&) const = default;
};

// googletest finds this by its name and the type of its argument, and prints both strings when a
// comparison fails.
void PrintTo(const Shown& shown, std::ostream* out) {
    *out << '{' << shown.title.toStdString() << " | " << shown.text.toStdString() << '}';
}

class DesktopNotifierTest : public MessagingSession {
protected:
    DesktopNotifierTest() {
        QObject::connect(&notifier, &DesktopNotifier::notificationShown, &notifier,
                         [this](const QString& title, const QString& text) { shown.push_back({title, text}); });
        // Joins a click to the player list, so that a test can follow it through to the opened
        // reader.
        QObject::connect(&notifier, &DesktopNotifier::privateMessagesRequested, &playerStats,
                         [this](const std::string& account) {
                             playerStats.openPendingMessages(session.FindPlayerByAccount(account));
                         });
        settings.Nickname = "Keeper";
        StartSession();
        Arrive(4, "Bob", "bob");
        Arrive(5, "Carl", "carl");
    }

    void Toall(int senderId, const std::string& text) {
        session.HandleGameMessage(FROM_GAME_TOALL_MESSAGE, EncodeNum2(senderId) + EncodeStr1(text));
        session.BlockHandled();
    }

    // The notifier asks through the lambda, so a test can change the flag at any time. It starts
    // as false, the case in which notifications appear.
    bool active = false;
    DesktopNotifier notifier{settings, services.clock(), [this] { return active; }, frame};
    std::vector<Shown> shown;
};

TEST_F(DesktopNotifierTest, APrivateMessageIsShownOnlyWhileAnotherProgramHasTheFocus) {
    active = true;
    Receive(4, ToCommaList({"seen already"}));
    EXPECT_TRUE(shown.empty());
    active = false;
    // The quoted name in front is not part of the text. Of the two lines the first is shown, with
    // its tags as plain characters.
    Receive(4, "\"Bob\"," + ToCommaList({"<b>hi</b> there", "second line"}));
    EXPECT_EQ(shown, (std::vector<Shown>{{"Private message from Bob", "<b>hi</b> there"}}));
}

TEST_F(DesktopNotifierTest, AClickOpensTheSendersWaitingMessagesAsTheListsDoubleClickDoes) {
    Receive(4, ToCommaList({"hello"}));
    ASSERT_EQ(shown.size(), 1u);
    notifier.onNotificationClicked();
    const QList<PrivateMessageWindow*> readers = playerStats.findChildren<PrivateMessageWindow*>();
    ASSERT_EQ(readers.size(), 1);
    EXPECT_TRUE(readers.front()->isVisible());
    EXPECT_FALSE(readers.front()->isWriting());
    EXPECT_EQ(readers.front()->recipients(), MakeRecipients({4}));
    EXPECT_TRUE(session.FindPlayerByAccount("bob")->pendingMessages.empty()) << "read as by a double click";
}

TEST_F(DesktopNotifierTest, AToallLineNamingTheOwnNicknameIsShownAndAClickOpensTheToallWindow) {
    QSignalSpy toallOpened(&notifier, &DesktopNotifier::toallWindowRequested);
    Toall(4, "anyone around?");
    // The nickname is "Keeper", so the match ignores case; Bob's line doesn't name it and stays
    // out of the list.
    Toall(5, "keeper, a word please");
    EXPECT_EQ(shown, (std::vector<Shown>{{"Toall from carl:Carl", "keeper, a word please"}}));
    notifier.onNotificationClicked();
    EXPECT_EQ(toallOpened.count(), 1);
}

TEST_F(DesktopNotifierTest, ABurstFromOneSenderIsHeldBackAndSummedUpOnceTheWindowHasPassed) {
    for (int i = 0; i < 4; ++i)
        Receive(4, ToCommaList({"line " + std::to_string(i)}));
    // Of four messages the first is shown at once and the other three are held back, which gives
    // the 3 in the summary.
    EXPECT_EQ(shown, (std::vector<Shown>{{"Private message from Bob", "line 0"}}));
    notifier.flushHeldBack();
    EXPECT_EQ(shown.size(), 1u) << "nothing is summed up before the window has passed";
    // Exactly the length of the window is enough for it to count as passed.
    services.fakeClock.now += NotificationThrottle::kWindowMs;
    notifier.flushHeldBack();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], (Shown{"Admora", "3 more messages arrived."}));
    notifier.onNotificationClicked();
    EXPECT_TRUE(playerStats.findChildren<PrivateMessageWindow*>().isEmpty()) << "a summary names nobody to open";
}

TEST_F(DesktopNotifierTest, TurnedOffNothingIsShown) {
    settings.DesktopNotifications = false;
    Receive(4, ToCommaList({"hello"}));
    Toall(5, "Keeper?");
    EXPECT_TRUE(shown.empty());
    // The setting silences the notification alone; the session still stores the message for the
    // player list.
    EXPECT_EQ(session.FindPlayerByAccount("bob")->pendingMessages, ToCommaList({"hello"}))
        << "the message still waits";
}

} // namespace
