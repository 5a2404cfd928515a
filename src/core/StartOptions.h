#pragma once

// What the command line asks of a run. Parsing lives in the core so that it can be
// tested without windows.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

// Values that replace those of the options file and the stored credentials.
struct LoginOverrides final {
    std::optional<std::string> nickname;
    std::optional<std::string> accountName;
    std::optional<std::string> password;
};

struct HostAndPort final {
    std::string host;
    std::optional<std::string> port;
};

struct StartOptions final {
    QString home;
    std::optional<HostAndPort> listServer;
    LoginOverrides login;
    QStringList connectServers;
};

enum class StartOutcome { Run, Help, Version, Error };

struct ParsedCommandLine final {
    StartOutcome outcome = StartOutcome::Run;
    StartOptions options;
    // The help text for Help, "admora VERSION" for Version, the reason for Error.
    QString message;
};

// "HOST", "HOST:PORT", "[IPV6]" or "[IPV6]:PORT"; nothing for an empty host or a port
// that is not a number from 1 to 65535.
std::optional<HostAndPort> ParseHostAndPort(const QString& text);

struct ClientSettings;
// The list server's host, and its port when one is given.
void UseListServer(ClientSettings& settings, const HostAndPort& listServer);
// "HOST:PORT" as ParseHostAndPort reads it back, an IPv6 host in brackets.
std::string ListServerAddress(const ClientSettings& settings);

// A blank nickname logs in as the account name, as the login dialog has always done.
void UseAccountWhenNicknameBlank(ClientSettings& settings);

// The first line of a password file, untrimmed, without its line end; nothing, with the
// reason in error, when the file cannot be read.
std::optional<std::string> ReadPasswordFile(const QString& path, QString& error);

// arguments[0] is the program. Reads the password file named by --password-file.
ParsedCommandLine ParseCommandLine(const QStringList& arguments);
