// The text editor's history: every text sent becomes a version in the journal with the
// text it replaced, and a version comes back into the editor without a send.

#include "core/SessionJournal.h"
#include "core/SqliteJournalStore.h"
#include "protocol/ToNpcIds.h"
#include "support/MainWindowParts.h"
#include "support/NpcListTestSupport.h"
#include "ui/common/DifferenceView.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/files/TextVersionsDialog.h"

#include <QListWidget>
#include <QPushButton>
#include <Qsci/qsciscintilla.h>

namespace {

constexpr int kNpcId = 70000;

class TextEditorHistoryTest : public NpcSessionTest {
protected:
    // The body runs after all members are built, so both pointers refer to finished objects. With
    // setJournal given the journal, each send is recorded in it; the last case but one takes it
    // away again.
    TextEditorHistoryTest() {
        context.textEditorWindow = &editor;
        editor.setJournal(&journal);
    }
    void send(const QString& text) {
        editor.textEdit()->setText(text);
        editor.onSendClicked();
        // Moves on the clock that the journal was given, so two sends in a row fall at different
        // times and their order is clear.
        services.fakeClock.now += 60'000;
    }
    // Declared ahead of the journal, which keeps working through this store's address. Members are
    // destroyed in reverse, so the editor goes first, then the journal, then the store.
    SqliteJournalStore store{
        SqliteJournalOptions{home.path() + QStringLiteral("/journal.sqlite"), {}, 1000, std::nullopt, false}};
    // The first and last strings come back as a version's account and gameServer, which the first
    // test checks.
    SessionJournal journal{&store, services.fakeClock, [] {
                               return JournalProfile{QStringLiteral("staffer"), QStringLiteral("Staff"),
                                                     QStringLiteral("list"), QStringLiteral("Main World")};
                           }};
    TextEditorWindow editor{session, session, services, session.npcs()};
};

TEST_F(TextEditorHistoryTest, EachSendIsAVersionWithTheTextItReplaced) {
    StartSessions();
    SetNpc(kNpcId, "Guard");
    const std::vector<std::string> loaded{"say hi"};
    // The loaded line becomes the text that the first send replaces. Lines are joined with a
    // newline after each, so "say hi" is recorded as "say hi\n".
    editor.showText(EditorMode::NpcScript, &loaded, session.FindNpcById(kNpcId), {}, "Guard");
    EXPECT_TRUE(editor.historyButton()->isVisibleTo(&editor));
    send(QStringLiteral("say hello\n"));
    // There is no showText between the two sends: what was just sent takes over as the text being
    // replaced, so this version's before is "say hello\n".
    send(QStringLiteral("say bye\n"));
    EXPECT_EQ(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_SCRIPT).size(), 2u);

    // Versions come newest first: index 0 is the second send and index 1 the first.
    const auto versions = journal.versions(JournalKind::NpcScript, QStringLiteral("Guard"));
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].before, QStringLiteral("say hello\n"));
    EXPECT_EQ(versions[0].after, QStringLiteral("say bye\n"));
    EXPECT_EQ(versions[1].before, QStringLiteral("say hi\n"));
    EXPECT_EQ(versions[1].account, QStringLiteral("staffer"));
    EXPECT_EQ(versions[1].gameServer, QStringLiteral("Main World"));
    // Another NPC's script is not one of its versions.
    EXPECT_TRUE(journal.versions(JournalKind::NpcScript, QStringLiteral("guard")).empty());
    // The kind separates versions as well as the name: a script sent for Guard is not listed under
    // its flags.
    EXPECT_TRUE(journal.versions(JournalKind::NpcFlags, QStringLiteral("Guard")).empty());
}

