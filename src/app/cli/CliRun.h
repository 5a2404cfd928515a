#pragma once

// One run of admora-cli: the command line, the login, the list server, the command.
// Standard output carries the result alone; every reason goes to standard error.

#include "app/cli/CliCommandLine.h"

enum class ExitStatus {
    Done = 0,
    // The server refused, or a send could not go.
    Refused = 1,
    Usage = 2,
    // No connection or no login: a list or game server out of reach, a refused password,
    // a server name the list does not hold.
    NoLogin = 3,
};

int RunCli(int argc, char** argv);
