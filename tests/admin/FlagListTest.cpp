/*
 * Drives the text editor window through its modes. Server messages go in through the main window's
 * game and NPC handlers, which open the editor with the decoded lines; its third button then
 * encodes the text for the mode and sends it, or, for the attribute dumps, saves it to a file.
 * Mode, name and NPC number are remembered from showText until that button is pressed, so a test
 * must show a text before sending it. What is sent is read at the test's servers after
 * StartSessions, while file dialog answers are queued and message boxes recorded in services.
 */
#include "admin/NpcListTestSupport.h"
#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/MainWindowParts.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/classes/ClassesWindow.h"
#include "ui/classes/WeaponsWindow.h"
#include "ui/files/FindDialog.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/npcs/NpcListWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

using Lines = std::vector<std::string>;

// Larger than 65535 on purpose of range: cut to 16 bits it would come back as 4464 and the lookups
// below would fail.
constexpr int kNpcId = 70000;

class FlagListTest : public NpcSessionTest {
protected:
    FlagListTest() {
        context.flagList = &flagList;
        context.npcList = &npcList;
        context.classesList = &classesList;
        context.weaponsList = &weaponsList;
        context.addClass = &addClass;
    }

    QString EditorText() const { return flagList.Editor->toPlainText(); }
    // Replaces the whole text instead of inserting at the cursor, so nothing of what showText put
    // there remains.
    void TypeText(const QString& text) { flagList.Editor->setPlainText(text); }

    // Selects the editor's text from..to as the user would.
    void Select(int from, int to) {
        // textCursor() returns a copy, so the selection takes effect only when it is handed back
        // with setTextCursor. The first setPosition moves the anchor too; the second leaves it at
        // from.
        QTextCursor cursor = flagList.Editor->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        flagList.Editor->setTextCursor(cursor);
    }
    // Without a selection this is simply the cursor's position, so the find tests mostly check
    // SelectedText as well.
    int SelectionStart() const { return flagList.Editor->textCursor().selectionStart(); }
    QString SelectedText() const { return flagList.Editor->textCursor().selectedText(); }

    // Sent to the editor, not the window, because the editor holds the focus while a text is being
    // edited.
    void PressF3() { QTest::keyClick(flagList.Editor, Qt::Key_F3); }

    TextEditorWindow flagList{context};
    NpcListWindow npcList{context};
    ClassesWindow classesList{context};
    WeaponsWindow weaponsList{context};
    AddClassDialog addClass{context};
};

