#include "app/cli/CliRun.h"

#include "app/cli/CliCommandLine.h"
#include "app/cli/CliLogin.h"
#include "app/cli/CliTr.h"
#include "app/cli/ServerLookup.h"
#include "core/PasswordKeyring.h"
#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QLocale>
#include <clocale>
#include <cstdio>

namespace {

void SayWhy(const QString& reason) {
    std::fprintf(stderr, "admora-cli: %s\n", reason.toLocal8Bit().constData());
}

int Exit(ExitStatus status) {
    return static_cast<int>(status);
}

} // namespace

int RunCli(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("admora-cli"));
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

    const QString programFolder = ProgramFolder(request.home);
    // A keyring that never answers costs this long, and no more.
    const PasswordKeyring keyring(5000);
    const CliLoginResult resolved =
        ResolveLogin(request, programFolder, qEnvironmentVariable("ADMORA_PASSWORD"), &keyring);
    if (!resolved.login) {
        SayWhy(resolved.refusal);
        return Exit(ExitStatus::Usage);
    }
    const CliLogin& login = *resolved.login;

    ServerLookup lookup(login.settings, request.server);
    QObject::connect(&lookup, &ServerLookup::failed, &application, [](const QString& reason) {
        SayWhy(reason);
        QCoreApplication::exit(Exit(ExitStatus::NoLogin));
    });
    QObject::connect(&lookup, &ServerLookup::found, &application, [](const FoundServer&) {
        QCoreApplication::exit(Exit(ExitStatus::Done));
    });
    lookup.start();
    return QCoreApplication::exec();
}
