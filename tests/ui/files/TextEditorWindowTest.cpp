/*
 * Drives a text editor window from both ends: messages handed to a session open it with a text,
 * and its buttons, keys and dialogs are then worked as a user would work them. The fixture puts
 * the editor and its neighbour windows on one session and one set of services, and joins them
 * through the context and signals. Tests that look at sent messages call StartSessions first and
 * then read what arrived at the game or the NPC end. Message boxes are recorded in services, while
 * answers to dialogs must be queued there before the step that asks. Tables of cases cover
 * sending, closing, round trips, finding and replacing.
 */
#include "ui/files/TextEditorWindow.h"

#include "core/ScriptKeywords.h"
#include "core/WireText.h"
#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/MainWindowParts.h"
#include "support/NpcListTestSupport.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/classes/ClassesWindow.h"
#include "ui/classes/WeaponsWindow.h"
#include "ui/files/FindDialog.h"
#include "ui/files/GoToLineDialog.h"
#include "ui/npcs/NpcListWindow.h"
#include "support/RowPrinting.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

namespace {

using RowPrinting::PrintTo;

using Lines = std::vector<std::string>;

// Travels through EncodeNum3, so this number and kNpcId + 1, which some tests use for a second
// NPC, must both fit that encoding.
constexpr int kNpcId = 70000;

// Base of every test here. Session handlers reach the windows through the context pointers, so a
// test can feed a message to the session and look at the window directly.
class TextEditorWindowTest : public NpcSessionTest {
protected:
    // The windows are members of this class and exist before the body runs, so their addresses can
    // be stored in the context here.
    TextEditorWindowTest() {
        context.textEditorWindow = &editor;
        context.npcListWindow = &npcList;
        context.classesWindow = &classesList;
        context.weaponsWindow = &weaponsList;
        context.addClassDialog = &addClass;
        // As the program start wires them.
        QObject::connect(&npcList, &NpcListWindow::npcRemoved, &editor, &TextEditorWindow::forgetNpc);
        // Clearing the whole list has its own signal. Without this connection the editor would
        // keep the number of an NPC whose row went in such a clear.
        QObject::connect(&npcList, &NpcListWindow::npcRowsCleared, &editor, &TextEditorWindow::forgetAllNpcs);
        // A class or weapon that is only being added has no text yet, so the editor opens with
        // null lines and no NPC, only the name. Passing the editor as context object ends the
        // connection when the editor is destroyed.
        QObject::connect(&addClass, &AddClassDialog::newScriptRequested, &editor,
                         [this](EditorMode mode, const std::string& name) {
                             editor.showText(mode, nullptr, nullptr, {}, name);
                         });
    }

    QString EditorText() const { return editor.text(); }
    // Replaces the whole text through the widget instead of showText, so the editor counts it as
    // an unsent edit. The closing tests depend on that.
    void TypeText(const QString& text) { editor.textEdit()->setText(text); }

    // Offsets count characters of the text, with each line break as one, and not the bytes the
    // widget stores. In "éé apple" the word starts at 3.
    void Select(int from, int to) { editor.select(from, to); }
    qsizetype SelectionStart() const { return editor.selectionStart(); }
    QString SelectedText() const { return editor.textEdit()->selectedText(); }

    // The key goes to the text widget, so the test covers the editor's own shortcut and not just
    // the method behind it.
    void PressF3() { QTest::keyClick(editor.textEdit(), Qt::Key_F3); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(editor.textEdit(), key, modifiers);
    }

    // Declared ahead of the other windows, so it is built before them and destroyed after them;
    // their signals lead to it.
    TextEditorWindow editor{session, session, services, session.npcs()};
    NpcListWindow npcList{session, session.npcs(), services};
    ClassesWindow classesList{session, services};
    WeaponsWindow weaponsList{session, services};
    AddClassDialog addClass{services};
};

// Looks at the editor before any showText. The caption here is only the starting one; showText
// replaces it, even for the server flags.
TEST_F(TextEditorWindowTest, StartsHiddenWithItsCaptionAndSize) {
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), "Serverflag List");
    EXPECT_EQ(editor.size(), QSize(488, 384));
    EXPECT_EQ(editor.closeButton()->text(), "&Close");
    EXPECT_EQ(editor.findButton()->text(), "&Find");
    EXPECT_EQ(editor.imageLabel()->text(), "Weapon image:");
    EXPECT_EQ(editor.textEdit()->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_EQ(editor.textEdit()->wrapMode(), QsciScintilla::WrapNone);
    EXPECT_EQ(editor.textEdit()->marginType(0), QsciScintilla::NumberMargin);
    // A margin of the number type still shows nothing at width zero, so the width is checked as
    // well.
    EXPECT_GT(editor.textEdit()->marginWidth(0), 0);
}

// Runs one window through all the modes in turn, so a setting left over from the mode before, such
// as read-only or the image panel, would show up in the next row.
TEST_F(TextEditorWindowTest, ShowTextSetsUpEachMode) {
    // Named differently from the "door" passed to showText, which shows that the caption takes the
    // passed name and not the NPC's.
    ServerNpc bob{"Bob", "", kNpcId, ""};
    struct Case {
        EditorMode mode;
        const ServerNpc* npc;
        const char* caption;
        const char* button;
        bool readOnly;
        bool imagePanel;
    };
    // The two attribute dumps are the read-only modes, and their button saves instead of sending.
    // Every call passes an image name, yet only the weapon script shows the panel for it.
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
        // Hidden first, so that the visibility check below proves showText opened the window
        // itself.
        editor.hide();
        editor.showText(c.mode, &lines, c.npc, "bow.png", "door");
        EXPECT_TRUE(editor.isVisible()) << mode;
        EXPECT_EQ(editor.mode(), c.mode) << mode;
        EXPECT_EQ(editor.windowTitle(), c.caption) << mode;
        EXPECT_EQ(editor.sendButton()->text(), c.button) << mode;
        EXPECT_EQ(editor.textEdit()->isReadOnly(), c.readOnly) << mode;
        EXPECT_EQ(editor.imagePanel()->isVisible(), c.imagePanel) << mode;
        EXPECT_EQ(editor.npcId().has_value(), c.npc != nullptr) << mode;
        // Each line gets a line break after it, the last one too, and an empty line stays: three
        // lines give three breaks.
        EXPECT_EQ(EditorText(), "first\n\nthird\n") << mode;
        if (c.imagePanel) {
            EXPECT_EQ(editor.imageEdit()->text(), "bow.png");
        }
    }
    // Null lines give a wholly empty text, not one empty line with its break.
    editor.showText(EditorMode::ClassScript, nullptr, nullptr, {}, "empty");
    EXPECT_EQ(EditorText(), "");
}

