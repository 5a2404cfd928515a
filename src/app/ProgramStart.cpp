#include "app/ProgramStart.h"

#include "app/DemoShots.h"
#include "core/ClientSettings.h"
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
#include "ui/messages/ToallWindow.h"
#include "ui/messages/WarpDialog.h"
#include "ui/npcs/AddNpcDialog.h"
#include "ui/npcs/LocalNpcsDialog.h"
#include "ui/npcs/NpcListWindow.h"
#include "ui/players/PlayerListWindow.h"

#include <QApplication>
#include <QLocale>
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

    context.startFrame = new LoginDialog(context, login);
    windows.Adopt(context.startFrame);

    context.playerStats = new PlayerListWindow(context);
    windows.Adopt(context.playerStats);

    context.editAccountPlayer = new PlayerAttributesEditor(context);
    windows.Adopt(context.editAccountPlayer);

    context.sendFrame = new AdminMessageDialog(context);
    windows.Adopt(context.sendFrame);

    context.chatWindow = new ToallWindow(context);
    windows.Adopt(context.chatWindow);

    context.flagList = new TextEditorWindow(context);
    windows.Adopt(context.flagList);

    context.rtfMessage = new HistoryViewer(context);
    windows.Adopt(context.rtfMessage);

    context.dbAccountsList = new AccountsListWindow(context);
    windows.Adopt(context.dbAccountsList);

    context.getAccountsList = new AccountsQueryDialog(context);
    windows.Adopt(context.getAccountsList);

    context.editAccount = new AccountEditor(context);
    windows.Adopt(context.editAccount);

    context.optionsFrame = new OptionsDialog(context);
    windows.Adopt(context.optionsFrame);

    context.warpFrame = new WarpDialog(context);
    windows.Adopt(context.warpFrame);

    context.editRights = new RightsEditor(context);
    windows.Adopt(context.editRights);

    context.editComments = new CommentsEditor(context);
    windows.Adopt(context.editComments);

    context.localBan = new BanEditor(context);
    windows.Adopt(context.localBan);

    context.fileBrowser = new FileBrowserWindow(context);
    windows.Adopt(context.fileBrowser);

    MainWindow& mainWindow = *context.remoteFrame;
    context.npcList = new NpcListWindow(mainWindow, mainWindow.npcs(), context.services);
    windows.Adopt(context.npcList);

    context.addNpcFrame = new AddNpcDialog(mainWindow, mainWindow.npcs(), context.services);
    windows.Adopt(context.addNpcFrame);

    context.classesList = new ClassesWindow(mainWindow, context.services);
    windows.Adopt(context.classesList);

    context.addClass = new AddClassDialog(context.services);
    windows.Adopt(context.addClass);

    context.localNpcs = new LocalNpcsDialog(mainWindow, context.services);
    windows.Adopt(context.localNpcs);

    context.weaponsList = new WeaponsWindow(mainWindow, context.services);
    windows.Adopt(context.weaponsList);

    // The NPC, classes and weapons windows ask other windows through signals.
    QObject::connect(context.npcList, &NpcListWindow::addNpcRequested, context.addNpcFrame,
                     &AddNpcDialog::showAndActivate);
    QObject::connect(context.npcList, &NpcListWindow::npcRemoved, context.flagList, &TextEditorWindow::forgetNpc);
    QObject::connect(context.npcList, &NpcListWindow::npcRowsCleared, context.flagList,
                     &TextEditorWindow::ForgetNpcs);
    QObject::connect(context.npcList, &NpcListWindow::warpRequested, context.warpFrame, &WarpDialog::openForNpc);
    QObject::connect(context.npcList, &NpcListWindow::levelUpdateRequested, context.remoteFrame,
                     [frame = context.remoteFrame](const std::string& level) { frame->SendUpdateLevels({level}); });
    QObject::connect(context.classesList, &ClassesWindow::addDialogRequested, context.addClass,
                     &AddClassDialog::showAddDialog);
    QObject::connect(context.weaponsList, &WeaponsWindow::addDialogRequested, context.addClass,
                     &AddClassDialog::showAddDialog);
    QObject::connect(context.addClass, &AddClassDialog::newScriptRequested, context.flagList,
                     [editor = context.flagList](EditorMode mode, const std::string& name) {
                         editor->showText(mode, nullptr, nullptr, {}, name);
                     });

    context.serverList = new ServerListWindow(context);
    windows.Adopt(context.serverList);
    QObject::connect(context.startFrame, &LoginDialog::LoginConfirmed, context.serverList,
                     &ServerListWindow::showAndFetchServerList);

    context.shortMessage = new ProgressNote();
    windows.Adopt(context.shortMessage);
}

void StartProgram(AppContext& context, ProgramWindows& windows, const LoginOverrides& login) {
    CreateWindows(context, windows, login);
    context.startFrame->show();
    if (!context.autoConnectServer.isEmpty())
        QTimer::singleShot(0, context.startFrame, &LoginDialog::OKButtonClick);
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
