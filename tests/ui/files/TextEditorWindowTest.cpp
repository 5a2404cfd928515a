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

constexpr int kNpcId = 70000;

class TextEditorWindowTest : public NpcSessionTest {
protected:
    TextEditorWindowTest() {
        context.flagList = &editor;
        context.npcList = &npcList;
        context.classesList = &classesList;
        context.weaponsList = &weaponsList;
        context.addClass = &addClass;
        // As the program start wires them.
        QObject::connect(&npcList, &NpcListWindow::npcRemoved, &editor, &TextEditorWindow::forgetNpc);
        QObject::connect(&npcList, &NpcListWindow::npcRowsCleared, &editor, &TextEditorWindow::forgetAllNpcs);
        QObject::connect(&addClass, &AddClassDialog::newScriptRequested, &editor,
                         [this](EditorMode mode, const std::string& name) {
                             editor.showText(mode, nullptr, nullptr, {}, name);
                         });
    }

    QString EditorText() const { return editor.textEdit()->toPlainText(); }
    void TypeText(const QString& text) { editor.textEdit()->setPlainText(text); }

    // Selects the editor's text from..to as the user would.
    void Select(int from, int to) {
        QTextCursor cursor = editor.textEdit()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor.textEdit()->setTextCursor(cursor);
    }
    int SelectionStart() const { return editor.textEdit()->textCursor().selectionStart(); }
    QString SelectedText() const { return editor.textEdit()->textCursor().selectedText(); }

    void PressF3() { QTest::keyClick(editor.textEdit(), Qt::Key_F3); }

    TextEditorWindow editor{frame, frame, services, frame.npcs()};
    NpcListWindow npcList{frame, frame.npcs(), services};
    ClassesWindow classesList{frame, services};
    WeaponsWindow weaponsList{frame, services};
    AddClassDialog addClass{services};
};

TEST_F(TextEditorWindowTest, StartsHiddenWithItsCaptionAndSize) {
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), "Serverflag List");
    EXPECT_EQ(editor.size(), QSize(488, 384));
    EXPECT_EQ(editor.closeButton()->text(), "&Close");
    EXPECT_EQ(editor.findButton()->text(), "&Find");
    EXPECT_EQ(editor.imageLabel()->text(), "Weapon image:");
    EXPECT_EQ(editor.textEdit()->font().family(), "Courier New");
    EXPECT_EQ(editor.textEdit()->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(TextEditorWindowTest, ShowTextSetsUpEachMode) {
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
        editor.hide();
        editor.showText(c.mode, &lines, c.npc, "bow.png", "door");
        EXPECT_TRUE(editor.isVisible()) << mode;
        EXPECT_EQ(editor.mode(), c.mode) << mode;
        EXPECT_EQ(editor.windowTitle(), c.caption) << mode;
        EXPECT_EQ(editor.sendButton()->text(), c.button) << mode;
        EXPECT_EQ(editor.textEdit()->isReadOnly(), c.readOnly) << mode;
        EXPECT_EQ(editor.imagePanel()->isVisible(), c.imagePanel) << mode;
        EXPECT_EQ(editor.npcId().has_value(), c.npc != nullptr) << mode;
        EXPECT_EQ(EditorText(), "first\n\nthird\n") << mode;
        if (c.imagePanel) {
            EXPECT_EQ(editor.imageEdit()->text(), "bow.png");
        }
    }
    editor.showText(EditorMode::ClassScript, nullptr, nullptr, {}, "empty");
    EXPECT_EQ(EditorText(), "");
}

TEST_F(TextEditorWindowTest, ServerTextsOpenTheEditorSortedAndWhole) {
    frame.HandleGameMessage(FROM_GAME_SERVER_FLAGS,
                            EncodeNum2(3) + EncodeStr1("flag") + EncodeStr1("Flag") + EncodeStr1("a=1"));
    EXPECT_EQ(editor.mode(), EditorMode::ServerFlags);
    EXPECT_EQ(EditorText(), "a=1\nflag\nFlag\n");
    frame.HandleGameMessage(FROM_GAME_SERVER_OPTIONS, "\"name=Quarv Sandbox\",maxplayers=10");
    EXPECT_EQ(editor.mode(), EditorMode::ServerOptions);
    EXPECT_EQ(EditorText(), "name=Quarv Sandbox\nmaxplayers=10\n");
    frame.HandleGameMessage(FROM_GAME_FOLDER_CONFIG, "\"file levels/*.quarv\"");
    EXPECT_EQ(editor.mode(), EditorMode::FolderConfiguration);
    EXPECT_EQ(EditorText(), "file levels/*.quarv\n");
}

