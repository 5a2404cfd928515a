/*
 * Checks how the program starts, from the command line to the windows on the screen. The
 * CommandLine tests run the parsers alone and look at the outcome, the options and the message.
 * The ProgramStartTest cases give StartProgram a ProgramParts over a temporary folder, and then
 * use the window pointers it has filled in to send signals and see which windows answer. A later
 * run of the program is played by a second ProgramParts over the same settings and folder, so what
 * the first run stored is all that links them.
 */
#include "app/ProgramStart.h"

#include "app/ProgramParts.h"
#include "support/TestHome.h"
#include "core/ClientSettings.h"
#include "core/Player.h"
#include "core/ProgramSettings.h"
#include "core/StartOptions.h"
#include "protocol/FromGameIds.h"
#include "protocol/WireCodec.h"
#include "support/FakeUiServices.h"
#include "ui/accounts/AccountsListWindow.h"
#include "ui/journal/JournalWindow.h"
#include "ui/login/LoginDialog.h"
#include "ui/login/ServerListWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/messages/AdminMessageDialog.h"
#include "ui/messages/HistoryViewer.h"
#include "ui/messages/PrivateMessageWindow.h"
#include "ui/messages/ToallWindow.h"
#include "ui/messages/WarpDialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// Puts the program's name first, as in argv, so the first real argument is not taken for it.
QStringList Arguments(std::initializer_list<const char*> arguments) {
    QStringList list{"admora"};
    for (const char* argument : arguments)
        list << QString::fromUtf8(argument);
    return list;
}

TEST(CommandLine, ReadsEveryOption) {
    const ParsedCommandLine parsed = ParseCommandLine(
        Arguments({"--home", "/tmp/h", "--list-server", "list.example:15000", "--nickname", "Nick",
                   "--account", "boss", "--connect", "Main Server", "--connect", "Classic"}));
    ASSERT_EQ(parsed.outcome, StartOutcome::Run) << parsed.message.toStdString();
    // A repeated --connect adds to the list in the order given, and the port stays text. The
    // password remains unset because no password file was named.
    const StartOptions& options = parsed.options;
    EXPECT_EQ(options.home, "/tmp/h");
    ASSERT_TRUE(options.listServer);
    EXPECT_EQ(options.listServer->host, "list.example");
    EXPECT_EQ(options.listServer->port, "15000");
    EXPECT_EQ(options.login.nickname, "Nick");
    EXPECT_EQ(options.login.accountName, "boss");
    EXPECT_FALSE(options.login.password);
    EXPECT_EQ(options.connectServers, (QStringList{"Main Server", "Classic"}))
        << "each in a session of its own";
}

TEST(CommandLine, NoOptionsOverrideNothing) {
    const ParsedCommandLine parsed = ParseCommandLine(Arguments({}));
    ASSERT_EQ(parsed.outcome, StartOutcome::Run);
    EXPECT_TRUE(parsed.options.home.isEmpty());
    EXPECT_FALSE(parsed.options.listServer);
    EXPECT_FALSE(parsed.options.login.nickname);
    EXPECT_FALSE(parsed.options.login.accountName);
    EXPECT_FALSE(parsed.options.login.password);
    EXPECT_TRUE(parsed.options.connectServers.isEmpty());

    // An empty value still overrides: the nickname then holds "", while an option left out holds
    // nothing. The comparison fails for an unset optional, so it tells the two apart.
    const ParsedCommandLine emptyNickname = ParseCommandLine(Arguments({"--nickname", ""}));
    EXPECT_EQ(emptyNickname.options.login.nickname, "");
}

TEST(CommandLine, HelpListsTheOptions) {
    const ParsedCommandLine parsed = ParseCommandLine(Arguments({"--help"}));
    ASSERT_EQ(parsed.outcome, StartOutcome::Help);
    for (const char* option :
         {"--home", "--list-server", "--nickname", "--account", "--password-file", "--connect"})
        EXPECT_TRUE(parsed.message.contains(option)) << option;
    // The space at the end matters, as the text does contain "--password-file"; only an option
    // named plain --password would match.
    EXPECT_FALSE(parsed.message.contains("--password "));
}

