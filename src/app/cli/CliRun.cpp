/*
 * Takes one command from its arguments to the process's exit code. Help, usage errors, a bad local
 * file and the journal are settled before the event loop starts. The other commands run as a chain
 * on the loop: the login is resolved, the server looked up, the command run, each step started by
 * the signal of the one before. A step that fails says why and ends the loop with its status. Stop
 * signals enter the same loop through a pipe.
 */
#include "app/cli/CliRun.h"

#include "app/cli/CliCommandLine.h"
#include "app/cli/CliJournal.h"
#include "app/cli/CliCommandRun.h"
#include "app/cli/CliLogin.h"
#include "app/cli/CliTr.h"
#include "app/cli/ServerLookup.h"
#include "core/Clock.h"
#include "core/FileTransfer.h"
#include "core/PasswordKeyring.h"
#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

void SayWhy(const QString& reason) {
    std::fprintf(stderr, "admora-cli: %s\n", reason.toLocal8Bit().constData());
}

// The keyring may be asking its user to unlock it; a script waits this long and no more.
constexpr int kKeyringTimeoutMs = 10000;

int Exit(ExitStatus status) {
    return static_cast<int>(status);
}

// SIGINT and SIGTERM reach the event loop through a pipe: a handler may only write a byte.
int g_signalPipe[2] = {-1, -1};

// write() is among the few calls allowed in a signal handler. The pipe does not block, so a full
// one drops the byte instead of hanging the program, and the bytes already in it still wake the
// loop.
void OnStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_signalPipe[1], &byte, 1);
}

// The pipe comes first, because the handler writes into it as soon as it is installed. SA_RESTART
// lets system calls that a signal interrupts resume where the system can do so. On false, RunCli
// goes on without a notifier.
bool CatchStopSignals() {
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

// The local file of put-file and put-script, judged before anything is connected. The
// file browser's own limit is a refusal, like the window's.
struct LocalFileCheck {
    ExitStatus status = ExitStatus::Done;
    QString reason;
};

// Commands without a local file pass. A file that cannot be read is a usage error; the size and
// name limits give a refusal and hold for put-file alone, as put-script returns before them. A
// file of exactly kMaxUploadSize bytes still passes.
LocalFileCheck CheckLocalFile(const CliRequest& request) {
    if (request.command != CliCommand::PutFile && request.command != CliCommand::PutScript)
        return {};
    const QFileInfo file(request.localFile);
    if (!file.isFile() || !file.isReadable())
        return {ExitStatus::Usage, Cli::tr("Cannot read the file \"%1\".").arg(request.localFile)};
    if (request.command == CliCommand::PutScript)
        return {};
    if (file.size() > kMaxUploadSize)
        return {ExitStatus::Refused, TooBigText(request.localFile)};
    if (const UploadName name = UploadNameOf(request.localFile); !name.refusal.isEmpty())
        return {ExitStatus::Refused, name.refusal};
    return {};
}

} // namespace

int RunCli(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("admora-cli"));
    // Must follow the application object, whose constructor takes over the user's locale on Unix.
    // With the C locale, numbers look the same for every user; only LC_NUMERIC is reset, the other
    // categories stay the user's.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");

    const ParsedCliLine parsed = ParseCliCommandLine(QCoreApplication::arguments());
    switch (parsed.outcome) {
    case CliOutcome::Help:
    case CliOutcome::Version:
        std::fputs(parsed.message.toLocal8Bit().constData(), stdout);
        return Exit(ExitStatus::Done);
    case CliOutcome::UsageError:
        SayWhy(parsed.message);
        std::fputs(Cli::tr("Try 'admora-cli --help'.\n").toLocal8Bit().constData(), stderr);
        return Exit(ExitStatus::Usage);
    case CliOutcome::Run:
        break;
    }
    const CliRequest& request = parsed.request;

    if (const LocalFileCheck local = CheckLocalFile(request); local.status != ExitStatus::Done) {
        SayWhy(local.reason);
        return Exit(local.status);
    }

    const QString programFolder = ProgramFolder(request.home);
    if (request.command == CliCommand::Journal)
        return Exit(PrintJournal(request, programFolder));
    // A keyring that does not answer in time counts as none.
    const PasswordKeyring keyring(kKeyringTimeoutMs);
    const SystemClock clock;
    // These live outside the handlers that fill them because the steps go on after a handler
    // returns. They are destroyed in reverse order, the command first, then the lookup, then the
    // login.
    CliLogin login;
    std::unique_ptr<ServerLookup> lookup;
    std::unique_ptr<CliCommandRun> run;

    LoginResolver resolver(request, programFolder, qEnvironmentVariable("ADMORA_PASSWORD"), &keyring);
    QObject::connect(&resolver, &LoginResolver::resolved, &application, [&](const CliLoginResult& resolved) {
        if (!resolved.login) {
            SayWhy(resolved.refusal);
            QCoreApplication::exit(Exit(ExitStatus::Usage));
            return;
        }
        // Copied before the lookup is built: ServerLookup keeps a reference to these settings, and
        // the signal's argument does not outlast the signal.
        login = *resolved.login;
        lookup = std::make_unique<ServerLookup>(login.settings, request.server);
        QObject::connect(lookup.get(), &ServerLookup::failed, &application, [](const QString& reason) {
            SayWhy(reason);
            QCoreApplication::exit(Exit(ExitStatus::NoLogin));
        });
        QObject::connect(lookup.get(), &ServerLookup::found, &application, [&](const FoundServer& server) {
            // The lookup is still emitting found at this point, so it must not be released here;
            // it stays until RunCli returns.
            run = std::make_unique<CliCommandRun>(request, login, server, programFolder, clock);
            QObject::connect(run.get(), &CliCommandRun::finished, &application,
                             [](ExitStatus status) { QCoreApplication::exit(Exit(status)); });
            run->start();
        });
        lookup->start();
    });

    std::unique_ptr<QSocketNotifier> stopNotifier;
    if (CatchStopSignals()) {
        stopNotifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
        QObject::connect(stopNotifier.get(), &QSocketNotifier::activated, &application, [&run] {
            // Empties the pipe, so that several signals at once count as one stop and old bytes do
            // not wake the notifier again. On the empty pipe read() returns -1, which ends the
            // loop.
            char byte = 0;
            while (read(g_signalPipe[0], &byte, 1) > 0) {
            }
            // A command under way gets to end by itself, and its finished signal sets the exit
            // status. Before that there is nothing to wind down, and the run ends with status 1.
            if (run)
                run->interrupt();
            else
                QCoreApplication::exit(Exit(ExitStatus::Refused));
        });
    }
    // From the event loop: exit() before exec() would be lost.
    QTimer::singleShot(0, &resolver, &LoginResolver::start);
    return QCoreApplication::exec();
}