TEST_F(TextEditorWindowTest, NpcMessagesReachTheirWindows) {
    SetNpc(kNpcId, "Bob", "OBJECT", "start.quarv");
    ASSERT_EQ(frame.npcs().size(), 1u);
    EXPECT_EQ(npcList.model().rowCount(), 1);
    EXPECT_EQ(npcList.model().RowAt(0).texts.at(0), "Bob");
    // A second one for the same number only changes what it carries.
    SetNpc(kNpcId, "Bobby");
    ASSERT_EQ(frame.npcs().size(), 1u);
    EXPECT_EQ(npcList.model().rowCount(), 1);
    EXPECT_EQ(frame.npcs().front()->NpcName, "Bobby");
    EXPECT_EQ(frame.npcs().front()->NpcLevel, "start.quarv");
    EXPECT_EQ(npcList.model().RowAt(0).texts.at(0), "Bobby");

    frame.HandleNpcMessage(FROM_NPC_NPC_SCRIPT, EncodeNum3(kNpcId) + "say,hi");
    EXPECT_EQ(editor.windowTitle(), "Script from NPC Bobby");
    EXPECT_EQ(editor.npcId(), kNpcId);
    EXPECT_EQ(EditorText(), "say\nhi\n");
    frame.HandleNpcMessage(FROM_NPC_NPC_FLAGS, EncodeNum3(kNpcId) + "f=1");
    EXPECT_EQ(editor.windowTitle(), "Flags from NPC Bobby");

    frame.HandleNpcMessage(FROM_NPC_CLASS, EncodeStr1("door") + "open");
    EXPECT_EQ(editor.windowTitle(), "Script from Class door");
    frame.HandleNpcMessage(FROM_NPC_NPC_ATTRIBUTES, "\"name: Bob\"");
    EXPECT_EQ(editor.mode(), EditorMode::NpcAttributes);
    frame.HandleNpcMessage(FROM_NPC_LEVEL_ATTRIBUTES, "a");
    EXPECT_EQ(editor.mode(), EditorMode::LevelAttributes);
    frame.HandleNpcMessage(FROM_NPC_LEVEL_LIST, "b,A,c");
    EXPECT_EQ(editor.mode(), EditorMode::NpcLevelList);
    EXPECT_EQ(EditorText(), "A\nb\nc\n");

    frame.HandleNpcMessage(FROM_NPC_ADD_CLASS, "door");
    frame.HandleNpcMessage(FROM_NPC_ADD_CLASS, "door");
    EXPECT_EQ(classesList.model().rowCount(), 1);
    frame.HandleNpcMessage(FROM_NPC_WEAPON_LIST, EncodeStr1("sword") + EncodeStr1("Bow"));
    EXPECT_TRUE(weaponsList.isVisible());
    EXPECT_EQ(weaponsList.model().rowCount(), 2);
    weaponsList.hide();
    frame.HandleNpcMessage(FROM_NPC_WEAPON_LIST, "");
    EXPECT_TRUE(weaponsList.isVisible());
    EXPECT_EQ(weaponsList.model().rowCount(), 0);

    frame.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId));
    EXPECT_TRUE(frame.npcs().empty());
    EXPECT_EQ(npcList.model().rowCount(), 0);
}

TEST_F(TextEditorWindowTest, MessagesForUnknownNpcsChangeNothing) {
    SetNpc(kNpcId, "Bob");
    frame.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId + 1));
    frame.HandleNpcMessage(FROM_NPC_NPC_SCRIPT, EncodeNum3(kNpcId + 1) + "x");
    frame.HandleNpcMessage(FROM_NPC_NPC_FLAGS, EncodeNum3(kNpcId + 1) + "x");
    EXPECT_EQ(frame.npcs().size(), 1u);
    EXPECT_EQ(npcList.model().rowCount(), 1);
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(TextEditorWindowTest, WeaponsOpenWithTheirImageUnlessCutShort) {
    frame.HandleNpcMessage(FROM_NPC_WEAPON, EncodeStr1("bow") + " " + EncodeStr1("bow.png") + " " + EncodeNum2(9) +
                                                "abc");
    EXPECT_FALSE(editor.isVisible());
    frame.HandleNpcMessage(FROM_NPC_WEAPON, EncodeStr1("bow") + " " + EncodeStr1("bow.png") + " " + EncodeNum2(0));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), "Script from Weapon bow");
    EXPECT_EQ(editor.imageEdit()->text(), "bow.png");
    EXPECT_TRUE(editor.imagePanel()->isVisible());
    EXPECT_EQ(EditorText(), "");
}

