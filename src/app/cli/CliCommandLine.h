#pragma once

// What one run of admora-cli is asked to do. Everything that can be judged without a
// server is judged here: a text or a name that cannot go out as it is ends the run
// before anything is connected, so nothing of it ever reaches the wire.

#include "core/JournalEntry.h"
#include "core/StartOptions.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

enum class CliCommand {
    Players,
    Toall,
    PrivateMessage,
    AdminMessage,
    Disconnect,
    GetFile,
    PutFile,
    GetScript,
    PutScript,
    Watch,
    // The journal of the program folder; the one command that needs no server.
    Journal,
};

enum class OutputFormat { Columns, Json, Csv };

struct CliRequest final {
    QString home;
    std::optional<HostAndPort> listServer;
    std::optional<std::string> accountName;
    std::optional<std::string> nickname;
    // Empty when no --password-file was given.
    QString passwordFile;
    // The game server as the server list captions it, in wire bytes; for journal a filter, maybe empty.
    std::string server;

    CliCommand command = CliCommand::Players;
    OutputFormat format = OutputFormat::Columns;
    // players: how long the list may stay quiet before it counts as complete.
    int quietMilliseconds = 1000;
    // pm: a nickname or account; admin-message --to: a nickname (empty: everyone);
    // disconnect: a nickname or id; the NPC of the script commands. In wire bytes.
    std::string target;
    // The message of toall, pm and admin-message, in wire bytes, checked against its limits.
    std::string text;
    // get-file: the remote path; put-file: the remote folder. In wire bytes.
    std::string remotePath;
    // get-file, get-script: empty for the default; put-file, put-script: the file to send.
    QString localFile;
    // journal: which rows.
    JournalFilter journalFilter;
};

enum class CliOutcome { Run, Help, Version, UsageError };

struct ParsedCliLine final {
    CliOutcome outcome = CliOutcome::Run;
    CliRequest request;
    // The help text, "admora-cli VERSION", or the reason of a usage error.
    QString message;
};

// arguments[0] is the program.
ParsedCliLine ParseCliCommandLine(const QStringList& arguments);
