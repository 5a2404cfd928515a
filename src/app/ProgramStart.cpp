/*
 * Builds the program and wires it together. RunProgram prepares the application, settings and
 * services; StartProgram then has the windows made, adds the journal and shows the login dialog,
 * and the event loop takes over. The parts share one ProgramParts table, which the handlers hold
 * by reference or pointer and read when a signal comes, so it must stay at its address as long as
 * they can run. Connections made directly between two windows need both to exist already, which
 * fixes the order of many steps here.
 */
#include "app/ProgramStart.h"

#include "app/DemoShots.h"
#include "app/PlayerListAdapter.h"
#include "app/ProgramJournal.h"
#include "app/ProgramParts.h"
#include "app/SessionSet.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/GameRequests.h"
#include "core/PasswordKeyring.h"
#include "core/ProgramFolder.h"
#include "core/ProgramSettings.h"
#include "core/SessionTexts.h"
#include "core/StartOptions.h"
#include "core/Translations.h"
#include "core/WireText.h"
#include "session/GameSession.h"
#include "session/SessionRegistry.h"
#include "ui/accounts/AccountEditor.h"
#include "ui/accounts/AccountsListWindow.h"
#include "ui/accounts/AccountsQueryDialog.h"
#include "ui/accounts/BanEditor.h"
#include "ui/accounts/CommentsEditor.h"
#include "ui/accounts/PlayerAttributesEditor.h"
#include "ui/accounts/RightsEditor.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/classes/ClassesWindow.h"
#include "ui/classes/WeaponsWindow.h"
#include "ui/common/AccessibleRoles.h"
#include "ui/common/KeyboardConventions.h"
#include "ui/common/GameSends.h"
#include "ui/common/UiServices.h"
#include "ui/files/FileBrowserWindow.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/journal/JournalReverter.h"
#include "ui/journal/JournalWindow.h"
#include "ui/login/LoginDialog.h"
#include "ui/login/ProgressNote.h"
#include "ui/login/ServerListWindow.h"
#include "ui/main/DesktopNotifier.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OptionsDialog.h"
#include "ui/messages/AdminMessageDialog.h"
#include "ui/messages/HistoryViewer.h"
#include "ui/messages/PrivateMessageWindow.h"
#include "ui/messages/ToallWindow.h"
#include "ui/messages/WarpDialog.h"
#include "ui/npcs/AddNpcDialog.h"
#include "ui/npcs/LocalNpcsDialog.h"
#include "ui/npcs/NpcListWindow.h"
#include "ui/players/PlayerListWindow.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QSystemTrayIcon>
#include <QTimer>
#include <clocale>
#include <cstdio>

// Popped one by one from the back because a vector's own destructor promises no order for its
// elements. Later windows hold pointers to earlier ones, so the newest has to go first.
ProgramWindows::~ProgramWindows() {
    while (!m_windows.empty())
        m_windows.pop_back();
}

// The first call makes the registry from its arguments; later calls return that same registry and
// leave theirs unused.
SessionRegistry& ProgramWindows::Sessions(const ClientSettings& settings, const Clock& clock,
                                          const QString& programFolder) {
    if (!m_sessions)
        m_sessions = std::make_unique<SessionRegistry>(settings, clock, programFolder);
    return *m_sessions;
}

// Takes ownership: from here on the pointer in ProgramParts is a plain reference to a window that
// this object deletes.
void ProgramWindows::Adopt(QWidget* window) {
    m_windows.emplace_back(window);
}

// The pointers are borrowed and hold only while this object keeps the windows.
std::vector<QWidget*> ProgramWindows::InCreationOrder() const {
    std::vector<QWidget*> windows;
    for (const auto& window : m_windows)
        windows.push_back(window.get());
    return windows;
}