TEST_F(TextEditorWindowTest, ASecondTextReplacesTheEditedOne) {
    const Lines script{"x"};
    editor.showText(EditorMode::ClassScript, &script, nullptr, {}, "door");
    TypeText("half done");
    frame.HandleGameMessage(FROM_GAME_SERVER_OPTIONS, "a");
    EXPECT_EQ(editor.mode(), EditorMode::ServerOptions);
    EXPECT_EQ(editor.windowTitle(), "Server options");
    EXPECT_EQ(EditorText(), "a\n");
    EXPECT_FALSE(editor.imagePanel()->isVisible());
}

struct SendCase {
    const char* name;
    EditorMode mode;
    const char* typed;
    bool toNpc;
    int id;
    std::string payload;
    bool staysOpen;
};

class TextEditorSends : public TextEditorWindowTest, public testing::WithParamInterface<SendCase> {};

TEST_P(TextEditorSends, TheMessageOfItsMode) {
    StartSessions();
    SetNpc(kNpcId, "Bob");
    const SendCase& c = GetParam();
    editor.showText(c.mode, nullptr, frame.FindNpcById(kNpcId), "bow.png", "door");
    TypeText(QString::fromLatin1(c.typed));
    editor.onSendClicked();
    const std::vector<std::string> sent = Received(c.toNpc ? npc : game, c.id, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent.front()), EscapeBytes(c.payload));
    EXPECT_EQ(editor.isVisible(), c.staysOpen);
}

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

TEST_F(TextEditorWindowTest, AfterTheAddClassDialogSendNamesTheTypedClass) {
    StartSessions();
    addClass.showAddDialog(AddClassDialog::ClassKind);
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
    EXPECT_EQ(editor.windowTitle(), "Script from Class gate");
}

TEST_F(TextEditorWindowTest, SendWithoutImageOrNpcIsAWarningAndTheWindowStays) {
    StartSessions();
    editor.showText(EditorMode::WeaponScript, nullptr, nullptr, {}, "bow");
    editor.imageEdit()->setText("  ");
    TypeText("script");
    editor.onSendClicked();
    EXPECT_TRUE(editor.isVisible());
    editor.showText(EditorMode::NpcScript, nullptr, nullptr, {}, "Bob");
    editor.onSendClicked();
    editor.showText(EditorMode::NpcFlags, nullptr, nullptr, {}, "Bob");
    editor.onSendClicked();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_WEAPON).empty());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_SCRIPT).empty());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_FLAGS).empty());
    ASSERT_EQ(services.boxes.size(), 3u);
    EXPECT_EQ(services.boxes[0].text, "The weapon has no image name; nothing was sent.");
    for (const RecordedBox& box : services.boxes)
        EXPECT_EQ(box.icon, BoxIcon::Warning);
    EXPECT_EQ(services.boxes[2].text, "The NPC is no longer on the NPC server; nothing was sent.");
}

TEST_F(TextEditorWindowTest, AScriptWhoseNpcLeftIsNotSentToANewcomerWithItsNumber) {
    StartSessions();
    for (const int id : {FROM_NPC_NPC_SCRIPT, FROM_NPC_NPC_FLAGS}) {
        SetNpc(kNpcId, "Bob");
        frame.HandleNpcMessage(id, EncodeNum3(kNpcId) + "old");
        frame.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId));
        SetNpc(kNpcId, "Newcomer");
        editor.onSendClicked();
        EXPECT_FALSE(editor.npcId().has_value()) << id;
        EXPECT_TRUE(editor.isVisible()) << id;
        frame.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId));
    }
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_SCRIPT).empty());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_FLAGS).empty());
    // Another NPC leaving keeps the shown one.
    SetNpc(kNpcId, "Bob");
    SetNpc(kNpcId + 1, "Other");
    frame.HandleNpcMessage(FROM_NPC_NPC_SCRIPT, EncodeNum3(kNpcId) + "kept");
    frame.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId + 1));
    EXPECT_EQ(editor.npcId(), kNpcId);
}

// Without the NPC list's word that the NPC left, Send itself asks the session's NPCs.
TEST_F(TextEditorWindowTest, SendChecksThatItsNpcIsStillInTheSession) {
    StartSessions();
    TextEditorWindow unwired{frame, frame, services, frame.npcs()};
    SetNpc(kNpcId, "Bob");
    unwired.showText(EditorMode::NpcScript, nullptr, frame.FindNpcById(kNpcId), {}, "Bob");
    frame.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(kNpcId));
    ASSERT_EQ(unwired.npcId(), kNpcId);
    unwired.textEdit()->setPlainText("script");
    unwired.onSendClicked();
    EXPECT_FALSE(unwired.npcId().has_value());
    EXPECT_TRUE(unwired.isVisible());
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.front().text, "The NPC is no longer on the NPC server; nothing was sent.");
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_SET_NPC_SCRIPT).empty());
}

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

