// Every kind of staff action the session queues makes its row, with its target and,
// for the account editors, the value the server had handed out as its before.

#include "core/ActionJournal.h"
#include "core/JournalValues.h"
#include "protocol/AccountAttributes.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "session/GameSession.h"
#include "support/NpcListTestSupport.h"
#include "ui/accounts/AccountEditor.h"
#include "ui/accounts/BanEditor.h"
#include "ui/accounts/CommentsEditor.h"
#include "ui/accounts/PlayerAttributesEditor.h"
#include "ui/accounts/RightsEditor.h"
#include "ui/common/DifferenceView.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/journal/JournalReverter.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Keeps recorded actions in memory in the order they arrive, so a test can read what one send left
// behind. It has no history to offer: versions() answers with an empty list whatever kind and
// target it is given.
class RecordedActions final : public ActionJournal {
public:
    void record(const JournalAction& action) override { actions.push_back(action); }
    std::vector<JournalEntry> versions(JournalKind, const QString&) override { return {}; }
    // Grows until a test clears it. A test that skips the clear has to index past the rows of its
    // earlier sends, as the actions[1] checks do.
    std::vector<JournalAction> actions;
};

class JournalRecordingTest : public NpcSessionTest {
protected:
    // The journal is attached before StartSessions() runs, so a row made by the login itself would
    // land in the list too. The test that expects an empty list right after login relies on this.
    JournalRecordingTest() { session.setJournal(&journal); }
    RecordedActions journal;
};

