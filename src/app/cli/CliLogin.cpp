/*
 * Settles the account, nickname and password one run logs in with, and reports them or a refusal
 * through the resolved signal. start() lays the sources over each other in a fixed order: program
 * settings, list server, given password, stored options, then the request's nickname and account.
 * Paths that need no further lookup call finish() at once; the others leave it to a keyring answer
 * that comes later. finish() and the early refusals set m_done, so the signal goes out once.
 */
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

LoginResolver::LoginResolver(const CliRequest& request, QString programFolder, QString environmentPassword,
                             const Keyring* keyring, QObject* parent)
    : QObject(parent), m_request(request), m_programFolder(std::move(programFolder)),
      m_environmentPassword(std::move(environmentPassword)), m_keyring(keyring) {}

LoginResolver::~LoginResolver() = default;

void LoginResolver::start() {
    ClientSettings& settings = m_login.settings;
    LoadProgramSettings(settings, m_programFolder);
    // Before the credentials: the keyring keeps passwords by list server.
    if (m_request.listServer)
        UseListServer(settings, *m_request.listServer);

    // A value here means the password was given for this run; the file wins over the environment,
    // which is not looked at once a file is named.
    std::optional<std::string> password;
    if (!m_request.passwordFile.isEmpty()) {
        QString error;
        password = ReadPasswordFile(m_request.passwordFile, error);
        if (!password) {
            m_done = true;
            emit resolved({std::nullopt, error});
            return;
        }
        m_login.passwordSource = CliPasswordSource::File;
    } else if (!m_environmentPassword.isEmpty()) {
        // The login sends wire bytes, so a password with characters that have no wire form is
        // refused here.
        WireTextResult bytes = TextToWire(m_environmentPassword);
        if (!bytes.ok()) {
            m_done = true;
            emit resolved({std::nullopt, UnsendableTextMessage(bytes.unsendable)});
            return;
        }
        password = std::move(bytes.bytes);
        m_login.passwordSource = CliPasswordSource::Environment;
    }

    // A password given here needs no keyring, which may take long to answer.
    m_credentials = std::make_unique<CredentialStore>(StoredCredentials::Open(m_programFolder),
                                                      password ? nullptr : m_keyring);
    // Needs the credential store opened above, and must run before the given password is assigned
    // below, so that nothing it loads can replace that password.
    LoadOptions(settings, m_programFolder, m_credentials.get());
    // Taken before the request's account goes over it; the comparison further down needs the
    // account the options named.
    m_storedAccount = settings.AccountName;
    if (m_request.nickname)
        settings.Nickname = *m_request.nickname;
    if (m_request.accountName)
        settings.AccountName = *m_request.accountName;

    if (password) {
        settings.Password = std::move(*password);
        finish(std::nullopt);
        return;
    }
    if (settings.AccountName != m_storedAccount) {
        // The stored password is the stored account's; another account's can only be in the keyring.
        settings.Password.clear();
        // With nowhere to look, finish() finds the password empty and the source still Stored, and
        // turns that into the refusal.
        if (!settings.RememberPassword || m_keyring == nullptr) {
            finish(std::nullopt);
            return;
        }
        m_keyring->Read(QString::fromStdString(settings.ListServerHost + ':' + settings.ListServerPort),
                        TextFromWire(settings.AccountName), this, [this](const Keyring::ReadResult& kept) {
                            finish(kept.outcome == Keyring::Outcome::Done ? std::optional(kept.password)
                                                                          : std::nullopt);
                        });
        return;
    }
    // No answer is pending, so the password the settings hold by now is the final one.
    if (!m_credentials->LookingForPassword()) {
        finish(std::nullopt);
        return;
    }
    connect(m_credentials.get(), &CredentialStore::passwordLookedUp, this,
            [this](const std::string&, const std::optional<std::string>& kept) { finish(kept); });
}

// A value replaces the password in the settings; nullopt leaves what is there, be it given, loaded
// or empty.
void LoginResolver::finish(std::optional<std::string> keptPassword) {
    if (m_done)
        return;
    m_done = true;
    ClientSettings& settings = m_login.settings;
    if (keptPassword)
        settings.Password = std::move(*keptPassword);
    if (settings.Password.empty() && m_login.passwordSource == CliPasswordSource::Stored) {
        emit resolved({std::nullopt,
                       Cli::tr("No password for the account \"%1\": give --password-file FILE or set "
                               "ADMORA_PASSWORD, or log in once with the client with \"Remember password\".")
                           .arg(TextFromWire(settings.AccountName))});
        return;
    }
    if (settings.Password.find_first_of("\r\n") != std::string::npos) {
        emit resolved({std::nullopt, Cli::tr("The password holds a line break. Nothing was sent.")});
        return;
    }
    UseAccountWhenNicknameBlank(settings);
    emit resolved({m_login, {}});
}