namespace {

// Takes null, so callers can pass a table entry whose window is not made yet. Showing a window
// that is already visible does not bring it forward, hence the raise and the activation.
void Show(QWidget* window) {
    if (window == nullptr)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

// The result is null while the window asked for has not been made; Show takes that as nothing to
// do. A new ToolWindow value needs its case here, or its button opens nothing.
QWidget* ToolWindowOf(const ProgramParts& windows, ToolWindow tool) {
    switch (tool) {
    case ToolWindow::PlayerList:
        return windows.playerListWindow;
    case ToolWindow::AccountsList:
        return windows.accountsListWindow;
    case ToolWindow::Toall:
        return windows.toallWindow;
    case ToolWindow::Options:
        return windows.optionsDialog;
    case ToolWindow::NpcList:
        return windows.npcListWindow;
    case ToolWindow::Classes:
        return windows.classesWindow;
    case ToolWindow::LocalNpcs:
        return windows.localNpcsDialog;
    }
    return nullptr;
}

// The NPC list window's rows, once there is the window.
class NpcListRows final : public QObject, public NpcRows {
public:
    // The owner becomes the QObject parent and deletes this object. The table is kept by
    // reference, so each row call finds the NPC list window of that moment, and a row sent before
    // there is one is dropped.
    NpcListRows(const ProgramParts& windows, QObject* owner) : QObject(owner), m_windows(windows) {}
    void AddNpcRow(ServerNpc& npc) override {
        if (m_windows.npcListWindow != nullptr)
            m_windows.npcListWindow->AddNpcRow(npc);
    }
    void UpdateNpcRow(const ServerNpc& npc, int column) override {
        if (m_windows.npcListWindow != nullptr)
            m_windows.npcListWindow->UpdateNpcRow(npc, column);
    }
    void RemoveNpcRow(const ServerNpc& npc) override {
        if (m_windows.npcListWindow != nullptr)
            m_windows.npcListWindow->RemoveNpcRow(npc);
    }

private:
    const ProgramParts& m_windows;
};

} // namespace

// Each signal reaches the window the context holds when it comes, so that a window
// made later, or none, is no matter.
void ConnectSession(ProgramParts& windows) {
    // These two are fetched once and must be set before the call; the other windows are looked up
    // later through the table. CreateSessionWindows relies on this: it calls here when its main
    // window exists but its player list does not.
    GameSession* session = windows.gameSession;
    MainWindow* main = windows.mainWindow;
    // Both row adapters are children of the main window and are deleted with it.
    session->setPlayerRows(new PlayerListAdapter(windows, main));
    session->setNpcRows(new NpcListRows(windows, main));
    // Ties a session signal to one window of the table. The window is named by a pointer to
    // member, not by its present value: for accountReceived the handler reads
    // windows.accountEditor at the moment the record arrives, and drops the record if that is
    // null. The signal's argument types are deduced, and deliver must accept them after the
    // window.
    const auto to = [session, main, &windows]<typename Window, typename... Values, typename Deliver>(
                        void (GameSession::*signal)(Values...), Window* ProgramParts::*window,
                        Deliver deliver) {
        // With the main window as context object, the connection ends when that window is deleted.
        QObject::connect(session, signal, main, [&windows, window, deliver](Values... values) {
            if (Window* target = windows.*window)
                deliver(*target, values...);
        });
    };
    // Two steps: the enum value is turned into a window of the table, then that window, if any, is
    // brought to the front.
    QObject::connect(main, &MainWindow::toolWindowRequested, main,
                     [&windows](ToolWindow tool) { Show(ToolWindowOf(windows, tool)); });
    QObject::connect(main, &MainWindow::loginDialogRequested, main,
                     [&windows] { Show(windows.loginDialog); });
    QObject::connect(main, &MainWindow::loginDialogDismissed, main, [&windows] {
        if (windows.loginDialog != nullptr)
            windows.loginDialog->hide();
    });
    QObject::connect(main, &MainWindow::serverListRequested, main, [&windows] {
        if (windows.serverListWindow != nullptr)
            windows.serverListWindow->showAndFetchServerList();
    });
    // With a session set the question goes to all the open sessions' windows and ends there.
    // Without one this session's player list is asked, and the main window comes forward when
    // there is no list or it reports nothing opened.
    QObject::connect(main, &MainWindow::pendingMessagesRequested, main, [&windows, main] {
        if (windows.sessionSet != nullptr) {
            windows.sessionSet->openFirstPendingMessages();
            return;
        }
        if (windows.playerListWindow == nullptr || !windows.playerListWindow->openFirstPendingMessages())
            main->bringToFront();
    });
    // The windows are hidden, not deleted, so the table's pointers stay good for the next login.
    // Null entries are skipped, since the signal can come before all the windows are made.
    QObject::connect(session, &GameSession::sessionClosed, main, [&windows] {
        for (QWidget* window : std::initializer_list<QWidget*>{
                 windows.serverListWindow, windows.textEditorWindow, windows.accountEditor,
                 windows.playerAttributesEditor, windows.accountsListWindow, windows.accountsQueryDialog,
                 windows.rightsEditor, windows.commentsEditor, windows.banEditor, windows.toallWindow,
                 windows.optionsDialog, windows.adminMessageDialog, windows.warpDialog, windows.npcListWindow,
                 windows.playerListWindow, windows.fileBrowserWindow})
            if (window != nullptr)
                window->hide();
    });
    // The rows go before the NPC records they point at.
    QObject::connect(session, &GameSession::npcSessionClosed, main, [&windows] {
        if (windows.classesWindow != nullptr)
            windows.classesWindow->clearClasses();
        if (windows.npcListWindow != nullptr)
            windows.npcListWindow->clearNpcRows();
    });

    to(&GameSession::accountAttributesReceived, &ProgramParts::playerAttributesEditor,
       [](PlayerAttributesEditor& editor, const AccountAttributes& record) {
           // The signal only lends the record, while the editor takes ownership of what it shows,
           // so it gets a copy of its own. The account record below is copied for the same reason.
           editor.showAccountAttributes(std::make_unique<AccountAttributes>(record));
       });
    to(&GameSession::accountReceived, &ProgramParts::accountEditor,
       [](AccountEditor& editor, const AccountRecord& record) {
           editor.showAccount(std::make_unique<AccountRecord>(record), false);
       });
    to(&GameSession::rightsReceived, &ProgramParts::rightsEditor,
       [](RightsEditor& editor, const FromGame::Rights& message) {
           editor.showRights(message.account, message.rightBits, message.ipRange, message.folderRights);
       });
    to(&GameSession::commentsReceived, &ProgramParts::commentsEditor,
       [](CommentsEditor& editor, const FromGame::Comments& message) {
           editor.showComments(message.account, message.comments);
       });
    to(&GameSession::banReceived, &ProgramParts::banEditor,
       [](BanEditor& editor, const FromGame::Ban& message) {
           editor.showBan(message.account, message.banned, message.reason);
       });
    to(&GameSession::accountListReceived, &ProgramParts::accountsListWindow,
       [](AccountsListWindow& list, const std::vector<std::string>& names) { list.showAccountList(names); });
    // Unlike the toall lines below, a chat line is added even while the window is hidden, so it is
    // there when the window is opened.
    to(&GameSession::chatLineReceived, &ProgramParts::toallWindow,
       [](ToallWindow& chat, const std::string& sender, const std::string& text) {
           chat.addChatLine(sender, text);
       });
    // Toall lines are only recorded while somebody can read them.
    to(&GameSession::toallReceived, &ProgramParts::toallWindow,
       [](ToallWindow& chat, const std::string& sender, const std::string& text) {
           if (chat.isVisible())
               chat.addChatLine(sender, text);
       });
    // The lines go in by address because showText also accepts null for them: the add dialog's new
    // script is opened that way, whereas text from the server comes with its lines, even if there
    // are none.
    to(&GameSession::textReceived, &ProgramParts::textEditorWindow,
       [](TextEditorWindow& editor, EditorMode mode, const std::vector<std::string>& lines,
          const ServerNpc* npc, const std::string& weaponImage,
          const std::string& subjectName) { editor.showText(mode, &lines, npc, weaponImage, subjectName); });
    // The signal serves as a cue here: the list it carries is not used, and the browser rebuilds
    // its tree from what it can reach itself.
    to(&GameSession::folderRightsReceived, &ProgramParts::fileBrowserWindow,
       [](FileBrowserWindow& browser, const std::vector<std::string>&) { browser.rebuildTree(); });
    to(&GameSession::fileListReceived, &ProgramParts::fileBrowserWindow,
       [](FileBrowserWindow& browser, const FromGame::FileList& message) {
           browser.showFileList(message.folder, message.files);
       });
    // Class names come one to a signal and are added singly; weapon names come as a whole list in
    // one signal.
    to(&GameSession::classNameReceived, &ProgramParts::classesWindow,
       [](ClassesWindow& classes, const std::string& name) { classes.addClassName(name); });
    to(&GameSession::weaponListReceived, &ProgramParts::weaponsWindow,
       [](WeaponsWindow& weapons, const std::vector<std::string>& names) { weapons.showWeaponList(names); });
}

// Joins the two sources of a login: the list server, account and nickname come from the settings,
// the name, host and port from the row chosen in the server list. No password is filled in here.
SessionProfile ProfileOfChosenServer(const ClientSettings& settings, const std::string& serverName,
                                     const std::string& host, const std::string& port) {
    SessionProfile profile;
    profile.listServerHost = settings.ListServerHost;
    profile.listServerPort = settings.ListServerPort;
    profile.serverName = serverName;
    profile.host = host;
    profile.port = port;
    profile.account = settings.AccountName;
    profile.nickname = settings.Nickname;
    return profile;
}

namespace {

// A click on a notification opens the sender's waiting messages as a double click in
// the player list does, or the toall window.
void ConnectNotifier(ProgramParts& context, PlayerListWindow& playerList) {
    GameSession* session = context.gameSession;
    // Another server's message is news even while the client has the focus.
    ProgramParts* parts = &context;
    // The callbacks keep a pointer to the table because sessionSet is still null when the first
    // session's notifier is made; CreateWindows fills it in later, and each call reads it afresh.
    auto* notifier = new DesktopNotifier(
        context.settings, context.services.clock(),
        [parts] {
            // True when the user is already looking at this session. With servers A and B open and
            // A in front, the answer is true for A's notifier and false for B's, although the
            // client has the focus in both cases. Without a session set, an active window is
            // enough.
            return QApplication::activeWindow() != nullptr &&
                   (parts->sessionSet == nullptr || parts->sessionSet->inFront(*parts->gameSession));
        },
        *context.mainWindow,
        [parts](const QString& title) {
            // Worked out for each title, since the number of open sessions can change during the
            // run.
            return SessionWindowTitle(title, parts->gameSession->profile().serverName,
                                      parts->sessionSet != nullptr && parts->sessionSet->severalOpen());
        });
    // The signal carries the account's name, not a player, so the player is looked up at the
    // click, when the list may differ from the time the message came.
    QObject::connect(notifier, &DesktopNotifier::privateMessagesRequested, &playerList,
                     [session, &playerList](const std::string& account) {
                         playerList.openPendingMessages(session->FindPlayerByAccount(account));
                     });
    // Read once, so the toall window has to exist before this function is called.
    ToallWindow* chat = context.toallWindow;
    QObject::connect(notifier, &DesktopNotifier::toallWindowRequested, chat, [chat] {
        chat->show();
        chat->raise();
        chat->activateWindow();
    });
}

} // namespace

// The creation order is fixed: MainWindow (made first, stays hidden), LoginDialog,
// PlayerListWindow, PlayerAttributesEditor, AdminMessageDialog, ToallWindow, TextEditorWindow, HistoryViewer,
// AccountsListWindow, AccountsQueryDialog, AccountEditor, OptionsDialog, WarpDialog,
// RightsEditor, CommentsEditor, BanEditor, FileBrowserWindow, NpcListWindow, AddNpcDialog,
// ClassesWindow, AddClassDialog, LocalNpcsDialog, WeaponsWindow, ServerListWindow, ProgressNote.
// A window is adopted as soon as it is made, so that the windows go newest first.
void CreateSessionWindows(ProgramParts& context, ProgramWindows& windows,
                          const std::function<void()>& afterMainWindow) {
    // The context must already hold a session; CreateWindows adds one when there is none.
    GameSession& session = *context.gameSession;
    context.mainWindow = new MainWindow(session, context.settings, context.services);
    windows.Adopt(context.mainWindow);
    // The private-message windows come and go; their pool lives as long as the main window.
    context.messageEditors = new MessageEditors(context.settings, context.services, session,
                                                session.players(), context.programFolder, context.mainWindow);
    // Needs the main window made above, and comes before the other windows: what arrives for a
    // window not yet made is dropped by the handlers' null checks.
    ConnectSession(context);

    // The caller's place for a window that belongs second in the order. On return
    // context.loginDialog has to be set, because the options dialog below connects its save
    // request to it.
    afterMainWindow();

    context.playerListWindow = new PlayerListWindow(session, context.settings, context.services);
    context.playerListWindow->restoreLayout(context.programFolder);
    windows.Adopt(context.playerListWindow);

    context.playerAttributesEditor = new PlayerAttributesEditor(session, context.services, context.settings);
    windows.Adopt(context.playerAttributesEditor);

    context.adminMessageDialog = new AdminMessageDialog(context.services, session, session.players());
    windows.Adopt(context.adminMessageDialog);

    // The message pool is passed by reference, so it must have been made by now.
    context.toallWindow = new ToallWindow(context.settings, context.services, session, session.players(),
                                          *context.messageEditors);
    windows.Adopt(context.toallWindow);

    context.textEditorWindow = new TextEditorWindow(session, session, context.services, session.npcs());
    windows.Adopt(context.textEditorWindow);

    context.historyViewer = new HistoryViewer(context.settings, context.services, context.programFolder);
    windows.Adopt(context.historyViewer);
    // Each session's histories are its server's.
    context.historyViewer->setServerName(&session.profile().serverName);
    // Both receive the address of the name inside the session's profile, not a copy, so the
    // session has to stay alive while they use it.
    context.messageEditors->setServerName(&session.profile().serverName);

    context.accountsListWindow = new AccountsListWindow(session, context.services);
    windows.Adopt(context.accountsListWindow);

    context.accountsQueryDialog = new AccountsQueryDialog(session, context.services);
    windows.Adopt(context.accountsQueryDialog);

    context.accountEditor = new AccountEditor(session, context.services);
    windows.Adopt(context.accountEditor);

    // A question asked later, not an answer given now: the dialog calls back whenever it wants to
    // know whether the player list is on screen. The context is captured by reference and must
    // outlive the dialog.
    context.optionsDialog = new OptionsDialog(context.settings, context.services, session, [&context] {
        return context.playerListWindow != nullptr && context.playerListWindow->isVisible();
    });
    windows.Adopt(context.optionsDialog);
    // The login dialog writes the options file, with the stored credentials it holds.
    QObject::connect(context.optionsDialog, &OptionsDialog::optionsSaveRequested, context.loginDialog,
                     &LoginDialog::SaveOptions);

    context.warpDialog =
        new WarpDialog(context.services, session, session, session.players(), session.npcs());
    windows.Adopt(context.warpDialog);

    // The messaging windows ask other windows through signals.
    QObject::connect(context.messageEditors, &MessageEditors::historyRequested, context.historyViewer,
                     &HistoryViewer::showHistory);
    // A failed write of a history is reported as a line in this session's log, with no dialog of
    // its own.
    QObject::connect(context.messageEditors, &MessageEditors::historyWriteFailed, &session, &GameSession::addLogText);
    // When a message window closes, the player list comes forward again, but a list the user has
    // hidden stays hidden. The list is also the receiver, so the handler cannot run once the
    // captured pointer's window is gone.
    QObject::connect(context.messageEditors, &MessageEditors::editorClosed, context.playerListWindow,
                     [playerList = context.playerListWindow] {
                         if (playerList->isVisible())
                             playerList->raise();
                     });
    // Unlike the handlers of ConnectSession, these connections bind the windows as they are now. A
    // receiver that is still null here would never be reached, even if it were made later, so this
    // block has to follow the making of the warp dialog.
    QObject::connect(context.toallWindow, &ToallWindow::historyRequested, context.historyViewer,
                     &HistoryViewer::showHistory);
    QObject::connect(context.toallWindow, &ToallWindow::adminMessageRequested, context.adminMessageDialog,
                     &AdminMessageDialog::openForPlayer);
    QObject::connect(context.toallWindow, &ToallWindow::warpRequested, context.warpDialog,
                     &WarpDialog::openForPlayer);

    context.rightsEditor = new RightsEditor(session, context.services);
    windows.Adopt(context.rightsEditor);

    context.commentsEditor = new CommentsEditor(session, context.services);
    windows.Adopt(context.commentsEditor);

    context.banEditor = new BanEditor(session, context.services);
    windows.Adopt(context.banEditor);

    // The accounts windows ask other windows through signals.
    QObject::connect(context.accountsListWindow, &AccountsListWindow::accountsQueryRequested,
                     context.accountsQueryDialog, &AccountsQueryDialog::showQuery);
    QObject::connect(context.accountsListWindow, &AccountsListWindow::newAccountRequested,
                     context.accountEditor, &AccountEditor::showNewAccount);
    // The accounts list borrows the player list's reset, with its confirmation, and has none of
    // its own here.
    QObject::connect(context.accountsListWindow, &AccountsListWindow::resetRequested,
                     context.playerListWindow, &PlayerListWindow::confirmReset);

    context.fileBrowserWindow = new FileBrowserWindow(session, context.services);
    windows.Adopt(context.fileBrowserWindow);

    context.npcListWindow = new NpcListWindow(session, session.npcs(), context.services);
    windows.Adopt(context.npcListWindow);

    context.addNpcDialog = new AddNpcDialog(session, session.npcs(), context.services);
    windows.Adopt(context.addNpcDialog);

    context.classesWindow = new ClassesWindow(session, context.services);
    windows.Adopt(context.classesWindow);

    context.addClassDialog = new AddClassDialog(context.services);
    windows.Adopt(context.addClassDialog);

    context.localNpcsDialog = new LocalNpcsDialog(session, context.services);
    windows.Adopt(context.localNpcsDialog);

    context.weaponsWindow = new WeaponsWindow(session, context.services);
    windows.Adopt(context.weaponsWindow);

    // The NPC, classes and weapons windows ask other windows through signals.
    QObject::connect(context.npcListWindow, &NpcListWindow::addNpcRequested, context.addNpcDialog,
                     &AddNpcDialog::showAndActivate);
    // The text editor is handed ServerNpc pointers through showText, so it must hear when an NPC
    // or the whole list goes, or it could go on using a record that no longer exists.
    QObject::connect(context.npcListWindow, &NpcListWindow::npcRemoved, context.textEditorWindow,
                     &TextEditorWindow::forgetNpc);
    QObject::connect(context.npcListWindow, &NpcListWindow::npcRowsCleared, context.textEditorWindow,
                     &TextEditorWindow::forgetAllNpcs);
    QObject::connect(context.npcListWindow, &NpcListWindow::warpRequested, context.warpDialog,
                     &WarpDialog::openForNpc);
    // Capturing session by reference is sound after this function returns: the local name is
    // itself a reference, so the capture refers to the GameSession object. The same holds for
    // context, which belongs to the caller.
    QObject::connect(context.npcListWindow, &NpcListWindow::levelUpdateRequested, context.mainWindow,
                     [&session, &context](const std::string& level) {
                         UpdateLevelConfirmed(session, context.services, context.npcListWindow, level);
                     });
    // One add dialog serves both the classes and the weapons window. The mode it sends back with
    // the name tells the text editor which kind of script to open.
    QObject::connect(context.classesWindow, &ClassesWindow::addDialogRequested, context.addClassDialog,
                     &AddClassDialog::showAddDialog);
    QObject::connect(context.weaponsWindow, &WeaponsWindow::addDialogRequested, context.addClassDialog,
                     &AddClassDialog::showAddDialog);
    QObject::connect(context.addClassDialog, &AddClassDialog::newScriptRequested, context.textEditorWindow,
                     [editor = context.textEditorWindow](EditorMode mode, const std::string& name) {
                         // No lines, no NPC and no weapon image: a new script has nothing but its
                         // mode and its name.
                         editor->showText(mode, nullptr, nullptr, {}, name);
                     });

    // The player list asks the message, history and warp windows and the tray through signals.
    PlayerListWindow* playerList = context.playerListWindow;
    HistoryViewer* history = context.historyViewer;
    // All the receivers from here on were made above; the player list itself came too early to be
    // connected where it was made.
    QObject::connect(playerList, &PlayerListWindow::historyRequested, history, &HistoryViewer::showHistory);
    QObject::connect(playerList, &PlayerListWindow::adminMessageRequested, context.adminMessageDialog,
                     &AdminMessageDialog::openForPlayer);
    QObject::connect(playerList, &PlayerListWindow::adminMessageToAllRequested, context.adminMessageDialog,
                     &AdminMessageDialog::openForAll);
    QObject::connect(playerList, &PlayerListWindow::warpRequested, context.warpDialog,
                     &WarpDialog::openForPlayer);
    MessageEditors* editors = context.messageEditors;
    // The list passes itself along, so that the pool knows which window the request came from.
    QObject::connect(playerList, &PlayerListWindow::writerRequested, editors,
                     [editors, playerList](const std::string& recipients, const QString& label) {
                         editors->openWriter(recipients, label, playerList);
                     });
    QObject::connect(playerList, &PlayerListWindow::receivedMessagesRequested, editors,
                     [editors, playerList](const Player& player) {
                         // The player is lent by the signal, so its address goes on within the
                         // same call.
                         editors->takeEditor(playerList)->showReceived(&player);
                     });
    // Comes last because it needs both the player list and the toall window.
    ConnectNotifier(context, *playerList);
}

void CreateWindows(ProgramParts& context, ProgramWindows& windows, const LoginOverrides& login) {
    // A session or a registry that the caller has already put into the context is kept; otherwise
    // the registry is made on demand and a first session added to it.
    if (context.gameSession == nullptr) {
        if (context.sessionRegistry == nullptr)
            context.sessionRegistry =
                &windows.Sessions(context.settings, context.services.clock(), context.programFolder);
        context.gameSession = &context.sessionRegistry->add();
    }
    // The lambda is called before CreateSessionWindows returns, so capturing the locals by
    // reference is enough. It makes the login dialog the second window, right after the main
    // window.
    CreateSessionWindows(context, windows, [&] {
        context.loginDialog = new LoginDialog(context.settings, context.services, context.programFolder,
                                              login, context.keyring);
        windows.Adopt(context.loginDialog);
        // The login dialog is gone by the time a keyring refuses the password of its OK: the log says it too.
        QObject::connect(context.loginDialog, &LoginDialog::passwordPlaceReported, context.gameSession,
                         &GameSession::addLogText);
    });
    // The session set is made further down, so until then the question is answered with no. It
    // cannot simply be made first, as it is given the server list.
    context.serverListWindow = new ServerListWindow(
        context.settings, context.services,
        // A lost session waiting to log in again is still open: closing the list must not end the run.
        [&context] { return context.sessionSet != nullptr && context.sessionSet->anyOpen(); },
        context.autoConnectServers);
    windows.Adopt(context.serverListWindow);
    // The server of the last Connect is selected on the next start.
    context.serverListWindow->selectOnArrival(LoadLastServer(context.programFolder));
    // The folder is captured by value, so this handler does not depend on the context.
    QObject::connect(
        context.serverListWindow, &ServerListWindow::serverChosen, context.serverListWindow,
        [folder = context.programFolder](const std::string& caption) { SaveLastServer(folder, caption); });

    context.progressNote = new ProgressNote();
    windows.Adopt(context.progressNote);
    // From here on the null checks on sessionSet in the handlers above pass, and the server list's
    // requests can be connected to it.
    context.sessionSet = new SessionSet(context, windows, context.serverListWindow);

    // The login dialog, the server list and its note reach each other and the main window through signals.
    ServerListWindow* serverList = context.serverListWindow;
    ProgressNote* note = context.progressNote;
    // A confirmed login leads straight to fetching the server list; a server picked there then
    // goes to the session set, which connects.
    QObject::connect(context.loginDialog, &LoginDialog::loginConfirmed, serverList,
                     &ServerListWindow::showAndFetchServerList);
    SessionSet* sessions = context.sessionSet;
    QObject::connect(serverList, &ServerListWindow::closeSessionRequested, sessions, &SessionSet::closeAll);
    QObject::connect(serverList, &ServerListWindow::connectRequested, sessions, &SessionSet::connectTo);
    // Slots run in the order they were connected, so at a logout the main windows are hidden
    // before the login dialog is shown again.
    QObject::connect(serverList, &ServerListWindow::loggedOut, sessions, &SessionSet::hideMainWindows);
    QObject::connect(serverList, &ServerListWindow::loggedOut, context.loginDialog, &QWidget::show);
    QObject::connect(serverList, &ServerListWindow::progressStarted, note, &ProgressNote::showProgress);
    QObject::connect(serverList, &ServerListWindow::progressChanged, note, &ProgressNote::setText);
    QObject::connect(serverList, &ServerListWindow::progressEnded, note, &QWidget::hide);
}

// One session's windows record into the run's journal, stamped with that session's
// server, and open its one window; its reverter takes the rows of that server.
void AttachSessionToJournal(ProgramParts& parts, const ProgramParts& first) {
    // The table parts belongs to the session being attached, while first holds the run's one
    // journal and its window. They may be the same table, as they are for the first session. The
    // text editor, main window, player list and accounts list of parts must exist already.
    GameSession* session = parts.gameSession;
    parts.journal = first.journal;
    parts.journalWindow = first.journalWindow;
    // Passed as a function, so that a row written after a new login carries the profile of that
    // time and not the one from this moment.
    ActionJournal& actions = first.journal->addSession([session] { return session->journalProfile(); });
    // The editor and the session share one recorder, so their rows carry the same profile and lie
    // in the same store.
    parts.textEditorWindow->setJournal(&actions);
    session->setJournal(&actions);
    // The session may outlive the journal at the end of the run.
    QObject::connect(first.journal, &QObject::destroyed, session, [session] { session->setJournal(nullptr); });
    JournalWindow* journal = first.journalWindow;
    auto* reverter = new JournalReverter(*session, actions, parts.services, journal);
    journal->addReverter(reverter);
    TextEditorWindow* editor = parts.textEditorWindow;
    // After a revert the editor is told the text that now holds. An entry without an earlier value
    // hands over an empty string.
    QObject::connect(reverter, &JournalReverter::reverted, editor, [editor](const JournalEntry& entry) {
        editor->takeRevertedText(entry.kind, entry.target, entry.before.value_or(QString()));
    });
    // Captures just the pointer by value, because the connection outlives this function; the
    // journal window is the receiver, so the handler ends with it.
    const auto open = [journal] {
        journal->show();
        journal->raise();
        journal->activateWindow();
    };
    QObject::connect(parts.mainWindow, &MainWindow::journalRequested, journal, open);
    // The two lists ask for the journal of one target, while the main window's request above opens
    // it as it stands.
    QObject::connect(parts.playerListWindow, &PlayerListWindow::journalRequested, journal,
                     &JournalWindow::showForTarget);
    QObject::connect(parts.accountsListWindow, &AccountsListWindow::journalRequested, journal,
                     &JournalWindow::showForTarget);
}

// The journal after every window that records into it or opens it.
void CreateJournal(ProgramParts& context, ProgramWindows& windows) {
    GameSession* session = context.gameSession;
    // As a child of the main window the journal is deleted with it, not through ProgramWindows.
    // Its log lines go to the first session, whose pointer is captured here.
    context.journal = new ProgramJournal(context.programFolder, context.services.clock(), context.keyring,
                                         [session](const QString& line) { session->addLogText(line); },
                                         context.mainWindow);
    // The opener can be taken although the keyring may not have answered yet: it shares its state
    // with the journal and finds the shared settings once they are there.
    context.journalWindow = new JournalWindow(context.journal->readerOpener(), context.services);
    windows.Adopt(context.journalWindow);
    JournalWindow* journal = context.journalWindow;
    // A hidden window is not reloaded, which spares a read of the journal for each recorded row.
    QObject::connect(context.journal, &ProgramJournal::recorded, journal, [journal] {
        if (journal->isVisible())
            journal->reload();
    });
    AttachSessionToJournal(context, context);
}

// The order matters: the windows come first, because making the login dialog reads the options and
// the journal needs the windows to connect to, and the dialog is shown when all of it stands.
void StartProgram(ProgramParts& context, ProgramWindows& windows, const LoginOverrides& login) {
    CreateWindows(context, windows, login);
    // The options are the login dialog's, read by now: the servers of the last run, when asked for.
    if (context.autoConnectServers.isEmpty() && context.settings.ReopenServers) {
        for (const std::string& server : LoadOpenServers(context.programFolder))
            context.autoConnectServers.push_back(QString::fromLatin1(server));
        // The server list was made while the list was still empty, so it has to be told of the
        // change.
        context.serverListWindow->setAutoConnectServers(context.autoConnectServers);
    }
    CreateJournal(context, windows);
    context.loginDialog->show();
    // Posted, not called: the click on OK waits for the event loop, so it happens after the rest
    // of the start is done. With one server to open, the login thus confirms itself and the server
    // list follows.
    if (!context.autoConnectServers.isEmpty())
        QTimer::singleShot(0, context.loginDialog, &LoginDialog::onOkClicked);
}

void UseApplicationIcon() {
    // A resource compiled into a static library is not registered without this call. The macro
    // must stand outside any namespace, which is why this function does too.
    Q_INIT_RESOURCE(ApplicationIcon);
    QIcon icon;
    // One picture for each size, so that Qt need not scale a distant one; size 16 reads
    // :/icons/admora-16.png.
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/admora-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

// Two settings, as Qt and the C library each keep their own. With a German locale in force, the C
// library would print 1.5 as 1,5 and stop reading "1.5" at the dot.
void UseDotDecimalSeparator() {
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
}

// Returns 0 after help or version, 2 when the command line is refused, and otherwise the exit code
// of the event loop.
int RunProgram(int argc, char** argv) {
    {
        // --help and --version must work where there is no display to make a window on.
        const QCoreApplication probe(argc, argv);
        // The name is static and stays set for the application object made below. The probe itself
        // must be gone by then, since a process may have one application object at a time; the
        // braces see to that.
        QCoreApplication::setApplicationName(QStringLiteral("admora"));
        const ParsedCommandLine parsed = ParseCommandLine(QCoreApplication::arguments());
        // Other outcomes, errors included, are passed over at this point: an option unknown here
        // may be one that QApplication takes out for itself, such as -platform.
        if (parsed.outcome == StartOutcome::Help || parsed.outcome == StartOutcome::Version) {
            std::fputs(qPrintable(parsed.message), stdout);
            return 0;
        }
    }
    QApplication application(argc, argv);
    // The desktop's language, before the first window takes its texts; the windows' roles
    // for screen readers, and the keyboard conventions of every window.
    InstallTranslations(application, QLocale::system());
    InstallAccessibleRoles();
    InstallKeyboardConventions(application);
    UseApplicationIcon();
    // Wayland compositors find the menu entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.admora.Admora"));
    // Closing the main window only hides it; the run ends by ExitApplication alone.
    QApplication::setQuitOnLastWindowClosed(false);
    // Has to follow the making of the application object, which on Unix sets the C locale from the
    // environment and would undo this.
    UseDotDecimalSeparator();

    // Parsed again: the application object has taken out its own options.
    const ParsedCommandLine parsed = ParseCommandLine(QApplication::arguments());
    if (parsed.outcome != StartOutcome::Run) {
        std::fprintf(stderr, "admora: %s\n", qPrintable(parsed.message));
        return 2;
    }
    const StartOptions& options = parsed.options;

    ClientSettings settings;
    const QString programFolder = ProgramFolder(options.home);
    // The text is kept aside because there is no session to log it yet; it goes to the log after
    // StartProgram.
    const QString tightened = TightenProgramFolder(programFolder);
    LoadProgramSettings(settings, programFolder);
    // After the load, so that the list server from the command line replaces the stored one.
    if (options.listServer)
        UseListServer(settings, *options.listServer);

    SystemClock clock;
    QtUiServices services(clock);
    // Nothing speaks to the keyring before the login dialog loads the stored credentials, and
    // nothing waits for it: the login dialog shows at once and takes the password when it comes.
    const PasswordKeyring keyring;
    // Filled by position, so the values must follow the order of the members in ProgramParts; the
    // members after the keyring start as null.
    ProgramParts context{settings, services, programFolder, options.connectServers, &keyring};
    // Declared after all that the windows refer to. Locals are destroyed in reverse, so the
    // windows go first, while the table, the keyring, the services, the clock, the settings and
    // the application still exist.
    ProgramWindows windows;
    StartProgram(context, windows, options.login);
    if (!tightened.isEmpty())
        context.gameSession->addLogText(tightened);
    // Needs the windows in the table, so it follows StartProgram; the login posted there still
    // waits for the event loop below.
    StartDemoShotsIfAsked(context);
    return QApplication::exec();
}