TEST_F(TextEditorWindowTest, ServerTextsOpenTheEditorSortedAndWhole) {
    // The payload is a count and then that many strings, each with its length in front. The flags
    // are sorted without regard to case: "flag", "Flag", "a=1" become a=1, flag, Flag. Plain byte
    // order would put Flag first.
    session.HandleGameMessage(FROM_GAME_SERVER_FLAGS,
                              EncodeNum2(3) + EncodeStr1("flag") + EncodeStr1("Flag") + EncodeStr1("a=1"));
    EXPECT_EQ(editor.mode(), EditorMode::ServerFlags);
    EXPECT_EQ(EditorText(), "a=1\nflag\nFlag\n");
    // Options arrive as comma text, where an item with a space is quoted. They keep their order:
    // name stays ahead of maxplayers, which sorting would swap.
    session.HandleGameMessage(FROM_GAME_SERVER_OPTIONS, "\"name=Quarv Sandbox\",maxplayers=10");
    EXPECT_EQ(editor.mode(), EditorMode::ServerOptions);
    EXPECT_EQ(EditorText(), "name=Quarv Sandbox\nmaxplayers=10\n");
    session.HandleGameMessage(FROM_GAME_FOLDER_CONFIG, "\"file levels/*.quarv\"");
    EXPECT_EQ(editor.mode(), EditorMode::FolderConfiguration);
    EXPECT_EQ(EditorText(), "file levels/*.quarv\n");
}

// Follows an NPC from its arrival to its removal and checks the session's list and the window's
// rows side by side, since both must change with each message.
TEST_F(TextEditorWindowTest, NpcMessagesReachTheirWindows) {
    SetNpc(kNpcId, "Bob", "OBJECT", "start.quarv");
    ASSERT_EQ(session.npcs().size(), 1u);
    EXPECT_EQ(npcList.model().rowCount(), 1);
    EXPECT_EQ(npcList.model().RowAt(0).texts.at(0), "Bob");
    // A second one for the same number only changes what it carries.
    SetNpc(kNpcId, "Bobby");
    // The repeated number must update the entry in place. A second entry would make lookups by
    // number ambiguous and show the NPC twice.
    ASSERT_EQ(session.npcs().size(), 1u);
    EXPECT_EQ(npcList.model().rowCount(), 1);
    EXPECT_EQ(session.npcs().front()->NpcName, "Bobby");
    // The second message carried no level, so the one from the first message has to survive.
    EXPECT_EQ(session.npcs().front()->NpcLevel, "start.quarv");
    EXPECT_EQ(npcList.model().RowAt(0).texts.at(0), "Bobby");

    // The number says which NPC is meant, and the caption takes the name from the session's entry,
    // here the newer "Bobby". The comma text "say,hi" becomes two lines.
    session.HandleNpcMessage(FROM_NPC_NPC_SCRIPT, EncodeNum3(kNpcId) + "say,hi");
    EXPECT_EQ(editor.windowTitle(), "Script from NPC Bobby");
    EXPECT_EQ(editor.npcId(), kNpcId);
    EXPECT_EQ(EditorText(), "say\nhi\n");
    session.HandleNpcMessage(FROM_NPC_NPC_FLAGS, EncodeNum3(kNpcId) + "f=1");
    EXPECT_EQ(editor.windowTitle(), "Flags from NPC Bobby");

    // A class is known by name, not number: the name comes with its length in front, and the rest
    // of the message is the script.
    session.HandleNpcMessage(FROM_NPC_CLASS, EncodeStr1("door") + "open");
    EXPECT_EQ(editor.windowTitle(), "Script from Class door");
    session.HandleNpcMessage(FROM_NPC_NPC_ATTRIBUTES, "\"name: Bob\"");
    EXPECT_EQ(editor.mode(), EditorMode::NpcAttributes);
    session.HandleNpcMessage(FROM_NPC_LEVEL_ATTRIBUTES, "a");
    EXPECT_EQ(editor.mode(), EditorMode::LevelAttributes);
    // The level list is sorted for display, unlike the server options, so b, A, c shows as A, b,
    // c.
    session.HandleNpcMessage(FROM_NPC_LEVEL_LIST, "b,A,c");
    EXPECT_EQ(editor.mode(), EditorMode::NpcLevelList);
    EXPECT_EQ(EditorText(), "A\nb\nc\n");

    // Sent twice on purpose: a class name already listed must not get a second row.
    session.HandleNpcMessage(FROM_NPC_ADD_CLASS, "door");
    session.HandleNpcMessage(FROM_NPC_ADD_CLASS, "door");
    EXPECT_EQ(classesList.model().rowCount(), 1);
    session.HandleNpcMessage(FROM_NPC_WEAPON_LIST, EncodeStr1("sword") + EncodeStr1("Bow"));
    EXPECT_TRUE(weaponsList.isVisible());
    EXPECT_EQ(weaponsList.model().rowCount(), 2);
    weaponsList.hide();
    // An empty list is still an answer. It clears the old rows and opens the window, which was
    // hidden just before to prove that.
    session.HandleNpcMessage(FROM_NPC_WEAPON_LIST, "");
    EXPECT_TRUE(weaponsList.isVisible());
    EXPECT_EQ(weaponsList.model().rowCount(), 0);

    session.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId));
    EXPECT_TRUE(session.npcs().empty());
    EXPECT_EQ(npcList.model().rowCount(), 0);
}

// The number one above Bob's belongs to nobody. A removal for it must not touch Bob, and a script
// or flags for it must not open an editor that has no NPC.
TEST_F(TextEditorWindowTest, MessagesForUnknownNpcsChangeNothing) {
    SetNpc(kNpcId, "Bob");
    session.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId + 1));
    session.HandleNpcMessage(FROM_NPC_NPC_SCRIPT, EncodeNum3(kNpcId + 1) + "x");
    session.HandleNpcMessage(FROM_NPC_NPC_FLAGS, EncodeNum3(kNpcId + 1) + "x");
    EXPECT_EQ(session.npcs().size(), 1u);
    EXPECT_EQ(npcList.model().rowCount(), 1);
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(TextEditorWindowTest, WeaponsOpenWithTheirImageUnlessCutShort) {
    // The message announces 9 bytes of script but only the 3 of "abc" follow. It is dropped whole,
    // so that a partial script is not shown and later sent back as the full one.
    session.HandleNpcMessage(FROM_NPC_WEAPON,
                             EncodeStr1("bow") + " " + EncodeStr1("bow.png") + " " + EncodeNum2(9) + "abc");
    EXPECT_FALSE(editor.isVisible());
    // An announced length of 0 with nothing after it is complete, so a weapon without a script
    // still opens, with its image and an empty text.
    session.HandleNpcMessage(FROM_NPC_WEAPON,
                             EncodeStr1("bow") + " " + EncodeStr1("bow.png") + " " + EncodeNum2(0));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), "Script from Weapon bow");
    EXPECT_EQ(editor.imageEdit()->text(), "bow.png");
    EXPECT_TRUE(editor.imagePanel()->isVisible());
    EXPECT_EQ(EditorText(), "");
}

