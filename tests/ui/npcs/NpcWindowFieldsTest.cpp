// What the NPC server's windows and the text editor send from their fields, and how
// they show what the NPC server names: every single-line field sends its first line
// only, a text that cannot go is a Warning with the window left as it was, and names
// that read as HTML show as the characters they are.

#include "core/WireText.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/NpcListTestSupport.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/classes/ClassesWindow.h"
#include "ui/classes/WeaponsWindow.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/npcs/AddNpcDialog.h"
#include "ui/npcs/LocalNpcsDialog.h"
#include "ui/npcs/NpcListWindow.h"
#include "support/RowPrinting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <Qsci/qsciscintilla.h>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <random>

namespace {

using RowPrinting::PrintTo;

// Longest wait for the peer's login in the test that connects a second NPC server.
constexpr int kWaitMs = 5000;
// Put into single-line fields by setText, standing in for a paste of two lines. Only "first" may
// reach the server.
const QString kPasted = QStringLiteral("first\nsecond");

// Holds the windows that send to the NPC server, built on a session whose peers are fakes, and
// offers the fill-and-send steps the tables below share.
class NpcWindowFieldsTest : public NpcSessionTest {
public:
    NpcWindowFieldsTest() {
        context.textEditorWindow = &flagList;
        context.npcListWindow = &npcList;
        context.addNpcDialog = &addNpc;
        context.localNpcsDialog = &localNpcs;
        context.classesWindow = &classes;
        context.weaponsWindow = &weapons;
        context.addClassDialog = &addClass;
        // As the program start wires them.
        QObject::connect(&npcList, &NpcListWindow::npcRemoved, &flagList, &TextEditorWindow::forgetNpc);
        QObject::connect(&npcList, &NpcListWindow::npcRowsCleared, &flagList, &TextEditorWindow::forgetAllNpcs);
        // Stands in for the program's handler: it opens the editor with an empty text under the
        // new name, and the script goes out when Send is clicked. Without it, adding a class or
        // weapon would lead nowhere.
        QObject::connect(&addClass, &AddClassDialog::newScriptRequested, &flagList,
                         [this](EditorMode mode, const std::string& name) {
                             flagList.showText(mode, nullptr, nullptr, {}, name);
                         });
    }

    QLineEdit& addNpcField(const char* name) const { return Child<QLineEdit>(addNpc, name); }
    QLineEdit& levelEdit() const { return Child<QLineEdit>(localNpcs, "levelEdit"); }
    QPushButton& getAttributesButton() const { return Child<QPushButton>(localNpcs, "getAttributesButton"); }

    // The add-NPC dialog's seven texts as they go out, with one of them replaced.
    static std::string AddNpcPayload(std::size_t field, const std::string& text) {
        // These are the add dialog's presets in sending order, with 1000 as the proposed number.
        // The index field must be from 0 to 6, as it is not checked.
        std::vector<std::string> fields = {"", "1000", "OBJECT", "", "worldu-15.nw", "30.5", "30"};
        fields[field] = text;
        return ToCommaList(fields);
    }

    // The text is set after the dialog is shown, so that nothing filled in on opening, such as the
    // proposed number, can replace it.
    void AddNpcWith(QLineEdit& field) {
        addNpc.show();
        field.setText(kPasted);
        Child<QPushButton>(addNpc, "addButton").click();
    }

    // Opens the editor afresh for a weapon called "bow" on each call, so text and image left by an
    // earlier send do not carry over.
    void SendWeapon(const QString& image, const QString& script) {
        flagList.showText(EditorMode::WeaponScript, nullptr, nullptr, {}, "bow");
        flagList.imageEdit()->setText(image);
        flagList.textEdit()->setText(script);
        flagList.sendButton()->click();
    }

    // The pasted name passes through the dialog, its signal and the editor's Send, so it is
    // checked at the end of the whole path. The image is set for both kinds, but it appears only
    // in a weapon's payload.
    void AddNamed(int kind) {
        addClass.showAddDialog(kind);
        Child<QLineEdit>(addClass, "nameEdit").setText(kPasted);
        Child<QPushButton>(addClass, "addButton").click();
        flagList.imageEdit()->setText("i.png");
        flagList.textEdit()->setText("x");
        flagList.sendButton()->click();
    }

