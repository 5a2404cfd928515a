#include "app/ProgramStart.h"

#include "app/DemoShots.h"
#include "app/PlayerListAdapter.h"
#include "app/ProgramJournal.h"
#include "app/ProgramParts.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/GameRequests.h"
#include "core/PasswordKeyring.h"
#include "core/ProgramFolder.h"
#include "core/ProgramSettings.h"
#include "core/StartOptions.h"
#include "core/WireText.h"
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
#include "ui/common/UiServices.h"
#include "ui/files/FileBrowserWindow.h"
#include "ui/files/TextEditorWindow.h"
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

ProgramWindows::~ProgramWindows() {
    while (!m_windows.empty())
        m_windows.pop_back();
}

void ProgramWindows::Adopt(QWidget* window) {
    m_windows.emplace_back(window);
}

std::vector<QWidget*> ProgramWindows::InCreationOrder() const {
    std::vector<QWidget*> windows;
    for (const auto& window : m_windows)
        windows.push_back(window.get());
    return windows;
}

namespace {

void Show(QWidget* window) {
    if (window == nullptr)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* ToolWindowOf(const ProgramParts& windows, ToolWindow tool) {
    switch (tool) {
    case ToolWindow::PlayerList:
        return windows.playerStats;
    case ToolWindow::AccountsList:
        return windows.dbAccountsList;
    case ToolWindow::Toall:
        return windows.chatWindow;
    case ToolWindow::Options:
        return windows.optionsFrame;
    case ToolWindow::NpcList:
        return windows.npcList;
    case ToolWindow::Classes:
        return windows.classesList;
    case ToolWindow::LocalNpcs:
        return windows.localNpcs;
    }
    return nullptr;
}

// The NPC list window's rows, once there is the window.
class NpcListRows final : public QObject, public NpcRows {
public:
    NpcListRows(const ProgramParts& windows, QObject* owner) : QObject(owner), m_windows(windows) {}
    void AddNpcRow(ServerNpc& npc) override {
        if (m_windows.npcList != nullptr)
            m_windows.npcList->AddNpcRow(npc);
    }
    void UpdateNpcRow(const ServerNpc& npc, int column) override {
        if (m_windows.npcList != nullptr)
            m_windows.npcList->UpdateNpcRow(npc, column);
    }
    void RemoveNpcRow(const ServerNpc& npc) override {
        if (m_windows.npcList != nullptr)
            m_windows.npcList->RemoveNpcRow(npc);
    }

private:
    const ProgramParts& m_windows;
};

} // namespace

// Each signal reaches the window the context holds when it comes, so that a window
// made later, or none, is no matter.
PlayerListLink& ConnectMainWindow(ProgramParts& windows) {
    MainWindow* main = windows.remoteFrame;
    auto* playerList = new PlayerListAdapter(windows, main);
    main->setPlayerList(playerList);
    main->setNpcRows(new NpcListRows(windows, main));
    const auto to = [main, &windows]<typename Window, typename... Values, typename Deliver>(
                        void (MainWindow::*signal)(Values...), Window* ProgramParts::*window, Deliver deliver) {
        QObject::connect(main, signal, main, [&windows, window, deliver](Values... values) {
            if (Window* target = windows.*window)
                deliver(*target, values...);
        });
    };
    QObject::connect(main, &MainWindow::toolWindowRequested, main,
                     [&windows](ToolWindow tool) { Show(ToolWindowOf(windows, tool)); });
    QObject::connect(main, &MainWindow::loginDialogRequested, main, [&windows] { Show(windows.startFrame); });
    to(&MainWindow::loginDialogDismissed, &ProgramParts::startFrame, [](LoginDialog& login) { login.hide(); });
    to(&MainWindow::serverListRequested, &ProgramParts::serverList,
       [](ServerListWindow& list) { list.showAndFetchServerList(); });
    QObject::connect(main, &MainWindow::sessionClosed, main, [&windows] {
        if (windows.fileBrowser != nullptr)
            windows.fileBrowser->sessionClosed();
        for (QWidget* window : std::initializer_list<QWidget*>{
                 windows.serverList, windows.flagList, windows.editAccount, windows.editAccountPlayer,
                 windows.dbAccountsList, windows.getAccountsList, windows.editRights, windows.editComments,
                 windows.localBan, windows.chatWindow, windows.optionsFrame, windows.sendFrame, windows.warpFrame,
                 windows.npcList, windows.playerStats})
            if (window != nullptr)
                window->hide();
    });
    // The rows go before the NPC records they point at.
    QObject::connect(main, &MainWindow::npcSessionClosed, main, [&windows] {
        if (windows.classesList != nullptr)
            windows.classesList->clearClasses();
        if (windows.npcList != nullptr)
            windows.npcList->clearNpcRows();
    });

    to(&MainWindow::statusNamesReceived, &ProgramParts::playerStats,
       [](PlayerListWindow& list, const std::string& text) { list.SetStatusNames(text); });
    to(&MainWindow::accountAttributesReceived, &ProgramParts::editAccountPlayer,
       [](PlayerAttributesEditor& editor, const AccountAttributes& record) {
           editor.showAccountAttributes(std::make_unique<AccountAttributes>(record));
       });
    to(&MainWindow::accountReceived, &ProgramParts::editAccount, [](AccountEditor& editor, const AccountRecord& record) {
        editor.showAccount(std::make_unique<AccountRecord>(record), false);
    });
    to(&MainWindow::rightsReceived, &ProgramParts::editRights, [](RightsEditor& editor, const FromGame::Rights& message) {
        editor.showRights(message.account, message.rightBits, message.ipRange, message.folderRights);
    });
    to(&MainWindow::commentsReceived, &ProgramParts::editComments,
       [](CommentsEditor& editor, const FromGame::Comments& message) {
           editor.showComments(message.account, message.comments);
       });
    to(&MainWindow::banReceived, &ProgramParts::localBan, [](BanEditor& editor, const FromGame::Ban& message) {
        editor.showBan(message.account, message.banned, message.reason);
    });
    to(&MainWindow::accountListReceived, &ProgramParts::dbAccountsList,
       [](AccountsListWindow& list, const std::vector<std::string>& names) { list.showAccountList(names); });
    to(&MainWindow::chatLineReceived, &ProgramParts::chatWindow,
       [](ToallWindow& chat, const std::string& sender, const std::string& text) { chat.addChatLine(sender, text); });
    // Toall lines are only recorded while somebody can read them.
    to(&MainWindow::toallReceived, &ProgramParts::chatWindow,
       [](ToallWindow& chat, const std::string& sender, const std::string& text) {
           if (chat.isVisible())
               chat.addChatLine(sender, text);
       });
    to(&MainWindow::textReceived, &ProgramParts::flagList,
       [](TextEditorWindow& editor, EditorMode mode, const std::vector<std::string>& lines, const ServerNpc* npc,
          const std::string& weaponImage, const std::string& subjectName) {
           editor.showText(mode, &lines, npc, weaponImage, subjectName);
       });
    to(&MainWindow::fileTransferTurn, &ProgramParts::fileBrowser, [](FileBrowserWindow& browser, GameLink& link) {
        browser.WatchStep();
        browser.UploadStep(&link);
    });
    to(&MainWindow::rawDataReceived, &ProgramParts::fileBrowser,
       [](FileBrowserWindow& browser, std::string_view data) { browser.HandleRawData(data); });
    to(&MainWindow::folderRightsReceived, &ProgramParts::fileBrowser,
       [](FileBrowserWindow& browser, const std::vector<std::string>& entries) { browser.showFolderRights(entries); });
    to(&MainWindow::fileListReceived, &ProgramParts::fileBrowser,
       [](FileBrowserWindow& browser, const FromGame::FileList& message) {
           browser.showFileList(message.folder, message.files);
       });
    to(&MainWindow::fileBrowserMessageReceived, &ProgramParts::fileBrowser,
       [](FileBrowserWindow& browser, const std::string& text) { browser.addStatusLine(text); });
    to(&MainWindow::downloadFailed, &ProgramParts::fileBrowser,
       [](FileBrowserWindow& browser, const std::string& name) { browser.DownloadFailed(name); });
    to(&MainWindow::largeFileStarted, &ProgramParts::fileBrowser,
       [](FileBrowserWindow& browser, const std::string& name) { browser.LargeFileStart(name); });
    to(&MainWindow::largeFileEnded, &ProgramParts::fileBrowser,
       [](FileBrowserWindow& browser, const std::string& name) { browser.LargeFileEnd(name); });
    to(&MainWindow::classNameReceived, &ProgramParts::classesList,
       [](ClassesWindow& classes, const std::string& name) { classes.addClassName(name); });
    to(&MainWindow::weaponListReceived, &ProgramParts::weaponsList,
       [](WeaponsWindow& weapons, const std::vector<std::string>& names) { weapons.showWeaponList(names); });
    return *playerList;
}

namespace {

// A click on a notification opens the sender's waiting messages as a double click in
// the player list does, or the toall window.
void ConnectNotifier(ProgramParts& context, PlayerListWindow& playerList) {
    MainWindow* session = context.remoteFrame;
    auto* notifier = new DesktopNotifier(context.settings, context.services.clock(),
                                         [] { return QApplication::activeWindow() != nullptr; }, *session);
    QObject::connect(notifier, &DesktopNotifier::privateMessagesRequested, &playerList,
                     [session, &playerList](const std::string& account) {
                         playerList.openPendingMessages(session->FindPlayerByAccount(account));
                     });
    ToallWindow* chat = context.chatWindow;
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
void CreateWindows(ProgramParts& context, ProgramWindows& windows, const LoginOverrides& login) {
    context.remoteFrame = new MainWindow(context.settings, context.services, context.programFolder);
    windows.Adopt(context.remoteFrame);
    MainWindow& session = *context.remoteFrame;
    // The private-message windows come and go; their pool lives as long as the main window.
    context.messageEditors = new MessageEditors(context.settings, context.services, session, session.players(),
                                                context.programFolder, &session);
    PlayerListLink& playerListLink = ConnectMainWindow(context);

    context.startFrame =
        new LoginDialog(context.settings, context.services, context.programFolder, login, context.keyring);
    windows.Adopt(context.startFrame);
    // The login dialog is gone by the time a keyring refuses the password of its OK: the log says it too.
    QObject::connect(context.startFrame, &LoginDialog::passwordPlaceReported, context.remoteFrame,
                     [main = context.remoteFrame](const QString& text) {
                         const WireTextResult line = TextToWire(text);
                         if (line.ok())
                             main->addLogLine(line.bytes);
                     });

    context.playerStats = new PlayerListWindow(session, session.players(),
                                               context.settings, context.services);
    context.playerStats->restoreLayout(context.programFolder);
    windows.Adopt(context.playerStats);

    context.editAccountPlayer = new PlayerAttributesEditor(session, context.services, context.settings);
    windows.Adopt(context.editAccountPlayer);

    context.sendFrame = new AdminMessageDialog(context.services, session, session.players());
    windows.Adopt(context.sendFrame);

    context.chatWindow = new ToallWindow(context.settings, context.services, session, session.players(),
                                         *context.messageEditors);
    windows.Adopt(context.chatWindow);

    context.flagList = new TextEditorWindow(session, session, context.services,
                                            session.npcs());
    windows.Adopt(context.flagList);

    context.rtfMessage = new HistoryViewer(context.settings, context.services, context.programFolder);
    windows.Adopt(context.rtfMessage);

    context.dbAccountsList = new AccountsListWindow(session, context.services);
    windows.Adopt(context.dbAccountsList);

    context.getAccountsList = new AccountsQueryDialog(session, context.services);
    windows.Adopt(context.getAccountsList);

    context.editAccount = new AccountEditor(session, context.services);
    windows.Adopt(context.editAccount);

    context.optionsFrame =
        new OptionsDialog(context.settings, context.services, session, playerListLink);
    windows.Adopt(context.optionsFrame);
    // The login dialog writes the options file, with the stored credentials it holds.
    QObject::connect(context.optionsFrame, &OptionsDialog::optionsSaveRequested, context.startFrame,
                     &LoginDialog::SaveOptions);

    context.warpFrame = new WarpDialog(context.services, session, session, session.players(), session.npcs());
    windows.Adopt(context.warpFrame);

    // The messaging windows ask other windows through signals.
    QObject::connect(context.messageEditors, &MessageEditors::historyRequested, context.rtfMessage,
                     &HistoryViewer::showHistory);
    QObject::connect(context.messageEditors, &MessageEditors::historyWriteFailed, &session, &MainWindow::addLogText);
    QObject::connect(context.messageEditors, &MessageEditors::editorClosed, context.playerStats,
                     [playerList = context.playerStats] {
                         if (playerList->isVisible())
                             playerList->raise();
                     });
    QObject::connect(context.chatWindow, &ToallWindow::historyRequested, context.rtfMessage,
                     &HistoryViewer::showHistory);
    QObject::connect(context.chatWindow, &ToallWindow::adminMessageRequested, context.sendFrame,
                     &AdminMessageDialog::openForPlayer);
    QObject::connect(context.chatWindow, &ToallWindow::warpRequested, context.warpFrame, &WarpDialog::openForPlayer);

    context.editRights = new RightsEditor(session, context.services);
    windows.Adopt(context.editRights);

    context.editComments = new CommentsEditor(session, context.services);
    windows.Adopt(context.editComments);

    context.localBan = new BanEditor(session, context.services);
    windows.Adopt(context.localBan);

    // The accounts windows ask other windows through signals.
    QObject::connect(context.dbAccountsList, &AccountsListWindow::accountsQueryRequested, context.getAccountsList,
                     &AccountsQueryDialog::showQuery);
    QObject::connect(context.dbAccountsList, &AccountsListWindow::newAccountRequested, context.editAccount,
                     &AccountEditor::showNewAccount);
    QObject::connect(context.dbAccountsList, &AccountsListWindow::resetRequested, context.playerStats,
                     &PlayerListWindow::confirmReset);

    context.fileBrowser = new FileBrowserWindow(session, context.services, context.programFolder);
    windows.Adopt(context.fileBrowser);

    context.npcList = new NpcListWindow(session, session.npcs(), context.services);
    windows.Adopt(context.npcList);

    context.addNpcFrame = new AddNpcDialog(session, session.npcs(), context.services);
    windows.Adopt(context.addNpcFrame);

    context.classesList = new ClassesWindow(session, context.services);
    windows.Adopt(context.classesList);

    context.addClass = new AddClassDialog(context.services);
    windows.Adopt(context.addClass);

    context.localNpcs = new LocalNpcsDialog(session, context.services);
    windows.Adopt(context.localNpcs);

    context.weaponsList = new WeaponsWindow(session, context.services);
    windows.Adopt(context.weaponsList);

    // The NPC, classes and weapons windows ask other windows through signals.
    QObject::connect(context.npcList, &NpcListWindow::addNpcRequested, context.addNpcFrame,
                     &AddNpcDialog::showAndActivate);
    QObject::connect(context.npcList, &NpcListWindow::npcRemoved, context.flagList, &TextEditorWindow::forgetNpc);
    QObject::connect(context.npcList, &NpcListWindow::npcRowsCleared, context.flagList,
                     &TextEditorWindow::forgetAllNpcs);
    QObject::connect(context.npcList, &NpcListWindow::warpRequested, context.warpFrame, &WarpDialog::openForNpc);
    QObject::connect(context.npcList, &NpcListWindow::levelUpdateRequested, context.remoteFrame,
                     [frame = context.remoteFrame](const std::string& level) { SendUpdateLevels(*frame, {level}); });
    QObject::connect(context.classesList, &ClassesWindow::addDialogRequested, context.addClass,
                     &AddClassDialog::showAddDialog);
    QObject::connect(context.weaponsList, &WeaponsWindow::addDialogRequested, context.addClass,
                     &AddClassDialog::showAddDialog);
    QObject::connect(context.addClass, &AddClassDialog::newScriptRequested, context.flagList,
                     [editor = context.flagList](EditorMode mode, const std::string& name) {
                         editor->showText(mode, nullptr, nullptr, {}, name);
                     });

    MainWindow* mainWindow = context.remoteFrame;
    context.serverList = new ServerListWindow(
        context.settings, context.services,
        // A lost session waiting to log in again is still open: closing the list must not end the run.
        [mainWindow] { return mainWindow->hasGameConnection() || mainWindow->reconnecting(); },
        context.autoConnectServer);
    windows.Adopt(context.serverList);
    // The server of the last Connect is selected on the next start.
    context.serverList->selectOnArrival(LoadLastServer(context.programFolder));
    QObject::connect(context.serverList, &ServerListWindow::serverChosen, context.serverList,
                     [folder = context.programFolder](const std::string& caption) { SaveLastServer(folder, caption); });

    context.shortMessage = new ProgressNote();
    windows.Adopt(context.shortMessage);

    // The player list asks the message, history and warp windows and the tray through signals.
    PlayerListWindow* playerList = context.playerStats;
    HistoryViewer* history = context.rtfMessage;
    QObject::connect(playerList, &PlayerListWindow::historyRequested, history, &HistoryViewer::showHistory);
    QObject::connect(playerList, &PlayerListWindow::adminMessageRequested, context.sendFrame,
                     &AdminMessageDialog::openForPlayer);
    QObject::connect(playerList, &PlayerListWindow::adminMessageToAllRequested, context.sendFrame,
                     &AdminMessageDialog::openForAll);
    QObject::connect(playerList, &PlayerListWindow::warpRequested, context.warpFrame, &WarpDialog::openForPlayer);
    MessageEditors* editors = context.messageEditors;
    QObject::connect(playerList, &PlayerListWindow::writerRequested, editors,
                     [editors, playerList](const std::string& recipients, const QString& label) {
                         editors->openWriter(recipients, label, playerList);
                     });
    QObject::connect(playerList, &PlayerListWindow::receivedMessagesRequested, editors,
                     [editors, playerList](const Player& player) {
                         editors->takeEditor(playerList)->showReceived(&player);
                     });
    QObject::connect(playerList, &PlayerListWindow::trayImageChanged, mainWindow, [mainWindow](int image) {
        mainWindow->showTrayImage(image);
    });
    ConnectNotifier(context, *playerList);

    // The login dialog, the server list and its note reach each other and the main window through signals.
    ServerListWindow* serverList = context.serverList;
    ProgressNote* note = context.shortMessage;
    QObject::connect(context.startFrame, &LoginDialog::loginConfirmed, serverList,
                     &ServerListWindow::showAndFetchServerList);
    QObject::connect(serverList, &ServerListWindow::closeSessionRequested, mainWindow, &MainWindow::closeSession);
    QObject::connect(serverList, &ServerListWindow::connectRequested, mainWindow, &MainWindow::connectGameServer);
    QObject::connect(serverList, &ServerListWindow::loggedOut, mainWindow, &QWidget::hide);
    QObject::connect(serverList, &ServerListWindow::loggedOut, context.startFrame, &QWidget::show);
    QObject::connect(serverList, &ServerListWindow::progressStarted, note, &ProgressNote::showProgress);
    QObject::connect(serverList, &ServerListWindow::progressChanged, note, &ProgressNote::setText);
    QObject::connect(serverList, &ServerListWindow::progressEnded, note, &QWidget::hide);
}

// The journal after every window that records into it or opens it.
void CreateJournal(ProgramParts& context, ProgramWindows& windows) {
    MainWindow* mainWindow = context.remoteFrame;
    context.journal = new ProgramJournal(context.programFolder, context.settings, context.services.clock(),
                                         context.keyring, [mainWindow](const QString& line) {
                                             mainWindow->addLogText(line);
                                         },
                                         mainWindow);
    context.flagList->setJournal(&context.journal->actions());
    context.journalWindow = new JournalWindow(context.journal->readerOpener(), context.services);
    windows.Adopt(context.journalWindow);
    JournalWindow* journal = context.journalWindow;
    QObject::connect(context.journal, &ProgramJournal::recorded, journal, [journal] {
        if (journal->isVisible())
            journal->reload();
    });
    const auto open = [journal] {
        journal->show();
        journal->raise();
        journal->activateWindow();
    };
    QObject::connect(mainWindow, &MainWindow::journalRequested, journal, open);
    QObject::connect(context.playerStats, &PlayerListWindow::journalRequested, journal, &JournalWindow::showForTarget);
    QObject::connect(context.dbAccountsList, &AccountsListWindow::journalRequested, journal,
                     &JournalWindow::showForTarget);
}

void StartProgram(ProgramParts& context, ProgramWindows& windows, const LoginOverrides& login) {
    CreateWindows(context, windows, login);
    CreateJournal(context, windows);
    context.startFrame->show();
    if (!context.autoConnectServer.isEmpty())
        QTimer::singleShot(0, context.startFrame, &LoginDialog::onOkClicked);
}

void UseApplicationIcon() {
    Q_INIT_RESOURCE(ApplicationIcon);
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/admora-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

void UseDotDecimalSeparator() {
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
}

int RunProgram(int argc, char** argv) {
    {
        // --help and --version must work where there is no display to make a window on.
        const QCoreApplication probe(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("admora"));
        const ParsedCommandLine parsed = ParseCommandLine(QCoreApplication::arguments());
        if (parsed.outcome == StartOutcome::Help || parsed.outcome == StartOutcome::Version) {
            std::fputs(qPrintable(parsed.message), stdout);
            return 0;
        }
    }
    QApplication application(argc, argv);
    UseApplicationIcon();
    // Wayland compositors find the menu entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.admora.Admora"));
    // Closing the main window only hides it; the run ends by ExitApplication alone.
    QApplication::setQuitOnLastWindowClosed(false);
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
    LoadProgramSettings(settings, programFolder);
    if (options.listServer)
        UseListServer(settings, *options.listServer);

    SystemClock clock;
    QtUiServices services(clock);
    // Nothing speaks to the keyring before the login dialog loads the stored credentials, and
    // nothing waits for it: the login dialog shows at once and takes the password when it comes.
    const PasswordKeyring keyring;
    ProgramParts context{settings, services, programFolder, options.connectServer, &keyring};
    ProgramWindows windows;
    StartProgram(context, windows, options.login);
    StartDemoShotsIfAsked(context);
    return QApplication::exec();
}