TEST_F(FlagListTest, StartsHiddenWithItsCaptionAndSize) {
    EXPECT_FALSE(flagList.isVisible());
    EXPECT_EQ(flagList.windowTitle(), "Serverflag List");
    EXPECT_EQ(flagList.size(), QSize(488, 384));
    EXPECT_EQ(flagList.Button1->text(), "&Close");
    EXPECT_EQ(flagList.Button2->text(), "&Find");
    EXPECT_EQ(flagList.Label1->text(), "Weapon image:");
    EXPECT_EQ(flagList.Editor->font().family(), "Courier New");
    EXPECT_EQ(flagList.Editor->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(FlagListTest, ShowTextSetsUpEachMode) {
    // Its name differs from the "door" passed to showText, which shows that the caption is built
    // from the name argument and that the NPC only supplies the number.
    ServerNpc bob{"Bob", "", kNpcId, ""};
    struct Case {
        EditorMode mode;
        const ServerNpc* npc;
        const char* caption;
        const char* button;
        bool readOnly;
        bool imagePanel;
    };
    const Case cases[] = {
        {EditorMode::ServerFlags, nullptr, "Server. script flags", "&Send", false, false},
        {EditorMode::ServerOptions, nullptr, "Server options", "&Send", false, false},
        {EditorMode::FolderConfiguration, nullptr, "Folder configuration", "&Send", false, false},
        {EditorMode::ClassScript, nullptr, "Script from Class door", "&Send", false, false},
        {EditorMode::WeaponScript, nullptr, "Script from Weapon door", "&Send", false, true},
        {EditorMode::NpcAttributes, nullptr, "NPC Attributes", "&Save", true, false},
        {EditorMode::NpcScript, &bob, "Script from NPC door", "&Send", false, false},
        {EditorMode::NpcFlags, &bob, "Flags from NPC door", "&Send", false, false},
        {EditorMode::LevelAttributes, nullptr, "Level Attributes", "&Save", true, false},
        {EditorMode::NpcLevelList, nullptr, "NPC Level List", "&Send", false, false},
    };
    const Lines lines{"first", "", "third"};
    for (const Case& c : cases) {
        const int mode = static_cast<int>(c.mode);
        // Without this the window would still be visible from the round before, and the check that
        // showText shows it would prove nothing.
        flagList.hide();
        // Each mode gets the same image name, but only the weapon script shows the panel for it.
        flagList.showText(c.mode, &lines, c.npc, "bow.png", "door");
        EXPECT_TRUE(flagList.isVisible()) << mode;
        EXPECT_EQ(flagList.mode(), c.mode) << mode;
        EXPECT_EQ(flagList.windowTitle(), c.caption) << mode;
        EXPECT_EQ(flagList.Button3->text(), c.button) << mode;
        EXPECT_EQ(flagList.Editor->isReadOnly(), c.readOnly) << mode;
        EXPECT_EQ(flagList.Panel3->isVisible(), c.imagePanel) << mode;
        EXPECT_EQ(flagList.npcId().has_value(), c.npc != nullptr) << mode;
        // Each line is followed by a line break, the last one too, and the empty line in the
        // middle is kept.
        EXPECT_EQ(EditorText(), "first\n\nthird\n") << mode;
        if (c.imagePanel) {
            EXPECT_EQ(flagList.Edit1->text(), "bow.png");
        }
    }
    // A null list is valid and means an empty text; it must also clear the lines left by the last
    // round.
    flagList.showText(EditorMode::ClassScript, nullptr, nullptr, {}, "empty");
    EXPECT_EQ(EditorText(), "");
}

TEST_F(FlagListTest, ServerTextsOpenTheEditorSortedAndWhole) {
    // The message holds a count and then that many strings. They are sorted without regard to
    // case: a plain byte order would put "Flag" before "a=1".
    frame.HandleGameMessage(FROM_GAME_SERVER_FLAGS,
                            EncodeNum2(3) + EncodeStr1("flag") + EncodeStr1("Flag") + EncodeStr1("a=1"));
    EXPECT_EQ(flagList.mode(), EditorMode::ServerFlags);
    EXPECT_EQ(EditorText(), "a=1\nflag\nFlag\n");
    // Options keep the order they arrive in, since sorting would put maxplayers first. The quotes
    // belong to the encoding and do not reach the editor.
    frame.HandleGameMessage(FROM_GAME_SERVER_OPTIONS, "\"name=Quarv Sandbox\",maxplayers=10");
    EXPECT_EQ(flagList.mode(), EditorMode::ServerOptions);
    EXPECT_EQ(EditorText(), "name=Quarv Sandbox\nmaxplayers=10\n");
    frame.HandleGameMessage(FROM_GAME_FOLDER_CONFIG, "\"file levels/*.quarv\"");
    EXPECT_EQ(flagList.mode(), EditorMode::FolderConfiguration);
    EXPECT_EQ(EditorText(), "file levels/*.quarv\n");
}

TEST_F(FlagListTest, NpcMessagesReachTheirWindows) {
    SetNpc(kNpcId, "Bob", "OBJECT", "start.quarv");
    ASSERT_EQ(frame.npcs().size(), 1u);
    EXPECT_EQ(npcList.model().rowCount(), 1);
    EXPECT_EQ(npcList.model().RowAt(0).texts.at(0), "Bob");
    // A second one for the same number only changes what it carries.
    SetNpc(kNpcId, "Bobby");
    // The second message leaves out the level, so the record keeps "start.quarv" and its row is
    // updated in place instead of a new one being added.
    ASSERT_EQ(frame.npcs().size(), 1u);
    EXPECT_EQ(npcList.model().rowCount(), 1);
    EXPECT_EQ(frame.npcs().front()->NpcName, "Bobby");
    EXPECT_EQ(frame.npcs().front()->NpcLevel, "start.quarv");
    EXPECT_EQ(npcList.model().RowAt(0).texts.at(0), "Bobby");

    // The NPC is looked up by its number, and the caption takes the name from the record, already
    // "Bobby". The comma separates two script lines.
    frame.HandleNpcMessage(FROM_NPC_NPC_SCRIPT, EncodeNum3(kNpcId) + "say,hi");
    EXPECT_EQ(flagList.windowTitle(), "Script from NPC Bobby");
    EXPECT_EQ(flagList.npcId(), kNpcId);
    EXPECT_EQ(EditorText(), "say\nhi\n");
    frame.HandleNpcMessage(FROM_NPC_NPC_FLAGS, EncodeNum3(kNpcId) + "f=1");
    EXPECT_EQ(flagList.windowTitle(), "Flags from NPC Bobby");

    frame.HandleNpcMessage(FROM_NPC_CLASS, EncodeStr1("door") + "open");
    EXPECT_EQ(flagList.windowTitle(), "Script from Class door");
    frame.HandleNpcMessage(FROM_NPC_NPC_ATTRIBUTES, "\"name: Bob\"");
    EXPECT_EQ(flagList.mode(), EditorMode::NpcAttributes);
    frame.HandleNpcMessage(FROM_NPC_LEVEL_ATTRIBUTES, "a");
    EXPECT_EQ(flagList.mode(), EditorMode::LevelAttributes);
    // The level list is sorted on arrival: "b,A,c" is shown as A, b, c.
    frame.HandleNpcMessage(FROM_NPC_LEVEL_LIST, "b,A,c");
    EXPECT_EQ(flagList.mode(), EditorMode::NpcLevelList);
    EXPECT_EQ(EditorText(), "A\nb\nc\n");

    frame.HandleNpcMessage(FROM_NPC_ADD_CLASS, "door");
    frame.HandleNpcMessage(FROM_NPC_ADD_CLASS, "door");
    EXPECT_EQ(classesList.model().rowCount(), 1);
    // Unlike a class announcement, a weapon list shows its window by itself.
    frame.HandleNpcMessage(FROM_NPC_WEAPON_LIST, EncodeStr1("sword") + EncodeStr1("Bow"));
    EXPECT_TRUE(weaponsList.isVisible());
    EXPECT_EQ(weaponsList.model().rowCount(), 2);
    weaponsList.hide();
    // An empty message is a valid list without weapons: it removes the two rows and still shows
    // the window.
    frame.HandleNpcMessage(FROM_NPC_WEAPON_LIST, "");
    EXPECT_TRUE(weaponsList.isVisible());
    EXPECT_EQ(weaponsList.model().rowCount(), 0);

    frame.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId));
    EXPECT_TRUE(frame.npcs().empty());
    EXPECT_EQ(npcList.model().rowCount(), 0);
}