    // Declared first and so destroyed last: the windows below send signals to this editor, and it
    // has to outlive them.
    TextEditorWindow flagList{session, session, services, session.npcs()};
    NpcListWindow npcList{session, session.npcs(), services};
    AddNpcDialog addNpc{session, session.npcs(), services};
    LocalNpcsDialog localNpcs{session, services};
    ClassesWindow classes{session, services};
    WeaponsWindow weapons{session, services};
    AddClassDialog addClass{services};
};

// One field to fill: paste does the typing and sending on the test's fixture, and id and payload
// are what must arrive at the NPC peer.
struct FieldCase {
    const char* name;
    void (*paste)(NpcWindowFieldsTest&);
    int id;
    std::string payload;
};

class SingleLineField : public NpcWindowFieldsTest, public testing::WithParamInterface<FieldCase> {};

TEST_P(SingleLineField, SendsOnlyTheFirstLineOfAPaste) {
    const FieldCase& c = GetParam();
    StartSessions();
    c.paste(*this);
    const std::vector<std::string> sent = Received(npc, c.id, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(c.payload));
    // The extra line is dropped without a warning.
    EXPECT_TRUE(services.boxes.empty());
    // The rest of the paste is no message of its own.
    for (const ReceivedLine& line : npc.received)
        EXPECT_EQ(line.payload.find("second"), std::string::npos) << line.id;
}

// The number given to AddNpcPayload must match the field that is pasted into, counted in sending
// order: name 0, number 1, type 2, scripter 3, level 4, x 5, y 6.
INSTANTIATE_TEST_SUITE_P(
    Table, SingleLineField,
    testing::Values(
        FieldCase{"AddNpcName", [](NpcWindowFieldsTest& t) { t.AddNpcWith(t.addNpcField("nameEdit")); }, TO_NPC_ADD_NPC,
                  NpcWindowFieldsTest::AddNpcPayload(0, "first")},
        FieldCase{"AddNpcId", [](NpcWindowFieldsTest& t) { t.AddNpcWith(t.addNpcField("idEdit")); }, TO_NPC_ADD_NPC,
                  NpcWindowFieldsTest::AddNpcPayload(1, "first")},
        FieldCase{"AddNpcType",
                  [](NpcWindowFieldsTest& t) { t.AddNpcWith(*Child<QComboBox>(t.addNpc, "typeCombo").lineEdit()); },
                  TO_NPC_ADD_NPC, NpcWindowFieldsTest::AddNpcPayload(2, "first")},
        FieldCase{"AddNpcScripter", [](NpcWindowFieldsTest& t) { t.AddNpcWith(t.addNpcField("scripterEdit")); },
                  TO_NPC_ADD_NPC, NpcWindowFieldsTest::AddNpcPayload(3, "first")},
        FieldCase{"AddNpcStartingLevel", [](NpcWindowFieldsTest& t) { t.AddNpcWith(t.addNpcField("levelEdit")); },
                  TO_NPC_ADD_NPC, NpcWindowFieldsTest::AddNpcPayload(4, "first")},
        FieldCase{"AddNpcX", [](NpcWindowFieldsTest& t) { t.AddNpcWith(t.addNpcField("xEdit")); }, TO_NPC_ADD_NPC,
                  NpcWindowFieldsTest::AddNpcPayload(5, "first")},
        FieldCase{"AddNpcY", [](NpcWindowFieldsTest& t) { t.AddNpcWith(t.addNpcField("yEdit")); }, TO_NPC_ADD_NPC,
                  NpcWindowFieldsTest::AddNpcPayload(6, "first")},
        FieldCase{"LocalNpcsLevel",
                  [](NpcWindowFieldsTest& t) {
                      // The level has its own text because the cut at the line break comes
                      // together with the removal of the folder and the lowering:
                      // "Levels/First.NW" becomes "first.nw".
                      t.levelEdit().setText(QStringLiteral("Levels/First.NW\nsecond"));
                      t.getAttributesButton().click();
                  },
                  TO_NPC_GET_LEVEL_ATTRIBUTES, "first.nw"},
        FieldCase{"WeaponImage", [](NpcWindowFieldsTest& t) { t.SendWeapon(kPasted, QStringLiteral("x")); },
                  TO_NPC_SET_WEAPON, EncodeStr1("bow") + EncodeStr1("first") + "x"},
        FieldCase{"addClassName", [](NpcWindowFieldsTest& t) { t.AddNamed(AddClassDialog::ClassKind); },
                  TO_NPC_SET_CLASS, EncodeStr1("first") + "x"},
        FieldCase{"AddWeaponName", [](NpcWindowFieldsTest& t) { t.AddNamed(AddClassDialog::WeaponKind); },
                  TO_NPC_SET_WEAPON, EncodeStr1("first") + EncodeStr1("i.png") + "x"}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// Text that deflate cannot shrink below the 64 KB a block may hold.
QString IncompressibleText(std::size_t size) {
    // A fixed seed, so each run tests the same text and a failure can be repeated.
    std::mt19937 random(9);
    // 94 equally likely characters carry about 6.5 bits each. The 245760 characters used below
    // therefore need roughly 200000 bytes even when packed perfectly, far above 65536.
    std::uniform_int_distribution<int> printable(33, 126);
    QString text;
    text.reserve(static_cast<qsizetype>(size));
    // Each 80th character is a line break, at index 79, 159 and so on, so the editor gets ordinary
    // lines instead of one huge one.
    for (std::size_t i = 0; i < size; ++i)
        text += QChar(i % 80 == 79 ? '\n' : printable(random));
    return text;
}

// An editor mode and the word by which the warning calls its content.
struct TooLargeCase {
    const char* name;
    EditorMode mode;
    const char* what;
};

class TooLargeText : public NpcWindowFieldsTest, public testing::WithParamInterface<TooLargeCase> {};

TEST_P(TooLargeText, IsAWarningAndTheWindowStaysWithTheEdits) {
    const TooLargeCase& c = GetParam();
    StartSessions();
    SetNpc(1000, "Bob");
    // The script and flag modes belong to an NPC, so a listed one is passed. The other modes get
    // it too, which keeps the test the same for each case.
    const ServerNpc* bob = session.FindNpcById(1000);
    flagList.showText(c.mode, nullptr, bob, {}, "door");
    const QString edited = IncompressibleText(240 * 1024);
    flagList.textEdit()->setText(edited);
    flagList.sendButton()->click();
    // Fatal, because the box is read next. Exactly one box also means that the refusal is not
    // reported twice.
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Warning");
    EXPECT_EQ(services.boxes[0].text, QStringLiteral("This %1 is too large to send in one message (the limit "
                                                     "is 64 KB after compression).")
                                          .arg(QString::fromLatin1(c.what)));
    EXPECT_TRUE(flagList.isVisible());
    // The whole text must still be in the editor, so the user can shorten it and send again.
    EXPECT_EQ(flagList.text(), edited);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TooLargeText,
    testing::Values(TooLargeCase{"ServerOptions", EditorMode::ServerOptions, "option list"},
                    TooLargeCase{"FolderConfiguration", EditorMode::FolderConfiguration, "folder configuration"},
                    TooLargeCase{"ClassScript", EditorMode::ClassScript, "script"},
                    TooLargeCase{"NpcScript", EditorMode::NpcScript, "script"},
                    TooLargeCase{"NpcFlags", EditorMode::NpcFlags, "flag list"},
                    TooLargeCase{"LevelList", EditorMode::NpcLevelList, "level list"}),
    [](const testing::TestParamInfo<TooLargeCase>& info) { return std::string(info.param.name); });

// Adds nothing to its base; it gives the tests that need no table a suite name of their own.
class NpcWindowsTest : public NpcWindowFieldsTest {};

TEST_F(NpcWindowsTest, WithoutTheNpcServerSendsSayItIsNotConnectedAndKeepTheirWindows) {
    // StartSessions is left out on purpose, so each of the three sends below has no NPC server to
    // go to and must end in one warning.
    flagList.showText(EditorMode::NpcLevelList, nullptr, nullptr, {}, {});
    flagList.textEdit()->setText("level.nw");
    flagList.sendButton()->click();
    addNpc.show();
    Child<QPushButton>(addNpc, "addButton").click();
    localNpcs.show();
    levelEdit().setText("level.nw");
    getAttributesButton().click();
    ASSERT_EQ(services.boxes.size(), 3u);
    for (const RecordedBox& box : services.boxes) {
        EXPECT_EQ(box.title, "Warning");
        EXPECT_EQ(box.text, "The NPC server is not connected.");
    }
    EXPECT_TRUE(flagList.isVisible());
    EXPECT_EQ(flagList.text(), "level.nw");
    EXPECT_TRUE(addNpc.isVisible());
    EXPECT_TRUE(localNpcs.isVisible());
}

TEST_F(NpcWindowsTest, AWeaponScriptLongerThanItsReplyCanCarryIsRefusedNotCut) {
    StartSessions();
    // One character over the limit of 16383, which is 2 to the power of 14, less one. The second
    // send below uses exactly the limit and must pass.
    SendWeapon("i.png", QString(16384, 's'));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Warning");
    EXPECT_EQ(services.boxes[0].text, "The script is longer than 16383 characters; nothing was sent.");
    EXPECT_TRUE(flagList.isVisible());
    SendWeapon("i.png", QString(16383, 's'));
    const std::vector<std::string> sent = Received(npc, TO_NPC_SET_WEAPON, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The first message to arrive is the one with 16383 characters, so the longer script was
    // neither sent nor cut to fit.
    EXPECT_EQ(sent[0], EncodeStr1("bow") + EncodeStr1("i.png") + std::string(16383, 's'));
}

TEST_F(NpcWindowsTest, ACharacterWithoutAWindowsWesternByteIsRefusedAndNothingGoes) {
    StartSessions();
    // The Greek capital omega has no place in the Windows Western code page.
    const QString omega = QString(QChar(0x03A9));
    // The euro sign has its byte, 0x80.
    SendWeapon(QString::fromUtf8("\xE2\x82\xAC.png"), "x");
    // The editor still holds the euro image, so here the script alone is the reason for the
    // refusal. The next send turns it round, with a plain script and the omega in the image.
    flagList.textEdit()->setText("say " + omega);
    flagList.sendButton()->click();
    SendWeapon(omega + ".png", "x");
    addNpc.show();
    addNpcField("nameEdit").setText("Guard " + omega);
    Child<QPushButton>(addNpc, "addButton").click();
    localNpcs.show();
    levelEdit().setText(omega);
    getAttributesButton().click();
    addClass.showAddDialog(AddClassDialog::ClassKind);
    Child<QLineEdit>(addClass, "nameEdit").setText(omega);
    Child<QPushButton>(addClass, "addButton").click();
    // One box for each refused text: script, image, NPC name, level and class name. The weapon
    // with the euro sign raises none.
    ASSERT_EQ(services.boxes.size(), 5u);
    for (const RecordedBox& box : services.boxes) {
        EXPECT_EQ(box.title, "Warning");
        // The message names just the character that cannot go, not the whole text, so the same
        // wording is expected for "Guard " followed by omega as for omega alone.
        EXPECT_EQ(box.text, UnsendableTextMessage(omega));
    }
    EXPECT_TRUE(addNpc.isVisible());
    EXPECT_TRUE(localNpcs.isVisible());
    // The class name is refused in the dialog itself, before an editor is opened for it.
    EXPECT_TRUE(addClass.isVisible());
    const std::vector<std::string> weapons = ReceivedAfterPoll(npc, TO_NPC_SET_WEAPON);
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_EQ(weapons[0], EncodeStr1("bow") + EncodeStr1("\x80.png") + "x");
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_ADD_NPC).empty());
    EXPECT_TRUE(ReceivedAfterPoll(npc, TO_NPC_GET_LEVEL_ATTRIBUTES).empty());
}

TEST_F(NpcWindowsTest, AScriptOfAnEndedNpcSessionNeverReachesTheNewcomerWithItsNumber) {
    StartSessions();
    // Runs once for a script and once for flags, since both tie the editor to an NPC number.
    for (const int id : {FROM_NPC_NPC_SCRIPT, FROM_NPC_NPC_FLAGS}) {
        SCOPED_TRACE(id);
        SetNpc(1000, "Bob");
        // The server's answer opens the editor for NPC 1000, without a request having been made
        // here.
        session.HandleNpcMessage(id, EncodeNum3(1000) + "old");
        ASSERT_EQ(flagList.npcId(), 1000);
        session.closeNpcSession();
        // Ending the session clears the rows, and through the fixture's connection the editor
        // forgets its NPC. From here on the number 1000 must mean nothing to it.
        EXPECT_FALSE(flagList.npcId().has_value());

        FakeServerPeer next;
        session.connectNpcServer("127.0.0.1", next.port());
        // Waits for the login, so that the refusal below cannot come from a missing connection.
        // The expected text is a different one for that reason.
        ASSERT_TRUE(QTest::qWaitFor([&] { return next.Find(TO_NPC_LOGIN) != nullptr; }, kWaitMs));
        // The new NPC gets the old one's number. An editor that looked its target up by number
        // alone would write the old text into it.
        SetNpc(1000, "Newcomer");
        // Boxes are counted anew in each round of the loop.
        services.boxes.clear();
        flagList.sendButton()->click();
        EXPECT_TRUE(flagList.isVisible());
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].text, "The NPC is no longer on the NPC server; nothing was sent.");
        EXPECT_TRUE(ReceivedAfterPoll(next, TO_NPC_SET_NPC_SCRIPT).empty());
        EXPECT_TRUE(ReceivedAfterPoll(next, TO_NPC_SET_NPC_FLAGS).empty());
        // The peer ends with this round, so the session is closed before it goes and the next
        // round starts without one.
        session.closeNpcSession();
    }
}