// There is one editor window for all texts, so an arriving text takes it over, and the unsent
// typing in it does not hold that back.
TEST_F(TextEditorWindowTest, ASecondTextReplacesTheEditedOne) {
    const Lines script{"x"};
    editor.showText(EditorMode::ClassScript, &script, nullptr, {}, "door");
    TypeText("half done");
    session.HandleGameMessage(FROM_GAME_SERVER_OPTIONS, "a");
    EXPECT_EQ(editor.mode(), EditorMode::ServerOptions);
    EXPECT_EQ(editor.windowTitle(), "Server options");
    EXPECT_EQ(EditorText(), "a\n");
    EXPECT_FALSE(editor.imagePanel()->isVisible());
}

// One row of the send table: what is typed in which mode, and the exact message that has to
// arrive.
struct SendCase {
    const char* name;
    EditorMode mode;
    const char* typed;
    // Picks the end that must receive the message: the NPC server if true, the game server if
    // false.
    bool toNpc;
    int id;
    // Holds the expected bytes after the message id, built with the same encoders as the messages
    // that arrive.
    std::string payload;
    // True for the scripts and the NPC flags, which stay open for further editing; the server's
    // lists and settings close once sent.
    bool staysOpen;
};

class TextEditorSends : public TextEditorWindowTest, public testing::WithParamInterface<SendCase> {};

// Passes the same NPC, image and name in every mode, so the expected payload also shows which of
// them the mode uses.
TEST_P(TextEditorSends, TheMessageOfItsMode) {
    StartSessions();
    // The NPC must be in the session before showText, since FindNpcById looks it up there and Send
    // checks for it again.
    SetNpc(kNpcId, "Bob");
    const SendCase& c = GetParam();
    editor.showText(c.mode, nullptr, session.FindNpcById(kNpcId), "bow.png", "door");
    TypeText(QString::fromLatin1(c.typed));
    editor.onSendClicked();
    const std::vector<std::string> sent = Received(c.toNpc ? npc : game, c.id, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Both sides are escaped, so that a mismatch in unprintable bytes can be read in the failure
    // output.
    EXPECT_EQ(EscapeBytes(sent.front()), EscapeBytes(c.payload));
    EXPECT_EQ(editor.isVisible(), c.staysOpen);
}

// Flags keep the typed order, and the last line break adds no third entry; an empty text still
// sends a count of zero, the two spaces. A blank first line of the options survives as an empty
// item, hence the leading comma. An item with a space is quoted. Weapon lines lose trailing spaces
// and each end in the byte A7 instead of being joined by commas. That literal is written in two
// pieces because a "b" straight after \xA7 would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Table, TextEditorSends,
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

// Covers the path from the dialog's signal through the fixture's connection into the editor, and
// then out to the server.
TEST_F(TextEditorWindowTest, AfterTheAddClassDialogSendNamesTheTypedClass) {
    StartSessions();
    addClass.showAddDialog(AddClassDialog::ClassKind);
    // The spaces around the name must be trimmed before it reaches the caption and the message, or
    // the server would get a class called " gate ".
    Child<QLineEdit>(addClass, "nameEdit").setText(" gate ");
    Child<QPushButton>(addClass, "addButton").click();
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), "Script from Class gate");
    TypeText("open\nclose\n");
    editor.onSendClicked();
    const std::vector<std::string> sent = Received(npc, TO_NPC_SET_CLASS, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front(), EncodeStr1("gate") + "open,close");
    EXPECT_TRUE(editor.isVisible());
    // The missing star shows that sending also cleared the mark for unsent edits.
    EXPECT_EQ(editor.windowTitle(), "Script from Class gate");
}

// Three sends that lack something the message needs. Each must give one warning, send nothing and
// leave the window open, so that the typed text is not lost.
TEST_F(TextEditorWindowTest, SendWithoutImageOrNpcIsAWarningAndTheWindowStays) {
    StartSessions();
    editor.showText(EditorMode::WeaponScript, nullptr, nullptr, {}, "bow");
    // An image name made only of spaces counts as missing.
    editor.imageEdit()->setText("  ");
    TypeText("script");
    editor.onSendClicked();
    EXPECT_TRUE(editor.isVisible());
    editor.showText(EditorMode::NpcScript, nullptr, nullptr, {}, "Bob");
    editor.onSendClicked();
    editor.showText(EditorMode::NpcFlags, nullptr, nullptr, {}, "Bob");
    editor.onSendClicked();
    EXPECT_TRUE(editor.isVisible());
    // The sessions are running, so an empty result here means the editor held the message back and
    // not that there was no connection.
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_WEAPON).empty());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_SCRIPT).empty());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_FLAGS).empty());
    // Exactly one box per refused send. It also shows that calling showText over the unsent
    // "script" asked no question.
    ASSERT_EQ(services.boxes.size(), 3u);
    EXPECT_EQ(services.boxes[0].text, "The weapon has no image name; nothing was sent.");
    for (const RecordedBox& box : services.boxes)
        EXPECT_EQ(box.icon, BoxIcon::Warning);
    EXPECT_EQ(services.boxes[2].text, "The NPC is no longer on the NPC server; nothing was sent.");
}

// A number can be given to another NPC after its owner leaves. The editor must forget the number
// at the removal, because at Send time a lookup would find the newcomer and overwrite its script.
TEST_F(TextEditorWindowTest, AScriptWhoseNpcLeftIsNotSentToANewcomerWithItsNumber) {
    StartSessions();
    for (const int id : {FROM_NPC_NPC_SCRIPT, FROM_NPC_NPC_FLAGS}) {
        SetNpc(kNpcId, "Bob");
        session.HandleNpcMessage(id, EncodeNum3(kNpcId) + "old");
        session.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId));
        SetNpc(kNpcId, "Newcomer");
        // The number exists in the session again at this point, so only the npcRemoved signal
        // handled earlier can stop this send.
        editor.onSendClicked();
        EXPECT_FALSE(editor.npcId().has_value()) << id;
        EXPECT_TRUE(editor.isVisible()) << id;
        // Removes the newcomer, so that the next round's SetNpc adds Bob as a new NPC instead of
        // renaming this one.
        session.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId));
    }
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_SCRIPT).empty());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_FLAGS).empty());
    // Another NPC leaving keeps the shown one.
    SetNpc(kNpcId, "Bob");
    SetNpc(kNpcId + 1, "Other");
    session.HandleNpcMessage(FROM_NPC_NPC_SCRIPT, EncodeNum3(kNpcId) + "kept");
    // forgetNpc has to compare numbers: clearing the editor's NPC at any removal would block
    // sending Bob's script.
    session.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId + 1));
    EXPECT_EQ(editor.npcId(), kNpcId);
}

