#pragma once

// Who is logged in where: what a session needs to log in to its game server again. The
// password is not part of it: the session holds it in memory only, and the profile
// says where it came from.

#include <string>

enum class PasswordSource {
    // Typed into the login dialog.
    Typed,
    // The desktop's keyring, or the enciphered file where no keyring answers.
    Stored,
    // A file named on the command line.
    File,
    // The environment.
    Environment,
};

struct SessionProfile final {
    // The list server that named the game server.
    std::string listServerHost;
    std::string listServerPort;
    // The server's name as the server list shows it.
    std::string serverName;
    std::string host;
    std::string port;
    std::string account;
    std::string nickname;
    PasswordSource passwordSource = PasswordSource::Typed;
};
