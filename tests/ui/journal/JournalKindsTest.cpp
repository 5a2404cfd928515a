// Every kind of staff action makes its journal row when a staff member takes it the way
// the windows offer it: the whole program's windows, wired as the program start wires
// them, against fake game and NPC servers. Each row of the table drives one window.

#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ActionJournal.h"
#include "core/ClientSettings.h"
#include "core/JournalValues.h"
#include "core/StartOptions.h"
#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/FakeServerPeer.h"
#include "support/FakeUiServices.h"
#include "support/SessionOpening.h"
#include "support/WidgetLookup.h"
#include "ui/accounts/AccountEditor.h"
#include "ui/accounts/AccountsListWindow.h"
#include "ui/accounts/BanEditor.h"
#include "ui/accounts/CommentsEditor.h"
#include "ui/accounts/PlayerAttributesEditor.h"
#include "ui/accounts/RightsEditor.h"
#include "ui/classes/WeaponsWindow.h"
#include "ui/files/FileBrowserWindow.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/messages/AdminMessageDialog.h"
#include "ui/messages/PrivateMessageWindow.h"
#include "ui/messages/ToallWindow.h"
#include "ui/messages/WarpDialog.h"
#include "ui/npcs/AddNpcDialog.h"
#include "ui/npcs/NpcListWindow.h"
#include "ui/players/PlayerListWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <Qsci/qsciscintilla.h>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <set>

// Runs a table of staff actions against a fully wired client and checks the journal row that each
// leaves. The fixture builds the program, connects it to two fake servers and puts an in-memory
// journal in place of a stored one. A table entry then feeds in a server message where it needs
// one, works the window's own controls and names the row it expects. One shared test body waits
// for that row and compares it. A last test compares the table with the full list of kinds, so the
// two must be changed together.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// An upper limit, not a delay: qWaitFor returns as soon as its condition holds, so only a failing
// test spends the full five seconds.
constexpr int kWaitMs = 5000;
// The ids are free choices, but messages built later must repeat them, since that is how a reply
// is tied to the player or NPC added in SetUp.
constexpr int kPlayerId = 7;
constexpr int kNpcNumber = 1001;
// What every listed file holds, as its downloads here do.
const std::string kLevel = "level";

// Keeps rows in the order they were recorded, for the test to read directly. It offers no earlier
// versions, so a window that asks for them gets an empty list.
class RecordedActions final : public ActionJournal {
public:
    void record(const JournalAction& action) override { actions.push_back(action); }
    std::vector<JournalEntry> versions(JournalKind, const QString&) override { return {}; }
    std::vector<JournalAction> actions;
};

// Downloads go below the temporary folder; each test has one of its own.
struct OwnTemporaryFolder {
    // The folder member is built before this body runs, although it is declared below it, so its
    // path is ready here. Qt reads TMPDIR on Unix when asked for the temporary path, so this must
    // happen before the program parts look for it.
    OwnTemporaryFolder() { qputenv("TMPDIR", folder.path().toUtf8()); }
    QTemporaryDir folder;
};

// Builds one entry of a file list message. The fields are joined first and measured afterwards, so
// the two-digit length in front covers the whole entry but not itself.
std::string FileEntry(const std::string& name, int size) {
    const std::string entry = EncodeStr1(name) + EncodeStr1("rw") + EncodeNum5(size) + EncodeNum5(1000);
    return EncodeNum2(static_cast<std::int64_t>(entry.size())) + entry;
}

// Looks through the menu's direct entries for an exact caption, with the ampersand of the shortcut
// included: "&Warp" matches, "Warp" does not. A missing caption throws, so a renamed menu item
// fails the test by name instead of handing back a null pointer.
QAction* MenuItem(const QMenu& menu, const char* caption) {
    for (QAction* action : menu.actions())
        if (action->text() == QString::fromLatin1(caption))
            return action;
    throw std::logic_error(std::string("no menu item ") + caption);
}