// Without the NPC list's word that the NPC left, Send itself asks the session's NPCs.
TEST_F(TextEditorWindowTest, SendChecksThatItsNpcIsStillInTheSession) {
    StartSessions();
    // A second editor on the same session, without the fixture's signal connections, so nothing
    // tells it about removals.
    TextEditorWindow unwired{session, session, services, session.npcs()};
    SetNpc(kNpcId, "Bob");
    unwired.showText(EditorMode::NpcScript, nullptr, session.FindNpcById(kNpcId), {}, "Bob");
    session.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId));
    // Makes sure the editor still holds the old number. Otherwise the check inside Send would not
    // be what this test exercises.
    ASSERT_EQ(unwired.npcId(), kNpcId);
    unwired.textEdit()->setText("script");
    unwired.onSendClicked();
    // Send drops the number when the lookup fails, so pressing it again later cannot hit a
    // newcomer either.
    EXPECT_FALSE(unwired.npcId().has_value());
    EXPECT_TRUE(unwired.isVisible());
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.front().text, "The NPC is no longer on the NPC server; nothing was sent.");
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_SCRIPT).empty());
}

// A flag goes out with its length in front, and 224 characters are more than that length can
// state. Cutting it would store a different flag, so the whole message is refused, the valid
// "short" included.
TEST_F(TextEditorWindowTest, AFlagTooLongForItsLengthIsRefusedNotCut) {
    StartSessions();
    editor.showText(EditorMode::ServerFlags, nullptr, nullptr, {}, {});
    TypeText("short\n" + QString(224, 'f'));
    editor.onSendClicked();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.front().title, "Warning");
    EXPECT_EQ(services.boxes.front().icon, BoxIcon::Warning);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(ReceivedAfterPoll(game, TO_GAME_SET_SERVER_FLAGS).empty());
}