// Each message names a number one above the only known NPC. The removal must not touch Bob, and
// the script and flags must not open the editor.
TEST_F(FlagListTest, MessagesForUnknownNpcsChangeNothing) {
    SetNpc(kNpcId, "Bob");
    frame.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId + 1));
    frame.HandleNpcMessage(FROM_NPC_NPC_SCRIPT, EncodeNum3(kNpcId + 1) + "x");
    frame.HandleNpcMessage(FROM_NPC_NPC_FLAGS, EncodeNum3(kNpcId + 1) + "x");
    EXPECT_EQ(frame.npcs().size(), 1u);
    EXPECT_EQ(npcList.model().rowCount(), 1);
    EXPECT_FALSE(flagList.isVisible());
}

TEST_F(FlagListTest, WeaponsOpenWithTheirImageUnlessCutShort) {
    // Announces 9 but only three characters follow, so the whole message is dropped instead of
    // opening a partial script.
    frame.HandleNpcMessage(FROM_NPC_WEAPON, EncodeStr1("bow") + " " + EncodeStr1("bow.png") + " " + EncodeNum2(9) +
                                                "abc");
    EXPECT_FALSE(flagList.isVisible());
    // A count of 0 is complete as it stands, so the weapon opens with an empty script.
    frame.HandleNpcMessage(FROM_NPC_WEAPON, EncodeStr1("bow") + " " + EncodeStr1("bow.png") + " " + EncodeNum2(0));
    EXPECT_TRUE(flagList.isVisible());
    EXPECT_EQ(flagList.windowTitle(), "Script from Weapon bow");
    EXPECT_EQ(flagList.Edit1->text(), "bow.png");
    EXPECT_TRUE(flagList.Panel3->isVisible());
    EXPECT_EQ(EditorText(), "");
}