TEST_F(JournalRecordingTest, EveryKindOfSendMakesItsRow) {
    StartSessions();
    // The delete and warp payloads carry just the number 1001, so the target "Guard" has to come
    // from the session's NPC list. The warp case runs after the delete case and still expects the
    // name, so queuing a deletion must not drop the NPC from that list.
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
    // The expected row is derived from the payload. In the private message the second number, 7,
    // is the target, and the summary gives the length of "secret words", 12 characters. The file
    // move puts its destination first, so "levels/" is looked for in the summary, while
    // "a.nw,b.nw" becomes the target "a.nw, b.nw".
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
        {"own status", false, TO_GAME_SET_OWN_ATTRIBUTES, "U" + EncodeNum1(2), JournalKind::Status, "",
         "set to DND"},
    };
    for (const Case& c : cases) {
        // Without this the size check would count the rows of earlier cases, and front() would
        // keep returning the first one.
        journal.actions.clear();
        const SendResult result =
            c.toNpc ? session.SendToNpc(c.id, c.payload) : session.SendToGame(c.id, c.payload);
        ASSERT_EQ(result, SendResult::Queued) << c.name;
        ASSERT_EQ(journal.actions.size(), 1u) << c.name;
        const JournalAction& action = journal.actions.front();
        EXPECT_EQ(action.kind, c.kind) << c.name;
        // Rows without a target expect an empty text. QString compares a null and an empty string
        // as equal, so either passes.
        EXPECT_EQ(action.target, QString::fromLatin1(c.target)) << c.name;
        EXPECT_TRUE(action.summary.contains(QString::fromLatin1(c.summaryPart)))
            << c.name << ": " << action.summary.toStdString();
    }
    // The private message's words stay in the history file alone; the password in no row at all.
    journal.actions.clear();
    // The second field is the password and EncodeNum1(3) the admin level. Finding "Admin level: 3"
    // in the after text shows that the message was taken apart into fields, so the missing
    // password is not merely the result of an empty text.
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
    // The spy has to exist before the message is sent, because wait() returns on an emission that
    // happens while it watches.
    QSignalSpy handedOut(&session, &GameSession::banReceived);
    game.Send({{FROM_GAME_BAN, EncodeStr1("villain") + EncodeNum1(0) + ToCommaList({"old reason"})}});
    ASSERT_TRUE(handedOut.wait(10'000));
    // A question is queued like any other send but changes nothing on the server, so it must leave
    // the list empty.
    ASSERT_EQ(session.SendToGame(TO_GAME_GET_BAN, "villain"), SendResult::Queued);
    EXPECT_TRUE(journal.actions.empty());
    ASSERT_EQ(session.SendToGame(TO_GAME_SET_BAN, EncodeSetBan("villain", true, {"spam"})),
              SendResult::Queued);
    ASSERT_EQ(journal.actions.size(), 1u);
    // The before comes from the server's message above (not banned, "old reason"), the after from
    // the payload just sent (banned, "spam").
    EXPECT_EQ(journal.actions[0].before, BanText({false, {QStringLiteral("old reason")}}));
    EXPECT_EQ(journal.actions[0].after, BanText({true, {QStringLiteral("spam")}}));
    // A second send of the same editor has no before the journal knows.
    ASSERT_EQ(session.SendToGame(TO_GAME_SET_BAN, EncodeSetBan("villain", false, {})), SendResult::Queued);
    // The first send used up the value handed out, and no new answer arrived in between. The
    // before must then be absent, not a repeat of "old reason" nor a guess from the "spam" sent
    // last. The list was not cleared, so this send's row is at index 1.
    EXPECT_FALSE(journal.actions[1].before.has_value());
}

// FROM_GAME_ACCOUNT for villain: the password and the ban time are the server's alone.
std::string AccountReply(const std::string& email, bool banned, const std::vector<std::string>& reason) {
    // Flags are single characters here, "!" for set and a space for clear. The second flag stays
    // clear, and EncodeNum1(2) is what the journal text later shows as "Admin level: 2".
    return EncodeStr1("villain") + EncodeStr1("secret") + EncodeStr1(email) + (banned ? "!" : " ") + " " +
           EncodeNum1(2) + EncodeStr1("all") + EncodeStr1("2027-01-01") + EncodeStr1(ToCommaList(reason));
}

// A stored player in level a.nw with 4.5 of 5 hearts, 12 kills, two flags, two chests
// (the second with position bytes the editor shows as it shows plain ones) and a bow.
AccountAttributes StoredVillain() {
    AccountAttributes record;
    // The number is not part of what a set message carries: the reply puts EncodeNum2(7) ahead of
    // the encoded record, while the set payload is the encoded record alone.
    record.number = 7;
    record.account = "villain";
    record.secondText = "unseen";
    // Each value follows a one-character tag: "4" the level, "!" the full hearts, a quote mark the
    // hearts and ";" the kills. Hearts are counted in halves, so 9 reads as 4.5, while full hearts
    // are whole, so 5 reads as 5.
    record.attributeText =
        "4" + EncodeStr1("a.nw") + "!" + EncodeNum1(5) + "\"" + EncodeNum1(9) + ";" + EncodeNum3(12);
    record.scriptFlags = {"f1", "f2"};
    // A chest is two position characters followed by its level. A position is the character's code
    // less 32: "*" is 42 and "4" is 52, which gives the (10, 20) expected in the journal text.
    // Codes 110 and 36 are "n" and "$".
    record.openedChests = {"*4a.nw", std::string{char(110), char(36)} + "b.nw"};
    record.weapons = {"bow"};
    record.trailingText = "tail";
    return record;
}

TEST_F(JournalRecordingTest, AnAccountOrAttributesEditKeepsWhatItsEditorLoadedAsItsBefore) {
    StartSessions();
    QSignalSpy accounts(&session, &GameSession::accountReceived);
    game.Send({{FROM_GAME_ACCOUNT, AccountReply("old@x", false, {"first"})}});
    ASSERT_TRUE(accounts.wait(10'000));
    // The empty second field is the password. The first EncodeNum1(1) sets the ban flag, which the
    // after text must show as "Banned: yes".
    ASSERT_EQ(session.SendToGame(TO_GAME_SET_ACCOUNT, EncodeStr1("villain") + EncodeStr1("") +
                                                          EncodeStr1("new@x") + EncodeNum1(1) +
                                                          EncodeNum1(0) + EncodeNum1(2) + EncodeStr1("all") +
                                                          EncodeStr1("spam")),
              SendResult::Queued);
    ASSERT_EQ(journal.actions.size(), 1u);
    // The whole text is compared, so a field added to the account text has to be added here.
    // Neither the password "secret" nor the ban time "2027-01-01" from the reply may appear in it.
    EXPECT_EQ(journal.actions[0].before,
              QStringLiteral("E-mail: old@x\nBanned: no\nLoad only: no\nAdmin level: 2\nAdmin worlds: all\n"
                             "Ban reason:\nfirst\n"));
    EXPECT_TRUE(journal.actions[0].after->startsWith(QStringLiteral("E-mail: new@x\nBanned: yes\n")));
    EXPECT_FALSE(journal.actions[0].before->contains(QStringLiteral("secret")));

    QSignalSpy attributes(&session, &GameSession::accountAttributesReceived);
    game.Send({{FROM_GAME_ACCOUNT_ATTRIBUTES, EncodeNum2(7) + EncodeAccountAttributes(StoredVillain())}});
    ASSERT_TRUE(attributes.wait(10'000));
    AccountAttributes edited = StoredVillain();
    // This replaces the whole attribute text, so the edited record carries a level and no hearts
    // or kills. The checks on the after text therefore look at the level and the chests alone.
    edited.attributeText = "4" + EncodeStr1("b.nw");
    // Drops the second chest, the one with the unusual position bytes, so its line must be in the
    // before text and gone from the after text.
    edited.openedChests.pop_back();
    ASSERT_EQ(session.SendToGame(TO_GAME_SET_ACCOUNT_ATTRIBUTES, EncodeAccountAttributes(edited)),
              SendResult::Queued);
    // The account edit's row is still in the list, so the attributes edit is the second one.
    ASSERT_EQ(journal.actions.size(), 2u);
    const JournalAction& action = journal.actions[1];
    ASSERT_TRUE(action.before && action.after);
    // The line break is part of the search, so "Fullhearts: 5" cannot pass on a line that reads
    // "Fullhearts: 50".
    for (const char* line : {"Level: a.nw", "Hearts: 4.5", "Fullhearts: 5", "NPC script flag: f2",
                             "Opened chest: (10, 20) in a.nw", "Weapon: bow", "Second text: unseen"})
        EXPECT_TRUE(action.before->contains(QString::fromLatin1(line) + QLatin1Char('\n'))) << line;
    // A chest the editor would show at other bytes keeps its own.
    EXPECT_TRUE(action.before->contains(QStringLiteral("Opened chest bytes: n$b.nw\n")));
    EXPECT_TRUE(action.after->contains(QStringLiteral("Level: b.nw\n")));
    EXPECT_FALSE(action.after->contains(QStringLiteral("Opened chest bytes")));
}

} // namespace

namespace {

// Builds an entry as the journal would hand it to the reverter. Both texts are set even when a
// null QString is passed: the optional then holds an empty value, which is not the same as having
// no before. A test that needs an unknown before has to reset it.
JournalEntry Edit(JournalKind kind, const char* target, QString before, QString after) {
    JournalEntry entry;
    entry.kind = kind;
    entry.target = QString::fromLatin1(target);
    entry.summary = QStringLiteral("an edit");
    entry.before = std::move(before);
    entry.after = std::move(after);
    return entry;
}

// One side of a difference, its lines in order.
std::vector<QString> Side(const DifferenceView* view, bool left) {
    std::vector<QString> lines;
    // A row can have a line on one side only. The side without a line number is a gap and is
    // skipped, while a line that is really empty has a number and is kept.
    for (const DifferenceRow& row : view->model().rows())
        if (left ? row.leftLine.has_value() : row.rightLine.has_value())
            lines.push_back(left ? row.left : row.right);
    return lines;
}

// The reverter and the session share one recorded journal, so the row a revert makes lands in the
// same list as rows from ordinary editor sends.
class JournalRevertTest : public JournalRecordingTest {
protected:
    JournalRevertTest() : reverter(session, journal, services, nullptr) {
        // The editors are wired up so that a server answer can open them. Without that, a check
        // that no editor opened for the reverter's answer would prove nothing. They are members,
        // so they are already built when this body takes their addresses.
        context.accountEditor = &accountEditor;
        context.playerAttributesEditor = &attributesEditor;
        context.rightsEditor = &rightsEditor;
        context.commentsEditor = &commentsEditor;
        context.banEditor = &banEditor;
        context.textEditorWindow = &textEditor;
    }
    // The server's answer to the revert's question, and the dialog it opens.
    void answer(int id, const std::string& payload, FakeServerPeer* peer = nullptr) {
        (peer != nullptr ? *peer : game).Send({{id, payload}});
        // The answer has to cross the connection and the event loop, so the dialog is polled for.
        // The wait ends at once if the dialog is still open from an earlier revert, so each revert
        // has to be closed with OK or Cancel before the next.
        ASSERT_TRUE(QTest::qWaitFor([this] { return reverter.dialog()->isVisible(); }, 10'000));
    }
    // Returns the first editor found visible, or null if none is. The order matters only for which
    // one is reported when several are open.
    const QWidget* shownEditor() const {
        for (const QWidget* editor : std::initializer_list<const QWidget*>{
                 &accountEditor, &attributesEditor, &rightsEditor, &commentsEditor, &banEditor, &textEditor})
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    JournalReverter reverter;
    AccountEditor accountEditor{session, services};
    PlayerAttributesEditor attributesEditor{session, services, settings};
    RightsEditor rightsEditor{session, services};
    CommentsEditor commentsEditor{session, services};
    BanEditor banEditor{session, services};
    TextEditorWindow textEditor{session, session, services, session.npcs()};
};

TEST_F(JournalRevertTest, EachEditGoesBackToItsBeforeAndAValueChangedSinceIsNeverOverwrittenUnasked) {
    StartSessions();
    SetNpc(1001, "Guard");
    // What the attributes editor itself sends for the stored player, applied unchanged:
    // the bytes its revert must send.
    attributesEditor.showAccountAttributes(std::make_unique<AccountAttributes>(StoredVillain()));
    // This leaves one attributes message at the game server before the cases start, which is one
    // reason they count messages relative to what is already there.
    attributesEditor.sendAccountAttributes();
    const std::vector<std::string> byTheEditor = Received(game, TO_GAME_SET_ACCOUNT_ATTRIBUTES, 1);
    ASSERT_EQ(byTheEditor.size(), 1u);
    // The record as the edit left it: level b.nw and one chest fewer, the rest as stored. The
    // variant with the extra "sword" is what the server answers when someone else has changed it
    // since.
    AccountAttributes filled = StoredVillain();
    filled.attributeText =
        "4" + EncodeStr1("b.nw") + "!" + EncodeNum1(5) + "\"" + EncodeNum1(9) + ";" + EncodeNum3(12);
    filled.openedChests.pop_back();
    AccountAttributes filledAgain = filled;
    filledAgain.weapons.push_back("sword");

    // One revert from end to end: the question that must go out for the entry, the two possible
    // replies, and the set message with the payload that restores the before.
    struct Case {
        const char* name;
        JournalEntry entry;
        bool npcServer;
        int question;
        std::string questionPayload;
        int reply;
        // The reply as the row's after has it, and as someone else left it since.
        std::string unchanged;
        std::string changed;
        int set;
        std::string before;
    };
    // The expected set payloads spell out the wire form of the before text. A reason with a space
    // is quoted and one without is not, giving "too long" in quotes and then spam. Script lines
    // are joined by commas, so "hello\nwait\n" becomes "hello,wait", and the final line break adds
    // no empty line.
    const std::vector<Case> cases = {
        {"account",
         Edit(JournalKind::AccountEdit, "villain",
              AccountText({QStringLiteral("old@x"),
                           false,
                           false,
                           2,
                           QStringLiteral("all"),
                           {QStringLiteral("too long"), QStringLiteral("spam")}}),
              AccountText({QStringLiteral("new@x"),
                           true,
                           false,
                           2,
                           QStringLiteral("all"),
                           {QStringLiteral("cheat")}})),
         false, TO_GAME_GET_ACCOUNT, "villain", FROM_GAME_ACCOUNT, AccountReply("new@x", true, {"cheat"}),
         AccountReply("other@x", true, {"cheat"}), TO_GAME_SET_ACCOUNT,
         // No password: the one the server has stays.
         EncodeStr1("villain") + EncodeStr1("") + EncodeStr1("old@x") + " " + " " + EncodeNum1(2) +
             EncodeStr1("all") + EncodeStr1("\"too long\",spam")},
        {"ban",
         Edit(JournalKind::BanEdit, "villain", BanText({false, {QStringLiteral("old")}}),
              BanText({true, {QStringLiteral("spam")}})),
         false, TO_GAME_GET_BAN, "villain", FROM_GAME_BAN, EncodeStr1("villain") + "!" + "spam",
         EncodeStr1("villain") + "!" + "spam,again", TO_GAME_SET_BAN, EncodeStr1("villain") + " " + "old"},
        {"NPC script",
         Edit(JournalKind::NpcScript, "Guard", QStringLiteral("hello\nwait\n"),
              QStringLiteral("bye\nwait\n")),
         true, TO_NPC_GET_NPC_SCRIPT, EncodeNum3(1001), FROM_NPC_NPC_SCRIPT, EncodeNum3(1001) + "bye,wait",
         EncodeNum3(1001) + "later,wait", TO_NPC_SET_NPC_SCRIPT, EncodeNum3(1001) + "hello,wait"},
        {"stored attributes",
         Edit(JournalKind::AttributesEdit, "villain", AttributesText(StoredVillain()),
              AttributesText(filled)),
         false, TO_GAME_GET_ACCOUNT_ATTRIBUTES, EncodeStr1("villain") + EncodeStr1(""),
         FROM_GAME_ACCOUNT_ATTRIBUTES, EncodeNum2(7) + EncodeAccountAttributes(filled),
         EncodeNum2(7) + EncodeAccountAttributes(filledAgain), TO_GAME_SET_ACCOUNT_ATTRIBUTES,
         byTheEditor[0]},
    };
    // The four cases run twice, first with the reply matching the entry's after, then with a
    // different one. One reverter and one dialog serve these eight runs.
    for (const bool changedSince : {false, true}) {
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (changedSince ? ", changed since" : "");
            FakeServerPeer& peer = c.npcServer ? npc : game;
            // Messages pile up at the peer across runs, so the counts so far are taken first and
            // one more is expected on top of them.
            const std::size_t asked = Received(peer, c.question, 0).size();
            const std::size_t set = Received(peer, c.set, 0).size();
            ASSERT_TRUE(reverter.revert(c.entry)) << name;
            const std::vector<std::string> questions = Received(peer, c.question, asked + 1);
            ASSERT_EQ(questions.size(), asked + 1) << name;
            EXPECT_EQ(questions.back(), c.questionPayload) << name;
            answer(c.reply, changedSince ? c.changed : c.unchanged, &peer);
            // The question was the journal's: no editor opens for its answer.
            EXPECT_EQ(shownEditor(), nullptr) << name;
            const RevertDialog* dialog = reverter.dialog();
            // Asks whether the view is shown within the dialog. The extra comparison may appear
            // only when the server's value differs from the entry's after.
            EXPECT_EQ(dialog->sinceView()->isVisibleTo(dialog), changedSince) << name;
            // The left side is the value the server has just answered with, the right side the
            // before that OK would send.
            const std::vector<QString> now = Side(dialog->revertView(), true);
            EXPECT_EQ(Side(dialog->revertView(), false), DifferenceLines(*c.entry.before)) << name;
            if (changedSince) {
                EXPECT_TRUE(dialog->questionLabel()->text().contains(QStringLiteral("changed this since")))
                    << name;
                EXPECT_EQ(Side(dialog->sinceView(), true), DifferenceLines(*c.entry.after)) << name;
                EXPECT_EQ(Side(dialog->sinceView(), false), now) << name;
                // Guards the case itself: if the changed reply gave the same lines as the after
                // text, the checks above would pass without showing a real difference.
                EXPECT_NE(now, DifferenceLines(*c.entry.after)) << name;
                // A message sent too early could still be on its way, so the peer is polled before
                // the count is compared with the one taken at the start.
                EXPECT_EQ(ReceivedAfterPoll(peer, c.set).size(), set) << name << ": sent before OK";
            }
            journal.actions.clear();
            reverter.dialog()->okButton()->click();
            const std::vector<std::string> sent = Received(peer, c.set, set + 1);
            ASSERT_EQ(sent.size(), set + 1) << name;
            EXPECT_EQ(sent.back(), c.before) << name;
            ASSERT_EQ(journal.actions.size(), 1u) << name;
            EXPECT_EQ(journal.actions[0].kind, c.entry.kind) << name << ": a version like any other";
            EXPECT_TRUE(journal.actions[0].summary.startsWith(QStringLiteral("Reverted: "))) << name;
            // The revert's before is what the server held at the moment of asking, which in the
            // changed run is not the entry's after. Lines are compared, so a final line break
            // makes no difference, and value_or turns a missing before into an ordinary mismatch.
            EXPECT_EQ(DifferenceLines(journal.actions[0].before.value_or(QString())), now) << name;
            EXPECT_EQ(journal.actions[0].after, c.entry.before) << name;
        }
    }
}

TEST_F(JournalRevertTest, AnEditorTheStaffMemberHasOpenKeepsItsValueAndItsBefore) {
    StartSessions();
    // The server's message opens the ban editor with "mine" before a revert asks about the same
    // account. The next answer for that account must then reach the reverter and leave the editor
    // as it is.
    game.Send({{FROM_GAME_BAN, EncodeStr1("villain") + " " + "mine"}});
    ASSERT_TRUE(QTest::qWaitFor([this] { return banEditor.isVisible(); }, 10'000));
    ASSERT_TRUE(reverter.revert(Edit(JournalKind::BanEdit, "villain", BanText({false, {}}),
                                     BanText({true, {QStringLiteral("spam")}}))));
    answer(FROM_GAME_BAN, EncodeStr1("villain") + "!" + "spam");
    EXPECT_EQ(banEditor.reasonsView()->toPlainText(), QStringLiteral("mine"));
    EXPECT_FALSE(banEditor.bannedBox()->isChecked());
    journal.actions.clear();
    reverter.dialog()->okButton()->click();
    banEditor.bannedBox()->setChecked(true);
    banEditor.applyBan();
    ASSERT_EQ(journal.actions.size(), 2u);
    // Two values are remembered for one account at the same time. The revert's before is the
    // "spam" answered to its own question, and the editor's before is still the "mine" it was
    // loaded with, although the revert was sent first.
    EXPECT_EQ(journal.actions[0].before, BanText({true, {QStringLiteral("spam")}}));
    EXPECT_EQ(journal.actions[1].kind, JournalKind::BanEdit);
    EXPECT_EQ(journal.actions[1].before, BanText({false, {QStringLiteral("mine")}}));

    // A question long unanswered is given up, and the reply is the editor's again.
    ASSERT_TRUE(reverter.revert(Edit(JournalKind::BanEdit, "villain", BanText({false, {}}),
                                     BanText({true, {QStringLiteral("spam")}}))));
    // One millisecond past the limit is enough for the question to expire. The same kind of reply
    // that opened the revert dialog earlier now has to open the editor.
    services.fakeClock.now += GameSession::kJournalAnswerMs + 1;
    game.Send({{FROM_GAME_BAN, EncodeStr1("villain") + "!" + "late"}});
    ASSERT_TRUE(QTest::qWaitFor([this] { return banEditor.isVisible(); }, 10'000));
    EXPECT_FALSE(reverter.dialog()->isVisible());
}

TEST_F(JournalRevertTest, ABanUnchangedSinceGoesBackToItsBefore) {
    StartSessions();
    const JournalEntry ban = Edit(JournalKind::BanEdit, "villain", BanText({false, {QStringLiteral("old")}}),
                                  BanText({true, {QStringLiteral("spam")}}));
    ASSERT_TRUE(JournalReverter::canRevert(ban));
    ASSERT_TRUE(reverter.revert(ban));
    // The whole list is compared, so exactly one question may have gone out.
    EXPECT_EQ(Received(game, TO_GAME_GET_BAN, 1), std::vector<std::string>{"villain"});
    answer(FROM_GAME_BAN, EncodeStr1("villain") + EncodeNum1(1) + ToCommaList({"spam"}));
    EXPECT_FALSE(reverter.dialog()->sinceView()->isVisibleTo(reverter.dialog()));
    journal.actions.clear();
    reverter.dialog()->okButton()->click();
    EXPECT_EQ(Received(game, TO_GAME_SET_BAN, 1),
              std::vector<std::string>{EncodeSetBan("villain", false, {"old"})});
    ASSERT_EQ(journal.actions.size(), 1u);
    EXPECT_EQ(journal.actions[0].kind, JournalKind::BanEdit);
    // The revert's row mirrors the original one: what was its after is now the before, and the
    // other way round.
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
    // The reply's text contains a comma, yet it must come back as one line. Splitting it there
    // would give a second row.
    ASSERT_EQ(since.size(), 1u);
    EXPECT_EQ(since[0].left, QStringLiteral("second"));
    EXPECT_EQ(since[0].right, QStringLiteral("third, by someone else"));
    journal.actions.clear();
    reverter.dialog()->cancelButton()->click();
    // Polls first, so that a message sent in spite of Cancel would have time to arrive.
    EXPECT_TRUE(ReceivedAfterPoll(game, TO_GAME_SET_COMMENTS).empty());
    EXPECT_TRUE(journal.actions.empty());
}

TEST_F(JournalRevertTest, TheServerOptionsGoBackThroughTheEditorsRules) {
    StartSessions();
    // The options belong to the server and not to an account, so the target is empty. The after
    // text lacks a final line break, yet the reply a=1, b=3 must still count as unchanged.
    const JournalEntry options =
        Edit(JournalKind::ServerOptions, "", QStringLiteral("a=1\nb=2\n"), QStringLiteral("a=1\nb=3"));
    ASSERT_TRUE(reverter.revert(options));
    answer(FROM_GAME_SERVER_OPTIONS, ToCommaList({"a=1", "b=3"}));
    EXPECT_FALSE(reverter.dialog()->sinceView()->isVisibleTo(reverter.dialog()));
    journal.actions.clear();
    reverter.dialog()->okButton()->click();
    EXPECT_EQ(Received(game, TO_GAME_SET_SERVER_OPTIONS, 1), std::vector<std::string>{"a=1,b=2"});
    ASSERT_EQ(journal.actions.size(), 1u);
    EXPECT_EQ(journal.actions[0].kind, JournalKind::ServerOptions) << "a version of the options";
}

TEST_F(JournalRevertTest, WhatCannotGoBackIsNotOffered) {
    // A message to everyone has no earlier value to restore, so the kind alone rules it out, even
    // though Edit() gives it a before.
    EXPECT_FALSE(JournalReverter::canRevert(Edit(JournalKind::Toall, "", QString(), QString())));
    JournalEntry unknownBefore = Edit(JournalKind::BanEdit, "villain", QString(), QString());
    // A ban is a kind that can go back, but without a known before there is nothing to send.
    unknownBefore.before.reset();
    EXPECT_FALSE(JournalReverter::canRevert(unknownBefore));
    // Not connected: said so, nothing asked.
    EXPECT_FALSE(
        reverter.revert(Edit(JournalKind::BanEdit, "villain", QStringLiteral("x"), QStringLiteral("y"))));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);

    // A script row names its NPC: with none or two of that name, no other NPC's script is asked for.
    StartSessions();
    SetNpc(1001, "Guard");
    SetNpc(1002, "Guard");
    const JournalEntry script =
        Edit(JournalKind::NpcScript, "Guard", QStringLiteral("a\n"), QStringLiteral("b\n"));
    EXPECT_FALSE(reverter.revert(script));
    EXPECT_FALSE(reverter.revert(Edit(JournalKind::NpcFlags, "Nobody", QStringLiteral("a\n"), QStringLiteral("b\n"))));
    // One box for the missing connection, one for the two NPCs named Guard and one for the name
    // nobody has.
    EXPECT_EQ(services.boxes.size(), 3u);
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_GET_NPC_SCRIPT).empty());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_GET_NPC_FLAGS).empty());
}

} // namespace