// Three ways to hide a window without edits: the Close button, Escape and the end of the session.
// None of them may send the text.
TEST_F(TextEditorWindowTest, CloseAndTheSessionsEndHideTheWindow) {
    StartSessions();
    const Lines lines{"a"};
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    editor.onCloseClicked();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(ReceivedAfterPoll(game, TO_GAME_SET_SERVER_OPTIONS).empty());
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    // Showing a window does not by itself make it the active one, so this asks for that before the
    // key press.
    editor.activateWindow();
    Press(Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(ReceivedAfterPoll(game, TO_GAME_SET_SERVER_OPTIONS).empty());
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    EXPECT_EQ(EditorText(), "a\n");
    // An editor left open after the session's end would offer to send a text that has nowhere to
    // go.
    session.close();
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(TextEditorWindowTest, AnNpcServerLogLineReachesTheLog) {
    StartSessions();
    npc.Send({{74, "NPC-Server: hello"}});
    // The line comes over the connection and through the event loop, so the test waits for it, up
    // to five seconds, instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return LogViewOf(frame)->toPlainText().contains("NPC-Server: hello"); }, 5000));
}

// With nothing to search for, F3 opens the dialog; after that it repeats the search. The hits lie
// at 4, 14 and 26, since the lines start at 0, 10 and 20 with their breaks counted.
TEST_F(TextEditorWindowTest, F3OpensTheFindDialogFirstThenFindsTheNextAndWraps) {
    const Lines lines{"one apple", "two Apple", "three apple"};
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    PressF3();
    EXPECT_TRUE(editor.findDialog()->isVisible());
    editor.findDialog()->findEdit()->setText("apple");
    editor.findDialog()->findNextButton()->click();
    EXPECT_EQ(SelectionStart(), 4);
    EXPECT_EQ(SelectedText(), "apple");
    PressF3();
    EXPECT_EQ(SelectionStart(), 14);
    EXPECT_EQ(SelectedText(), "Apple");
    PressF3();
    EXPECT_EQ(SelectionStart(), 26);
    // Past the last hit the search goes on from the top without a message.
    PressF3();
    EXPECT_EQ(SelectionStart(), 4);

    editor.findDialog()->matchCaseBox()->setChecked(true);
    editor.findDialog()->findEdit()->setText("Apple");
    PressF3();
    EXPECT_EQ(SelectionStart(), 14);
    // With case matched there is a single hit, so going all the way round must find the selected
    // one again and not report a failure.
    PressF3();
    EXPECT_EQ(SelectionStart(), 14);
    EXPECT_TRUE(services.boxes.empty());
}

// The "apple" inside "pineapple" starts at 4 but is no whole word, so the hit is the one at 10.
TEST_F(TextEditorWindowTest, FindWholeWordsOnlyAndNotFoundKeepsTheSelection) {
    const Lines lines{"pineapple apple"};
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    editor.findDialog()->wholeWordBox()->setChecked(true);
    editor.findDialog()->findEdit()->setText("apple");
    editor.findNext();
    EXPECT_EQ(SelectionStart(), 10);

    // A selection that is no hit, so a search that moved or cleared it on failure would be
    // noticed.
    Select(0, 4);
    editor.findDialog()->findEdit()->setText("pear");
    editor.findNext();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.front().title, "Information");
    EXPECT_EQ(services.boxes.front().text, "Search string pear not found");
    EXPECT_EQ(services.boxes.front().icon, BoxIcon::Information);
    EXPECT_EQ(SelectedText(), "pine");
}

// After a failed search the last hit is still selected in the editor. If the focus went there, the
// next typed word would overwrite that piece of the script.
TEST_F(TextEditorWindowTest, AFailedSearchGivesTheFocusToTheFindDialogNotToTheHit) {
    const Lines lines{"Hello world"};
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    // Focus is only handed out within the active window, so the checks below mean nothing until
    // this window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.onFindClicked();
    editor.findDialog()->findEdit()->setText("Hello");
    editor.findNext();
    ASSERT_EQ(SelectedText(), "Hello");
    // F3 in the editor with the dialog closed, as well as Find Next in the dialog.
    editor.findDialog()->hide();
    editor.findDialog()->findEdit()->setText("zzz");
    editor.findNext();
    ASSERT_EQ(services.boxes.size(), 1u);
    // The focus may move only after the box is done and the dialog is up again, so the test waits
    // for it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == editor.findDialog()->findEdit(); }, 5000));
    // The keys go to whichever widget has the focus, as a user's would, not to a widget chosen by
    // the test.
    QTest::keyClicks(QApplication::focusWidget(), "Bye");
    EXPECT_TRUE(editor.text().startsWith("Hello world")) << "the typed word went into the script";
    // "Bye" replaced "zzz" instead of joining it, so the old search text was selected when the
    // dialog took the focus.
    EXPECT_EQ(editor.findDialog()->findText(), "Bye");
}

TEST_F(TextEditorWindowTest, ClosingTheFindDialogGivesTheEditorTheFocus) {
    const Lines lines{"a"};
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    editor.activateWindow();
    editor.onFindClicked();
    ASSERT_TRUE(editor.findDialog()->isVisible());
    editor.findDialog()->cancelButton()->click();
    EXPECT_FALSE(editor.findDialog()->isVisible());
    // Asks for the window's own focus widget, which is known even if the window is not active. The
    // cast gives both sides of the comparison the same pointer type.
    EXPECT_EQ(editor.focusWidget(), static_cast<QWidget*>(editor.textEdit()));
}

// Qt reports the main Return key and the keypad's Enter as different keys, so both are pressed.
// Escape must stop at the dialog and not close the editor behind it as well.
TEST_F(TextEditorWindowTest, EnterInTheFindDialogFindsAndEscapeClosesIt) {
    const Lines lines{"one apple", "two apple"};
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    editor.onFindClicked();
    FindDialog& find = *editor.findDialog();
    find.findEdit()->setText("apple");
    QTest::keyClick(find.findEdit(), Qt::Key_Return);
    EXPECT_EQ(SelectionStart(), 4);
    QTest::keyClick(find.findEdit(), Qt::Key_Enter);
    EXPECT_EQ(SelectionStart(), 14);
    EXPECT_TRUE(find.isVisible());
    QTest::keyClick(find.findEdit(), Qt::Key_Escape);
    EXPECT_FALSE(find.isVisible());
    EXPECT_TRUE(editor.isVisible());
}

// Covers the read-only dumps, where the send button writes a file and needs no connection. The
// file dialog is answered from services.saveFileAnswers, which must be filled before the click.
class TextEditorSaves : public TextEditorWindowTest {
protected:
    // The braces have a meaning of their own in RTF, so this text shows whether the rich format
    // escapes them.
    void ShowDump() {
        const Lines lines{"name: {Bob}", "x: 3"};
        editor.showText(EditorMode::NpcAttributes, &lines, nullptr, {}, {});
    }
    // Gives an empty array when the file cannot be opened, so a file that was not written fails
    // the comparison with the expected text.
    QByteArray Written(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString PathIn(const char* name) const { return home.path() + '/' + name; }
};

// The extension chooses the format whatever its case: .RTF and .rtf give rich text, and anything
// else, such as .log, gives plain text.
TEST_F(TextEditorSaves, ByTheExtensionInLowerCase) {
    struct Case {
        const char* name;
        bool rich;
    };
    const Case cases[] = {{"dump.TXT", false}, {"dump.RTF", true}, {"dump.rtf", true}, {"dump.log", false}};
    for (const Case& c : cases) {
        // A save that worked hides the window, so each round has to show the dump anew.
        ShowDump();
        services.saveFileAnswers.push_back(PathIn(c.name));
        editor.onSendClicked();
        EXPECT_FALSE(editor.isVisible()) << c.name;
        const QByteArray written = Written(PathIn(c.name));
        if (c.rich) {
            EXPECT_TRUE(written.startsWith("{\\rtf1")) << c.name;
            // Braces are escaped with a backslash, and the line break turns into \par; left bare,
            // they would be read as RTF groups and vanish from the text.
            EXPECT_TRUE(written.contains("name: \\{Bob\\}\\par")) << c.name;
        } else {
            EXPECT_EQ(written, "name: {Bob}\nx: 3\n") << c.name;
        }
    }
}

// The name has no extension to go by, so the chosen filter supplies one: "plain" is written as
// plain.txt.
TEST_F(TextEditorSaves, ANameWithoutExtensionGetsTheChosenType) {
    ShowDump();
    services.saveFileAnswers.push_back(PathIn("plain"));
    services.saveFileFilterAnswer = "Text file (*.txt)";
    editor.onSendClicked();
    EXPECT_EQ(Written(PathIn("plain.txt")), "name: {Bob}\nx: 3\n");
}

TEST_F(TextEditorSaves, ACancelledDialogWritesNothingAndHides) {
    ShowDump();
    // An empty name is how the file dialog reports that it was cancelled. That is no error, so no
    // box appears, yet the window still closes.
    services.saveFileAnswers.push_back(QString());
    editor.onSendClicked();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(TextEditorSaves, AFileThatCannotBeWrittenIsReportedAndTheWindowStays) {
    ShowDump();
    // The folder "missing" is not there, so the file cannot be created. The window must stay open,
    // as it holds the only copy of the dump.
    const QString path = PathIn("missing/dump.txt");
    services.saveFileAnswers.push_back(path);
    editor.onSendClicked();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.front().title, "Error");
    EXPECT_TRUE(services.boxes.front().text.startsWith("Cannot create file"));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(QFile::exists(path));
}

// Every kind of text comes back from the editor byte for byte: tabs, CR LF, NUL and
// every byte from 0x80 up, whichever colouring the mode uses.
struct RoundTripRow {
    const char* name;
    EditorMode mode;
};

class TextEditorRoundTrip : public TextEditorWindowTest, public testing::WithParamInterface<RoundTripRow> {};

// Sends the lines through showText and TextToWire and compares with the joined lines. A text
// opened and sent back untouched must not differ by a byte.
TEST_P(TextEditorRoundTrip, EveryByteComesBackUnchanged) {
    std::string high;
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        high += static_cast<char>(byte);
    // The length of 7 is given because a string built from the bare literal would end at the NUL.
    // The carriage returns and the spaces at line ends are there since an editor could easily
    // normalize them away.
    const Lines lines{"\tif (playerenters) {\r", "  message H\xE9llo;\r", high, std::string("nul\0end", 7), "}  "};
    editor.showText(GetParam().mode, &lines, nullptr, "bow.png", "door");
    const WireTextResult back = TextToWire(editor.text());
    EXPECT_TRUE(back.ok());
    // The leading :: picks the free function, which the fixture's method of the same name would
    // otherwise hide.
    EXPECT_EQ(EscapeBytes(back.bytes), EscapeBytes(::EditorText(lines)));
    // Loading a text must not count as an edit, or merely opening and closing it would raise a
    // question.
    EXPECT_FALSE(editor.hasUnsentEdits());
}

// Lists the same ten modes as the showText table above, so a new mode needs a row in both. The
// row's name becomes part of the test's name and so has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, TextEditorRoundTrip,
    testing::Values(RoundTripRow{"ServerFlags", EditorMode::ServerFlags},
                    RoundTripRow{"ServerOptions", EditorMode::ServerOptions},
                    RoundTripRow{"FolderConfiguration", EditorMode::FolderConfiguration},
                    RoundTripRow{"ClassScript", EditorMode::ClassScript},
                    RoundTripRow{"WeaponScript", EditorMode::WeaponScript},
                    RoundTripRow{"NpcAttributes", EditorMode::NpcAttributes},
                    RoundTripRow{"NpcScript", EditorMode::NpcScript}, RoundTripRow{"NpcFlags", EditorMode::NpcFlags},
                    RoundTripRow{"LevelAttributes", EditorMode::LevelAttributes},
                    RoundTripRow{"NpcLevelList", EditorMode::NpcLevelList}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextEditorWindowTest, ScriptsAreColouredAndOtherTextsArePlain) {
    const Lines script{"if (playerenters) {", "  message Hello;", "}"};
    for (const EditorMode mode : {EditorMode::ClassScript, EditorMode::WeaponScript, EditorMode::NpcScript}) {
        editor.showText(mode, &script, nullptr, {}, "door");
        // The cast gives null both for a missing lexer and for one of another kind, so the check
        // below covers both.
        auto* lexer = dynamic_cast<QsciLexerCPP*>(editor.textEdit()->lexer());
        ASSERT_NE(lexer, nullptr) << static_cast<int>(mode);
        // Split into words first, since a plain substring search would accept a keyword that is
        // merely part of a longer one.
        for (const std::string_view word : kScriptKeywords)
            EXPECT_TRUE(QString::fromLatin1(lexer->keywords(1)).split(' ').contains(QLatin1String(word))) << word;
        // Scintilla styles text when it needs to draw it. This styles everything from 0 to the
        // end, given as -1, so that the styles can be read at once.
        editor.textEdit()->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        // "if", "playerenters" and "message" are the language's own words; "Hello" is not.
        for (const long position : {0L, 4L, 22L})
            EXPECT_EQ(editor.textEdit()->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, position),
                      QsciLexerCPP::Keyword)
                << position;
        // The second line starts at 20, so "message" is at 22 and "Hello" at 30.
        EXPECT_NE(editor.textEdit()->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 30L), QsciLexerCPP::Keyword);
    }
    // The editor last showed a script, so this also proves that the lexer is taken off again and
    // not just left unset.
    for (const EditorMode mode : {EditorMode::ServerFlags, EditorMode::NpcFlags, EditorMode::NpcLevelList}) {
        editor.showText(mode, &script, nullptr, {}, "door");
        EXPECT_EQ(editor.textEdit()->lexer(), nullptr) << static_cast<int>(mode);
    }
}