TEST_F(FlagListTest, ASecondTextReplacesTheEditedOne) {
    const Lines script{"x"};
    flagList.showText(EditorMode::ClassScript, &script, nullptr, {}, "door");
    TypeText("half done");
    // Arrives while "half done" is still unsent. The new text takes over the window, and mode,
    // caption and content change together, so a later Send cannot mix the two.
    frame.HandleGameMessage(FROM_GAME_SERVER_OPTIONS, "a");
    EXPECT_EQ(flagList.mode(), EditorMode::ServerOptions);
    EXPECT_EQ(flagList.windowTitle(), "Server options");
    EXPECT_EQ(EditorText(), "a\n");
    EXPECT_FALSE(flagList.Panel3->isVisible());
}

// One row for each text that can be sent, with what is typed and the exact message expected from
// it.
struct SendCase {
    const char* name;
    EditorMode mode;
    const char* typed;
    // Chooses the server end at which the message is awaited: the NPC server or the game server.
    bool toNpc;
    int id;
    // In the comma-separated forms a line with a blank in it is quoted, as in "say hi", while
    // "a=1" goes out bare.
    std::string payload;
    // Scripts and NPC flags keep the editor open for further work; the server flags, options,
    // folder configuration and level list close it once sent.
    bool staysOpen;
};

class FlagListSends : public FlagListTest, public testing::WithParamInterface<SendCase> {};

TEST_P(FlagListSends, TheMessageOfItsMode) {
    StartSessions();
    SetNpc(kNpcId, "Bob");
    const SendCase& c = GetParam();
    // Each mode is given the NPC, the image and the name; the expected payloads show which of them
    // a mode really uses. SetNpc must come first, or the lookup would find no NPC.
    flagList.showText(c.mode, nullptr, frame.FindNpcById(kNpcId), "bow.png", "door");
    TypeText(QString::fromLatin1(c.typed));
    flagList.Button3Click();
    const std::vector<std::string> sent = Received(c.toNpc ? npc : game, c.id, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent.front()), EscapeBytes(c.payload));
    EXPECT_EQ(flagList.isVisible(), c.staysOpen);
}

