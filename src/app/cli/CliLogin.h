#pragma once

// Who admora-cli logs in as, found as the client finds it: the program folder's options
// and stored credentials, the command line over them, and the password from the first
// source that has one: --password-file, then ADMORA_PASSWORD, then where the client keeps
// it (the desktop's keyring, or the owner-only file where no keyring answered).

#include "core/ClientSettings.h"

#include <QString>
#include <optional>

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

// environmentPassword: ADMORA_PASSWORD, empty when unset. keyring may be null (none this run).
CliLoginResult ResolveLogin(const CliRequest& request, const QString& programFolder,
                            const QString& environmentPassword, const Keyring* keyring);
