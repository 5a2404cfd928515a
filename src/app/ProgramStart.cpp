#include "app/ProgramStart.h"

#include "admin/UAddClass.h"
#include "admin/UAddNPC.h"
#include "admin/UClasses.h"
#include "admin/UFileBrowser.h"
#include "admin/UFlagList.h"
#include "admin/ULocalNPCs.h"
#include "admin/UNPCList.h"
#include "admin/UWeapons.h"
#include "app/AppContext.h"
#include "app/ClientSettings.h"
#include "app/Clock.h"
#include "app/ProgramFolder.h"
#include "app/ProgramSettings.h"
#include "app/StartOptions.h"
#include "app/UStartFrame.h"
#include "app/UiServices.h"
#include "messaging/UChatWindow.h"
#include "messaging/UOptions.h"
#include "messaging/URTFMessage.h"
#include "messaging/USendMessage.h"
#include "messaging/UWarp.h"
#include "players/UDBAccountsList.h"
#include "players/UEditAccount.h"
#include "players/UEditAccountPlayer.h"
#include "players/UEditComments.h"
#include "players/UEditRights.h"
#include "players/UGetAccountsList.h"
#include "players/ULocalBan.h"
#include "players/UPlayerStats.h"
#include "protocol/UServerList.h"
#include "protocol/UShortMessage.h"
#include "session/DemoShots.h"
#include "session/UAdmora.h"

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

// The creation order is fixed: TRemoteFrame (made first, stays hidden), TStartFrame,
// TPlayerStats, TEditAccountPlayer, TSendFrame, TChatWindow, TFlagList, TRTFMessage,
// TDBAccountsList, TGetAccountsList, TEditAccount, TOptionsFrame, TWarpFrame,
// TEditRights, TEditComments, TLocalBan, TFileBrowser, TNPCList, TAddNPCFrame,
// TClassesList, TAddClass, TLocalNPCs, TWeaponsList, TServerList, TShortMessage.
// A window is adopted as soon as it is made, so that the windows go newest first.
void CreateWindows(AppContext& context, ProgramWindows& windows, const LoginOverrides& login) {
    context.remoteFrame = new TRemoteFrame(context);
    windows.Adopt(context.remoteFrame);

    context.startFrame = new TStartFrame(context, login);
    windows.Adopt(context.startFrame);

    context.playerStats = new TPlayerStats(context);
    windows.Adopt(context.playerStats);

    context.editAccountPlayer = new TEditAccountPlayer(context);
    windows.Adopt(context.editAccountPlayer);

    context.sendFrame = new TSendFrame(context);
    windows.Adopt(context.sendFrame);

    context.chatWindow = new TChatWindow(context);
    windows.Adopt(context.chatWindow);

    context.flagList = new TFlagList(context);
    windows.Adopt(context.flagList);

    context.rtfMessage = new TRTFMessage(context);
    windows.Adopt(context.rtfMessage);

    context.dbAccountsList = new TDBAccountsList(context);
    windows.Adopt(context.dbAccountsList);

    context.getAccountsList = new TGetAccountsList(context);
    windows.Adopt(context.getAccountsList);

    context.editAccount = new TEditAccount(context);
    windows.Adopt(context.editAccount);

    context.optionsFrame = new TOptionsFrame(context);
    windows.Adopt(context.optionsFrame);

    context.warpFrame = new TWarpFrame(context);
    windows.Adopt(context.warpFrame);

    context.editRights = new TEditRights(context);
    windows.Adopt(context.editRights);

    context.editComments = new TEditComments(context);
    windows.Adopt(context.editComments);

    context.localBan = new TLocalBan(context);
    windows.Adopt(context.localBan);

    context.fileBrowser = new TFileBrowser(context);
    windows.Adopt(context.fileBrowser);

    context.npcList = new TNPCList(context);
    windows.Adopt(context.npcList);

    context.addNpcFrame = new TAddNPCFrame(context);
    windows.Adopt(context.addNpcFrame);

    context.classesList = new TClassesList(context);
    windows.Adopt(context.classesList);

    context.addClass = new TAddClass(context);
    windows.Adopt(context.addClass);

    context.localNpcs = new TLocalNPCs(context);
    windows.Adopt(context.localNpcs);

    context.weaponsList = new TWeaponsList(context);
    windows.Adopt(context.weaponsList);

    context.serverList = new TServerList(context);
    windows.Adopt(context.serverList);
    QObject::connect(context.startFrame, &TStartFrame::LoginConfirmed, context.serverList,
                     &TServerList::ShowAndFetchServerList);

    context.shortMessage = new TShortMessage();
    windows.Adopt(context.shortMessage);
}

void StartProgram(AppContext& context, ProgramWindows& windows, const LoginOverrides& login) {
    CreateWindows(context, windows, login);
    context.startFrame->show();
    if (!context.autoConnectServer.isEmpty())
        QTimer::singleShot(0, context.startFrame, &TStartFrame::OKButtonClick);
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