// Flags go out in the typed order, and the final line break adds no third one. No flags still make
// a message: just the two-character count, two blanks for zero. An empty first option is kept,
// hence the leading comma. In the weapon script "a " loses its trailing blank and each line ends
// in the byte A7. That literal is split in two because the b of the next line would otherwise be
// read as another digit of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Table, FlagListSends,
    testing::Values(
        SendCase{"Flags", EditorMode::ServerFlags, "b\nA\n", false, TO_GAME_SET_SERVER_FLAGS,
                 EncodeNum2(2) + EncodeStr1("b") + EncodeStr1("A"), false},
        SendCase{"NoFlags", EditorMode::ServerFlags, "", false, TO_GAME_SET_SERVER_FLAGS, "  ", false},
        SendCase{"Options", EditorMode::ServerOptions, "\na=1\nb=2", false, TO_GAME_SET_SERVER_OPTIONS,
                 ",a=1,b=2", false},
        SendCase{"FolderConfig", EditorMode::FolderConfiguration, "file *.quarv\n", false,
                 TO_GAME_SET_FOLDER_CONFIG, "\"file *.quarv\"", false},
        SendCase{"LevelList", EditorMode::NpcLevelList, "A\nb\n", true, TO_NPC_SET_LEVEL_LIST, "A,b", false},
        SendCase{"Class", EditorMode::ClassScript, "open\n", true, TO_NPC_SET_CLASS, EncodeStr1("door") + "open",
                 true},
        SendCase{"Weapon", EditorMode::WeaponScript, "a \nb\n", true, TO_NPC_SET_WEAPON,
                 EncodeStr1("door") + EncodeStr1("bow.png") + "a\xA7" "b\xA7", true},
        SendCase{"NpcScript", EditorMode::NpcScript, "say hi\n", true, TO_NPC_SET_NPC_SCRIPT,
                 EncodeNum3(kNpcId) + "\"say hi\"", true},
        SendCase{"NpcFlags", EditorMode::NpcFlags, "f=1\n", true, TO_NPC_SET_NPC_FLAGS, EncodeNum3(kNpcId) + "f=1",
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// The name travels from the dialog through showText into the message: " gate " is trimmed once,
// and Send uses "gate" although no server ever announced such a class.
TEST_F(FlagListTest, AfterTheAddClassDialogSendNamesTheTypedClass) {
    StartSessions();
    addClass.showAddDialog(AddClassDialog::ClassKind);
    addClass.Edit1->setText(" gate ");
    addClass.Button1Click();
    ASSERT_TRUE(flagList.isVisible());
    EXPECT_EQ(flagList.windowTitle(), "Script from Class gate");
    TypeText("open\nclose\n");
    flagList.Button3Click();
    const std::vector<std::string> sent = Received(npc, TO_NPC_SET_CLASS, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front(), EncodeStr1("gate") + "open,close");
    EXPECT_TRUE(flagList.isVisible());
    EXPECT_EQ(flagList.windowTitle(), "Script from Class gate");
}

TEST_F(FlagListTest, SendWithoutImageOrNpcIsAWarningAndTheWindowStays) {
    // The sessions run, so the empty results below come from the editor's refusal and not from a
    // missing connection.
    StartSessions();
    flagList.showText(EditorMode::WeaponScript, nullptr, nullptr, {}, "bow");
    // Blanks alone do not count as an image name.
    flagList.Edit1->setText("  ");
    TypeText("script");
    flagList.Button3Click();
    EXPECT_TRUE(flagList.isVisible());
    // Without an NPC there is no number to send to, so both NPC modes must refuse in the same way.
    flagList.showText(EditorMode::NpcScript, nullptr, nullptr, {}, "Bob");
    flagList.Button3Click();
    flagList.showText(EditorMode::NpcFlags, nullptr, nullptr, {}, "Bob");
    flagList.Button3Click();
    EXPECT_TRUE(flagList.isVisible());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_WEAPON).empty());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_SCRIPT).empty());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_FLAGS).empty());
    // Three refusals give three boxes in the order of the clicks: weapon, script, flags. It is an
    // assertion because the boxes are then read by index.
    ASSERT_EQ(services.boxes.size(), 3u);
    EXPECT_EQ(services.boxes[0].text, "The weapon has no image name; nothing was sent.");
    for (const RecordedBox& box : services.boxes)
        EXPECT_EQ(box.icon, BoxIcon::Warning);
    EXPECT_EQ(services.boxes[2].text, "The NPC is no longer on the NPC server; nothing was sent.");
}

// Numbers can be used again, so the editor must forget its NPC the moment that one leaves. Looking
// the number up only at Send would find the newcomer and overwrite its script.
TEST_F(FlagListTest, AScriptWhoseNpcLeftIsNotSentToANewcomerWithItsNumber) {
    StartSessions();
    for (const int id : {FROM_NPC_NPC_SCRIPT, FROM_NPC_NPC_FLAGS}) {
        SetNpc(kNpcId, "Bob");
        frame.HandleNpcMessage(id, EncodeNum3(kNpcId) + "old");
        frame.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId));
        SetNpc(kNpcId, "Newcomer");
        flagList.Button3Click();
        EXPECT_FALSE(flagList.npcId().has_value()) << id;
        EXPECT_TRUE(flagList.isVisible()) << id;
        // Frees the number again, so that the next round starts with a new Bob instead of renaming
        // the newcomer.
        frame.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId));
    }
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_SCRIPT).empty());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_FLAGS).empty());
    // Another NPC leaving keeps the shown one.
    SetNpc(kNpcId, "Bob");
    SetNpc(kNpcId + 1, "Other");
    frame.HandleNpcMessage(FROM_NPC_NPC_SCRIPT, EncodeNum3(kNpcId) + "kept");
    // Only the removal of the shown NPC's own number may clear the editor's target.
    frame.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId + 1));
    EXPECT_EQ(flagList.npcId(), kNpcId);
}