TEST(CommandLine, VersionWinsOverOptionsItWouldOtherwiseUse) {
    // Asked for the version, a run neither reads a password file nor complains about one.
    const ParsedCommandLine parsed =
        ParseCommandLine(Arguments({"--version", "--password-file", "/nonexistent/admora-password"}));
    ASSERT_EQ(parsed.outcome, StartOutcome::Version) << parsed.message.toStdString();
    // At least one dotted part is required: "admora 1.2" and a line end match, "admora 1" does
    // not.
    EXPECT_TRUE(QRegularExpression(R"(^admora \d+(\.\d+)+\n$)").match(parsed.message).hasMatch())
        << parsed.message.toStdString();
    EXPECT_EQ(ParseCommandLine(Arguments({"-v"})).outcome, StartOutcome::Version);
}

TEST(CommandLine, RejectsWhatItCannotUse) {
    // Each row fails for its own reason, among them a missing value for --home and a stray word
    // that belongs to no option. The unreadable password file is an error here, though --version
    // passed over the same path.
    const std::initializer_list<const char*> cases[] = {
        {"--password", "secret"},
        {"--list-server", "host:notaport"},
        {"--list-server", ""},
        {"--home"},
        {"stray"},
        {"--password-file", "/nonexistent/admora-password"},
    };
    for (const auto& arguments : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(Arguments(arguments));
        EXPECT_EQ(parsed.outcome, StartOutcome::Error) << Arguments(arguments).join(' ').toStdString();
        EXPECT_FALSE(parsed.message.isEmpty());
    }
}

TEST(CommandLine, ThePasswordIsTheFirstLineOfThePasswordFile) {
    // Only the line end, "\n" or "\r\n", is cut off; spaces belong to the password. An empty file
    // gives an empty password, not a missing one, and bytes beyond ASCII come through unchanged.
    const struct {
        QByteArray content;
        std::string expected;
    } cases[] = {
        {"secret\r\nsecond line\r\n", "secret"},
        {"secret", "secret"},
        {" spaced \n", " spaced "},
        {"", ""},
        {"\xe9t\xe9\n", "\xe9t\xe9"},
    };
    for (const auto& row : cases) {
        const TestHome home;
        home.Write("password.txt", row.content);
        const QString path = home.path("password.txt");
        const ParsedCommandLine parsed = ParseCommandLine({"admora", "--password-file", path});
        ASSERT_EQ(parsed.outcome, StartOutcome::Run) << parsed.message.toStdString();
        EXPECT_EQ(parsed.options.login.password, row.expected);
    }
}

