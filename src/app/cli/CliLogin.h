#pragma once

// Who admora-cli logs in as, found as the client finds it: the program folder's options
// and stored credentials, the command line over them, and the password from the first
// source that has one: --password-file, then ADMORA_PASSWORD, then where the client keeps
// it (the desktop's keyring, or the owner-only file where no keyring answered).

#include "core/ClientSettings.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class CredentialStore;
class Keyring;
struct CliRequest;

enum class CliPasswordSource { File, Environment, Stored };

struct CliLogin final {
    // The list server, account, nickname and password to log in with.
    ClientSettings settings;
    CliPasswordSource passwordSource = CliPasswordSource::Stored;
};

struct CliLoginResult final {
    std::optional<CliLogin> login;
    // Why there is no login: a password file that cannot be read, or no password at all.
    QString refusal;
};

// The keyring answers from the event loop, within its own timeout; a password given on
// the command line or in the environment never asks it.
class LoginResolver final : public QObject {
    Q_OBJECT

public:
    // environmentPassword: ADMORA_PASSWORD, empty when unset. keyring may be null (none this run).
    LoginResolver(const CliRequest& request, QString programFolder, QString environmentPassword,
                  const Keyring* keyring, QObject* parent = nullptr);
    ~LoginResolver() override;

    // resolved follows once: inside this call when no keyring is asked, else with its answer.
    void start();

signals:
    void resolved(const CliLoginResult& result);

private:
    void finish(std::optional<std::string> keptPassword);

    const CliRequest& m_request;
    const QString m_programFolder;
    const QString m_environmentPassword;
    const Keyring* m_keyring;
    CliLogin m_login;
    std::string m_storedAccount;
    std::unique_ptr<CredentialStore> m_credentials;
    bool m_done = false;
};