TEST_F(FlagListTest, AFlagTooLongForItsLengthIsRefusedNotCut) {
    StartSessions();
    flagList.showText(EditorMode::ServerFlags, nullptr, nullptr, {}, {});
    // The first flag would fit, but a single one of 224 characters stops the whole message, so the
    // server never gets a partial set of flags.
    TypeText("short\n" + QString(224, 'f'));
    flagList.Button3Click();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.front().title, "Warning");
    EXPECT_EQ(services.boxes.front().icon, BoxIcon::Warning);
    EXPECT_TRUE(flagList.isVisible());
    EXPECT_TRUE(ReceivedAfterPoll(game, TO_GAME_SET_SERVER_FLAGS).empty());
}

TEST_F(FlagListTest, CloseAndTheSessionsEndHideTheWindow) {
    StartSessions();
    const Lines lines{"a"};
    flagList.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    // Close drops the text without sending it, even while the session is up.
    flagList.Button1Click();
    EXPECT_FALSE(flagList.isVisible());
    EXPECT_TRUE(ReceivedAfterPoll(game, TO_GAME_SET_SERVER_OPTIONS).empty());
    flagList.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    frame.closeSession();
    EXPECT_FALSE(flagList.isVisible());
}

TEST_F(FlagListTest, AnNpcServerLogLineReachesTheLog) {
    StartSessions();
    // Travels over the connection instead of being handed to the frame, so it arrives only while
    // the event loop runs; qWaitFor runs it for up to five seconds.
    npc.Send({{74, "NPC-Server: hello"}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return LogViewOf(frame)->toPlainText().contains("NPC-Server: hello"); }, 5000));
}

TEST_F(FlagListTest, F3OpensTheFindDialogFirstThenFindsTheNextAndWraps) {
    // With one line break after each line, "apple" starts at 4, then at 10 + 4 = 14, then at 20 +
    // 6 = 26; these are the positions expected below.
    const Lines lines{"one apple", "two Apple", "three apple"};
    flagList.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    // Nothing has been searched for yet, so F3 opens the dialog; once there is a search text it
    // goes straight to the next match.
    PressF3();
    EXPECT_TRUE(flagList.FindDialog1->isVisible());
    flagList.FindDialog1->FindEdit->setText("apple");
    flagList.FindDialog1->FindButton->click();
    EXPECT_EQ(SelectionStart(), 4);
    EXPECT_EQ(SelectedText(), "apple");
    PressF3();
    EXPECT_EQ(SelectionStart(), 14);
    EXPECT_EQ(SelectedText(), "Apple");
    PressF3();
    EXPECT_EQ(SelectionStart(), 26);
    // After the last match at 26 the search starts again from the top.
    PressF3();
    EXPECT_EQ(SelectionStart(), 4);

    // With case only the match at 14 is left. The second F3 wraps right round to it again, which
    // counts as found and raises no message.
    flagList.FindDialog1->MatchCaseBox->setChecked(true);
    flagList.FindDialog1->FindEdit->setText("Apple");
    PressF3();
    EXPECT_EQ(SelectionStart(), 14);
    PressF3();
    EXPECT_EQ(SelectionStart(), 14);
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(FlagListTest, FindWholeWordsOnlyAndNotFoundKeepsTheSelection) {
    // "apple" also lies inside "pineapple" at 4; as a whole word it occurs only at 10, after nine
    // letters and a blank.
    const Lines lines{"pineapple apple"};
    flagList.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    flagList.FindDialog1->WholeWordBox->setChecked(true);
    flagList.FindDialog1->FindEdit->setText("apple");
    flagList.FindDialog1Find();
    EXPECT_EQ(SelectionStart(), 10);

    // Selects "pine" so that the failed search has something to lose; it must still be selected
    // after the message.
    Select(0, 4);
    flagList.FindDialog1->FindEdit->setText("pear");
    flagList.FindDialog1Find();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.front().title, "Information");
    EXPECT_EQ(services.boxes.front().text, "Search string pear not found");
    EXPECT_EQ(services.boxes.front().icon, BoxIcon::Information);
    EXPECT_EQ(SelectedText(), "pine");
}

