#include "app/cli/CliLogin.h"

#include "app/cli/CliCommandLine.h"
#include "app/cli/CliTr.h"
#include "core/CredentialStore.h"
#include "core/Keyring.h"
#include "core/OptionsFile.h"
#include "core/ProgramSettings.h"
#include "core/StartOptions.h"
#include "core/StoredCredentials.h"
#include "core/WireText.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// A command has nothing else to do while it waits, but a keyring asking its user to unlock
// it must not hold a script for ever.
constexpr int kKeyringWaitMilliseconds = 5000;

Keyring::ReadResult ReadKeyringWaiting(const Keyring& keyring, const QString& listServer, const QString& account) {
    Keyring::ReadResult result;
    QEventLoop loop;
    bool answered = false;
    QObject context;
    keyring.Read(listServer, account, &context, [&](const Keyring::ReadResult& answer) {
        result = answer;
        answered = true;
        loop.quit();
    });
    QTimer::singleShot(kKeyringWaitMilliseconds, &loop, &QEventLoop::quit);
    if (!answered)
        loop.exec();
    return result;
}

} // namespace

CliLoginResult ResolveLogin(const CliRequest& request, const QString& programFolder,
                            const QString& environmentPassword, const Keyring* keyring) {
    CliLoginResult result;
    CliLogin login;
    ClientSettings& settings = login.settings;
    LoadProgramSettings(settings, programFolder);
    // Before the credentials: the keyring keeps passwords by list server.
    if (request.listServer)
        UseListServer(settings, *request.listServer);

    std::optional<std::string> password;
    if (!request.passwordFile.isEmpty()) {
        QString error;
        password = ReadPasswordFile(request.passwordFile, error);
        if (!password) {
            result.refusal = error;
            return result;
        }
        login.passwordSource = CliPasswordSource::File;
    } else if (!environmentPassword.isEmpty()) {
        WireTextResult bytes = TextToWire(environmentPassword);
        if (!bytes.ok()) {
            result.refusal = UnsendableTextMessage(bytes.unsendable);
            return result;
        }
        password = std::move(bytes.bytes);
        login.passwordSource = CliPasswordSource::Environment;
    }

    // A password given here needs no keyring, which may take seconds to answer.
    CredentialStore credentials(StoredCredentials::Open(programFolder), password ? nullptr : keyring);
    LoadOptions(settings, programFolder, &credentials);
    const std::string storedAccount = settings.AccountName;
    if (request.nickname)
        settings.Nickname = *request.nickname;
    if (request.accountName)
        settings.AccountName = *request.accountName;

    if (password) {
        settings.Password = std::move(*password);
    } else if (settings.AccountName != storedAccount) {
        // The stored password is the stored account's; another account's can only be in the keyring.
        settings.Password.clear();
        if (settings.RememberPassword && keyring != nullptr) {
            const Keyring::ReadResult kept = ReadKeyringWaiting(
                *keyring, QString::fromStdString(settings.ListServerHost + ':' + settings.ListServerPort),
                TextFromWire(settings.AccountName));
            if (kept.outcome == Keyring::Outcome::Done)
                settings.Password = kept.password;
        }
    }
    if (!password && settings.Password.empty()) {
        result.refusal = Cli::tr("No password for the account \"%1\": give --password-file FILE or set "
                                 "ADMORA_PASSWORD, or log in once with the client with \"Remember password\".")
                             .arg(TextFromWire(settings.AccountName));
        return result;
    }
    if (settings.Password.find_first_of("\r\n") != std::string::npos) {
        result.refusal = Cli::tr("The password holds a line break. Nothing was sent.");
        return result;
    }
    UseAccountWhenNicknameBlank(settings);
    result.login = std::move(login);
    return result;
}