TEST(CommandLine, ParsesHostAndPort) {
    // Ports run from 1 to 65535 and consist of digits alone, so the sign and the space that a
    // lenient number conversion would accept are refused. An IPv6 address needs brackets to carry
    // a port: "[::1]:15000" splits, while the bare "::1" is all host. No port at all is valid and
    // stays unset, but a colon with nothing after it is not.
    const struct {
        const char* text;
        bool valid;
        std::string host;
        std::optional<std::string> port;
    } cases[] = {
        {"127.0.0.1", true, "127.0.0.1", std::nullopt},
        {"list.example:14922", true, "list.example", "14922"},
        {"host:1", true, "host", "1"},
        {"host:65535", true, "host", "65535"},
        {"[::1]:15000", true, "::1", "15000"},
        {"[::1]", true, "::1", std::nullopt},
        {"::1", true, "::1", std::nullopt},
        {"host:0", false, "", std::nullopt},
        {"host:65536", false, "", std::nullopt},
        {"host:+80", false, "", std::nullopt},
        {"host: 80", false, "", std::nullopt},
        {"host:", false, "", std::nullopt},
        {":80", false, "", std::nullopt},
        {"", false, "", std::nullopt},
        {"[::1", false, "", std::nullopt},
        {"[::1]x", false, "", std::nullopt},
        {"[]:80", false, "", std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        const std::optional<HostAndPort> parsed = ParseHostAndPort(row.text);
        // Stops at the first row that disagrees. For the invalid rows the host and port columns
        // are mere fillers and are not compared.
        ASSERT_EQ(parsed.has_value(), row.valid);
        if (parsed) {
            EXPECT_EQ(parsed->host, row.host);
            EXPECT_EQ(parsed->port, row.port);
        }
    }
}

// The fixed creation order of all windows, with their captions.
const std::pair<const char*, const char*> kWindowOrder[] = {
    {"MainWindow", "QServer2 Admora 2002/05/02"},
    {"LoginDialog", "Start Quarv Server Admora"},
    {"PlayerListWindow", "Player statistics"},
    {"PlayerAttributesEditor", "Edit Account"},
    {"AdminMessageDialog", "Send Message"},
    {"ToallWindow", "Toalls"},
    {"TextEditorWindow", "Serverflag List"},
    {"HistoryViewer", "Server message"},
    {"AccountsListWindow", "DB Accounts List"},
    {"AccountsQueryDialog", "Get Accounts List"},
    {"AccountEditor", "Edit Account"},
    {"OptionsDialog", "Options"},
    {"WarpDialog", "Quick Warp"},
    {"RightsEditor", "Edit Rights"},
    {"CommentsEditor", "Edit Comments"},
    {"BanEditor", "Local Ban"},
    {"FileBrowserWindow", "File Browser"},
    {"NpcListWindow", "NPC List"},
    {"AddNpcDialog", "Add NPC"},
    {"ClassesWindow", "Classes"},
    {"AddClassDialog", "Add Class"},
    {"LocalNpcsDialog", "Dump variables"},
    {"WeaponsWindow", "Weapons"},
    {"ServerListWindow", "Server List"},
    {"ProgressNote", "Short Message"},
    {"JournalWindow", "Journal"},
};

// The order of the members matters: context is built from the settings, the services and the
// folder, so these must come before it and are destroyed after it.
class ProgramStartTest : public ::testing::Test {
protected:
    TestHome home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.folder(), {}};
};

TEST_F(ProgramStartTest, WindowsAreMadeOnceInTheFixedOrderAndOnlyTheLoginDialogIsShown) {
    ProgramWindows windows;
    StartProgram(context, windows, {});
    const std::vector<QWidget*> created = windows.InCreationOrder();
    // The class name is compared, not the caption, because two windows are both titled "Edit
    // Account".
    std::vector<std::string> names;
    for (const QWidget* window : created)
        names.emplace_back(window->metaObject()->className());
    std::vector<std::string> expected;
    for (const auto& row : kWindowOrder)
        expected.emplace_back(row.first);
    // Must be an ASSERT: the loop below uses one index for both lists, which is only valid once
    // they are known to be equally long.
    ASSERT_EQ(names, expected);

    for (std::size_t i = 0; i < created.size(); ++i) {
        const QWidget* window = created[i];
        EXPECT_EQ(window->windowTitle().toStdString(), kWindowOrder[i].second) << names[i];
        // Compares two truths, so it fails both for a hidden login dialog and for any other window
        // that shows.
        EXPECT_EQ(window->isVisible(), window == context.loginDialog) << names[i];
        EXPECT_TRUE(window->isWindow()) << names[i];
    }
    EXPECT_EQ(created[1], context.loginDialog);
}