TEST_F(FlagListTest, ClosingTheFindDialogGivesTheEditorTheFocus) {
    const Lines lines{"a"};
    flagList.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    flagList.activateWindow();
    flagList.Button2Click();
    ASSERT_TRUE(flagList.FindDialog1->isVisible());
    flagList.FindDialog1->CancelButton->click();
    EXPECT_FALSE(flagList.FindDialog1->isVisible());
    // Asks for the focus within this window, which can be checked even when the window system has
    // not made it the active one.
    EXPECT_EQ(flagList.focusWidget(), flagList.Editor);
}

class FlagListSaves : public FlagListTest {
protected:
    // NpcAttributes is one of the two read-only modes whose button saves instead of sending. The
    // braces are there because RTF gives them a meaning of its own and they have to be escaped.
    void ShowDump() {
        const Lines lines{"name: {Bob}", "x: 3"};
        flagList.showText(EditorMode::NpcAttributes, &lines, nullptr, {}, {});
    }
    // A file that cannot be opened gives the same empty result as an empty one, so the tests
    // compare with expected content.
    QByteArray Written(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString PathIn(const char* name) const { return home.path() + '/' + name; }
};

TEST_F(FlagListSaves, ByTheExtensionInLowerCase) {
    struct Case {
        const char* name;
        bool rich;
    };
    // Case is ignored when the extension is compared, and one that is not known, such as .log, is
    // written as plain text.
    const Case cases[] = {{"dump.TXT", false}, {"dump.RTF", true}, {"dump.rtf", true}, {"dump.log", false}};
    for (const Case& c : cases) {
        ShowDump();
        // The answer must be queued before the click, since the file dialog is asked for during
        // it.
        services.saveFileAnswers.push_back(PathIn(c.name));
        flagList.Button3Click();
        EXPECT_FALSE(flagList.isVisible()) << c.name;
        const QByteArray written = Written(PathIn(c.name));
        if (c.rich) {
            // A rich file starts with the RTF header, escapes the braces and closes the line with
            // \par.
            EXPECT_TRUE(written.startsWith("{\\rtf1")) << c.name;
            EXPECT_TRUE(written.contains("name: \\{Bob\\}\\par")) << c.name;
        } else {
            EXPECT_EQ(written, "name: {Bob}\nx: 3\n") << c.name;
        }
    }
}

TEST_F(FlagListSaves, ANameWithoutExtensionGetsTheChosenType) {
    ShowDump();
    services.saveFileAnswers.push_back(PathIn("plain"));
    // The chosen filter supplies the missing extension, so "plain" is written as "plain.txt".
    services.saveFileFilterAnswer = "Text file (*.txt)";
    flagList.Button3Click();
    EXPECT_EQ(Written(PathIn("plain.txt")), "name: {Bob}\nx: 3\n");
}

TEST_F(FlagListSaves, ACancelledDialogWritesNothingAndHides) {
    ShowDump();
    // An empty path is how a cancelled dialog answers. It is no error: there is no message box,
    // and the window hides just as after a save.
    services.saveFileAnswers.push_back(QString());
    flagList.Button3Click();
    EXPECT_FALSE(flagList.isVisible());
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(FlagListSaves, AFileThatCannotBeWrittenIsReportedAndTheWindowStays) {
    ShowDump();
    // The folder "missing" is never created, so the file cannot be opened. Unlike a cancel, this
    // keeps the window open and the dump can be saved elsewhere.
    const QString path = PathIn("missing/dump.txt");
    services.saveFileAnswers.push_back(path);
    flagList.Button3Click();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.front().title, "Error");
    EXPECT_TRUE(services.boxes.front().text.startsWith("Cannot create file"));
    EXPECT_TRUE(flagList.isVisible());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