TEST_F(TextEditorWindowTest, CloseAndTheSessionsEndHideTheWindow) {
    StartSessions();
    const Lines lines{"a"};
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    editor.onCloseClicked();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(ReceivedAfterPoll(game, TO_GAME_SET_SERVER_OPTIONS).empty());
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    editor.activateWindow();
    QTest::keyClick(editor.textEdit(), Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(ReceivedAfterPoll(game, TO_GAME_SET_SERVER_OPTIONS).empty());
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    EXPECT_EQ(EditorText(), "a\n");
    frame.closeSession();
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(TextEditorWindowTest, AnNpcServerLogLineReachesTheLog) {
    StartSessions();
    npc.Send({{74, "NPC-Server: hello"}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return LogViewOf(frame)->toPlainText().contains("NPC-Server: hello"); }, 5000));
}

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
    PressF3();
    EXPECT_EQ(SelectionStart(), 4);

    editor.findDialog()->matchCaseBox()->setChecked(true);
    editor.findDialog()->findEdit()->setText("Apple");
    PressF3();
    EXPECT_EQ(SelectionStart(), 14);
    PressF3();
    EXPECT_EQ(SelectionStart(), 14);
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(TextEditorWindowTest, FindWholeWordsOnlyAndNotFoundKeepsTheSelection) {
    const Lines lines{"pineapple apple"};
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    editor.findDialog()->wholeWordBox()->setChecked(true);
    editor.findDialog()->findEdit()->setText("apple");
    editor.findNext();
    EXPECT_EQ(SelectionStart(), 10);

    Select(0, 4);
    editor.findDialog()->findEdit()->setText("pear");
    editor.findNext();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.front().title, "Information");
    EXPECT_EQ(services.boxes.front().text, "Search string pear not found");
    EXPECT_EQ(services.boxes.front().icon, BoxIcon::Information);
    EXPECT_EQ(SelectedText(), "pine");
}

TEST_F(TextEditorWindowTest, ClosingTheFindDialogGivesTheEditorTheFocus) {
    const Lines lines{"a"};
    editor.showText(EditorMode::ServerOptions, &lines, nullptr, {}, {});
    editor.activateWindow();
    editor.onFindClicked();
    ASSERT_TRUE(editor.findDialog()->isVisible());
    editor.findDialog()->cancelButton()->click();
    EXPECT_FALSE(editor.findDialog()->isVisible());
    EXPECT_EQ(editor.focusWidget(), editor.textEdit());
}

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

class TextEditorSaves : public TextEditorWindowTest {
protected:
    void ShowDump() {
        const Lines lines{"name: {Bob}", "x: 3"};
        editor.showText(EditorMode::NpcAttributes, &lines, nullptr, {}, {});
    }
    QByteArray Written(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString PathIn(const char* name) const { return home.path() + '/' + name; }
};

TEST_F(TextEditorSaves, ByTheExtensionInLowerCase) {
    struct Case {
        const char* name;
        bool rich;
    };
    const Case cases[] = {{"dump.TXT", false}, {"dump.RTF", true}, {"dump.rtf", true}, {"dump.log", false}};
    for (const Case& c : cases) {
        ShowDump();
        services.saveFileAnswers.push_back(PathIn(c.name));
        editor.onSendClicked();
        EXPECT_FALSE(editor.isVisible()) << c.name;
        const QByteArray written = Written(PathIn(c.name));
        if (c.rich) {
            EXPECT_TRUE(written.startsWith("{\\rtf1")) << c.name;
            EXPECT_TRUE(written.contains("name: \\{Bob\\}\\par")) << c.name;
        } else {
            EXPECT_EQ(written, "name: {Bob}\nx: 3\n") << c.name;
        }
    }
}

TEST_F(TextEditorSaves, ANameWithoutExtensionGetsTheChosenType) {
    ShowDump();
    services.saveFileAnswers.push_back(PathIn("plain"));
    services.saveFileFilterAnswer = "Text file (*.txt)";
    editor.onSendClicked();
    EXPECT_EQ(Written(PathIn("plain.txt")), "name: {Bob}\nx: 3\n");
}

TEST_F(TextEditorSaves, ACancelledDialogWritesNothingAndHides) {
    ShowDump();
    services.saveFileAnswers.push_back(QString());
    editor.onSendClicked();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(TextEditorSaves, AFileThatCannotBeWrittenIsReportedAndTheWindowStays) {
    ShowDump();
    const QString path = PathIn("missing/dump.txt");
    services.saveFileAnswers.push_back(path);
    editor.onSendClicked();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.front().title, "Error");
    EXPECT_TRUE(services.boxes.front().text.startsWith("Cannot create file"));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
