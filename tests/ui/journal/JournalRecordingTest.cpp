// Every kind of staff action the session queues makes its row, with its target and,
// for the account editors, the value the server had handed out as its before.

#include "core/ActionJournal.h"
#include "core/JournalValues.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "session/GameSession.h"
#include "support/NpcListTestSupport.h"
#include "ui/common/DifferenceView.h"
#include "ui/journal/JournalReverter.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class RecordedActions final : public ActionJournal {
public:
    void record(const JournalAction& action) override { actions.push_back(action); }
    std::vector<JournalEntry> versions(JournalKind, const QString&) override { return {}; }
    std::vector<JournalAction> actions;
};

class JournalRecordingTest : public NpcSessionTest {
protected:
    JournalRecordingTest() { session.setJournal(&journal); }
    RecordedActions journal;
};

TEST_F(JournalRecordingTest, EveryKindOfSendMakesItsRow) {
    StartSessions();
    SetNpc(1001, "Guard");
    struct Case {
        const char* name;
        bool toNpc;
        int id;
        std::string payload;
        JournalKind kind;
        const char* target;
        const char* summaryPart;
    };
    const std::vector<Case> cases = {
        {"toall", false, TO_GAME_TOALL_MESSAGE, EncodeStr1("hello all"), JournalKind::Toall, "", "hello all"},
        {"private message, summarised", false, TO_GAME_PRIVATE_MESSAGE,
         EncodeNum2(1) + EncodeNum2(7) + "secret words", JournalKind::PrivateMessage, "7", "12 character"},
        {"admin message to all", false, TO_GAME_ADMIN_MESSAGE_ALL, "restart soon", JournalKind::AdminMessage,
         "", "restart soon"},
        {"admin message to one", false, TO_GAME_ADMIN_MESSAGE, EncodeNum2(9) + "stop it",
         JournalKind::AdminMessage, "9", "stop it"},
        {"warp", false, TO_GAME_WARP_PLAYER, EncodeNum2(5) + "rest", JournalKind::Warp, "5", "warped"},
        {"disconnect", false, TO_GAME_DISCONNECT_PLAYER, EncodeNum2(5), JournalKind::Disconnect, "5",
         "disconnected"},
        {"reset", false, TO_GAME_RESET_ATTRIBUTES, "villain", JournalKind::Reset, "villain", "reset"},
        {"account created", false, TO_GAME_ADD_ACCOUNT,
         EncodeStr1("newbie") + EncodeStr1("pw") + EncodeStr1("a@b") + EncodeNum1(0) + EncodeNum1(0) +
             EncodeNum1(0) + EncodeStr1("all") + EncodeStr1(""),
         JournalKind::AccountCreated, "newbie", "with a new password"},
        {"account deleted", false, TO_GAME_DELETE_ACCOUNT, "oldie", JournalKind::AccountDeleted, "oldie",
         "deleted"},
        {"rights", false, TO_GAME_SET_RIGHTS, *EncodeSetRights("helper", 0x8B, "*.*.*.*", {"rw levels/*"}),
         JournalKind::RightsEdit, "helper", "Rights"},
        {"comments", false, TO_GAME_SET_COMMENTS, EncodeSetComments("helper", {"nice"}),
         JournalKind::CommentsEdit, "helper", "Comments"},
        {"file delete", false, TO_GAME_DELETE_FILE, "old.nw", JournalKind::FileDelete, "old.nw", "deleted"},
        {"file rename", false, TO_GAME_RENAME_FILE, EncodeStr1("a.nw") + EncodeStr1("b.nw"),
         JournalKind::FileRename, "a.nw", "b.nw"},
        {"file move", false, TO_GAME_MOVE_FILES, EncodeStr1("levels/") + "a.nw,b.nw", JournalKind::FileMove,
         "a.nw, b.nw", "levels/"},
        {"download", false, TO_GAME_DOWNLOAD_FILE, "map.nw", JournalKind::FileDownload, "map.nw", "map.nw"},
        {"NPC added", true, TO_NPC_ADD_NPC, "Bob,1002,OBJECT,,worldu-15.nw,30.5,30", JournalKind::NpcAdded,
         "Bob", "added"},
        {"NPC deleted, by its name", true, TO_NPC_DELETE_NPC, EncodeNum3(1001), JournalKind::NpcRemoved,
         "Guard", "deleted"},
        {"NPC warped", true, TO_NPC_WARP_NPC, EncodeNum3(1001) + "rest", JournalKind::NpcWarped, "Guard",
         "warped"},
        {"weapon deleted", true, TO_NPC_DELETE_WEAPON, "bow", JournalKind::WeaponChanged, "bow", "deleted"},
        {"own status", false, TO_GAME_SET_OWN_ATTRIBUTES, "U" + EncodeNum1(2), JournalKind::Status, "", "set to DND"},
    };
    for (const Case& c : cases) {
        journal.actions.clear();
        const SendResult result =
            c.toNpc ? session.SendToNpc(c.id, c.payload) : session.SendToGame(c.id, c.payload);
        ASSERT_EQ(result, SendResult::Queued) << c.name;
        ASSERT_EQ(journal.actions.size(), 1u) << c.name;
        const JournalAction& action = journal.actions.front();
        EXPECT_EQ(action.kind, c.kind) << c.name;
        EXPECT_EQ(action.target, QString::fromLatin1(c.target)) << c.name;
        EXPECT_TRUE(action.summary.contains(QString::fromLatin1(c.summaryPart)))
            << c.name << ": " << action.summary.toStdString();
    }
    // The private message's words stay in the history file alone; the password in no row at all.
    journal.actions.clear();
    ASSERT_EQ(session.SendToGame(TO_GAME_SET_ACCOUNT, EncodeStr1("boss") + EncodeStr1("hunter2") +
                                                          EncodeStr1("") + EncodeNum1(0) + EncodeNum1(0) +
                                                          EncodeNum1(3) + EncodeStr1("all") + EncodeStr1("")),
              SendResult::Queued);
    ASSERT_EQ(journal.actions.size(), 1u);
    EXPECT_FALSE(journal.actions[0].after->contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(journal.actions[0].summary.contains(QStringLiteral("hunter2")));
    EXPECT_TRUE(journal.actions[0].after->contains(QStringLiteral("Admin level: 3")));
}

TEST_F(JournalRecordingTest, AnEditsBeforeIsWhatTheServerHandedOutAndAskingIsNoAction) {
    StartSessions();
    // The login's own attributes are no staff action.
    EXPECT_TRUE(journal.actions.empty());
    QSignalSpy handedOut(&session, &GameSession::banReceived);
    game.Send({{FROM_GAME_BAN, EncodeStr1("villain") + EncodeNum1(0) + ToCommaList({"old reason"})}});
    ASSERT_TRUE(handedOut.wait(10'000));
    ASSERT_EQ(session.SendToGame(TO_GAME_GET_BAN, "villain"), SendResult::Queued);
    EXPECT_TRUE(journal.actions.empty());
    ASSERT_EQ(session.SendToGame(TO_GAME_SET_BAN, EncodeSetBan("villain", true, {"spam"})),
              SendResult::Queued);
    ASSERT_EQ(journal.actions.size(), 1u);
    EXPECT_EQ(journal.actions[0].before, BanText({false, {QStringLiteral("old reason")}}));
    EXPECT_EQ(journal.actions[0].after, BanText({true, {QStringLiteral("spam")}}));
    // A second send of the same editor has no before the journal knows.
    ASSERT_EQ(session.SendToGame(TO_GAME_SET_BAN, EncodeSetBan("villain", false, {})), SendResult::Queued);
    EXPECT_FALSE(journal.actions[1].before.has_value());
}

} // namespace

namespace {

JournalEntry Edit(JournalKind kind, const char* target, QString before, QString after) {
    JournalEntry entry;
    entry.kind = kind;
    entry.target = QString::fromLatin1(target);
    entry.summary = QStringLiteral("an edit");
    entry.before = std::move(before);
    entry.after = std::move(after);
    return entry;
}

class JournalRevertTest : public JournalRecordingTest {
protected:
    JournalRevertTest() : reverter(session, journal, services, nullptr) {}
    // The server's answer to the revert's question, and the dialog it opens.
    void answer(int id, const std::string& payload) {
        game.Send({{id, payload}});
        ASSERT_TRUE(QTest::qWaitFor([this] { return reverter.dialog()->isVisible(); }, 10'000));
    }
    JournalReverter reverter;
};

TEST_F(JournalRevertTest, ABanUnchangedSinceGoesBackToItsBefore) {
    StartSessions();
    const JournalEntry ban = Edit(JournalKind::BanEdit, "villain", BanText({false, {QStringLiteral("old")}}),
                                  BanText({true, {QStringLiteral("spam")}}));
    ASSERT_TRUE(JournalReverter::canRevert(ban));
    ASSERT_TRUE(reverter.revert(ban));
    EXPECT_EQ(Received(game, TO_GAME_GET_BAN, 1), std::vector<std::string>{"villain"});
    answer(FROM_GAME_BAN, EncodeStr1("villain") + EncodeNum1(1) + ToCommaList({"spam"}));
    EXPECT_FALSE(reverter.dialog()->sinceView()->isVisibleTo(reverter.dialog()));
    journal.actions.clear();
    reverter.dialog()->okButton()->click();
    EXPECT_EQ(Received(game, TO_GAME_SET_BAN, 1),
              std::vector<std::string>{EncodeSetBan("villain", false, {"old"})});
    ASSERT_EQ(journal.actions.size(), 1u);
    EXPECT_EQ(journal.actions[0].kind, JournalKind::Revert);
    EXPECT_EQ(journal.actions[0].before, ban.after);
    EXPECT_EQ(journal.actions[0].after, ban.before);
}

TEST_F(JournalRevertTest, AValueChangedSinceShowsAllThreeAndCancelSendsNothing) {
    StartSessions();
    const JournalEntry comments =
        Edit(JournalKind::CommentsEdit, "villain", QStringLiteral("first\n"), QStringLiteral("second\n"));
    ASSERT_TRUE(reverter.revert(comments));
    answer(FROM_GAME_COMMENTS, EncodeStr1("villain") + ToCommaList({"third, by someone else"}));
    EXPECT_TRUE(reverter.dialog()->sinceView()->isVisibleTo(reverter.dialog()));
    EXPECT_TRUE(reverter.dialog()->questionLabel()->text().contains(QStringLiteral("changed this since")));
    const auto& since = reverter.dialog()->sinceView()->model().rows();
    ASSERT_EQ(since.size(), 1u);
    EXPECT_EQ(since[0].left, QStringLiteral("second"));
    EXPECT_EQ(since[0].right, QStringLiteral("third, by someone else"));
    journal.actions.clear();
    reverter.dialog()->cancelButton()->click();
    EXPECT_TRUE(ReceivedAfterPoll(game, TO_GAME_SET_COMMENTS).empty());
    EXPECT_TRUE(journal.actions.empty());
}

TEST_F(JournalRevertTest, TheServerOptionsGoBackThroughTheEditorsRules) {
    StartSessions();
    const JournalEntry options =
        Edit(JournalKind::ServerOptions, "", QStringLiteral("a=1\nb=2\n"), QStringLiteral("a=1\nb=3"));
    ASSERT_TRUE(reverter.revert(options));
    answer(FROM_GAME_SERVER_OPTIONS, ToCommaList({"a=1", "b=3"}));
    EXPECT_FALSE(reverter.dialog()->sinceView()->isVisibleTo(reverter.dialog()));
    journal.actions.clear();
    reverter.dialog()->okButton()->click();
    EXPECT_EQ(Received(game, TO_GAME_SET_SERVER_OPTIONS, 1), std::vector<std::string>{"a=1,b=2"});
    ASSERT_EQ(journal.actions.size(), 1u);
    EXPECT_EQ(journal.actions[0].kind, JournalKind::Revert);
}

TEST_F(JournalRevertTest, WhatCannotGoBackIsNotOffered) {
    EXPECT_FALSE(JournalReverter::canRevert(Edit(JournalKind::Toall, "", QString(), QString())));
    JournalEntry unknownBefore = Edit(JournalKind::BanEdit, "villain", QString(), QString());
    unknownBefore.before.reset();
    EXPECT_FALSE(JournalReverter::canRevert(unknownBefore));
    // Not connected: said so, nothing asked.
    EXPECT_FALSE(
        reverter.revert(Edit(JournalKind::BanEdit, "villain", QStringLiteral("x"), QStringLiteral("y"))));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);
}

} // namespace