// The star follows the text's distance from what was last shown or sent: undoing back to that
// point removes it, and redo brings it back.
TEST_F(TextEditorWindowTest, TheTitleMarksUnsentEditsUntilUndoneOrSent) {
    StartSessions();
    const Lines script{"open"};
    editor.showText(EditorMode::ClassScript, &script, nullptr, {}, "door");
    EXPECT_EQ(editor.windowTitle(), "Script from Class door");
    editor.textEdit()->insertAt("x", 0, 0);
    EXPECT_EQ(editor.windowTitle(), "Script from Class door*");
    editor.textEdit()->undo();
    EXPECT_EQ(editor.windowTitle(), "Script from Class door");
    EXPECT_EQ(EditorText(), "open\n");
    editor.textEdit()->redo();
    EXPECT_EQ(editor.windowTitle(), "Script from Class door*");
    editor.onSendClicked();
    ASSERT_EQ(Received(npc, TO_NPC_SET_CLASS, 1).size(), 1u);
    // Sending makes the current text the new starting point, though the window stays open with the
    // same text.
    EXPECT_EQ(editor.windowTitle(), "Script from Class door");
    // A dump is only read, so it never has edits.
    editor.showText(EditorMode::NpcAttributes, &script, nullptr, {}, {});
    editor.textEdit()->insertAt("x", 0, 0);
    EXPECT_EQ(editor.windowTitle(), "NPC Attributes");
}

TEST_F(TextEditorWindowTest, AfterSendTheStatusBarSaysWhatWasSentAndWhen) {
    StartSessions();
    editor.showText(EditorMode::ClassScript, nullptr, nullptr, {}, "door");
    // Long enough to need a thousands separator. The count in the message is of the text alone,
    // without the class name sent in front of it.
    TypeText(QString(12345, u'x'));
    editor.onSendClicked();
    ASSERT_EQ(Received(npc, TO_NPC_SET_CLASS, 1).size(), 1u);
    // Takes the time from the fake clock and formats it in local time, so the result depends
    // neither on the real clock nor on the machine's time zone.
    const QString time =
        QDateTime::fromMSecsSinceEpoch(services.fakeClock.now).toLocalTime().toString(QStringLiteral("HH:mm"));
    EXPECT_EQ(editor.statusBar()->currentMessage(), "Sent 12,345 bytes at " + time);
    // A send that cannot go says so, and the status bar does not claim it went.
    session.close();
    editor.showText(EditorMode::ClassScript, nullptr, nullptr, {}, "door");
    TypeText("open");
    editor.onSendClicked();
    // The message must be empty, not left over from the earlier send, and the edits stay marked so
    // that closing still asks about them.
    EXPECT_EQ(editor.statusBar()->currentMessage(), "");
    EXPECT_TRUE(editor.hasUnsentEdits());
}

TEST_F(TextEditorWindowTest, TheStatusBarShowsLineColumnAndSizeInSentBytes) {
    editor.showText(EditorMode::ServerOptions, nullptr, nullptr, {}, {});
    // "é" is two bytes inside the editor but one on the wire.
    TypeText(QStringLiteral("ab\ncd\u00E9f"));
    // Four letters and a line break plus "é" and "f" make 7; counting the editor's own bytes would
    // give 8.
    EXPECT_EQ(editor.sizeLabel()->text(), "7 bytes");
    // Offset 6 lies before the "f": the second line starts at 3, so this is its fourth column, and
    // both numbers count from one.
    Select(6, 6);
    EXPECT_EQ(editor.positionLabel()->text(), "2:4");
    TypeText(QString(1234, u'x'));
    EXPECT_EQ(editor.sizeLabel()->text(), "1,234 bytes");
}

