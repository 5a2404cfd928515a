#include "app/ProgramStart.h"

#include "app/DemoShots.h"
#include "core/ClientSettings.h"
#include "core/GameRequests.h"
#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "core/ProgramSettings.h"
#include "core/StartOptions.h"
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
#include "ui/common/AppContext.h"
#include "ui/common/UiServices.h"
#include "ui/files/FileBrowserWindow.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/login/LoginDialog.h"
#include "ui/login/ProgressNote.h"
#include "ui/login/ServerListWindow.h"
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

// The creation order is fixed: MainWindow (made first, stays hidden), LoginDialog,
// PlayerListWindow, PlayerAttributesEditor, AdminMessageDialog, ToallWindow, TextEditorWindow, HistoryViewer,
// AccountsListWindow, AccountsQueryDialog, AccountEditor, OptionsDialog, WarpDialog,
// RightsEditor, CommentsEditor, BanEditor, FileBrowserWindow, NpcListWindow, AddNpcDialog,
// ClassesWindow, AddClassDialog, LocalNpcsDialog, WeaponsWindow, ServerListWindow, ProgressNote.
// A window is adopted as soon as it is made, so that the windows go newest first.
void CreateWindows(AppContext& context, ProgramWindows& windows, const LoginOverrides& login) {
    context.remoteFrame = new MainWindow(context);
    windows.Adopt(context.remoteFrame);
    MainWindow& session = *context.remoteFrame;
    // The private-message windows come and go; their pool lives as long as the main window.
    context.messageEditors = new MessageEditors(context.settings, context.services, session, session.players(),
                                                context.programFolder, &session);

    context.startFrame = new LoginDialog(context.settings, context.services, context.programFolder, login);
    windows.Adopt(context.startFrame);

    context.playerStats = new PlayerListWindow(*context.remoteFrame, context.remoteFrame->players(),
                                               context.settings, context.services);
    windows.Adopt(context.playerStats);

    context.editAccountPlayer = new PlayerAttributesEditor(*context.remoteFrame, context.services, context.settings);
    windows.Adopt(context.editAccountPlayer);

    context.sendFrame = new AdminMessageDialog(context.services, session, session.players());
    windows.Adopt(context.sendFrame);

    context.chatWindow = new ToallWindow(context.settings, context.services, session, session.players(),
                                         *context.messageEditors);
    windows.Adopt(context.chatWindow);

    context.flagList = new TextEditorWindow(*context.remoteFrame, *context.remoteFrame, context.services,
                                            context.remoteFrame->npcs());
    windows.Adopt(context.flagList);

    context.rtfMessage = new HistoryViewer(context.settings, context.services, context.programFolder);
    windows.Adopt(context.rtfMessage);

    context.dbAccountsList = new AccountsListWindow(*context.remoteFrame, context.services);
    windows.Adopt(context.dbAccountsList);

    context.getAccountsList = new AccountsQueryDialog(*context.remoteFrame, context.services);
    windows.Adopt(context.getAccountsList);

    context.editAccount = new AccountEditor(*context.remoteFrame, context.services);
    windows.Adopt(context.editAccount);

    context.optionsFrame = new OptionsDialog(context);
    windows.Adopt(context.optionsFrame);

    context.warpFrame = new WarpDialog(context.services, session, session, session.players(), session.npcs());
    windows.Adopt(context.warpFrame);

    // The messaging windows ask other windows through signals.
    QObject::connect(context.messageEditors, &MessageEditors::historyRequested, context.rtfMessage,
                     &HistoryViewer::showHistory);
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

    context.editRights = new RightsEditor(*context.remoteFrame, context.services);
    windows.Adopt(context.editRights);

    context.editComments = new CommentsEditor(*context.remoteFrame, context.services);
    windows.Adopt(context.editComments);

    context.localBan = new BanEditor(*context.remoteFrame, context.services);
    windows.Adopt(context.localBan);

    // The accounts windows ask other windows through signals.
    QObject::connect(context.dbAccountsList, &AccountsListWindow::accountsQueryRequested, context.getAccountsList,
                     &AccountsQueryDialog::showQuery);
    QObject::connect(context.dbAccountsList, &AccountsListWindow::newAccountRequested, context.editAccount,
                     &AccountEditor::showNewAccount);
    QObject::connect(context.dbAccountsList, &AccountsListWindow::resetRequested, context.playerStats,
                     &PlayerListWindow::confirmReset);

    context.fileBrowser = new FileBrowserWindow(*context.remoteFrame, context.services, context.programFolder);
    windows.Adopt(context.fileBrowser);

    MainWindow& servers = *context.remoteFrame;
    context.npcList = new NpcListWindow(servers, servers.npcs(), context.services);
    windows.Adopt(context.npcList);

    context.addNpcFrame = new AddNpcDialog(servers, servers.npcs(), context.services);
    windows.Adopt(context.addNpcFrame);

    context.classesList = new ClassesWindow(servers, context.services);
    windows.Adopt(context.classesList);

    context.addClass = new AddClassDialog(context.services);
    windows.Adopt(context.addClass);

    context.localNpcs = new LocalNpcsDialog(servers, context.services);
    windows.Adopt(context.localNpcs);

    context.weaponsList = new WeaponsWindow(servers, context.services);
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
        context.settings, context.services, [mainWindow] { return mainWindow->hasGameConnection(); },
        context.autoConnectServer);
    windows.Adopt(context.serverList);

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
        mainWindow->TrayIcon->setIcon(mainWindow->trayIcons()[image]);
    });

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

void StartProgram(AppContext& context, ProgramWindows& windows, const LoginOverrides& login) {
    CreateWindows(context, windows, login);
    context.startFrame->show();
    if (!context.autoConnectServer.isEmpty())
        QTimer::singleShot(0, context.startFrame, &LoginDialog::onOkClicked);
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
    AppContext context{settings, services, programFolder, options.connectServer};
    ProgramWindows windows;
    StartProgram(context, windows, options.login);
    StartDemoShotsIfAsked(context);
    return QApplication::exec();
}
