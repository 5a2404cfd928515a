#pragma once

// The session's settings, one record for the process. Windows receive it through
// their context; nothing reaches for it as a global.

#include <string>

struct ClientSettings final {
    std::string GameVersion = "QSERV023";
    std::string NpcVersion = "NCL11012";
    bool NoHtmlInPms = false;
    bool NoHtmlImages = true;
    bool NoMassMessages = false;
    bool AttachAway = true;
    std::string PmFontFace = "Dialog";
    // The server of the session the message windows show, for its history folder; set at
    // each Connect from the session's profile, which owns it.
    std::string ServerName;
    std::string Nickname;
    std::string AccountName = "super";
    std::string Password;
    std::string CredentialsKey = "m3Q#v7Lp";
    std::string DefaultLevel = "onlinestartlocal.quarv";
    double DefaultX = 30.5;
    double DefaultY = 30.0;
    std::string IgnoredReply = "\"Your messages are ignored.\"";
    // A private message while another program has the focus, or a toall line naming the own nickname.
    bool DesktopNotifications = true;
    // "[HH:MM]" before each line of the toall window and the log.
    bool TimeStamps = false;
    // The servers open at the end of a run are opened again at the next start.
    bool ReopenServers = false;

    // Where the list server is; the sandbox's address out of the box.
    std::string ListServerHost = "127.0.0.1";
    std::string ListServerPort = "14922";
    // An unreachable host must not hang a connect for minutes.
    int ConnectTimeoutMs = 5000;
    // "Remember password" of the login dialog: ticked at first, as the password always was kept.
    bool RememberPassword = true;
};