// The size follows every change by itself, without counting the whole text again: typed,
// deleted, replaced, undone and redone, over characters of one and of two bytes.
TEST_F(TextEditorWindowTest, TheSizeFollowsEveryKindOfChange) {
    const std::vector<std::string> lines{"ab\xe9", "cd"};
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    QsciScintilla* edit = editor.textEdit();
    const auto size = [&] { return editor.sizeLabel()->text(); };
    // Sends one key event per character with the character as its text and no key code, as ü or ä
    // may have no key on the test's keyboard.
    const auto type = [edit](const QString& text) {
        for (const QChar character : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QApplication::sendEvent(edit, &press);
        }
    };
    // Three characters and two, with a line break after each line: 3 + 1 + 2 + 1 = 7.
    EXPECT_EQ(size(), "7 bytes");
    edit->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    type(QStringLiteral("\u00fcx"));
    EXPECT_EQ(size(), "9 bytes");
    for (int times = 0; times < 3; ++times)
        QTest::keyClick(edit, Qt::Key_Backspace);
    // Takes away the x, the ü, which is two bytes inside the editor but counts as one, and the
    // line break after "cd": 9 - 3 = 6.
    EXPECT_EQ(size(), "6 bytes");
    // Selects "b", "é" and the line break. The first typed character replaces all three and the
    // second is added, so 6 - 3 + 2 = 5.
    Select(1, 4);
    type(QStringLiteral("\u00e4\u00f6"));
    EXPECT_EQ(editor.text(), QStringLiteral("a\u00e4\u00f6cd"));
    EXPECT_EQ(size(), "5 bytes");
    // Undo takes back the typing a step at a time.
    const auto counted = [&] { return QString::number(editor.text().size()) + " bytes"; };
    for (int times = 0; times < 3; ++times) {
        edit->undo();
        EXPECT_EQ(size(), counted());
    }
    for (int times = 0; times < 3; ++times) {
        edit->redo();
        EXPECT_EQ(size(), counted());
    }
    // Three redo steps cancel the three undo steps, so the size is back where it was before them.
    EXPECT_EQ(size(), "5 bytes");
    edit->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(size(), "0 bytes");
}

// One row of the closing table: the answer given to the question about unsent edits, and what must
// follow from it.
struct CloseCase {
    const char* name;
    UnsentEditsAnswer answer;
    // If false, the sessions are not started, so a send has no connection to go out on.
    bool connected;
    bool staysOpen;
    // Whether each of the three ways to close must lead to one message at the NPC server.
    bool sent;
};

class TextEditorCloses : public TextEditorWindowTest, public testing::WithParamInterface<CloseCase> {};

// All three ways of closing must come to the same question, so that none of them drops edits
// unasked.
TEST_P(TextEditorCloses, WithUnsentEditsAfterAskingSendDiscardOrCancel) {
    const CloseCase& c = GetParam();
    if (c.connected)
        StartSessions();
    const Lines script{"open"};
    // The Close button, the window's own close and Escape all ask.
    for (int way = 0; way < 3; ++way) {
        // Leaves only this round's boxes, so that the first one below is this round's question.
        services.boxes.clear();
        editor.showText(EditorMode::ClassScript, &script, nullptr, {}, "door");
        TypeText("opened");
        // Queued before closing, because the question is answered from this queue while the close
        // call is still running. Each round uses up one answer.
        services.unsentEditsAnswers.push_back(c.answer);
        if (way == 0)
            editor.onCloseClicked();
        else if (way == 1)
            editor.close();
        else
            Press(Qt::Key_Escape);
        ASSERT_FALSE(services.boxes.empty()) << way;
        EXPECT_EQ(services.boxes.front().title, "Unsent changes") << way;
        EXPECT_EQ(services.boxes.front().icon, BoxIcon::Question) << way;
        EXPECT_EQ(editor.isVisible(), c.staysOpen) << way;
        // Holds for a closed window too: hiding it leaves the text in the editor, even after
        // Discard.
        EXPECT_EQ(EditorText(), "opened") << way;
    }
    if (c.sent) {
        // One message for each way of closing.
        EXPECT_EQ(Received(npc, TO_NPC_SET_CLASS, 3).size(), 3u);
    } else if (c.connected) {
        EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_CLASS).empty());
    }
}