TEST_F(ProgramStartTest, TheJournalOpensFromTheMainWindowAndForAnAccountOfTheList) {
    ProgramWindows windows;
    StartProgram(context, windows, {});
    ASSERT_NE(context.journalWindow, nullptr);
    // Emitted on the main window's behalf, which tests the connection made at the start without a
    // menu or button.
    emit context.mainWindow->journalRequested();
    EXPECT_TRUE(context.journalWindow->isVisible());
    // Hidden again, so that the second check can only pass through the accounts list's own action.
    context.journalWindow->hide();
    context.accountsListWindow->showAccountList({"boss"});
    // The action works on the current row, so the only account is made current before it is
    // triggered.
    context.accountsListWindow->accountView()->setCurrentIndex(context.accountsListWindow->accountView()->model()->index(0, 0));
    context.accountsListWindow->journalAction()->trigger();
    EXPECT_TRUE(context.journalWindow->isVisible());
    EXPECT_EQ(context.journalWindow->targetBox()->text(), QStringLiteral("boss"));
    // The journal is the program folder's own, owner-only file.
    EXPECT_TRUE(QFile::exists(home.path(QStringLiteral("journal.sqlite"))));
}

TEST_F(ProgramStartTest, EveryWindowCarriesTheApplicationIcon) {
    // Set before the windows are made; a window without an icon of its own reports the
    // application's.
    UseApplicationIcon();
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (const int size : {16, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    ProgramWindows windows;
    StartProgram(context, windows, {});
    for (const QWidget* window : windows.InCreationOrder()) {
        EXPECT_FALSE(window->windowIcon().isNull()) << window->metaObject()->className();
        // An icon can be non-null and still have no picture behind it, so one is really drawn at
        // 32 by 32.
        EXPECT_FALSE(window->windowIcon().pixmap(32, 32).isNull()) << window->metaObject()->className();
    }
}

TEST_F(ProgramStartTest, ConnectFromTheCommandLinePressesOkByItself) {
    // Has to be set before StartProgram, which decides there whether the dialog confirms itself.
    context.autoConnectServers = {"Main Server"};
    ProgramWindows windows;
    LoginOverrides login;
    login.accountName = "boss";
    StartProgram(context, windows, login);
    // The spy is attached only after StartProgram has returned and still sees the signal, so the
    // confirmation comes from the event loop, which wait() runs for up to two seconds.
    QSignalSpy confirmed(context.loginDialog, &LoginDialog::loginConfirmed);
    EXPECT_TRUE(confirmed.wait(2000));
    EXPECT_EQ(confirmed.count(), 1);
    // The account given on the command line has reached the settings by the time the login is
    // confirmed.
    EXPECT_EQ(settings.AccountName, "boss");
    EXPECT_FALSE(context.loginDialog->isVisible());
}

// "Reopen the open servers at the next start": the last run's servers, as if each had a --connect.
TEST_F(ProgramStartTest, TheLastRunsServersAreOpenedAgainOnlyWhenAskedFor) {
    // Stored before either start. The first one, with the option off, must leave the list alone,
    // or the second would find nothing to open.
    SaveOpenServers(home.folder(), {"Alpha", "Beta"});
    {
        ProgramWindows windows;
        StartProgram(context, windows, {});
        EXPECT_TRUE(context.autoConnectServers.isEmpty()) << "off by default";
    }
    settings.ReopenServers = true;
    // The next start: the same settings and folder, but window pointers of its own. The first
    // run's windows are already gone with the block above.
    ProgramParts next{settings, services, home.folder(), {}};
    ProgramWindows windows;
    StartProgram(next, windows, {});
    EXPECT_EQ(next.autoConnectServers, (QStringList{"Alpha", "Beta"}));
    QSignalSpy confirmed(next.loginDialog, &LoginDialog::loginConfirmed);
    EXPECT_TRUE(confirmed.wait(2000));
}

TEST_F(ProgramStartTest, WithoutConnectTheDialogWaitsForTheUser) {
    ProgramWindows windows;
    StartProgram(context, windows, {});
    QSignalSpy confirmed(context.loginDialog, &LoginDialog::loginConfirmed);
    // The wait has to time out. It keeps the event loop running, so a confirmation queued by the
    // start would show within these 100 ms.
    EXPECT_FALSE(confirmed.wait(100));
    EXPECT_TRUE(context.loginDialog->isVisible());
}

TEST_F(ProgramStartTest, TheMessagingWindowsRequestsReachTheWindowsTheyName) {
    ProgramWindows windows;
    StartProgram(context, windows, {});
    // The requests carry a Player, so the session must hold one first; it is added through a game
    // message, as a server would do it, and found again by its id 300.
    context.gameSession->HandleGameMessage(FROM_GAME_ADD_PLAYER,
                                           EncodeNum2(300) + EncodeStr1("ann") + ' ' + EncodeStr1("Annie"));
    Player* ann = context.gameSession->FindPlayerById(300);
    ASSERT_NE(ann, nullptr);

    emit context.toallWindow->adminMessageRequested(*ann);
    EXPECT_TRUE(context.adminMessageDialog->isVisible());
    // The caption shows "Annie", the second string of the message, and not "ann".
    EXPECT_EQ(context.adminMessageDialog->windowTitle(), "Send Message To Annie");
    emit context.toallWindow->warpRequested(*ann);
    EXPECT_TRUE(context.warpDialog->isVisible());
    EXPECT_EQ(context.warpDialog->targetPlayer(), ann);
    emit context.toallWindow->historyRequested(*ann);
    EXPECT_TRUE(context.historyViewer->isVisible());
    EXPECT_EQ(context.historyViewer->windowTitle(), "History: Annie");

    // The viewer is still open from the request before; without hiding it the next check would
    // pass even if nothing were connected.
    context.historyViewer->hide();
    emit context.messageEditors->historyRequested(*ann);
    EXPECT_TRUE(context.historyViewer->isVisible());
}

TEST_F(ProgramStartTest, TheServerOfTheLastConnectIsSelectedOnTheNextStart) {
    // Port 0 is never tried, so the connect fails at once and nothing goes on the network.
    const std::vector<ServerRecord> servers = {{"Alpha", "", "", "", "", "5", "127.0.0.1", "0"},
                                               {"Beta", "", "", "", "", "12", "127.0.0.1", "0"}};
    {
        ProgramWindows windows;
        StartProgram(context, windows, {});
        context.serverListWindow->SetServerList(servers);
        // With nothing stored yet Beta is the selection, so finding Alpha selected at the next
        // start can only come from the stored name.
        ASSERT_EQ(context.serverListWindow->selectedServerName(), "Beta");
        // Row 1 of the view is Alpha, although it comes first in the vector: the view has an order
        // of its own.
        context.serverListWindow->serverView()->setCurrentItem(
            context.serverListWindow->serverView()->topLevelItem(1));
        context.serverListWindow->connectSelectedServer();
        // The name is stored when the connect is tried, not when it succeeds, since this one
        // fails.
        EXPECT_EQ(home.SettingsValue("Settings/lastserver"), "Alpha");
    }
    ProgramParts next{settings, services, home.folder(), {}};
    ProgramWindows windows;
    StartProgram(next, windows, {});
    next.serverListWindow->SetServerList(servers);
    // The reported name and the view's current row are checked separately, as both have to follow
    // the stored server.
    EXPECT_EQ(next.serverListWindow->selectedServerName(), "Alpha");
    EXPECT_EQ(next.serverListWindow->serverView()->currentItem()->text(0), "Alpha");
}

TEST(DecimalSeparator, IsADotWhateverTheLocale) {
    // German writes 30,5, so both number systems start out with a comma: Qt's default locale here
    // and the C library's on the next line. If de_DE.UTF-8 is not installed, setlocale changes
    // nothing and only the Qt half is put to the test.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    UseDotDecimalSeparator();
    EXPECT_EQ(QLocale().toString(30.5), "30.5");
    // Reading is checked as well as writing, because in German the dot separates groups of digits.
    EXPECT_EQ(QLocale().toDouble("30.5"), 30.5);
    char printed[16];
    // snprintf follows LC_NUMERIC and knows nothing of QLocale, so it needs this check of its own.
    std::snprintf(printed, sizeof printed, "%.1f", 30.5);
    EXPECT_STREQ(printed, "30.5");
}

} // namespace