// Leaves exactly one row selected, whatever was selected before. The Rows flag widens the
// selection from column 0 to the full row, as a click in a list of rows would.
void SelectRow(QAbstractItemView& view, int row) {
    view.clearSelection();
    view.selectionModel()->select(view.model()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The program's windows, logged in to both fake servers, with one player (gina) online,
// one NPC (Guard), and the journal they record into.
class KindsSession : public testing::Test {
public:
    // Order matters here: the windows exist before the journal is handed over, and the game login
    // has arrived before the NPC server is connected. A failed ASSERT ends SetUp, and googletest
    // then skips the test body.
    void SetUp() override {
        settings.Nickname = "Keeper";
        settings.AttachAway = false;
        CreateWindows(parts, windows, {});
        // The session and the text editor each take a journal of their own, so both must get the
        // recorder. With only one of them set, the rows of the other would not reach this test.
        session().setJournal(&journal);
        parts.textEditorWindow->setJournal(&journal);
        OpenSession(session(), settings, "127.0.0.1", game.port());
        // Waiting runs the event loop, which the sockets need in order to move the login from the
        // client to the fake server in the same thread.
        ASSERT_TRUE(QTest::qWaitFor([&] { return game.Find(TO_GAME_LOGIN) != nullptr; }, kWaitMs));
        session().connectNpcServer("127.0.0.1", npc.port());
        ASSERT_TRUE(QTest::qWaitFor([&] { return npc.Find(TO_NPC_LOGIN) != nullptr; }, kWaitMs));
        // From here on messages go straight into the session's handlers and not over the socket,
        // so their effect is there when the call returns and needs no wait. The account name comes
        // first, then the nickname; the rows below use one or the other as their target.
        session().HandleGameMessage(FROM_GAME_ADD_PLAYER,
                                    EncodeNum2(kPlayerId) + EncodeStr1("ginacct") + ' ' + EncodeStr1("gina"));
        session().BlockHandled();
        session().HandleNpcMessage(FROM_NPC_SET_NPC, EncodeNum3(kNpcNumber) + 'R' + EncodeStr1("Guard"));
        // The test body waits for the first row of all. A row left over from the login would end
        // that wait at once and be taken for the action's own.
        ASSERT_TRUE(journal.actions.empty()) << "logging in is no staff action";
    }

    GameSession& session() { return *parts.gameSession; }

    // The player list with gina selected.
    PlayerListWindow& playerList() {
        // Row 0 is gina because she is the one player that SetUp adds. A second player added there
        // could change which row this selects.
        PlayerListWindow& list = *parts.playerListWindow;
        list.show();
        SelectRow(*list.playerView(), 0);
        return list;
    }
    // The item is triggered without opening the menu, after gina has been selected, because the
    // menu's actions work on the selection.
    void playerMenu(const char* caption) { MenuItem(*playerList().playerMenu(), caption)->trigger(); }

    NpcListWindow& npcList() {
        NpcListWindow& list = *parts.npcListWindow;
        SelectRow(Child<QTreeView>(list, "npcView"), 0);
        return list;
    }
    // Selects Guard first through npcList(), then triggers the item, in the same way as playerMenu
    // does for gina.
    void npcMenu(const char* caption) { MenuItem(Child<QMenu>(npcList(), "npcMenu"), caption)->trigger(); }

    // Fills in the dialog that players and NPCs share. It does not say who is warped, so the
    // matching Warp menu item must have been triggered before. The y value has a fraction so that
    // the summary's "10, 12.5" also shows that it is not rounded.
    void warpTo(const char* level) {
        WarpDialog& warp = *parts.warpDialog;
        warp.levelLine()->setText(QString::fromLatin1(level));
        warp.xLine()->setText(QStringLiteral("10"));
        warp.yLine()->setText(QStringLiteral("12.5"));
        warp.warpButton()->click();
    }

    // The text the server handed out, changed in the editor and sent.
    void sendEdited(const QString& text) {
        // The caller must have fed in the server's text first. That the editor is visible is the
        // proof that the message opened it; the new text then replaces the old one completely.
        TextEditorWindow& editor = *parts.textEditorWindow;
        EXPECT_TRUE(editor.isVisible());
        editor.textEdit()->setText(text);
        editor.onSendClicked();
    }

    // The browser on levels/ with a.nw, which the account may write, as uploads/ too.
    FileBrowserWindow& browser() {
        // The rights come before the listing and name two folders: levels/ holds the file, and
        // uploads/ gives the move a place to go. The listed size is 5, the length of "level",
        // which is also what the edit case delivers as the file's contents.
        session().HandleGameMessage(FROM_GAME_FOLDER_RIGHTS, ToCommaList({"rw levels/*", "rw uploads/*"}));
        session().HandleGameMessage(
            FROM_GAME_FILE_LIST, EncodeStr1("levels/") + FileEntry("a.nw", static_cast<int>(kLevel.size())));
        FileBrowserWindow& window = *parts.fileBrowserWindow;
        SelectRow(*window.fileList(), 0);
        return window;
    }
    // A local file to upload, outside the program's own folder.
    QString localFile(const char* name, qsizetype size) {
        // The path is copied out before the QFile is destroyed on return. That destruction flushes
        // and closes the file, so the caller finds all the bytes on disk.
        QFile file(local.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        return file.fileName();
    }

    // Must stay the first member. Members are built from the top down, so TMPDIR is set before
    // parts is built, and the folder is removed only after everything below it is gone.
    OwnTemporaryFolder temporary;
    QTemporaryDir home;
    QTemporaryDir local;
    ClientSettings settings;
    FakeUiServices services;
    // Takes the settings, the services and the home path while it is being built, so all three
    // have to be declared above it.
    ProgramParts parts{settings, services, home.path() + '/', {}};
    FakeServerPeer game;
    FakeServerPeer npc;
    RecordedActions journal;
    ProgramWindows windows;
};

// A plain aggregate filled by position, so a new field belongs at the end with a default; put in
// the middle, it would shift the values in the rows. Rows leave out the trailing fields they do
// not need.
struct KindCase {
    const char* name;
    JournalKind kind;
    std::function<void(KindsSession&)> act;
    const char* target;
    // Needs only to be contained in the row's summary, while the target must match in full. An
    // empty target means that the action is aimed at nobody in particular.
    const char* summary;
    // When set, what the row's before and after must be.
    std::optional<QString> before = std::nullopt;
    // Left unset, the value is not looked at; it does not claim that the row has none.
    std::optional<QString> after = std::nullopt;
    // Words the row must not keep anywhere: a message's text, a password.
    const char* secret = nullptr;
    // When set, a line the before and the after must hold, for values too long to spell out.
    const char* beforeHolds = nullptr;
    const char* afterHolds = nullptr;
};

// Lets googletest name the case in its messages; without it the struct would be shown as raw
// bytes.
void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

// The table is built on the first call and then shared by the suite and the coverage test below.
// Building it only stores the actions; each runs later, on the session of its own test.
const std::vector<KindCase>& KindCases() {
    static const std::vector<KindCase> cases = {
        {"Toall", JournalKind::Toall,
         [](KindsSession& s) {
             QLineEdit* line = s.parts.toallWindow->toallLine();
             line->setText(QStringLiteral("hello all"));
             // The message is sent by the Return key in the line and not by a button, so the key
             // press is part of what is tested.
             QTest::keyClick(line, Qt::Key_Return);
         },
         "", "hello all"},
        {"PrivateMessage", JournalKind::PrivateMessage,
         [](KindsSession& s) {
             s.playerMenu("&Private Message");
             // The menu item opens a new writer, and the newest one stands last in the list.
             PrivateMessageWindow* writer = s.parts.messageEditors->openWriters().back();
             // Counts as 24 characters: 15 up to the closing quote, 1 for the line break and 8 for
             // "and more". The journal keeps this number and not the text, which the word "secret"
             // then checks.
             writer->messageEdit()->setPlainText(QStringLiteral("secret, \"words\"\nand more"));
             writer->sendButton()->click();
         },
         "gina", "Private message of 24 character(s)", std::nullopt, std::nullopt, "secret"},
        {"AdminMessageToOne", JournalKind::AdminMessage,
         [](KindsSession& s) {
             // The menu item aims the dialog at gina. The next row opens the same dialog from the
             // button for everyone and expects an empty target.
             s.playerMenu("Admin &Message");
             s.parts.adminMessageDialog->messageLine()->setText(QStringLiteral("stop it"));
             s.parts.adminMessageDialog->sendButton()->click();
         },
         "gina", "stop it"},
        {"AdminMessageToAll", JournalKind::AdminMessage,
         [](KindsSession& s) {
             s.playerList().adminMessageToAllButton()->click();
             s.parts.adminMessageDialog->messageLine()->setText(QStringLiteral("restart soon"));
             s.parts.adminMessageDialog->sendButton()->click();
         },
         "", "restart soon"},
        {"Warp", JournalKind::Warp,
         [](KindsSession& s) {
             s.playerMenu("&Warp");
             s.warpTo("cave.quarv");
         },
         "gina", "gina warped to cave.quarv at 10, 12.5"},
        {"Disconnect", JournalKind::Disconnect, [](KindsSession& s) { s.playerMenu("&Disconnect"); }, "gina",
         "gina disconnected"},
        {"ResetOfAPlayer", JournalKind::Reset,
         [](KindsSession& s) {
             // The answer has to be in place before the trigger, because the question is asked
             // while the trigger runs. This row is filed under the account, "ginacct", where the
             // disconnect above is filed under the nickname "gina".
             s.services.okCancelAnswers = {true};
             s.playerMenu("Re&set");
         },
         "ginacct", "Attributes of ginacct reset"},
        {"ResetOfAnNpc", JournalKind::Reset, [](KindsSession& s) { s.npcMenu("&Reset"); }, "Guard",
         "NPC Guard reset"},
        {"Status", JournalKind::Status,
         [](KindsSession& s) {
             QComboBox* status = s.playerList().statusBox();
             status->setCurrentIndex(2);
             // Setting the index from code does not emit activated, which Qt keeps for a choice by
             // the user, so the signal is sent by hand. Entry 2 is the one the summary calls DND.
             emit status->activated(2);
         },
         "", "Own status set to DND"},
        {"AccountEdit", JournalKind::AccountEdit,
         [](KindsSession& s) {
             // In the two flag characters "!" stands for yes and the space for no, which gives
             // "Banned: yes" and "Load only: no" in the expected text.
             s.session().HandleGameMessage(FROM_GAME_ACCOUNT, EncodeStr1("ginacct") + EncodeStr1("") +
                                                                  EncodeStr1("old@mail") + "! " +
                                                                  EncodeNum1(2) + EncodeStr1("all"));
             // Only the e-mail is changed, so the other lines must come out the same before and
             // after. This shows that applying sends back the values that were not touched.
             s.parts.accountEditor->emailEdit()->setText(QStringLiteral("new@mail"));
             s.parts.accountEditor->applyButton()->click();
         },
         "ginacct", "Account ginacct changed",
         QStringLiteral("E-mail: old@mail\nBanned: yes\nLoad only: no\nAdmin level: 2\nAdmin worlds: "
                        "all\nBan reason:\n"),
         QStringLiteral("E-mail: new@mail\nBanned: yes\nLoad only: no\nAdmin level: 2\nAdmin worlds: "
                        "all\nBan reason:\n")},
        {"RightsEdit", JournalKind::RightsEdit,
         [](KindsSession& s) {
             const std::string folders = ToCommaList({"rw levels/*"});
             s.session().HandleGameMessage(
                 FROM_GAME_RIGHTS, EncodeStr1("ginacct") + EncodeNum5(0x8B) + EncodeStr1("*.*.*.*") +
                                       EncodeNum2(static_cast<std::int64_t>(folders.size())) + folders);
             // Box 0 is the lowest bit: 0x8B is 1000 1011 in binary, and clearing that bit gives
             // 1000 1010, or 0x8A, as the expected after.
             s.parts.rightsEditor->rightBox(0)->setChecked(false);
             s.parts.rightsEditor->applyButton()->click();
         },
         "ginacct", "Rights of ginacct set",
         RightsText({0x8B, QStringLiteral("*.*.*.*"), {QStringLiteral("rw levels/*")}}),
         RightsText({0x8A, QStringLiteral("*.*.*.*"), {QStringLiteral("rw levels/*")}})},
        {"CommentsEdit", JournalKind::CommentsEdit,
         [](KindsSession& s) {
             s.session().HandleGameMessage(FROM_GAME_COMMENTS,
                                           EncodeStr1("ginacct") + ToCommaList({"was nice"}));
             s.parts.commentsEditor->commentsView()->setPlainText(QStringLiteral("now rude"));
             s.parts.commentsEditor->applyButton()->click();
         },
         "ginacct", "Comments of ginacct set", QStringLiteral("was nice\n"), QStringLiteral("now rude\n")},
        {"BanEdit", JournalKind::BanEdit,
         [](KindsSession& s) {
             // Starts from an account that is not banned and has one old reason, so both the flag
             // and the text differ between before and after.
             s.session().HandleGameMessage(FROM_GAME_BAN, EncodeStr1("ginacct") + EncodeNum1(0) + "old");
             s.parts.banEditor->bannedBox()->setChecked(true);
             s.parts.banEditor->reasonsView()->setPlainText(QStringLiteral("spam"));
             s.parts.banEditor->applyButton()->click();
         },
         "ginacct", "ginacct banned", BanText({false, {QStringLiteral("old")}}),
         BanText({true, {QStringLiteral("spam")}})},
        {"AttributesEdit", JournalKind::AttributesEdit,
         [](KindsSession& s) {
             s.session().HandleGameMessage(FROM_GAME_ACCOUNT_ATTRIBUTES,
                                           EncodeNum2(kPlayerId) + EncodeStr1("ginacct") +
                                               EncodeStr1("second") + EncodeStr1("") + EncodeNum2(0) +
                                               EncodeNum2(0) + EncodeNum1(0) + EncodeStr1(""));
             // Only the "male" line is compared, as the full text is long. The line break in front
             // of it in the expected value keeps a longer label with the same ending from
             // matching.
             Child<QCheckBox>(*s.parts.playerAttributesEditor, "maleBox").setChecked(true);
             Child<QPushButton>(*s.parts.playerAttributesEditor, "applyButton").click();
         },
         "ginacct", "Stored attributes set", std::nullopt, std::nullopt, nullptr, "\nmale: no\n",
         "\nmale: yes\n"},
        {"AccountCreated", JournalKind::AccountCreated,
         [](KindsSession& s) {
             s.parts.accountsListWindow->addButton()->click();
             s.parts.accountEditor->nameEdit()->setText(QStringLiteral("newbie"));
             // The summary may say that there is a new password, but the password itself must not
             // turn up in the row.
             s.parts.accountEditor->passwordEdit()->setText(QStringLiteral("hunter2"));
             s.parts.accountEditor->applyButton()->click();
         },
         "newbie", "Account newbie created, with a new password", std::nullopt, std::nullopt, "hunter2"},
        {"AccountDeleted", JournalKind::AccountDeleted,
         [](KindsSession& s) {
             AccountsListWindow& accounts = *s.parts.accountsListWindow;
             s.session().HandleGameMessage(FROM_GAME_ACCOUNT_LIST, EncodeStr1("oldie"));
             accounts.accountView()->selectionModel()->select(accounts.accountView()->model()->index(0, 0),
                                                              QItemSelectionModel::ClearAndSelect);
             s.services.okCancelAnswers = {true};
             accounts.deleteButton()->click();
         },
         "oldie", "Account oldie deleted"},
        {"UploadPickedInTheDialog", JournalKind::FileUpload,
         [](KindsSession& s) {
             FileBrowserWindow& browser = s.browser();
             // The outer list holds one answer per dialog, the inner one the files picked in it.
             // 5120 bytes are 5 times 1024, hence "5.0 KB"; the 300 bytes of the next row are
             // shown as "300 B".
             s.services.openFileAnswers = {{s.localFile("up.nw", 5120)}};
             browser.uploadAction()->trigger();
         },
         "levels/up.nw", "Upload of up.nw (5.0 KB)"},
        {"UploadDroppedOnTheList", JournalKind::FileUpload,
         [](KindsSession& s) { s.browser().dropOnList({s.localFile("drop.nw", 300)}, Qt::CopyAction); },
         "levels/drop.nw", "Upload of drop.nw (300 B)"},
        {"UploadOfTheEditedFile", JournalKind::FileUpload,
         [](KindsSession& s) {
             FileBrowserWindow& browser = s.browser();
             browser.onEditClicked();
             // Answers the download that the edit click asked for. The closing line break ends the
             // message and is not part of the file, as the upload expected below is 5 B, just
             // "level".
             s.session().HandleRawData(std::string(1, static_cast<char>(134)) + EncodeNum5(1000) +
                                       EncodeStr1("a.nw") + kLevel + "\n");
             // Saved in the desktop's editor: the watch sends it back at its next look.
             QFile saved(browser.state().TempFolder + "a.nw");
             // ReadWrite keeps the downloaded contents; WriteOnly alone would empty the file and
             // the upload would no longer be 5 B. The file must be open for its time to be set.
             ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
             // The contents stay as they were, so the new modification time is the only sign that
             // the file was saved.
             ASSERT_TRUE(saved.setFileTime(QDateTime::fromSecsSinceEpoch(3000, Qt::UTC),
                                           QFileDevice::FileModificationTime));
             // The edit click has already made a download row, which the next table entry tests by
             // itself. It is dropped here so that the upload is the one row left.
             s.journal.actions.clear();
             // Moves the fake clock forward so that the watch is due without real waiting. The
             // upload then follows while the test body waits for its row.
             s.services.fakeClock.now += 2500;
         },
         "levels/a.nw", "Upload of a.nw (5 B)"},
        {"DownloadToEdit", JournalKind::FileDownload, [](KindsSession& s) { s.browser().onEditClicked(); },
         "levels/a.nw", "Download of a.nw"},
        {"FileDelete", JournalKind::FileDelete,
         [](KindsSession& s) {
             FileBrowserWindow& browser = s.browser();
             // Deleting a file asks a yes or no question, unlike the other deletions here, which
             // ask for OK or Cancel and take their answer from another list.
             s.services.yesNoAnswers = {true};
             browser.onDeleteClicked();
         },
         "levels/a.nw", "a.nw deleted"},
        {"FileRename", JournalKind::FileRename,
         [](KindsSession& s) { s.browser().onNameEdited(0, "a.nw", QStringLiteral("b.nw")); }, "levels/a.nw",
         "a.nw renamed to b.nw"},
        {"FileMove", JournalKind::FileMove,
         [](KindsSession& s) {
             FileBrowserWindow& browser = s.browser();
             // The dropped path lies in the browser's own temporary folder, and the expected row
             // is a move of the listed file, not an upload. Folder 1 is uploads/, the second one
             // that browser() grants.
             browser.dropOnTree({browser.state().TempFolder + "a.nw"}, 1);
         },
         "levels/a.nw", "moved from levels/ to uploads/"},
        {"ServerFlags", JournalKind::ServerFlags,
         [](KindsSession& s) {
             // The message carries a count and then each flag. The editor's text has one flag per
             // line with a line break after the last, which is the form that before and after are
             // compared in.
             s.session().HandleGameMessage(FROM_GAME_SERVER_FLAGS, EncodeNum2(1) + EncodeStr1("a=1"));
             s.sendEdited(QStringLiteral("a=2\n"));
         },
         "", "sent", QStringLiteral("a=1\n"), QStringLiteral("a=2\n")},
        {"ServerOptions", JournalKind::ServerOptions,
         [](KindsSession& s) {
             s.session().HandleGameMessage(FROM_GAME_SERVER_OPTIONS, "maxplayers=10");
             s.sendEdited(QStringLiteral("maxplayers=20\n"));
         },
         "", "sent", QStringLiteral("maxplayers=10\n"), QStringLiteral("maxplayers=20\n")},
        {"FolderConfiguration", JournalKind::FolderConfiguration,
         [](KindsSession& s) {
             // The quotes belong to the comma list the server sends and are gone from the text in
             // the editor.
             s.session().HandleGameMessage(FROM_GAME_FOLDER_CONFIG, "\"file levels/*.nw\"");
             s.sendEdited(QStringLiteral("file levels/*.quarv\n"));
         },
         "", "sent", QStringLiteral("file levels/*.nw\n"), QStringLiteral("file levels/*.quarv\n")},
        {"NpcScript", JournalKind::NpcScript,
         [](KindsSession& s) {
             // The script travels as a comma list, so "say,hi" becomes two lines. The message
             // holds only the NPC's number; the target "Guard" comes from the name given in SetUp.
             s.session().HandleNpcMessage(FROM_NPC_NPC_SCRIPT, EncodeNum3(kNpcNumber) + "say,hi");
             s.sendEdited(QStringLiteral("say\nbye\n"));
         },
         "Guard", "sent", QStringLiteral("say\nhi\n"), QStringLiteral("say\nbye\n")},
        {"NpcFlags", JournalKind::NpcFlags,
         [](KindsSession& s) {
             s.session().HandleNpcMessage(FROM_NPC_NPC_FLAGS, EncodeNum3(kNpcNumber) + "f=1");
             s.sendEdited(QStringLiteral("f=2\n"));
         },
         "Guard", "sent", QStringLiteral("f=1\n"), QStringLiteral("f=2\n")},
        {"LevelList", JournalKind::LevelList,
         [](KindsSession& s) {
             // Sent as b, a but expected as a, b: the levels are sorted before they are shown, and
             // the before holds the sorted text.
             s.session().HandleNpcMessage(FROM_NPC_LEVEL_LIST, "b,a");
             s.sendEdited(QStringLiteral("a\nb\nc\n"));
         },
         "", "sent", QStringLiteral("a\nb\n"), QStringLiteral("a\nb\nc\n")},
        {"NpcAdded", JournalKind::NpcAdded,
         [](KindsSession& s) {
             Child<QPushButton>(*s.parts.npcListWindow, "addButton").click();
             Child<QLineEdit>(*s.parts.addNpcDialog, "nameEdit").setText(QStringLiteral("Lamp"));
             Child<QPushButton>(*s.parts.addNpcDialog, "addButton").click();
         },
         "Lamp", "NPC Lamp added"},
        {"NpcRemoved", JournalKind::NpcRemoved,
         [](KindsSession& s) {
             s.services.okCancelAnswers = {true};
             s.npcMenu("&Delete");
         },
         "Guard", "NPC Guard deleted"},
        {"NpcWarped", JournalKind::NpcWarped,
         [](KindsSession& s) {
             s.npcMenu("&Warp");
             s.warpTo("cave.quarv");
         },
         "Guard", "NPC Guard warped to cave.quarv at 10, 12.5"},
        {"ClassChanged", JournalKind::ClassChanged,
         [](KindsSession& s) {
             // The class name has a length in front, and the script is simply the rest of the
             // message.
             s.session().HandleNpcMessage(FROM_NPC_CLASS, EncodeStr1("door") + "open");
             s.sendEdited(QStringLiteral("close\n"));
         },
         "door", "sent", QStringLiteral("open\n"), QStringLiteral("close\n")},
        {"WeaponScriptChanged", JournalKind::WeaponChanged,
         [](KindsSession& s) {
             // This row checks the image in the summary and the script sent, and leaves the before
             // unchecked.
             s.session().HandleNpcMessage(FROM_NPC_WEAPON, EncodeStr1("bow") + " " + EncodeStr1("bow.png") +
                                                               " " + EncodeNum2(0));
             s.sendEdited(QStringLiteral("shoot\n"));
         },
         "bow", "image bow.png", std::nullopt, QStringLiteral("shoot\n")},
        {"WeaponDeleted", JournalKind::WeaponChanged,
         [](KindsSession& s) {
             WeaponsWindow& weapons = *s.parts.weaponsWindow;
             // The list must hold the weapon before it can be selected. Deleting is filed under
             // the same kind as a script change, so here only the summary tells the two apart.
             s.session().HandleNpcMessage(FROM_NPC_WEAPON_LIST, EncodeStr1("bow"));
             Child<QListView>(weapons, "nameList")
                 .selectionModel()
                 ->select(weapons.model().index(0), QItemSelectionModel::ClearAndSelect);
             s.services.okCancelAnswers = {true};
             Child<QPushButton>(weapons, "deleteButton").click();
         },
         "bow", "Weapon bow deleted"},
    };
    return cases;
}

class JournalKindsTest : public KindsSession, public testing::WithParamInterface<KindCase> {};

// Does the action, waits for its row and compares it field by field. A row's optional checks run
// only where the table fills them in.
TEST_P(JournalKindsTest, TheActionMakesItsRow) {
    const KindCase& c = GetParam();
    c.act(*this);
    // An ASSERT that fails inside the action leaves only that function, so the test has to stop
    // here itself; otherwise it would go on to wait for a row that may not come.
    if (HasFatalFailure())
        return;
    // Uploads go with the next poll; everything else as the window sends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !journal.actions.empty(); }, kWaitMs)) << "no row";
    // An ASSERT rather than an EXPECT, as comparing the first of several rows would say little
    // about the action.
    ASSERT_EQ(journal.actions.size(), 1u) << "one row for one action";
    const JournalAction& row = journal.actions.front();
    EXPECT_EQ(row.kind, c.kind);
    EXPECT_EQ(row.target, QString::fromLatin1(c.target));
    EXPECT_TRUE(row.summary.contains(QString::fromLatin1(c.summary))) << row.summary.toStdString();
    if (c.before) {
        // Both sides are optional, so a row without a before fails against an expected text, even
        // an empty one.
        EXPECT_EQ(row.before, c.before);
    }
    if (c.after) {
        EXPECT_EQ(row.after, c.after);
    }
    if (c.beforeHolds != nullptr) {
        // A missing value is read as empty text, which cannot contain the expected line, so it
        // fails like a wrong one.
        EXPECT_TRUE(row.before.value_or(QString()).contains(QString::fromLatin1(c.beforeHolds)))
            << row.before.value_or(QStringLiteral("(none)")).toStdString();
    }
    if (c.afterHolds != nullptr) {
        EXPECT_TRUE(row.after.value_or(QString()).contains(QString::fromLatin1(c.afterHolds)))
            << row.after.value_or(QStringLiteral("(none)")).toStdString();
    }
    if (c.secret != nullptr) {
        const QString secret = QString::fromLatin1(c.secret);
        // Here a missing before or after passes, since empty text cannot hold the secret.
        EXPECT_FALSE(row.summary.contains(secret) || row.before.value_or(QString()).contains(secret) ||
                     row.after.value_or(QString()).contains(secret));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, JournalKindsTest, testing::ValuesIn(KindCases()),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             // The name becomes the last part of the test's name, so each must be
                             // unique and use only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// A kind added later without a row here is caught; these two have none: nothing the
// servers take creates a folder (folders are what the rights name), and a revert is a
// row of the kind it puts back (the kind of its own is left from earlier journals).
TEST(JournalKinds, EveryKindButTwoHasARowAbove) {
    // A set, because some kinds have several rows: FileUpload has three and AdminMessage two.
    std::set<JournalKind> covered;
    for (const KindCase& c : KindCases())
        covered.insert(c.kind);
    for (const JournalKind kind : AllJournalKinds()) {
        const bool without = kind == JournalKind::FolderCreated || kind == JournalKind::Revert;
        // Fails in both directions: for a kind that has no row and is not excepted, and for an
        // excepted kind that has gained one. With a Revert row both sides would be true, and the
        // check would ask for the exception to go.
        EXPECT_NE(covered.count(kind) == 1, without) << JournalKindKey(kind).toStdString();
    }
}

} // namespace