// In the last row the answer is Send but nothing is connected. The window must then stay open,
// since closing it would lose edits that were not delivered.
INSTANTIATE_TEST_SUITE_P(
    Table, TextEditorCloses,
    testing::Values(CloseCase{"Send", UnsentEditsAnswer::Send, true, false, true},
                    CloseCase{"Discard", UnsentEditsAnswer::Discard, true, false, false},
                    CloseCase{"Cancel", UnsentEditsAnswer::Cancel, true, true, false},
                    CloseCase{"SendThatCannotGoKeepsTheEdits", UnsentEditsAnswer::Send, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A text that was only shown closes without a question, the counterpart of the table above.
TEST_F(TextEditorWindowTest, ClosingWithoutEditsAsksNothing) {
    const Lines script{"open"};
    editor.showText(EditorMode::ClassScript, &script, nullptr, {}, "door");
    editor.onCloseClicked();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(services.boxes.empty());
}

// One row of the find table. Offsets and the expected hit count characters, as Select does.
struct FindCase {
    const char* name;
    const char* text;
    const char* search;
    bool matchCase;
    bool wholeWord;
    // The search starts from this selection: forwards from its end, backwards from its start.
    int selectFrom;
    int selectTo;
    bool backwards;
    int found;
};

class TextEditorFinds : public TextEditorWindowTest, public testing::WithParamInterface<FindCase> {};

// Fills in the dialog's fields without opening it. F3 then searches at once, because there is
// already something to search for.
TEST_P(TextEditorFinds, FromTheSelectionAndWrapsRound) {
    const FindCase& c = GetParam();
    editor.showText(EditorMode::ClassScript, nullptr, nullptr, {}, "door");
    TypeText(QString::fromUtf8(c.text));
    editor.findDialog()->findEdit()->setText(QString::fromUtf8(c.search));
    editor.findDialog()->matchCaseBox()->setChecked(c.matchCase);
    editor.findDialog()->wholeWordBox()->setChecked(c.wholeWord);
    Select(c.selectFrom, c.selectTo);
    Press(Qt::Key_F3, c.backwards ? Qt::ShiftModifier : Qt::NoModifier);
    // Every row has a hit, so a box would mean that the search failed or that wrapping round was
    // reported.
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_EQ(SelectionStart(), c.found);
    EXPECT_EQ(SelectedText().size(), QString::fromUtf8(c.search).size());
}

// In "apple x apple" the hits are at 0 and 8. From the selection 8 to 13 the forward search wraps
// to 0; from 0 to 5 the backward one wraps to 8. An underscore belongs to a word, so "a_apple"
// holds no whole "apple" and the hit is at 8. Searching "apple pineapple" backwards skips the
// "apple" at 10 for the same reason. After two "é" and a space the hit is at 3, although it is at
// byte 5 inside the editor.
INSTANTIATE_TEST_SUITE_P(
    Table, TextEditorFinds,
    testing::Values(FindCase{"AnyCase", "one Apple apple", "apple", false, false, 0, 0, false, 4},
                    FindCase{"MatchCase", "one Apple apple", "apple", true, false, 0, 0, false, 10},
                    FindCase{"WholeWord", "pineapple apple", "apple", false, true, 0, 0, false, 10},
                    FindCase{"UnderscoreIsPartOfAWord", "a_apple apple", "apple", false, true, 0, 0, false, 8},
                    FindCase{"PastTheSelection", "apple apple", "apple", false, false, 0, 5, false, 6},
                    FindCase{"WrapsToTheStart", "apple x apple", "apple", false, false, 8, 13, false, 0},
                    FindCase{"Backwards", "apple x apple", "apple", false, false, 8, 13, true, 0},
                    FindCase{"BackwardsWrapsToTheEnd", "apple x apple", "apple", false, false, 0, 5, true, 8},
                    FindCase{"BackwardsWholeWord", "apple pineapple", "apple", false, true, 15, 15, true, 0},
                    FindCase{"AfterWideCharacters", "\xC3\xA9\xC3\xA9 apple", "apple", false, false, 0, 0, false,
                             3}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the replace-all table, with the text expected afterwards and the message expected in
// the status bar.
struct ReplaceCase {
    const char* name;
    const char* text;
    const char* search;
    const char* replacement;
    bool matchCase;
    bool wholeWord;
    const char* replaced;
    const char* message;
};

class TextEditorReplacesAll : public TextEditorWindowTest, public testing::WithParamInterface<ReplaceCase> {};

// However many places were replaced, a single undo must bring the typed text back.
TEST_P(TextEditorReplacesAll, InOneUndoStep) {
    const ReplaceCase& c = GetParam();
    editor.showText(EditorMode::ClassScript, nullptr, nullptr, {}, "door");
    TypeText(QString::fromUtf8(c.text));
    editor.findDialog()->findEdit()->setText(QString::fromUtf8(c.search));
    editor.findDialog()->replaceEdit()->setText(QString::fromUtf8(c.replacement));
    editor.findDialog()->matchCaseBox()->setChecked(c.matchCase);
    editor.findDialog()->wholeWordBox()->setChecked(c.wholeWord);
    editor.findDialog()->replaceAllButton()->click();
    EXPECT_EQ(EditorText(), QString::fromUtf8(c.replaced));
    EXPECT_EQ(editor.statusBar()->currentMessage(), QString::fromUtf8(c.message));
    editor.textEdit()->undo();
    EXPECT_EQ(EditorText(), QString::fromUtf8(c.text));
}

// The search has to go on behind each replacement: with "apples" for "apple" it would otherwise
// meet its own result again and not come to an end. In the last row each hit is two bytes and its
// replacement one, so the later positions shift as the text shrinks.
INSTANTIATE_TEST_SUITE_P(
    Table, TextEditorReplacesAll,
    testing::Values(ReplaceCase{"AnyCase", "apple Apple pineapple", "apple", "pear", false, false,
                                "pear pear pinepear", "Replaced 3 of \"apple\""},
                    ReplaceCase{"MatchCase", "apple Apple pineapple", "apple", "pear", true, false,
                                "pear Apple pinepear", "Replaced 2 of \"apple\""},
                    ReplaceCase{"WholeWord", "apple Apple pineapple", "apple", "pear", false, true,
                                "pear pear pineapple", "Replaced 2 of \"apple\""},
                    ReplaceCase{"TheReplacementIsNotSearchedAgain", "apple apple", "apple", "apples", false, false,
                                "apples apples", "Replaced 2 of \"apple\""},
                    ReplaceCase{"WideCharacters", "\xC3\xA9t\xC3\xA9", "\xC3\xA9", "e", false, false, "ete",
                                "Replaced 2 of \"\xC3\xA9\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Replace works in two beats: it changes the selection only if that is a match, and then selects
// the next match, so the user sees each place before it is changed.
TEST_F(TextEditorWindowTest, ReplaceTakesAMatchingSelectionThenFindsTheNext) {
    editor.showText(EditorMode::ClassScript, nullptr, nullptr, {}, "door");
    TypeText("apple apple apple");
    Press(Qt::Key_H, Qt::ControlModifier);
    FindDialog& find = *editor.findDialog();
    ASSERT_TRUE(find.isVisible());
    EXPECT_TRUE(find.replaceEdit()->isVisible());
    find.findEdit()->setText("apple");
    find.replaceEdit()->setText("pear");
    // The first press only finds; the selection is not yet a match.
    find.replaceButton()->click();
    EXPECT_EQ(EditorText(), "apple apple apple");
    EXPECT_EQ(SelectionStart(), 0);
    // Now "apple" at 0 is selected and becomes "pear". That is one character shorter, so the next
    // hit moves from 6 to 5.
    find.replaceButton()->click();
    EXPECT_EQ(EditorText(), "pear apple apple");
    EXPECT_EQ(SelectionStart(), 5);
    EXPECT_EQ(SelectedText(), "apple");
    // Ctrl+F shows the same dialog without replacing; a dump offers no replacing at all.
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(find.replaceEdit()->isVisible());
    const Lines dump{"apple"};
    editor.showText(EditorMode::NpcAttributes, &dump, nullptr, {}, {});
    Press(Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(find.replaceEdit()->isVisible());
    // Called directly, as no visible button leads here for a dump. The dialog still holds "apple"
    // and "pear", so only the check for the read-only mode keeps the text as it is.
    editor.replaceAll();
    EXPECT_EQ(EditorText(), "apple\n");
}

// Lines count from one. The break after "four" opens an empty fifth line, so the text has five
// lines although four were given.
TEST_F(TextEditorWindowTest, GoToLineMovesTheCaretWithinTheText) {
    const Lines lines{"one", "two", "three", "four"};
    editor.showText(EditorMode::ClassScript, &lines, nullptr, {}, "door");
    editor.goToLine(3);
    EXPECT_EQ(editor.positionLabel()->text(), "3:1");
    // A number past the end goes to the last line, here 5, and is not an error.
    editor.goToLine(99);
    EXPECT_EQ(editor.positionLabel()->text(), "5:1");
    Press(Qt::Key_G, Qt::ControlModifier);
    GoToLineDialog& dialog = *editor.goToLineDialog();
    ASSERT_TRUE(dialog.isVisible());
    // The dialog opens on the caret's current line and limits the box to the number of lines, so
    // it cannot ask for a line that is not there.
    EXPECT_EQ(dialog.lineBox()->value(), 5);
    EXPECT_EQ(dialog.lineBox()->maximum(), 5);
    dialog.lineBox()->setValue(2);
    QTest::keyClick(dialog.lineBox(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(editor.positionLabel()->text(), "2:1");
}

} // namespace