TEST_F(TextEditorHistoryTest, AVersionIsComparedAndRestoredWithoutASend) {
    StartSessions();
    editor.showText(EditorMode::ServerOptions, nullptr, nullptr, {}, {});
    send(QStringLiteral("a=1\nb=2"));
    editor.showText(EditorMode::ServerOptions, nullptr, nullptr, {}, {});
    send(QStringLiteral("a=1\nb=3"));
    const std::vector<std::string> current{"a=1", "b=3"};
    editor.showText(EditorMode::ServerOptions, &current, nullptr, {}, {});
    // An edit that is not sent. The loaded text equals the newest version, so only the first line
    // differs when the history opens.
    editor.textEdit()->setText(QStringLiteral("a=9\nb=3"));
    // The two sends above are already in this count, so finding the same number at the end means
    // the restore sent nothing.
    const std::size_t sentBefore = ReceivedAfterPoll(game, TO_GAME_SET_SERVER_OPTIONS).size();

    editor.onHistoryClicked();
    TextVersionsDialog* history = editor.versionsDialog();
    ASSERT_TRUE(history->isVisible());
    // One row more than the two sends. Rows 1 and 2 are the versions, newest first, as the choices
    // below show.
    ASSERT_EQ(history->versionList()->count(), 3);
    // The newest version against the text being edited.
    const auto& rows = history->differenceView()->model().rows();
    ASSERT_EQ(rows.size(), 2u);
    // The version's "a=1" faces the edited "a=9", which stands on the right; "b=3" is the same on
    // both sides.
    EXPECT_EQ(rows[0].change, DifferenceRow::Change::Changed);
    EXPECT_EQ(rows[0].right, QStringLiteral("a=9"));
    // Two versions against each other, the older on the left.
    history->choose({1, 2});
    const auto& between = history->differenceView()->model().rows();
    ASSERT_EQ(between.size(), 2u);
    // List row 2 is the older send and supplies "b=2" on the left, although it is chosen second;
    // row 1 supplies "b=3".
    EXPECT_EQ(between[1].left, QStringLiteral("b=2"));
    EXPECT_EQ(between[1].right, QStringLiteral("b=3"));
    // Two chosen versions leave no single text to bring back, so restoring needs exactly one.
    EXPECT_FALSE(history->restoreButton()->isEnabled());

    history->choose({2});
    history->restoreButton()->click();
    EXPECT_EQ(editor.text(), QStringLiteral("a=1\nb=2"));
    // The restored "b=2" differs from the loaded "b=3", so it counts as an edit still to be sent.
    EXPECT_TRUE(editor.hasUnsentEdits());
    EXPECT_EQ(ReceivedAfterPoll(game, TO_GAME_SET_SERVER_OPTIONS).size(), sentBefore);
}

// The journal is still set in the first half, so there it is the mode that hides the button; in
// the second half it is the missing journal. isVisibleTo asks about the button relative to the
// editor, so the window need not be on screen.
TEST_F(TextEditorHistoryTest, DumpsAndAnEditorWithoutAJournalHaveNoHistory) {
    editor.showText(EditorMode::NpcAttributes, nullptr, nullptr, {}, {});
    EXPECT_FALSE(editor.historyButton()->isVisibleTo(&editor));
    editor.setJournal(nullptr);
    editor.showText(EditorMode::ServerFlags, nullptr, nullptr, {}, {});
    EXPECT_FALSE(editor.historyButton()->isVisibleTo(&editor));
}

} // namespace

// A revert from the journal while the editor shows that text: the next send's before is
// what the revert put there, and the edits being made stay.
TEST_F(TextEditorHistoryTest, ARevertOfTheShownTextIsWhatTheNextSendReplaces) {
    StartSessions();
    const std::vector<std::string> loaded{"a=1"};
    editor.showText(EditorMode::ServerOptions, &loaded, nullptr, {}, {});
    ASSERT_TRUE(editor.isVisible());
    editor.textEdit()->setText(QStringLiteral("a=5\n"));
    editor.takeRevertedText(JournalKind::ServerFlags, {}, QStringLiteral("flag=1\n"));
    // Only the text that the next send replaces moves, from "a=1\n" to "a=2\n"; the unsent "a=5\n"
    // stays in the editor.
    editor.takeRevertedText(JournalKind::ServerOptions, {}, QStringLiteral("a=2\n"));
    EXPECT_EQ(editor.textEdit()->text(), QStringLiteral("a=5\n"));
    editor.onSendClicked();
    // Server options belong to no NPC, so they are filed under an empty name, like the empty one
    // given to showText.
    const auto versions = journal.versions(JournalKind::ServerOptions, QString());
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].before, QStringLiteral("a=2\n")) << "another text's revert is not this one's";
    EXPECT_EQ(versions[0].after, QStringLiteral("a=5\n"));
}