// Throws for an unknown caption, so the caller gets a usable reference and a wrong caption fails
// the test with its name.
QAction& MenuItem(const NpcListWindow& list, const QString& caption) {
    for (QAction* action : Child<QMenu>(list, "npcMenu").actions())
        if (action->text() == caption)
            return *action;
    throw std::logic_error("no menu item " + caption.toStdString());
}

// No label of these windows may read a server's name as rich text.
void ExpectNoRichLabelShows(const QWidget& window, const QString& text) {
    // Searches the labels at each depth of the window. Those that do not show the text are
    // skipped, so a window without such a label passes.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->text().contains(text)) {
            // A QLabel's default format guesses whether its text is HTML, so plain text has to be
            // set explicitly to show a name as its characters.
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
}

TEST_F(NpcWindowsTest, NamesThatReadAsHtmlShowAsTheirCharacters) {
    // Would be drawn as an image, not as text, by a widget that takes it for HTML.
    const std::string hostile = "<img src=/dev/zero>";
    const QString shown = QString::fromStdString(hostile);
    StartSessions();
    SetNpc(1000, hostile, "<b>T</b>", "<a href=x>l</a>");
    EXPECT_EQ(npcList.model().index(0, 0).data().toString(), shown);
    EXPECT_EQ(npcList.model().index(0, 1).data().toString(), "<b>T</b>");
    EXPECT_EQ(npcList.model().index(0, 2).data().toString(), "<a href=x>l</a>");

    Child<QTreeView>(npcList, "npcView")
        .selectionModel()
        ->select(npcList.model().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // One refusal for the NPC's delete question and one for the weapon's below, so both entries
    // stay listed for the later checks.
    services.okCancelAnswers = {false, false};
    MenuItem(npcList, "&Delete").trigger();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "Do you really want to delete the npc \"" + shown + "\" ?");

    session.HandleNpcMessage(FROM_NPC_NPC_SCRIPT, EncodeNum3(1000) + "x");
    EXPECT_EQ(flagList.windowTitle(), "Script from NPC " + shown);
    // The message holds the weapon's name, then its image, then a number, parted by blanks. Using
    // the same text for both covers the window title and the image field at once.
    session.HandleNpcMessage(FROM_NPC_WEAPON,
                             EncodeStr1(hostile) + " " + EncodeStr1(hostile) + " " + EncodeNum2(0));
    EXPECT_EQ(flagList.windowTitle(), "Script from Weapon " + shown);
    EXPECT_EQ(flagList.imageEdit()->text(), shown);
    ExpectNoRichLabelShows(flagList, shown);

    // A class announcement carries the bare name, while the weapon list below has each name
    // encoded with EncodeStr1.
    session.HandleNpcMessage(FROM_NPC_ADD_CLASS, hostile);
    EXPECT_EQ(classes.model().index(0).data().toString(), shown);
    session.HandleNpcMessage(FROM_NPC_WEAPON_LIST, EncodeStr1(hostile));
    EXPECT_EQ(weapons.model().index(0).data().toString(), shown);
    Child<QListView>(weapons, "nameList").selectionModel()->select(weapons.model().index(0),
                                                                   QItemSelectionModel::Select);
    Child<QPushButton>(weapons, "deleteButton").click();
    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(services.boxes[1].text, "Do you really want to delete the weapon \"" + shown + "\" ?");
    // The type is spelled out because the three windows have different classes and a plain list of
    // their addresses would not compile.
    for (const QWidget* window : std::initializer_list<const QWidget*>{&npcList, &classes, &weapons})
        ExpectNoRichLabelShows(*window, shown);
}

TEST_F(NpcWindowsTest, NamesAreReadAsWindowsWestern) {
    // The bytes 0x80, 0x93 and 0x94 are the euro sign and the two curly quotes in Windows-1252; in
    // Latin-1 they would be control characters. Keep in mind that a letter from a to f straight
    // after such an escape would be read as part of it.
    SetNpc(1000, "\x80uro \x93quoted\x94");
    EXPECT_EQ(npcList.model().index(0, 0).data().toString(), QString::fromUtf8("\xE2\x82\xACuro \xE2\x80\x9Cquoted\xE2\x80\x9D"));
    // 0x96 is the en dash. The class name goes straight into the window here, so this checks the
    // reading without a server message.
    classes.addClassName("\x96");
    EXPECT_EQ(classes.model().index(0).data().toString(), QString::fromUtf8("\xE2\x80\x93"));
}

} // namespace
